#pragma once
// The engine's routine table and wait lists (internal to the core; game code uses
// Component::startRoutine and the awaitables of Routine.h).
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class Engine;
class Component;
namespace detail {

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    uint32_t slot = 0;
    WaitSpec wait;
    int64_t suspendFrame = 0;
    double target = 0;
    bool running = false;
    bool stopRequested = false;
    bool threw = false;
    bool waitResult = false;
    std::vector<RoutineHandle> waiters;
    std::shared_ptr<void> keepAlive;
};

class Scheduler {
  public:
    explicit Scheduler(Engine& engine);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler* current();

    RoutineHandle start(Component& owner, Routine routine, std::shared_ptr<void> keepAlive);
    void stop(const RoutineHandle& h);
    RoutineHandle restart(const RoutineHandle& h);
    void stopAll(Component& owner);
    bool running(const RoutineHandle& h) const { return resolve(h) != nullptr; }
    bool outcome(const RoutineHandle& h) const;
    size_t count() const { return table_.size() - free_.size(); }

    // Step 6 and step 10.
    void resumeWaiting();
    void resumeEndOfFrame();

    void suspend(RoutineState& s, WaitSpec&& spec);
    void suspendFrames(RoutineState& s, int64_t frames);

  private:
    struct Entry {
        RoutineState* state = nullptr;
        uint32_t generation = 1;
        bool lastFinished = false;
    };
    RoutineState* resolve(const RoutineHandle& h) const;
    RoutineHandle handleOf(const RoutineState& s) const;
    void resume(RoutineState& s);
    void end(RoutineState& s, bool finished);
    // Takes the routine out of the table as ended; hands back the routines waiting on it.
    std::vector<RoutineHandle> retire(RoutineState& s, bool finished);
    void wakeWaiters(const std::vector<RoutineHandle>& waiters, bool finished);
    bool ready(RoutineState& s);
    RoutineState* newState();
    void recycle(RoutineState& s);

    Engine& engine_;
    uint32_t serial_;
    std::vector<Entry> table_;
    std::vector<uint32_t> free_;
    std::vector<RoutineHandle> waiting_;
    std::vector<RoutineHandle> endOfFrame_;
    // Ended routines' states and emptied wait lists, kept for reuse so that starting,
    // waiting and stepping allocate nothing in the steady state.
    std::vector<std::unique_ptr<RoutineState>> spareStates_;
    std::vector<RoutineHandle> spareBatch_;
    std::vector<RoutineHandle> spareKeep_;
};

} // namespace detail
} // namespace engine
