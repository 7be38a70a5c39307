#pragma once
// Ready-made timed routines on a host component (fades, delayed actions) and the handle
// that starts and stops one. Each operation starts its routine on the host at once; the
// routine ends with the host (switched off, destroyed) or when its item is stopped.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>

// A routine stepped once a frame on a host component.
class CoroutineItem {
  public:
    using Factory = std::function<engine::Routine()>;

    CoroutineItem() = default;
    // Keeps host and routine; starts at once when `start` is set.
    CoroutineItem(engine::Component& host, Factory routine, bool start);
    // Host and routine of another item, not started.
    CoroutineItem(const CoroutineItem& other);
    CoroutineItem& operator=(const CoroutineItem& other);
    virtual ~CoroutineItem() = default;

    // Starts the routine on the host and keeps the running handle (an earlier run goes on).
    virtual void Start();
    void Stop();
    const engine::RoutineHandle& Coroutine() const { return running_; }

  private:
    engine::Ref<engine::Component> host_;
    Factory routine_;
    engine::RoutineHandle running_;
};

class CoroutineTemplate {
  public:
    using Curve = std::function<float(float)>;
    using ValueAction = std::function<void(float)>;
    using Action = std::function<void()>;

    static float LinearCurve(float t) { return t; }
    // Smooth start and end, (0, 0) to (1, 1).
    static float EaseInOutCurve(float t) { return t * t * (3.0f - 2.0f * t); }

    struct Settings {
        bool invokeOnceBeforeDelay = false;
        float delay = 0.0f;
        bool pingPong = false;
        bool repeat = false;
        float interval = 0.0f;
        Curve curve = LinearCurve;

        Settings() = default;
        // An absent curve is the linear one.
        Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat, float interval,
                 Curve curve)
            : invokeOnceBeforeDelay(invokeOnceBeforeDelay), delay(delay), pingPong(pingPong), repeat(repeat),
              interval(interval), curve(curve ? std::move(curve) : Curve(LinearCurve)) {}
    };

    // action(from + (to - from) * v) for the values v of the base routine; no clamping.
    static CoroutineItem LerpCoroutine(engine::Component& host, float seconds, float from, float to,
                                       ValueAction action, Action endAction = {},
                                       std::optional<Settings> settings = std::nullopt);
    // Waits the seconds of game time (the time scale applies), then runs the action.
    static CoroutineItem WaitAndDoCoroutine(engine::Component& host, float seconds, Action action);
    // Waits one frame, then runs the action.
    static CoroutineItem DoAfterNextFrameCoroutine(engine::Component& host, Action action);

    // Any graphic with color() and setColor(engine::Color): from its colour now to the
    // target, per channel. The routine stops touching a graphic that is gone.
    template <class G>
    static CoroutineItem ChangeColor(engine::Component& host, float seconds, G& graphic, engine::Color target,
                                     Action endAction = {}, std::optional<Settings> settings = std::nullopt) {
        engine::Ref<G> ref(&graphic);
        const engine::Color start = graphic.color();
        return Run(
            host, seconds,
            [ref, start, target](float v) {
                if (G* g = ref.get())
                    g->setColor(engine::Color{
                        start.r + (target.r - start.r) * v, start.g + (target.g - start.g) * v,
                        start.b + (target.b - start.b) * v, start.a + (target.a - start.a) * v});
            },
            std::move(endAction), std::move(settings));
    }
    template <class G>
    static CoroutineItem ChangeAlpha(engine::Component& host, float seconds, G& graphic, float targetAlpha,
                                     Action endAction = {}, std::optional<Settings> settings = std::nullopt) {
        engine::Color target = graphic.color();
        target.a = targetAlpha;
        return ChangeColor(host, seconds, graphic, target, std::move(endAction), std::move(settings));
    }

    // The base routine: action(curve(t / seconds)) each frame over the time, then the end
    // value (curve(1), or curve(0) after the way back with ping-pong), the end action and
    // the interval; with repeat it goes round again without the delay.
    static engine::Routine BaseRoutine(float seconds, ValueAction action, Action endAction,
                                       Settings settings);

  private:
    static CoroutineItem Run(engine::Component& host, float seconds, ValueAction action, Action endAction,
                             std::optional<Settings> settings);
};
