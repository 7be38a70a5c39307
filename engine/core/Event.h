#pragma once
// A multicast event. Listeners run synchronously, in the order they were added, over a
// snapshot taken when the event is raised: a listener added during a raise waits for the
// next one, and one removed during a raise still runs in that raise. Duplicates are allowed
// and each copy runs. A listener added with an owner (an object or component) is dropped once
// the owner is destroyed. An exception in one listener is logged and the remaining listeners
// still run.
//
//   Event<int> CurrencyChanged;
//   ListenerId id = CurrencyChanged.add(*this, [this](int v) { show(v); });
//   CurrencyChanged.invoke(5);
//   CurrencyChanged.remove(id);
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

namespace detail {
ListenerId nextListenerId();
void logListenerException(std::string_view what);
} // namespace detail

template <class... Args> class Event {
  public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete; // listeners belong to one event; copies of a holder start empty
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    ListenerId add(Fn fn) { return push(std::move(fn), nullptr); }
    ListenerId add(const Entity& owner, Fn fn) { return push(std::move(fn), &owner); }
    ListenerId operator+=(Fn fn) { return add(std::move(fn)); }

    // Removes that one listener; false when it is not there.
    bool remove(ListenerId id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if ((*it)->id == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    // Every listener added with this owner.
    void removeOwner(const Entity& owner) {
        std::erase_if(listeners_, [&](const auto& l) { return l->owned && l->owner.get() == &owner; });
    }
    void removeAll() { listeners_.clear(); }

    bool hasListeners() const {
        for (auto& l : listeners_)
            if (alive(*l)) return true;
        return false;
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& l : listeners_)
            n += alive(*l) ? 1 : 0;
        return n;
    }

    void invoke(Args... args) {
        std::erase_if(listeners_, [](const auto& l) { return !alive(*l); });
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (!alive(*l)) continue;
            try {
                l->fn(args...);
            } catch (const std::exception& e) {
                detail::logListenerException(e.what());
            } catch (...) {
                detail::logListenerException("unknown exception");
            }
        }
    }
    void operator()(Args... args) { invoke(args...); }

  private:
    struct Listener {
        ListenerId id;
        Fn fn;
        Ref<Entity> owner;
        bool owned;
    };
    static bool alive(const Listener& l) { return !l.owned || l.owner.get() != nullptr; }
    ListenerId push(Fn fn, const Entity* owner) {
        auto l = std::make_shared<Listener>();
        l->id = detail::nextListenerId();
        l->fn = std::move(fn);
        l->owned = owner != nullptr;
        if (owner) l->owner.reset(const_cast<Entity*>(owner));
        listeners_.push_back(l);
        return l->id;
    }

    std::vector<std::shared_ptr<Listener>> listeners_;
};

} // namespace engine
