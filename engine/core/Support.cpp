// Small out-of-line pieces: component type numbers, clocks, persistent calls, listener ids, null-reference logging.
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/TypeRegistry.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {

uint32_t detail::newComponentKind() {
    // Numbers start at 1, and the atomic increment gives two threads asking at once different
    // values.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

double RealClock::now() const {
    using namespace std::chrono;
    // steady_clock never runs backwards, but its epoch is arbitrary, so only the difference
    // between two readings means anything.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealClock::sleepUntil(double t) {
    double wait = t - now();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

double ManualClock::frameDt(double dt) const {
    // A positive dt wins; zero or less falls back to the engine's nominal frame time, or to 1/30 s
    // without an engine.
    if (dt > 0) return dt;
    return engine_ ? engine_->nominalFrameTime() : 1.0 / 30;
}

void ManualClock::step(int frames, double dt) {
    for (int i = 0; i < frames && engine_; ++i) {
        // Time moves first, so now_ already holds the new frame's time when runFrame starts.
        now_ += frameDt(dt);
        engine_->runFrame();
    }
}

void ManualClock::advance(double seconds, double dt) {
    // The slack absorbs rounding: ten steps of 0.1 from 0 add up to 0.9999999999999999, and
    // without it advance(1.0, 0.1) would run an eleventh frame. Only whole frames run, so
    // advance(0.25, 0.1) stops at about 0.3.
    double end = now_ + seconds - 1e-9;
    while (now_ < end && engine_)
        step(1, dt);
}

bool ManualClock::runUntil(const std::function<bool()>& done, int maxFrames, double dt) {
    // The condition is tested before each frame and once more after the last, so one that is
    // already met runs no frame.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step(1, dt);
    }
    return done();
}

void PersistentEvent::invoke() const {
    // A call that cannot be made or that throws is logged, and the loop goes on with the next one.
    for (const PersistentCall& call : calls) {
        Component* target = call.target.get();
        if (!target) {
            log::error("stored call \"" + call.method + "\" has no target");
            continue;
        }
        const TypeInfo* type = target->type();
        const auto* method = type ? type->findMethod(call.method) : nullptr;
        if (!method) {
            log::error("stored call: " + target->typeName() + " has no method \"" + call.method + "\"");
            continue;
        }
        try {
            (*method)(*target);
        } catch (const std::exception& e) {
            log::error("exception in " + target->typeName() + "." + call.method + " on '" +
                       target->object().path() + "': " + e.what());
        } catch (...) {
            log::error("unknown exception in " + target->typeName() + "." + call.method);
        }
    }
}

namespace detail {

ListenerId nextListenerId() {
    static ListenerId next = 1;
    return next++;
}

void logListenerException(std::string_view what) {
    log::error("exception in an event listener: " + std::string(what));
}

void logNullRefCall(const char* typeName) {
    log::error(std::string("call through a null reference to ") + typeName);
}

} // namespace detail
} // namespace engine
