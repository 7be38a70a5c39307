#pragma once
// A component: behaviour attached to an object. The engine calls its hooks in this order:
// awake (once, when its object is first active in the hierarchy, even if the component is
// disabled), onEnable (each time it becomes live: enabled and active in the hierarchy),
// start (once, at the next start step after it first became live), update and lateUpdate
// (each frame while live and started), onDisable (each time it stops being live), onDestroy
// (at the destroy point, only if it awoke). onApplicationPause / onApplicationQuit come from
// the application events.
//
// Hooks are public virtuals so the engine can tell which types have per-frame work; game
// code never calls them. Only types that override update / lateUpdate are visited per frame.
// A component that destroys itself (or its object) in awake never gets onEnable or start.
// An exception thrown by a hook is logged with the type and object name; the frame goes on.
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Engine;
struct TypeInfo;

class Component : public Entity {
  public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isLive() const;
    // destroy() was called on it or its object; it is skipped from then on.
    bool isPendingDestroy() const;

    // The registered type of this component, or null when its type was never registered.
    const TypeInfo* type() const;
    // The registered name, or the compiler's name of the type when unregistered.
    std::string typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

    // Starts a routine owned by this component (see Routine.h). Refused, with a logged error
    // and an empty handle, when the object is not active in the hierarchy or the component
    // is pending destroy.
    RoutineHandle startRoutine(Routine routine);
    // The callable is kept alive as long as the routine runs, so capturing lambdas are safe.
    template <class F>
    requires std::is_invocable_r_v<Routine, F&> RoutineHandle startRoutine(F f) {
        auto keep = std::make_shared<F>(std::move(f));
        return startRoutineKeeping((*keep)(), keep);
    }
    void stopRoutine(const RoutineHandle& h);
    // Stops the routine of `h` and at once goes on with the same routine under a new handle:
    // the same steps, order and handles as a stop and a start, but the routine resumes where
    // it waited instead of from its top, keeping its frame. For a routine that reads its aim
    // from its component at every step, set anew before the call. Empty, with nothing done,
    // when `h` is not running, is the routine running now, or a start would be refused.
    RoutineHandle restartRoutine(const RoutineHandle& h);
    void stopAllRoutines();
    size_t routineCount() const { return routines_.size(); }
    // Runs `action` after `seconds` of scaled time, as a routine of this component (so it is
    // cancelled the same ways: stop the handle, stopAllRoutines, switching the object off).
    RoutineHandle delay(double seconds, std::function<void()> action);

    // Sibling lookups on the same object (defined in Object.h).
    template <class T> T* getComponent() const;

  protected:
    // A setting changed that moves, reorders or filters what is drawn or hit (see
    // Engine::changeCount).
    void noteChange();

  private:
    friend class Engine;
    friend class Object;
    friend class detail::Scheduler;
    template <class T> friend std::unique_ptr<T> makeComponent();
    template <class T> friend T* componentCast(Component* c);
    RoutineHandle startRoutineKeeping(Routine routine, std::shared_ptr<void> keep);

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool notifiedLive_ = false;
    bool pendingDestroy_ = false;
    bool inStartQueue_ = false;
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    uint64_t liveGate_ = 0;
    uint32_t kind_ = 0;              // its concrete type's number (see componentCast), 0 when unknown
    std::vector<uint32_t> routines_; // scheduler slots
};

namespace detail {
template <class T> constexpr bool overridesUpdate() {
    if constexpr (requires { &T::update; })
        return !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    else
        return true; // redeclared as non-public
}
template <class T> constexpr bool overridesLateUpdate() {
    if constexpr (requires { &T::lateUpdate; })
        return !std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;
    else
        return true;
}
// A number per concrete component type, handed out when its first component is made.
uint32_t newComponentKind();
template <class T> uint32_t componentKind() {
    static const uint32_t kind = newComponentKind();
    return kind;
}
} // namespace detail

// Every component is made through here, which records whether its type has per-frame work
// and which concrete type it is.
template <class T> std::unique_ptr<T> makeComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    c->kind_ = detail::componentKind<T>();
    c->wantsUpdate_ = detail::overridesUpdate<T>();
    c->wantsLateUpdate_ = detail::overridesLateUpdate<T>();
    return c;
}

// dynamic_cast<T*>(c), asked once per concrete type: whether a component is a T depends only
// on its concrete type, so the answer is kept by that type's number. The component lookups
// ask this of every component they pass, and a failing dynamic_cast walks the whole class
// hierarchy comparing type names.
template <class T> T* componentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c || c->kind_ == 0) return dynamic_cast<T*>(c);
        enum Answer : uint8_t { Unknown, No, Yes };
        // For an interface beside Component (a cross-cast), where the T part lies from the
        // Component part: fixed by the concrete type's layout, so it is kept with the answer.
        struct Kept {
            Answer answer = Unknown;
            std::ptrdiff_t offset = 0;
        };
        thread_local std::vector<Kept> answers; // by concrete type number
        if (c->kind_ >= answers.size()) answers.resize(c->kind_ + 1);
        Kept& a = answers[c->kind_];
        if (a.answer == Unknown) {
            T* t = dynamic_cast<T*>(c);
            a.answer = t ? Yes : No;
            if (t) a.offset = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c);
        }
        if (a.answer == No) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + a.offset);
    }
}
template <class T> const T* componentCast(const Component* c) {
    return componentCast<const T>(const_cast<Component*>(c));
}

} // namespace engine
