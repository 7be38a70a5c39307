#pragma once
// A value that arrives later (a web reply, a scene load): one side completes it, the other
// side awaits it in a routine or passes a callback. Both are delivered in the routine step
// of the frame loop, callbacks first, in completion order; a callback given an owner is
// dropped when that owner has been destroyed.
//
//   Pending<Reply> p;                      // shared: copies refer to the same state
//   p.then(*this, [](const Reply& r) { ... });
//   Reply r = co_await p;                  // inside a Routine
//   p.complete(reply);                     // the producer; later calls are ignored
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

namespace detail {
struct PendingCore {
    virtual ~PendingCore() = default;
    bool done = false;
};
// Queues `fn` for the routine step of the current engine (runs it at once without one).
void postCompletion(std::function<void()> fn);
} // namespace detail

template <class T = void> class Pending {
  public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    using Callback = std::function<void(const Value&)>;

    Pending() : s_(std::make_shared<State>()) {}

    bool done() const { return s_->done; }
    // Only after done().
    const Value& value() const { return *s_->value; }

    // Completes once; a second completion is ignored and returns false.
    bool complete(Value v = Value{}) {
        if (s_->done) return false;
        s_->value = std::move(v);
        s_->done = true;
        auto callbacks = std::move(s_->callbacks);
        s_->callbacks.clear();
        for (auto& cb : callbacks)
            post(std::move(cb));
        return true;
    }

    void then(Callback fn) { add({std::move(fn), Ref<Entity>(), false}); }
    void then(const Entity& owner, Callback fn) {
        add({std::move(fn), Ref<Entity>(const_cast<Entity*>(&owner)), true});
    }

    class Awaiter {
      public:
        explicit Awaiter(std::shared_ptr<detail::PendingCore> s) : s_(std::move(s)) {}
        bool await_ready() const { return s_->done; }
        void await_suspend(Routine::Handle h) {
            WaitSpec spec;
            spec.kind = WaitKind::Pending;
            spec.pending = s_;
            detail::suspendRoutine(h, std::move(spec));
        }
        auto await_resume() const {
            if constexpr (std::is_void_v<T>)
                return;
            else
                return *static_cast<State&>(*s_).value;
        }

      private:
        std::shared_ptr<detail::PendingCore> s_;
    };
    Awaiter operator co_await() const { return Awaiter(s_); }

  private:
    struct Entry {
        Callback fn;
        Ref<Entity> owner;
        bool owned;
    };
    struct State : detail::PendingCore {
        std::optional<Value> value;
        std::vector<Entry> callbacks;
    };

    void add(Entry e) {
        if (s_->done)
            post(std::move(e));
        else
            s_->callbacks.push_back(std::move(e));
    }
    void post(Entry e) {
        detail::postCompletion([s = s_, e = std::move(e)] {
            if (e.owned && !e.owner) return;
            e.fn(*s->value);
        });
    }

    std::shared_ptr<State> s_;
};

} // namespace engine
