#pragma once
// Routines: C++20 coroutines owned by a component, stepped by the frame loop.
//
//   Routine Fader::fadeOut() {
//       for (int i = 0; i < 10; ++i) { alpha_ -= 0.1f; co_await nextFrame(); }
//       co_await waitSeconds(0.5);
//       bool finished = co_await startRoutine(other());   // true finished, false stopped
//       Reply r = co_await request;                        // a Pending<Reply>
//   }
//   RoutineHandle h = startRoutine(fadeOut());
//
// Timing (all resumptions happen in the routine step of a frame unless said otherwise):
// - the body runs synchronously up to its first suspension inside startRoutine;
// - nextFrame / waitFrames(n): in the n-th later frame, never in the suspending one;
// - waitSeconds(t): the first later frame whose scaled time reaches t0 + t (1e-6 tolerance),
//   so a time scale of 0 never gets there; waitRealSeconds(t): the same on unscaled time;
// - waitUntil(c) / waitWhile(c): checked at the await (no suspension when already met),
//   then once per frame;
// - endOfFrame(): at the end-of-frame step of this frame (or of the next one when awaited
//   at or after it);
// - a RoutineHandle: right after that routine finishes (true), or in the next routine step
//   when it is stopped or ends with an exception (false);
// - a Pending<T>: in the routine step of the frame in which it completed (or later).
// Waiting routines resume in the order in which they suspended.
//
// A routine stops when its handle is stopped, its component's stopAllRoutines() runs, its
// object stops being active in the hierarchy, or its component reaches the destroy point;
// a stopped routine never resumes. Disabling only the component does not stop it. A routine
// stopped while it runs is ended at its next suspension. An exception ends the routine alone
// and is logged. Lambdas with captures are safe to start through the callable overload of
// Component::startRoutine, which keeps the callable alive for the routine's life.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;

namespace detail {
struct RoutineState;
struct PendingCore;
class Scheduler;
} // namespace detail

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        detail::RoutineState* state = nullptr;
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a per-thread pool of blocks by size: a routine start or end
        // costs no heap call once a frame of its size has been freed before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy(); // never started
    }
    Handle release() noexcept { return std::exchange(h_, nullptr); }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

class RoutineAwaiter;

// Weak handle of a running routine: empty once the routine has ended or been stopped.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool running() const;
    explicit operator bool() const { return running(); }
    void stop() const;
    RoutineAwaiter operator co_await() const;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

  private:
    friend class detail::Scheduler;
    RoutineHandle(uint32_t slot, uint32_t gen, uint32_t serial) : slot_(slot), gen_(gen), serial_(serial) {}
    uint32_t slot_ = UINT32_MAX;
    uint32_t gen_ = 0;
    uint32_t serial_ = 0;
};

enum class WaitKind : uint8_t {
    Frames,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
    Pending,
    Routine,
    Ready
};

struct WaitSpec {
    WaitKind kind = WaitKind::Frames;
    int64_t frames = 1;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<detail::PendingCore> pending;
    RoutineHandle routine;
};

namespace detail {
void suspendRoutine(Routine::Handle h, WaitSpec&& spec);
// The common wait of per-frame steps, without building a WaitSpec.
void suspendRoutineFrames(Routine::Handle h, int64_t frames);
bool routineWaitResult(Routine::Handle h);
// The outcome of an ended routine: true finished, false stopped; running or unknown: false.
bool routineOutcome(const RoutineHandle& h);
} // namespace detail

class WaitAwaiter {
  public:
    explicit WaitAwaiter(WaitSpec spec) : spec_(std::move(spec)) {}
    bool await_ready() const {
        if (spec_.kind == WaitKind::Until) return spec_.predicate();
        if (spec_.kind == WaitKind::While) return !spec_.predicate();
        return false;
    }
    void await_suspend(Routine::Handle h) { detail::suspendRoutine(h, std::move(spec_)); }
    void await_resume() const noexcept {}

  private:
    WaitSpec spec_;
};

class RoutineAwaiter {
  public:
    explicit RoutineAwaiter(RoutineHandle target) : target_(target) {}
    bool await_ready() {
        if (target_.running()) return false;
        result_ = detail::routineOutcome(target_);
        return true;
    }
    void await_suspend(Routine::Handle h) {
        h_ = h;
        WaitSpec spec;
        spec.kind = WaitKind::Routine;
        spec.routine = target_;
        detail::suspendRoutine(h, std::move(spec));
    }
    bool await_resume() const { return h_ ? detail::routineWaitResult(h_) : result_; }

  private:
    RoutineHandle target_;
    Routine::Handle h_;
    bool result_ = false;
};

inline RoutineAwaiter RoutineHandle::operator co_await() const {
    return RoutineAwaiter(*this);
}

class FramesAwaiter {
  public:
    explicit FramesAwaiter(int64_t frames) : frames_(frames < 1 ? 1 : frames) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::suspendRoutineFrames(h, frames_); }
    void await_resume() const noexcept {}

  private:
    int64_t frames_;
};

inline FramesAwaiter waitFrames(int64_t n) {
    return FramesAwaiter(n);
}
inline FramesAwaiter nextFrame() {
    return FramesAwaiter(1);
}
// One fixed-step tick; the loop has no separate physics step, so it is one frame.
inline FramesAwaiter nextFixedStep() {
    return FramesAwaiter(1);
}
inline WaitAwaiter waitSeconds(double seconds) {
    WaitSpec s;
    s.kind = WaitKind::ScaledSeconds;
    s.seconds = seconds;
    return WaitAwaiter(std::move(s));
}
inline WaitAwaiter waitRealSeconds(double seconds) {
    WaitSpec s;
    s.kind = WaitKind::RealSeconds;
    s.seconds = seconds;
    return WaitAwaiter(std::move(s));
}
inline WaitAwaiter waitUntil(std::function<bool()> condition) {
    WaitSpec s;
    s.kind = WaitKind::Until;
    s.predicate = std::move(condition);
    return WaitAwaiter(std::move(s));
}
inline WaitAwaiter waitWhile(std::function<bool()> condition) {
    WaitSpec s;
    s.kind = WaitKind::While;
    s.predicate = std::move(condition);
    return WaitAwaiter(std::move(s));
}
inline WaitAwaiter endOfFrame() {
    WaitSpec s;
    s.kind = WaitKind::EndOfFrame;
    return WaitAwaiter(std::move(s));
}

} // namespace engine
