// Deferred destroy: pending from the call, hooks and removal at the destroy step.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void Engine::markPending(Object& o) {
    o.visit([&](Object& x) {
        x.pendingDestroy_ = true;
        return true;
    });
}

void Engine::destroy(Object& o) {
    // The flag alone cannot tell whether a request is queued: destroying a parent flags its whole
    // subtree but queues only the parent. So the queue is searched, and only an object with an
    // entry of its own is turned away.
    if (o.pendingDestroy_ && std::any_of(destroyQueue_.begin(), destroyQueue_.end(),
                                         [&](const Ref<Entity>& r) { return r.get() == &o; }))
        return;
    markPending(o);
    destroyQueue_.emplace_back(&o);
    if (o.parent_) notify(*o.parent_, ObjectChange::Children);
    notify(o, ObjectChange::PendingDestroy);
}

void Engine::destroy(Component& c) {
    // markPending flags objects only, so a component's own flag already means that it was queued.
    if (c.pendingDestroy_) return;
    c.pendingDestroy_ = true;
    destroyQueue_.emplace_back(&c);
    notify(*c.object_, ObjectChange::Components);
}

void Engine::destroyAfter(Object& o, double seconds) {
    if (seconds <= 0) {
        destroy(o);
        return;
    }
    // time_ is a sum of frame deltas, and rounding can leave it a hair short of the due time; the
    // microsecond taken off lets that frame still count. With time_ at 2.0 and 0.5 seconds asked,
    // the entry is due from 2.499999.
    timedDestroys_.push_back({Ref<Object>(&o), time_.time_ + seconds - 1e-6});
}

bool Engine::destroyImmediate(Object& o) {
    if (iterating_ > 0) {
        log::error("immediate destroy of '" + o.path() + "' refused while the tree is being walked");
        return false;
    }
    destroyBatch({&o}, {});
    return true;
}

void Engine::processDestroys() {
    while (!destroyQueue_.empty()) {
        // Hooks run below may request more destroys. Those land in the emptied member queue, not
        // in the vector being walked, and the outer loop takes them up in the same call.
        std::vector<Ref<Entity>> batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Each request on its own, in call order; a subtree already gone is skipped.
        for (const Ref<Entity>& r : batch) {
            Entity* e = r.get();
            if (!e) continue;
            if (auto* o = dynamic_cast<Object*>(e))
                destroyBatch({o}, {});
            else if (auto* c = dynamic_cast<Component*>(e))
                destroyBatch({}, {c});
        }
    }
}

void Engine::destroyBatch(const std::vector<Object*>& objects, const std::vector<Component*>& components) {
    // Makes destroyImmediate refuse while the hook passes run, so a hook cannot use it to free an
    // object these passes still walk.
    ++iterating_;
    std::vector<Ref<Component>> all;
    std::vector<Ref<Object>> objs;
    for (Object* o : objects) {
        markPending(*o);
        objs.emplace_back(o);
        o->visit([&](Object& x) {
            for (auto& c : x.components_)
                all.emplace_back(c.get());
            return true;
        });
    }
    for (Component* c : components) {
        c->pendingDestroy_ = true;
        all.emplace_back(c);
    }
    for (auto& r : all)
        if (Component* c = r.get(); c && !c->routines_.empty()) scheduler_->stopAll(*c);
    for (auto& r : all) {
        Component* c = r.get();
        if (c && c->notifiedLive_) {
            c->notifiedLive_ = false;
            guarded(c, "onDisable", [&] { c->onDisable(); });
        }
    }
    for (auto& r : all) {
        Component* c = r.get();
        if (c && c->awoken_) guarded(c, "onDestroy", [&] { c->onDestroy(); });
    }
    --iterating_;
    // Removal. Routines started by the hooks above end here too.
    for (auto& r : objs) {
        Object* o = r.get();
        if (!o) continue;
        Object* parent = o->parent_;
        std::unique_ptr<Object> gone = detach(*o);
        gone.reset();
        if (parent) notify(*parent, ObjectChange::Children);
    }
    for (auto& r : all) {
        Component* c = r.get();
        if (!c || !c->pendingDestroy_) continue; // only components destroyed on their own remain here
        Object& o = *c->object_;
        if (!c->routines_.empty()) scheduler_->stopAll(*c);
        auto it =
            std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == c; });
        if (it != o.components_.end()) {
            // Held until the end of this block, so the component has left the list and the
            // observers have been told before its destructor runs.
            std::unique_ptr<Component> dead = std::move(*it);
            o.components_.erase(it);
            orderDirty_ = true;
            notify(o, ObjectChange::Components);
        }
    }
    // The update lists hold raw component pointers, so they must be rebuilt before the next update
    // pass reads them.
    orderDirty_ = true;
}

void destroy(Object& o) {
    o.engine().destroy(o);
}
void destroy(Component& c) {
    c.engine().destroy(c);
}
void destroyAfter(Object& o, double seconds) {
    o.engine().destroyAfter(o, seconds);
}

void destroyAllChildren(Object& o) {
    // destroy only marks and queues, so the child list keeps its length and the indexes stay right
    // during the loop.
    for (size_t i = 0; i < o.childCount(); ++i)
        destroy(*o.child(i));
}

void destroyChildrenExceptFirst(Object& o) {
    for (size_t i = 1; i < o.childCount(); ++i)
        destroy(*o.child(i));
}

// The bound is i + 1 < count because the count is unsigned and count - 1 would wrap round for an
// object without children. With three children, 0 and 1 go and 2 stays.
void destroyChildrenExceptLast(Object& o) {
    for (size_t i = 0; i + 1 < o.childCount(); ++i)
        destroy(*o.child(i));
}

} // namespace engine
