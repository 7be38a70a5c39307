/*
 * Drives the application frame by frame: runFrame takes the clock, input, starts, updates,
 * routines, drawing and destroys in a fixed order, and run repeats it at the target rate.
 * Callbacks from other modules sit in lists under ids from one shared counter, and a standard
 * exception thrown by one is logged without ending the frame. Passes over components work on
 * copies or weak references and check each component again just before its hook, since an earlier
 * hook may have changed it. While those passes run, iterating_ is above zero, which bars immediate
 * destroys.
 */
#include "engine/core/Engine.h"

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
Engine*& currentEngine() {
    static Engine* e = nullptr;
    return e;
}
} // namespace

// The previous table and engine are read in the initializer list because the body overwrites both
// slots. clock_ relies on ownedClock_ being declared, and so built, before it.
Engine::Engine(Clock* clock)
    : ownedClock_(clock ? nullptr : std::make_unique<RealClock>()), clock_(clock ? clock : ownedClock_.get()),
      previousTable_(detail::currentTableSlot()), previousEngine_(currentEngine()) {
    detail::currentTableSlot() = &table_;
    currentEngine() = this;
    scheduler_ = std::make_unique<detail::Scheduler>(*this);
    if (auto* manual = dynamic_cast<ManualClock*>(clock_)) manual->attach(this);
    startClock_ = lastFrameClock_ = clock_->now();
}

// The scheduler must outlive the objects, whose components end their routines as they go. Nested
// engines have to be destroyed in reverse order of building, since each one puts back what was
// current when it was built.
Engine::~Engine() {
    // Torn down without hooks; routines end as their components go.
    ++iterating_;
    roots_.clear();
    staged_.clear();
    scheduler_.reset();
    if (auto* manual = dynamic_cast<ManualClock*>(clock_)) manual->attach(nullptr);
    detail::currentTableSlot() = previousTable_;
    currentEngine() = previousEngine_;
}

Engine* Engine::current() {
    return currentEngine();
}

// ---- time

void Engine::setTargetFrameRate(int fps) {
    // The lower bound also keeps nominalFrameTime from dividing by zero.
    targetFps_ = std::clamp(fps, 1, 1000);
}

double Engine::realtimeSinceStartup() const {
    return clock_->now() - startClock_;
}

int64_t Engine::stopwatchMs() const {
    return static_cast<int64_t>(clock_->now() * 1000.0);
}

// Turns the clock reading into this frame's deltas. With a maximum of 0.1 and a time scale of 0.5,
// a stall of 0.4 seconds gives an unscaled delta of 0.1 and a scaled one of 0.05. Both running
// times add up these capped deltas, so they fall behind the real clock after a stall.
void Engine::advanceClock() {
    double now = clock_->now();
    // The first frame after a suspension takes the nominal time, so the time spent in the
    // background does not show up as one long step.
    double dt = resumeFrame_ ? nominalFrameTime() : now - lastFrameClock_;
    lastFrameClock_ = now;
    if (dt < 0) dt = 0;
    // A maximum of zero or less switches the cap off.
    if (time_.maximumDeltaTime_ > 0 && dt > time_.maximumDeltaTime_) dt = time_.maximumDeltaTime_;
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = dt;
    time_.deltaTime_ = dt * time_.timeScale_;
    time_.unscaledTime_ += dt;
    time_.time_ += time_.deltaTime_;
}

// ---- phases and hooks

CallbackId Engine::addPhaseCallback(Phase phase, std::string name, std::function<void()> fn) {
    CallbackId id = nextId_++;
    phases_.push_back({id, phase, std::move(name), std::move(fn)});
    return id;
}

void Engine::removePhaseCallback(CallbackId id) {
    std::erase_if(phases_, [&](const PhaseEntry& p) { return p.id == id; });
}

void Engine::runPhase(Phase phase) {
    // The entries are copied, functions included, so a callback may add or remove callbacks while
    // it runs. One removed during the pass still gets its call in that pass.
    std::vector<PhaseEntry> snapshot;
    for (const PhaseEntry& p : phases_)
        if (p.phase == phase) snapshot.push_back(p);
    for (const PhaseEntry& p : snapshot) {
        try {
            p.fn();
        } catch (const std::exception& e) {
            log::error("exception in frame callback '" + p.name + "': " + e.what());
        } catch (...) {
            log::error("unknown exception in frame callback '" + p.name + "'");
        }
    }
}

CallbackId Engine::addObserver(std::function<void(Object&, ObjectChange)> fn) {
    CallbackId id = nextId_++;
    observers_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeObserver(CallbackId id) {
    std::erase_if(observers_, [&](const auto& p) { return p.first == id; });
}

void Engine::notify(Object& o, ObjectChange change) {
    if (o.template_) return;
    // Counted before the check for observers, because changeCount() must move even when nobody
    // listens.
    ++changeCount_;
    if (observers_.empty()) return;
    for (size_t i = 0; i < observers_.size(); ++i) {
        try {
            observers_[i].second(o, change);
        } catch (const std::exception& e) {
            log::error(std::string("exception in an object observer: ") + e.what());
        }
    }
}

CallbackId Engine::addDumpHook(std::function<void(const Object&, nlohmann::json&)> fn) {
    CallbackId id = nextId_++;
    dumpHooks_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeDumpHook(CallbackId id) {
    std::erase_if(dumpHooks_, [&](const auto& p) { return p.first == id; });
}

void Engine::runDumpHooks(const Object& o, nlohmann::json& out) const {
    for (const auto& [id, fn] : dumpHooks_) {
        try {
            fn(o, out);
        } catch (const std::exception& e) {
            log::error(std::string("exception in a dump hook: ") + e.what());
        }
    }
}

std::shared_ptr<void> Engine::resolveAsset(const AssetRef& ref) const {
    if (ref.empty() || !assetResolver_) return nullptr;
    try {
        return assetResolver_(ref);
    } catch (const std::exception& e) {
        log::error("asset \"" + ref.kind + ":" + ref.path + "\" failed to resolve: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<void> AssetRef::resolveAny() const {
    Engine* e = Engine::current();
    return e ? e->resolveAsset(*this) : nullptr;
}

void postCompletionTo(Engine& e, std::function<void()> fn) {
    e.completions_.push_back(std::move(fn));
}

namespace detail {
// Without a current engine there is no frame to wait for, so the callback runs at once inside this
// call.
void postCompletion(std::function<void()> fn) {
    if (Engine* e = Engine::current())
        postCompletionTo(*e, std::move(fn));
    else
        fn();
}
} // namespace detail

void Engine::runCompletions() {
    // Completions queued while these run (a callback completing another) wait a frame.
    std::vector<std::function<void()>> batch = std::move(completions_);
    completions_.clear();
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            log::error(std::string("exception in a completion callback: ") + e.what());
        } catch (...) {
            log::error("unknown exception in a completion callback");
        }
    }
}

// ---- application events

void Engine::postApplicationPause(bool paused) {
    // A pause and a resume that both arrive before step 2 cancel out, and no component hears of
    // either. A resume with nothing suspended or pending is ignored.
    if (paused) {
        if (!suspended_) pendingPause_ = true;
    } else if (suspended_) {
        pendingPause_ = false;
    } else if (pendingPause_ == true) {
        pendingPause_.reset(); // back before the pause was delivered
    }
}

void Engine::deliverPause(bool paused) {
    // Gathered first and called afterwards, so hooks are free to change the tree. One that stops
    // another component being live also spares it the call.
    std::vector<Ref<Component>> live;
    visitAll([&](Object& o) {
        if (!o.activeInHierarchy_) return false;
        for (auto& c : o.components_)
            if (c->notifiedLive_) live.emplace_back(c.get());
        return true;
    });
    ++iterating_;
    for (auto& r : live)
        if (Component* c = r.get(); c && c->notifiedLive_)
            guarded(c, "onApplicationPause", [&] { c->onApplicationPause(paused); });
    --iterating_;
}

void Engine::doQuit() {
    // Set before any hook runs, so onApplicationQuit, onDisable and onDestroy can all see
    // isQuitting().
    quitting_ = true;
    std::vector<Ref<Component>> live;
    visitAll([&](Object& o) {
        if (!o.activeInHierarchy_) return false;
        for (auto& c : o.components_)
            if (c->notifiedLive_) live.emplace_back(c.get());
        return true;
    });
    ++iterating_;
    for (auto& r : live)
        if (Component* c = r.get(); c && c->notifiedLive_)
            guarded(c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
    --iterating_;
    destroyBatch(roots(), {});
    // Handles the destroys that the quit hooks and the teardown itself requested, as no later
    // frame will.
    processDestroys();
    quit_ = true;
}

// ---- the frame

void Engine::runFrame() {
    if (quit_) return;
    if (suspended_) {
        // An empty optional also compares unequal to false, so only a posted resume gets past this
        // test; with no event waiting, the engine stays suspended.
        if (pendingPause_ != false) {
            runPhase(Phase::Suspended);
            // Asked again because a Suspended callback may itself have posted the resume, which
            // then starts a full frame in this same call.
            if (pendingPause_ != false) {
                lastFrameClock_ = clock_->now();
                return;
            }
        }
        suspended_ = false;
        resumeFrame_ = true;
    }

    step_ = 0;
    applySceneLoad();

    step_ = 1;
    advanceClock();
    resumeFrame_ = false;
    runPhase(Phase::FrameStart);

    step_ = 2;
    runPhase(Phase::Platform);
    // Tests whether an event is waiting, not its value: a resume holds false and must be delivered
    // too. It is cleared before delivery so that a hook can post a new one.
    if (pendingPause_) {
        bool paused = *pendingPause_;
        pendingPause_.reset();
        deliverPause(paused);
        if (paused) suspendAfterFrame_ = true;
    }

    ++iterating_;
    step_ = 3;
    runStarts();

    step_ = 4;
    // Parts the components that were live before this point from those that become live later.
    // With the gate now at 8, runUpdates passes a liveGate_ of 7 and skips one of 8 until the next
    // frame raises the gate.
    ++gate_;
    runPhase(Phase::PointerDispatch);

    step_ = 5;
    runUpdates(false);

    step_ = 6;
    runCompletions();
    scheduler_->resumeWaiting();

    step_ = 7;
    runUpdates(true);

    step_ = 8;
    runPhase(Phase::Layout);

    step_ = 9;
    runPhase(Phase::Render);

    step_ = 10;
    scheduler_->resumeEndOfFrame();
    --iterating_;

    step_ = 11;
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (time_.time_ >= it->at) {
            // This only queues the object; processDestroys below removes it in the same step. An
            // object that is already gone reads null and its entry is just dropped.
            if (Object* o = it->object.get()) destroy(*o);
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    processDestroys();
    if (quitRequested_ && !quitting_) doQuit();
    if (suspendAfterFrame_) {
        suspendAfterFrame_ = false;
        suspended_ = true;
    }
    step_ = -1;
}

void Engine::run() {
    while (!quit_) {
        double frameStart = clock_->now();
        runFrame();
        // The deadline counts from this frame's own start, so a slow frame does not shorten the
        // ones after it.
        clock_->sleepUntil(frameStart + nominalFrameTime());
    }
}

void Engine::runStarts() {
    // The queue may grow while it runs: a component that becomes live here starts here too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared even when the component is then passed over, since it leaves the queue here and
        // may need to be queued again later.
        c->inStartQueue_ = false;
        if (c->started_ || !c->isLive() || c->isPendingDestroy()) continue;
        // Set before the call, so a start that throws is not tried again.
        c->started_ = true;
        guarded(c, "start", [&] { c->start(); });
    }
    startQueue_.clear();
}

// Lists components whether or not they are live. Enabling or switching on an object therefore
// needs no rebuild, and runUpdates does the filtering.
void Engine::rebuildOrder() {
    updateList_.clear();
    lateList_.clear();
    visitAll([&](Object& o) {
        for (auto& c : o.components_) {
            if (c->wantsUpdate_) updateList_.push_back(c.get());
            if (c->wantsLateUpdate_) lateList_.push_back(c.get());
        }
        return true;
    });
    orderDirty_ = false;
}

void Engine::runUpdates(bool late) {
    if (orderDirty_) rebuildOrder();
    // A copy: the lists are rebuilt by the next phase if the tree changes during this one;
    // nothing is freed before step 11, so the pointers stay valid. The copy reuses the
    // engine's buffer (a phase run from inside one takes an empty buffer of its own).
    std::vector<Component*> snapshot = std::move(updateBuffer_);
    const std::vector<Component*>& list = late ? lateList_ : updateList_;
    snapshot.assign(list.begin(), list.end());
    for (Component* c : snapshot) {
        if (!c->started_ || !c->notifiedLive_ || !c->enabled_ || !c->object_->activeInHierarchy_ ||
            c->isPendingDestroy() || c->liveGate_ >= gate_)
            continue;
        if (late)
            guarded(c, "lateUpdate", [&] { c->lateUpdate(); });
        else
            guarded(c, "update", [&] { c->update(); });
    }
    // Hands the buffer back so that its capacity serves the next pass.
    updateBuffer_ = std::move(snapshot);
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (r->keep_) out.push_back(r.get());
    for (auto& r : roots_)
        if (!r->keep_) out.push_back(r.get());
    return out;
}

Object* Engine::findObject(std::string_view name) const {
    Object* found = nullptr;
    visitAll([&](Object& o) {
        // Once a match is found, this turns away the siblings and roots still to be visited. An
        // inactive object hides its whole subtree from the search.
        if (found || !o.activeInHierarchy_) return false;
        if (o.name_ == name) found = &o;
        return !found;
    });
    return found;
}

} // namespace engine
