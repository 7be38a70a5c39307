// Activation and the hooks it drives: object flags, re-parenting, adding components and the
// reconciliation that turns a change of state into awake / on-enable / on-disable calls.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

// ---- Engine internals

std::unique_ptr<Object> Engine::newDetachedObject(std::string name, bool asTemplate) {
    std::unique_ptr<Object> o(new Object(*this, std::move(name)));
    // Registered at once, so weak references work before the object has a place in a tree. No
    // hooks run until it is attached.
    table_.add(*o);
    o->template_ = asTemplate;
    return o;
}

Object& Engine::createObject(std::string name, Object* parent) {
    return attach(newDetachedObject(std::move(name), false), parent);
}

// Finds the list that owns the object. Null means it is detached: it has no parent and is neither
// a root nor staged.
std::vector<std::unique_ptr<Object>>* Engine::ownerList(Object& o) {
    if (o.parent_) return &o.parent_->children_;
    for (auto* list : {&roots_, &staged_})
        for (auto& r : *list)
            if (r.get() == &o) return list;
    return nullptr;
}

// Hands ownership of the object and its subtree to the caller. The activity flags keep their old
// values on purpose: attach compares against them, so a move between two active parents runs
// neither onDisable nor onEnable.
std::unique_ptr<Object> Engine::detach(Object& o) {
    std::vector<std::unique_ptr<Object>>* list = ownerList(o);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &o; });
    std::unique_ptr<Object> self = std::move(*it);
    list->erase(it);
    Object* oldParent = o.parent_;
    o.parent_ = nullptr;
    o.inWorld_ = false;
    orderDirty_ = true;
    ++changeCount_;
    if (oldParent) notify(*oldParent, ObjectChange::Children);
    return self;
}

Object& Engine::attach(std::unique_ptr<Object> o, Object* parent) {
    Object& ref = *o;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else if (staging_) {
        // A staged root keeps inWorld_ false, so its whole tree stays inactive and no awake runs.
        staged_.push_back(std::move(o));
    } else {
        o->inWorld_ = true;
        roots_.push_back(std::move(o));
    }
    orderDirty_ = true;
    ++changeCount_;
    if (parent) notify(*parent, ObjectChange::Children);
    // Comes last because it can run hooks, which must find the object already linked into its new
    // place.
    refreshActivity(ref);
    return ref;
}

// Works from the top down, since each object reads its parent's fresh flag. A root counts as
// active only when it is in the world and not a template.
void Engine::recomputeFlags(Object& o) {
    bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : (o.inWorld_ && !o.template_);
    bool now = o.activeSelf_ && parentActive;
    bool changed = now != o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    if (changed) notify(o, ObjectChange::Active);
    for (auto& c : o.children_)
        recomputeFlags(*c);
}

// Flags settle for the whole subtree before the first awake, onEnable or onDisable, so those hooks
// don't see half-updated activity.
void Engine::refreshActivity(Object& o) {
    recomputeFlags(o);
    reconcileTree(o);
}

// An object's own components come before its children, so a parent wakes first.
void Engine::reconcileTree(Object& o) {
    ++iterating_;
    // Indices, not iterators: hooks may add components and children as we go. Each
    // component's own flags keep a re-entrant pass from notifying it twice.
    for (size_t i = 0; i < o.components_.size(); ++i)
        reconcile(*o.components_[i]);
    for (size_t i = 0; i < o.children_.size(); ++i)
        reconcileTree(*o.children_[i]);
    --iterating_;
}

// Compares what the component was last told with its present state and calls only the hooks that
// are due. Calling it again with nothing changed does nothing.
void Engine::reconcile(Component& c) {
    Object& o = *c.object_;
    // Only an inactive object stops routines; disabling just the component leaves them running.
    if (!o.activeInHierarchy_ && !c.routines_.empty()) scheduler_->stopAll(c);
    if (o.activeInHierarchy_ && !c.awoken_ && !c.isPendingDestroy()) {
        // Set before the hook, so a nested pass started from awake doesn't call it again.
        c.awoken_ = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    // Read after awake, which may change it: a component that disables itself there gets no
    // onEnable and isn't queued to start.
    bool live = c.enabled_ && o.activeInHierarchy_;
    if (live && !c.notifiedLive_ && c.awoken_ && !c.isPendingDestroy()) {
        c.notifiedLive_ = true;
        c.liveGate_ = gate_;
        // Switching off and on again while still waiting in the queue doesn't add a second entry.
        if (!c.started_ && !c.inStartQueue_) {
            c.inStartQueue_ = true;
            startQueue_.emplace_back(&c);
        }
        guarded(&c, "onEnable", [&] { c.onEnable(); });
    } else if (!live && c.notifiedLive_) {
        c.notifiedLive_ = false;
        guarded(&c, "onDisable", [&] { c.onDisable(); });
    }
}

// ---- Object

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() {
    // Routines first, while every component is still whole.
    if (Engine* e = Engine::current(); e == engine_)
        for (auto& c : components_)
            if (!c->routines_.empty()) e->scheduler().stopAll(*c);
    // Cleared by hand to fix the order: components go before children, however the members are
    // declared.
    components_.clear();
    children_.clear();
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

// The root's flag decides for the whole tree, as a child created under a template doesn't carry
// the flag itself.
bool Object::isTemplate() const {
    const Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->template_;
}

// Looks only at the objects' own switches, so it can be true inside a template, where
// activeInHierarchy_ stays false.
bool Object::activeInTree() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (parent_) engine_->notify(*parent_, ObjectChange::Children);
    engine_->refreshActivity(*this);
}

void Object::setActiveRecursively(bool active) {
    // All switches change before the single refresh, so hooks run once against the final state
    // rather than level by level.
    visit([&](Object& o) {
        o.activeSelf_ = active;
        return true;
    });
    if (parent_) engine_->notify(*parent_, ObjectChange::Children);
    engine_->refreshActivity(*this);
}

void Object::setKeepAcrossLoads(bool keep) {
    // The flag lives on the root, so a call on a child affects its whole tree.
    Object& r = root();
    if (r.keep_ == keep) return;
    r.keep_ = keep;
    engine_->orderDirty_ = true;
    engine_->noteChange();
}

bool Object::keepAcrossLoads() const {
    const Object* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->keep_;
}

// An object counts as a child of itself, which also lets setParent refuse an object as its own
// parent.
bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

bool Object::setParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return true;
    // Such a move would make a cycle in which the objects own each other.
    if (parent && parent->isChildOf(*this)) {
        log::error("cannot put '" + path() + "' under its own descendant '" + parent->path() + "'");
        return false;
    }
    // A null parent counts as outside templates, so a template's child can't be turned into a
    // root.
    bool toTemplate = parent ? parent->isTemplate() : false;
    if (toTemplate != isTemplate()) {
        log::error("cannot move '" + path() + "' between a template and the loaded scenes");
        return false;
    }
    // Runs before detaching, while the old parent chain is still there to read. An exception is
    // logged and the move goes on.
    if (keepWorld && engine_->keepWorldHook_) {
        try {
            engine_->keepWorldHook_(*this, parent);
        } catch (const std::exception& e) {
            log::error(std::string("exception in the keep-world hook: ") + e.what());
        }
    }
    std::unique_ptr<Object> self = engine_->detach(*this);
    if (!self) return false;
    engine_->attach(std::move(self), parent);
    engine_->notify(*this, ObjectChange::Parent);
    return true;
}

// Returns 0 for a detached object too, so 0 alone doesn't prove it is first in a list.
size_t Object::siblingIndex() const {
    auto* list = engine_->ownerList(const_cast<Object&>(*this));
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return i;
    return 0;
}

// The index is the final position, counted after removal. In A, B, C, D, moving A to 2 first
// leaves B, C, D and then gives B, C, A, D; an index of 9 is cut to 3.
void Object::setSiblingIndex(size_t index) {
    auto* list = engine_->ownerList(*this);
    if (!list) return;
    size_t from = siblingIndex();
    if (index >= list->size()) index = list->size() - 1;
    if (from == index) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<ptrdiff_t>(index), std::move(self));
    engine_->orderDirty_ = true;
    engine_->noteChange(); // roots reorder too, which no observer hears of
    if (parent_) engine_->notify(*parent_, ObjectChange::Children);
}

void Object::setAsLastSibling() {
    auto* list = engine_->ownerList(*this);
    if (list) setSiblingIndex(list->size() - 1);
}

Object* Object::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. Each step
// takes the first child of that name and doesn't go back to try a namesake.
Object* Object::findPath(std::string_view path) const {
    const Object* o = this;
    while (o && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty()) o = o->findChild(part);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(o);
}

void Object::setRect(const RectFields& r) {
    if (rect_ == r) return;
    rect_ = r;
    rectChanged();
}

void Object::rectChanged() {
    // Raised before the notification, so observers already see the new version.
    ++rectVersion_;
    engine_->notify(*this, ObjectChange::Rect);
}

Component& Object::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->object_ = this;
    engine_->table_.add(*c);
    components_.push_back(std::move(c));
    engine_->orderDirty_ = true;
    engine_->notify(*this, ObjectChange::Components);
    // On an inactive object nothing runs yet; awake waits for the activation that reaches this
    // component.
    if (activeInHierarchy_) {
        ++engine_->iterating_;
        engine_->reconcile(ref);
        --engine_->iterating_;
    }
    return ref;
}

void Object::removeComponent(Component& c) {
    if (c.object_ == this) engine_->destroy(c);
}

// ---- Component

Component::~Component() {
    // Covers a component destroyed by itself, as a dying object has already stopped its
    // components' routines.
    if (!routines_.empty())
        if (auto* s = detail::Scheduler::current()) s->stopAll(*this);
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::noteChange() {
    if (object_) object_->engine().noteChange();
}

bool Component::isLive() const {
    return enabled_ && object_->activeInHierarchy();
}

bool Component::isPendingDestroy() const {
    // A component on a doomed object counts as doomed too, which keeps reconcile from waking or
    // enabling it.
    return pendingDestroy_ || object_->pendingDestroy_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The stored value is enough here, because addComponent reconciles later if the object is
    // active.
    if (!object_) return; // not attached yet
    Engine& e = engine();
    e.notify(*object_, ObjectChange::Enabled);
    if (object_->activeInHierarchy_) {
        ++e.iterating_;
        e.reconcile(*this);
        --e.iterating_;
    }
}

const TypeInfo* Component::type() const {
    return TypeRegistry::instance().find(std::type_index(typeid(*this)));
}

std::string Component::typeName() const {
    if (const TypeInfo* t = type()) return t->name;
    return typeid(*this).name();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine), nullptr);
}

RoutineHandle Component::startRoutineKeeping(Routine routine, std::shared_ptr<void> keep) {
    return engine().scheduler().start(*this, std::move(routine), std::move(keep));
}

void Component::stopRoutine(const RoutineHandle& h) {
    engine().scheduler().stop(h);
}

RoutineHandle Component::restartRoutine(const RoutineHandle& h) {
    return engine().scheduler().restart(h);
}

void Component::stopAllRoutines() {
    engine().scheduler().stopAll(*this);
}

RoutineHandle Component::delay(double seconds, std::function<void()> action) {
    // The coroutine reads seconds and action from the lambda object, not from its own frame, so
    // that object must outlive the wait. Deactivating the component's object before then stops the
    // routine and the action doesn't run.
    return startRoutine([seconds, action = std::move(action)]() -> Routine {
        co_await waitSeconds(seconds);
        action();
    });
}

} // namespace engine
