#pragma once
// Weak references to objects and components. A Ref reads as null once its target has
// passed the destroy point (never before), and never dangles. Game code keeps Refs, not raw
// pointers, across frames.
//
//   Ref<Button> b = &button;
//   if (b) b->setInteractable(false);   // operator-> on a null Ref throws NullReference,
//                                        // which the dispatch boundary logs
//   b.call(&Button::press);              // a null Ref here is a logged no-op
#include "engine/core/Entity.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

// Thrown by operator-> / operator* of a null Ref; the frame loop's boundaries catch it.
class NullReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
void logNullRefCall(const char* typeName);
}

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(T& p) { reset(&p); }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& o)
        : slot_(o.slot_), generation_(o.generation_), serial_(o.serial_) {}

    T* get() const {
        Entity* e = detail::resolveEntity(slot_, generation_, serial_);
        return e ? static_cast<T*>(e) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    // Calls a member through the reference; a null reference logs an error and does nothing
    // (the result, if any, is then a default value).
    template <class M, class... A> auto call(M method, A&&... args) const {
        using R = std::invoke_result_t<M, T*, A...>;
        if (T* p = get()) return std::invoke(method, p, std::forward<A>(args)...);
        detail::logNullRefCall(typeid(T).name());
        if constexpr (!std::is_void_v<R>) return R{};
    }

    void reset(T* p = nullptr) {
        if (!p) {
            slot_ = UINT32_MAX;
            generation_ = 0;
            serial_ = 0;
            return;
        }
        const Entity* e = p;
        slot_ = e->slot();
        generation_ = e->generation();
        serial_ = EntityTable::current() ? EntityTable::current()->serial() : 0;
    }

    // Same target identity (two null references are equal, whatever they used to point to).
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* p) { return a.get() == p; }

  private:
    template <class U> friend class Ref;
    T* checked() const {
        T* p = get();
        if (!p) throw NullReference(std::string("null reference to ") + typeid(T).name());
        return p;
    }
    uint32_t slot_ = UINT32_MAX;
    uint32_t generation_ = 0;
    uint32_t serial_ = 0;
};

// Downcast of a reference (null when the target is not a U).
template <class U, class T> Ref<U> refCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

} // namespace engine
