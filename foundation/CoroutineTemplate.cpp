/*
 * Drives timed work as coroutines run by a host component. The helpers that return an item pack
 * their arguments into a factory and start it at once; value-driven ones go through Run into
 * BaseRoutine, while the two delayed actions bring small coroutines of their own. An item can be
 * started again later, because its factory makes a new routine from the stored arguments each
 * time.
 */
#include "foundation/CoroutineTemplate.h"

#include "engine/core/Engine.h"

CoroutineItem::CoroutineItem(engine::Component& host, Factory routine, bool start)
    : host_(&host), routine_(std::move(routine)) {
    // Inside a constructor this virtual call runs CoroutineItem's own Start, not an override in a
    // derived class.
    if (start) Start();
}

// The running handle is left empty, so stopping a copy does not reach the run of the original.
CoroutineItem::CoroutineItem(const CoroutineItem& other) : host_(other.host_), routine_(other.routine_) {}

CoroutineItem& CoroutineItem::operator=(const CoroutineItem& other) {
    if (this != &other) {
        host_ = other.host_;
        routine_ = other.routine_;
        running_ = {};
    }
    return *this;
}

void CoroutineItem::Start() {
    engine::Component* host = host_.get();
    if (!host || !routine_) return;
    running_ = host->startRoutine(routine_);
}

void CoroutineItem::Stop() {
    running_.stop();
}

namespace {

// In single precision like the values, so that t < seconds always gives t / seconds < 1.
float frameTime() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? static_cast<float>(engine->time().deltaTime()) : 0.0f;
}

} // namespace

engine::Routine CoroutineTemplate::BaseRoutine(float seconds, ValueAction action, Action endAction,
                                               Settings settings) {
    // Both lambdas capture by reference and are used across suspensions; this holds because the
    // parameters are taken by value and live in the coroutine frame with them.
    auto curve = [&](float t) { return settings.curve ? settings.curve(t) : t; };
    auto call = [&](float v) {
        if (action) action(v);
    };
    if (settings.delay > 0.0f) {
        if (settings.invokeOnceBeforeDelay) call(curve(0.0f));
        co_await engine::waitSeconds(settings.delay);
    }
    do {
        float t = 0.0f;
        // With seconds = 1 and frames of 0.4 the action gets curve(0), curve(0.4) and curve(0.8),
        // then the end value below. Zero or negative seconds skip the loop, so t is never divided
        // by zero.
        while (t < seconds) {
            call(curve(t / seconds));
            co_await engine::nextFrame();
            t += frameTime();
        }
        if (settings.pingPong) {
            // Going back from exactly `seconds` drops the overshoot of the way out and makes
            // curve(1) the first value.
            t = seconds;
            while (t > 0.0f) {
                call(curve(t / seconds));
                co_await engine::nextFrame();
                t -= frameTime();
            }
            call(curve(0.0f));
        } else {
            call(curve(1.0f));
        }
        if (endAction) endAction();
        // Awaited even without repeat, so the routine can outlast its end action by the interval.
        co_await engine::waitSeconds(settings.interval);
    } while (settings.repeat);
}

CoroutineItem CoroutineTemplate::Run(engine::Component& host, float seconds, ValueAction action,
                                     Action endAction, std::optional<Settings> settings) {
    Settings s = settings.value_or(Settings());
    return CoroutineItem(
        host, [=] { return BaseRoutine(seconds, action, endAction, s); }, true);
}

CoroutineItem CoroutineTemplate::LerpCoroutine(engine::Component& host, float seconds, float from, float to,
                                               ValueAction action, Action endAction,
                                               std::optional<Settings> settings) {
    return Run(
        host, seconds,
        [from, to, action = std::move(action)](float v) {
            if (action) action(from + (to - from) * v);
        },
        std::move(endAction), std::move(settings));
}

CoroutineItem CoroutineTemplate::WaitAndDoCoroutine(engine::Component& host, float seconds, Action action) {
    return CoroutineItem(
        host,
        [seconds, action = std::move(action)]() -> engine::Routine {
            // After the wait the action is read from the closure, not from the coroutine frame, so
            // the closure must live until the routine ends.
            co_await engine::waitSeconds(seconds);
            if (action) action();
        },
        true);
}

CoroutineItem CoroutineTemplate::DoAfterNextFrameCoroutine(engine::Component& host, Action action) {
    return CoroutineItem(
        host,
        [action = std::move(action)]() -> engine::Routine {
            co_await engine::nextFrame();
            if (action) action();
        },
        true);
}
