/*
 * Runs coroutine routines owned by components and decides when each is resumed. A started routine
 * gets a slot in a table and runs at once to its first suspension, where its awaiter files its
 * handle in the waiting list, the end-of-frame list or another routine's waiters. The two resume
 * passes take a list, resolve its handles and continue those that are due. Ending bumps the slot's
 * generation, which makes old handles stale, so list entries need no removal: they just stop
 * resolving. States, list buffers and coroutine frames are kept for reuse.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace engine {
namespace detail {

namespace {
// Gives each scheduler its own number, so a handle made by an earlier one does not resolve in a
// later one even when slot and generation happen to match.
uint32_t nextSchedulerSerial = 1;
// Taken off time targets so that rounding in summed frame times does not cost an extra frame: a
// 0.5 s wait begun at 2.0 targets 2.499999, and a frame at 2.4999995 is due.
constexpr double kWaitTolerance = 1e-6;
WaitSpec readySpec() {
    WaitSpec s;
    s.kind = WaitKind::Ready;
    return s;
}
} // namespace

Scheduler::Scheduler(Engine& engine) : engine_(engine), serial_(nextSchedulerSerial++) {}

// Destroys the frames directly instead of going through end(), so no waiter is resumed during
// teardown.
Scheduler::~Scheduler() {
    for (Entry& e : table_)
        if (e.state) {
            e.state->handle.destroy();
            delete e.state;
            e.state = nullptr;
        }
}

RoutineState* Scheduler::newState() {
    if (spareStates_.empty()) return new RoutineState;
    RoutineState* s = spareStates_.back().release();
    spareStates_.pop_back();
    return s;
}

// The state must already be retired: its slot is free and its waiters moved out.
void Scheduler::recycle(RoutineState& s) {
    // Cleared in the order the members were destroyed before, frame first; whatever the
    // captures' destructors start gets another state.
    s.handle.destroy();
    s.handle = {};
    s.owner = nullptr;
    s.ownerRef = {};
    s.wait = {};
    s.suspendFrame = 0;
    s.target = 0;
    s.running = s.stopRequested = s.threw = s.waitResult = false;
    s.waiters.clear();
    // Let go only after the frame is destroyed, so what it holds outlives the locals of the
    // routine body.
    s.keepAlive.reset();
    try {
        spareStates_.emplace_back(&s);
    } catch (...) {
        // Growing the list failed before the pointer had an owner, so the state is freed here.
        delete &s;
    }
}

Scheduler* Scheduler::current() {
    Engine* e = Engine::current();
    return e ? &e->scheduler() : nullptr;
}

// Null for a handle of another scheduler, a slot outside the table or a routine that has ended.
// The result must be looked up again after anything that can run routine code, since that may end
// the routine and recycle its state.
RoutineState* Scheduler::resolve(const RoutineHandle& h) const {
    if (h.serial_ != serial_ || h.slot_ >= table_.size()) return nullptr;
    const Entry& e = table_[h.slot_];
    return e.generation == h.gen_ ? e.state : nullptr;
}

RoutineHandle Scheduler::handleOf(const RoutineState& s) const {
    return RoutineHandle(s.slot, table_[s.slot].generation, serial_);
}

// True only for a routine that ran to its end; stopped, thrown, still running and long-gone ones
// give false. With a handle of generation 3, the entry reads 4 once that routine has ended, and 5
// after the slot's next user ends, when the result is no longer known.
bool Scheduler::outcome(const RoutineHandle& h) const {
    if (h.serial_ != serial_ || h.slot_ >= table_.size()) return false;
    const Entry& e = table_[h.slot_];
    // The entry's generation moves on by one when the routine ends; a later reuse of the slot
    // moves it again only when that routine ends, so the recorded outcome is still this one's.
    return e.generation == h.gen_ + 1 ? e.lastFinished : false;
}

// Returns an empty handle when refused. The returned handle may already be stale, because a body
// that never suspends ends inside this call.
RoutineHandle Scheduler::start(Component& owner, Routine routine, std::shared_ptr<void> keepAlive) {
    if (!owner.object().activeInHierarchy() || owner.isPendingDestroy()) {
        log::error("cannot start a routine on " + owner.typeName() + " of '" + owner.object().path() +
                   "': the object is not active or is being destroyed");
        return {};
    }
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutineState* s = newState();
    s->handle = h;
    s->owner = &owner;
    s->ownerRef = Ref<Component>(&owner);
    s->keepAlive = std::move(keepAlive);
    // Must be set before the first resume: the awaiters and the exception handler find the state
    // through the promise.
    h.promise().state = s;
    if (!free_.empty()) {
        s->slot = free_.back();
        free_.pop_back();
    } else {
        s->slot = static_cast<uint32_t>(table_.size());
        table_.push_back({});
    }
    table_[s->slot].state = s;
    owner.routines_.push_back(s->slot);
    // Taken before resuming, since the state may be recycled by the time resume() returns.
    RoutineHandle handle = handleOf(*s);
    resume(*s);
    return handle;
}

// Callers must not touch the state afterwards, as it may have been recycled. A body that asked for
// its own stop but reached its end without suspending still counts as finished, because done() is
// tested first.
void Scheduler::resume(RoutineState& s) {
    // Objects are never freed while a routine body runs (immediate destroy is refused).
    ++engine_.iterating_;
    s.running = true;
    s.handle.resume();
    s.running = false;
    --engine_.iterating_;
    if (s.handle.done())
        end(s, !s.threw);
    else if (s.stopRequested)
        end(s, false);
}

// Detaches the state from its slot, leaving the frame alive. The owner must still exist, as its
// slot list is edited here.
std::vector<RoutineHandle> Scheduler::retire(RoutineState& s, bool finished) {
    Entry& e = table_[s.slot];
    e.state = nullptr;
    ++e.generation;
    e.lastFinished = finished;
    free_.push_back(s.slot);
    auto& list = s.owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), s.slot), list.end());
    return std::move(s.waiters);
}

// The order matters: the handle is stale before captured objects are destroyed, and waiters run
// only once the frame is gone. They are held in a local because the state may already serve
// another routine.
void Scheduler::end(RoutineState& s, bool finished) {
    std::vector<RoutineHandle> waiters = retire(s, finished);
    recycle(s);
    wakeWaiters(waiters, finished);
}

// Continues a suspended routine from where it stands, under a new handle; list entries holding the
// old handle no longer resolve. A running or stopping routine is refused with an empty handle.
RoutineHandle Scheduler::restart(const RoutineHandle& h) {
    RoutineState* s = resolve(h);
    if (!s || s->running || s->stopRequested) return {};
    Component& owner = *s->owner;
    if (!owner.object().activeInHierarchy() || owner.isPendingDestroy()) return {};
    // What a stop and a start would do, in their order, but the state and frame stay.
    std::vector<RoutineHandle> waiters = retire(*s, false);
    wakeWaiters(waiters, false);
    s->waitResult = false;
    // The slot just retired, being last on the free list: waking with false only queues waiters
    // and resumes none. Its generation is now one higher.
    s->slot = free_.back();
    free_.pop_back();
    table_[s->slot].state = s;
    owner.routines_.push_back(s->slot);
    RoutineHandle handle = handleOf(*s);
    resume(*s);
    return handle;
}

void Scheduler::wakeWaiters(const std::vector<RoutineHandle>& waiters, bool finished) {
    for (const RoutineHandle& w : waiters) {
        RoutineState* ws = resolve(w);
        // Skips a waiter that has ended or is now waiting for something else.
        if (!ws || ws->wait.kind != WaitKind::Routine) continue;
        ws->waitResult = finished;
        if (finished && !ws->owner->isPendingDestroy()) {
            // Runs nested in the ending routine's call, so a chain of routines can unwind within
            // one frame.
            resume(*ws);
        } else {
            // A stopped routine's waiters resume in the next routine step with false.
            ws->wait = readySpec();
            waiting_.push_back(w);
        }
    }
}

void Scheduler::stop(const RoutineHandle& h) {
    RoutineState* s = resolve(h);
    if (!s) return;
    if (s->running)
        s->stopRequested = true; // ended at its next suspension
    else
        end(*s, false);
}

void Scheduler::stopAll(Component& owner) {
    // A copy, because ending a routine erases its slot from the owner's list.
    std::vector<uint32_t> slots = owner.routines_;
    for (uint32_t slot : slots)
        if (RoutineState* s = table_[slot].state) stop(handleOf(*s));
}

// Only files the handle; nothing is resumed here. If a stop was requested, resume() ends the
// routine right after, and the filed handle goes stale.
void Scheduler::suspend(RoutineState& s, WaitSpec&& spec) {
    const Time& t = engine_.time();
    // Most waits are frames or seconds: the callable and the pending result move only when
    // one of the two sides holds one.
    s.wait.kind = spec.kind;
    s.wait.frames = spec.frames;
    s.wait.seconds = spec.seconds;
    if (spec.predicate || s.wait.predicate) s.wait.predicate = std::move(spec.predicate);
    if (spec.pending || s.wait.pending) s.wait.pending = std::move(spec.pending);
    s.wait.routine = spec.routine;
    s.suspendFrame = t.frameCount();
    if (s.wait.kind == WaitKind::ScaledSeconds) s.target = t.time() + s.wait.seconds - kWaitTolerance;
    if (s.wait.kind == WaitKind::RealSeconds) s.target = t.unscaledTime() + s.wait.seconds - kWaitTolerance;
    RoutineHandle h = handleOf(s);
    switch (s.wait.kind) {
    case WaitKind::EndOfFrame:
        endOfFrame_.push_back(h);
        break;
    case WaitKind::Routine:
        if (RoutineState* target = resolve(s.wait.routine)) {
            target->waiters.push_back(h);
        } else {
            // The target has already ended, so its outcome is read before the wait spec holding
            // its handle is overwritten. The waiter continues in a routine step, not inline.
            s.waitResult = outcome(s.wait.routine);
            s.wait = readySpec();
            waiting_.push_back(h);
        }
        break;
    default:
        waiting_.push_back(h);
    }
}

void Scheduler::suspendFrames(RoutineState& s, int64_t frames) {
    s.wait.kind = WaitKind::Frames;
    s.wait.frames = frames;
    s.wait.seconds = 0;
    // What an earlier wait held is let go as a full wait spec would.
    if (s.wait.predicate) s.wait.predicate = nullptr;
    if (s.wait.pending) s.wait.pending.reset();
    s.wait.routine = {};
    s.suspendFrame = engine_.time().frameCount();
    waiting_.push_back(handleOf(s));
}

bool Scheduler::ready(RoutineState& s) {
    const Time& t = engine_.time();
    switch (s.wait.kind) {
    case WaitKind::Frames:
        // Suspended in frame 10 with a count of 1, it is due from frame 11; a count of 0 is due at
        // the next pass, even in the same frame.
        return t.frameCount() >= s.suspendFrame + s.wait.frames;
    case WaitKind::ScaledSeconds:
        // Needs a later frame as well as the time, so a wait of zero seconds still yields one
        // frame.
        return t.frameCount() > s.suspendFrame && t.time() >= s.target;
    case WaitKind::RealSeconds:
        return t.frameCount() > s.suspendFrame && t.unscaledTime() >= s.target;
    case WaitKind::Until:
        return s.wait.predicate();
    case WaitKind::While:
        return !s.wait.predicate();
    case WaitKind::Pending:
        return s.wait.pending && s.wait.pending->done;
    case WaitKind::Ready:
        return true;
    default:
        // End-of-frame and routine waits are resumed through their own lists.
        return false;
    }
}

void Scheduler::resumeWaiting() {
    // The lists trade buffers with the spares, so a frame allocates nothing; a nested call
    // finds the spares taken and uses fresh lists.
    std::vector<RoutineHandle> batch = std::exchange(waiting_, std::exchange(spareBatch_, {}));
    std::vector<RoutineHandle> keep = std::exchange(spareKeep_, {});
    for (const RoutineHandle& h : batch) {
        RoutineState* s = resolve(h);
        if (!s) continue;
        if (s->owner->isPendingDestroy()) {
            // Kept without testing its condition, so no predicate runs for an owner about to go.
            keep.push_back(h);
            continue;
        }
        bool go = false;
        try {
            // Only the condition is guarded here; an exception in the body goes to the promise's
            // unhandled_exception().
            go = ready(*s);
        } catch (const std::exception& e) {
            log::error("routine of " + s->owner->typeName() + " on '" + s->owner->object().path() +
                       "' ended: its wait condition threw: " + e.what());
            end(*s, false);
            continue;
        } catch (...) {
            log::error("routine of " + s->owner->typeName() + " ended: its wait condition threw");
            end(*s, false);
            continue;
        }
        if (go)
            resume(*s);
        else
            keep.push_back(h);
    }
    // Waits filed during this pass go behind the kept ones and are first tested in the next pass,
    // so a routine that waits again cannot loop within this one.
    keep.insert(keep.end(), waiting_.begin(), waiting_.end());
    waiting_.swap(keep);
    keep.clear();
    batch.clear();
    // After the swap this is the old waiting buffer. The larger buffer is kept, as a nested pass
    // may have returned one already.
    if (spareKeep_.capacity() < keep.capacity()) spareKeep_ = std::move(keep);
    if (spareBatch_.capacity() < batch.capacity()) spareBatch_ = std::move(batch);
}

void Scheduler::resumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    // Taken whole first, so a routine that awaits the end of frame again is filed for the next
    // call.
    std::vector<RoutineHandle> batch = std::exchange(endOfFrame_, std::exchange(spareBatch_, {}));
    for (const RoutineHandle& h : batch) {
        RoutineState* s = resolve(h);
        if (!s) continue;
        if (s->owner->isPendingDestroy()) continue; // ended at the destroy step that follows
        resume(*s);
    }
    batch.clear();
    if (spareBatch_.capacity() < batch.capacity()) spareBatch_ = std::move(batch);
}

void suspendRoutine(Routine::Handle h, WaitSpec&& spec) {
    RoutineState* s = h.promise().state;
    Scheduler* sched = Scheduler::current();
    if (!s || !sched) return;
    sched->suspend(*s, std::move(spec));
}

void suspendRoutineFrames(Routine::Handle h, int64_t frames) {
    RoutineState* s = h.promise().state;
    Scheduler* sched = Scheduler::current();
    if (!s || !sched) return;
    sched->suspendFrames(*s, frames);
}

// Read by a resumed waiter: true when the routine it waited for ran to its end.
bool routineWaitResult(Routine::Handle h) {
    RoutineState* s = h.promise().state;
    return s && s->waitResult;
}

bool routineOutcome(const RoutineHandle& h) {
    Scheduler* sched = Scheduler::current();
    return sched && sched->outcome(h);
}

} // namespace detail

namespace {

// Routine frames by size class; frames above the largest class come from the heap. Under
// AddressSanitizer every frame does, so a use after the end is still caught.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = true;
#else
constexpr bool kPoolFrames = true;
#endif

struct FramePool {
    std::vector<void*> free[kFrameClasses];
    ~FramePool();
};
// Trivially destructible, so it stays readable while the thread's other objects go away.
thread_local bool framePoolGone = false;
thread_local FramePool framePool;

FramePool::~FramePool() {
    framePoolGone = true;
    for (auto& list : free)
        for (void* block : list)
            ::operator delete(block);
}

// Rounds up to whole grains: 64 bytes is class 1, 65 to 128 is class 2. The largest pooled class,
// 32, holds 2048 bytes.
size_t frameClass(std::size_t size) {
    return (size + kFrameGrain - 1) / kFrameGrain;
}

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const size_t c = frameClass(size);
    if (!kPoolFrames || c == 0 || c > kFrameClasses || framePoolGone) return ::operator new(size);
    auto& list = framePool.free[c - 1];
    // Allocates the full class size, not the requested one, so the block fits a later frame of the
    // same class: 100 bytes takes 128.
    if (list.empty()) return ::operator new(c * kFrameGrain);
    void* block = list.back();
    list.pop_back();
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const size_t c = frameClass(size);
    if (!kPoolFrames || c == 0 || c > kFrameClasses || framePoolGone) {
        ::operator delete(frame);
        return;
    }
    try {
        // The list may need to grow and throw, which must not leave a noexcept function; the block
        // then goes back to the heap.
        framePool.free[c - 1].push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the current exception to learn its type and message.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (state) {
        // Makes resume() end the routine as not finished, so its waiters get false.
        state->threw = true;
        log::error("routine of " + state->owner->typeName() + " on '" + state->owner->object().path() +
                   "' ended with an exception: " + what);
    } else {
        log::error("routine ended with an exception: " + what);
    }
}

bool RoutineHandle::running() const {
    detail::Scheduler* s = detail::Scheduler::current();
    return s && s->running(*this);
}

void RoutineHandle::stop() const {
    if (detail::Scheduler* s = detail::Scheduler::current()) s->stop(*this);
}

} // namespace engine
