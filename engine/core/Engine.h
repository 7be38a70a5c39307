#pragma once
// The application context: it owns every object, the frame loop, time, routines, scenes and
// the process-wide hooks, so a test that builds a fresh Engine simulates a fresh process.
// One Engine is current at a time (the last one built); weak references resolve through it.
//
// One frame (runFrame):
//   0  apply a scene load requested earlier
//   1  clock: frame count, deltas; FrameStart callbacks (canvas scales)
//   2  Platform callbacks (input, window, network polling); pause / resume delivery
//   3  pending starts, in the order the components first became live
//   4  PointerDispatch callbacks
//   5  updates, tree pre-order (kept roots first, then the scene's, each in root order)
//   6  queued completions (Pending callbacks), then routines, in suspension order
//   7  late updates
//   8  Layout callbacks
//   9  Render callbacks
//  10  end-of-frame waiters
//  11  deferred destroys in call order until the queue is empty; then a requested quit
// run() adds pacing to the target frame rate. A component that becomes live during steps
// 4-11 gets its first update in the next frame; one that becomes live at steps 0-3 starts at
// step 3 and updates in the same frame. Each per-frame phase iterates a snapshot: components
// added during it wait, ones that stop being eligible are skipped.
//
// Application events: postApplicationPause(true) delivers pause(true) to every live
// component at step 2 of the next frame, which still runs in full; then frames stop (only
// Suspended callbacks run) until postApplicationPause(false), whose frame delivers
// pause(false) at step 2 with the nominal frame time as its delta. requestQuit() takes effect
// after step 11: the quitting flag is set, quit goes to every live component, then every
// object (kept ones included) is destroyed with on-disable then on-destroy, and no frame
// runs any more.
#include "engine/base/Log.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Pending.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
class Scheduler;
}
class Template;

enum class Phase {
    FrameStart,      // step 1, after the clock
    Platform,        // step 2
    PointerDispatch, // step 4
    Layout,          // step 8
    Render,          // step 9
    Suspended,       // in place of a frame while the application is in the background
};

// What changed on an object, for observers such as layout.
enum class ObjectChange {
    Rect,           // one of its rect fields
    Children,       // its child list: added, removed, reordered
    Parent,         // it was re-parented
    Active,         // its active-in-hierarchy flag changed
    Components,     // a component was added or removed
    Enabled,        // one of its components was enabled or disabled
    PendingDestroy, // destroy() was called on it
};

using CallbackId = uint64_t;

class Engine {
  public:
    // Without a clock the engine runs on its own real clock. A ManualClock is attached to
    // the engine so that it can step frames.
    explicit Engine(Clock* clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    // ---- objects
    // A new active object: the last child of `parent`, or a root of the active scene.
    Object& createObject(std::string name, Object* parent = nullptr);
    // The first object with that name that is active in the hierarchy, pre-order.
    Object* findObject(std::string_view name) const;
    // The first component of type T on an object active in the hierarchy (kept objects
    // included; a disabled component counts).
    template <class T> T* findComponent() const;
    // Roots in traversal order: kept ones first, then the active scene's.
    std::vector<Object*> roots() const;
    // Pre-order over every loaded object; `fn` returns false to skip an object's children.
    template <class F> void visitAll(F&& fn) const {
        for (Object* r : roots())
            r->visit(fn);
    }

    // ---- destroy (see destroy() below)
    void destroy(Object& o);
    void destroy(Component& c);
    void destroyAfter(Object& o, double seconds);
    // Destroys now, hooks included. Only for the engine and tests; refused (false, logged)
    // while a frame phase or a hook pass is running.
    bool destroyImmediate(Object& o);

    // ---- frame loop and time
    void runFrame();
    // The application loop: frames paced to the target rate until quit.
    void run();
    void setTargetFrameRate(int fps); // clamped to 1..1000
    int targetFrameRate() const { return targetFps_; }
    double nominalFrameTime() const { return 1.0 / targetFps_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return *clock_; }
    // Live readings of the clock: seconds since this engine was built (time in the background
    // included), and a monotonic millisecond stopwatch.
    double realtimeSinceStartup() const;
    int64_t stopwatchMs() const;
    // The frame step running now (0-11), or -1 between frames.
    int currentStep() const { return step_; }

    CallbackId addPhaseCallback(Phase phase, std::string name, std::function<void()> fn);
    void removePhaseCallback(CallbackId id);

    // ---- application events
    void postApplicationPause(bool paused);
    bool isSuspended() const { return suspended_; }
    void requestQuit() { quitRequested_ = true; }
    bool isQuitting() const { return quitting_; }
    bool hasQuit() const { return quit_; }

    // ---- scenes (see Scene.h for the data format)
    void registerScene(std::string name, nlohmann::json data);
    void registerScene(std::string name, std::function<void(Engine&)> build);
    bool hasScene(std::string_view name) const;
    // Applied at step 0 of the next frame: every root not kept is destroyed (on-disable,
    // then on-destroy), the new scene's objects are all created with their field values,
    // then awake / on-enable run in pre-order; starts follow at step 3. An unknown name is
    // a logged error and changes nothing.
    void loadScene(std::string name);
    // The same, completed (true, or false for an unknown name) once the scene is in place,
    // so an awaiting routine that survives resumes at step 6 of that frame.
    Pending<bool> loadSceneAsync(std::string name);
    const std::string& activeSceneName() const { return activeScene_; }

    // ---- hooks for other modules
    CallbackId addObserver(std::function<void(Object&, ObjectChange)> fn);
    void removeObserver(CallbackId id);
    // Keep-world re-parenting: called before the move with the new parent (null for a root).
    void setKeepWorldHook(std::function<void(Object&, Object*)> fn) { keepWorldHook_ = std::move(fn); }
    void setAssetResolver(std::function<std::shared_ptr<void>(const AssetRef&)> fn) {
        assetResolver_ = std::move(fn);
    }
    std::shared_ptr<void> resolveAsset(const AssetRef& ref) const;
    // Extra keys for dumpTree, per object (world rects, texts).
    CallbackId addDumpHook(std::function<void(const Object&, nlohmann::json&)> fn);
    void removeDumpHook(CallbackId id);

    // ---- internals shared with the rest of the core
    detail::Scheduler& scheduler() { return *scheduler_; }
    EntityTable& table() { return table_; }
    // A detached object outside every scene (a template when asTemplate is set).
    std::unique_ptr<Object> newDetachedObject(std::string name, bool asTemplate);
    // Puts a detached object under `parent` (or as a root of the active scene) and runs the
    // hooks its activation calls for.
    Object& attach(std::unique_ptr<Object> o, Object* parent);
    void notify(Object& o, ObjectChange change);
    // Goes up on every change of the live tree that observers hear of, on roots coming and
    // going, and on noteChange(): what is worked out from the tree (a hit test, a scroll
    // view's content bounds) still holds while it stays the same.
    uint64_t changeCount() const { return changeCount_; }
    // For a component setting that moves, reorders or filters what is drawn or hit.
    void noteChange() { ++changeCount_; }
    void runDumpHooks(const Object& o, nlohmann::json& out) const;

  private:
    friend class Object;
    friend class Component;
    friend class detail::Scheduler;

    struct PhaseEntry {
        CallbackId id;
        Phase phase;
        std::string name;
        std::function<void()> fn;
    };
    struct SceneSource {
        nlohmann::json data;
        std::function<void(Engine&)> build;
    };
    struct TimedDestroy {
        Ref<Object> object;
        double at;
    };

    void runPhase(Phase phase);
    void advanceClock();
    void deliverPause(bool paused);
    void runStarts();
    void runUpdates(bool late);
    void runCompletions();
    void processDestroys();
    void applySceneLoad();
    void doQuit();

    // Lifecycle internals.
    void refreshActivity(Object& o);
    void recomputeFlags(Object& o);
    void reconcileTree(Object& o);
    void reconcile(Component& c);
    void markPending(Object& o);
    void destroyBatch(const std::vector<Object*>& objects, const std::vector<Component*>& components);
    std::unique_ptr<Object> detach(Object& o);
    void rebuildOrder();
    std::vector<std::unique_ptr<Object>>* ownerList(Object& o);

    template <class F> void guarded(const Component* c, const char* hook, F&& f);

    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_;
    EntityTable table_;
    EntityTable* previousTable_;
    Engine* previousEngine_;
    std::unique_ptr<detail::Scheduler> scheduler_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<std::unique_ptr<Object>> staged_;
    bool staging_ = false;

    Time time_;
    int targetFps_ = 30;
    double startClock_ = 0;
    double lastFrameClock_ = 0;
    int step_ = -1;
    int iterating_ = 0;
    uint64_t gate_ = 1;

    std::vector<Ref<Component>> startQueue_;
    bool orderDirty_ = true;
    uint64_t changeCount_ = 0;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateList_;
    std::vector<Component*> updateBuffer_; // runUpdates' copy of a list
    std::vector<Ref<Entity>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::function<void()>> completions_;

    CallbackId nextId_ = 1;
    std::vector<PhaseEntry> phases_;
    std::vector<std::pair<CallbackId, std::function<void(Object&, ObjectChange)>>> observers_;
    std::vector<std::pair<CallbackId, std::function<void(const Object&, nlohmann::json&)>>> dumpHooks_;
    std::function<void(Object&, Object*)> keepWorldHook_;
    std::function<std::shared_ptr<void>(const AssetRef&)> assetResolver_;

    std::optional<bool> pendingPause_;
    bool suspended_ = false;
    bool suspendAfterFrame_ = false;
    bool resumeFrame_ = false;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool quit_ = false;

    std::map<std::string, SceneSource, std::less<>> scenes_;
    std::optional<std::string> pendingLoad_;
    std::vector<Pending<bool>> loadWaiters_;
    std::string activeScene_;

    friend void postCompletionTo(Engine&, std::function<void()>);
};

template <class F> inline void Engine::guarded(const Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::error(std::string("exception in ") + (c ? c->typeName() : std::string("?")) + "." + hook +
                   " on '" + (c ? c->object().path() : std::string()) + "': " + e.what());
    } catch (...) {
        log::error(std::string("unknown exception in ") + (c ? c->typeName() : std::string("?")) + "." +
                   hook);
    }
}

template <class T> T* Engine::findComponent() const {
    T* found = nullptr;
    visitAll([&](Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        found = o.getComponent<T>();
        return !found;
    });
    return found;
}

// Deferred destroy: marked pending at once (no more updates, routines or starts; still in its
// parent's child list and findable), removed at step 11 of the frame. The whole subtree goes:
// on-disable for every component notified live, in pre-order, then on-destroy for every one
// that awoke; then weak references read null. Destroys requested by those hooks join the same
// step. Outside a frame the queue is processed by the next frame.
void destroy(Object& o);
void destroy(Component& c);
// Destroys after `seconds` of scaled time (at the destroy step of the frame that reaches it).
void destroyAfter(Object& o, double seconds);
void destroyAllChildren(Object& o);
void destroyChildrenExceptFirst(Object& o);
void destroyChildrenExceptLast(Object& o);

} // namespace engine
