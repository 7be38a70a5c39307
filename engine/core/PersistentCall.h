#pragma once
// Event listener entries stored as data (a button's click target in a template): a target
// component and the name of a method registered for its type (TypeRegistry::registerMethod).
// Instantiate remaps the target into the copy like any other reference.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {

struct PersistentCall {
    Ref<Component> target;
    std::string method;
    friend bool operator==(const PersistentCall&, const PersistentCall&) = default;
};

// A list of stored calls; invoke() calls each in order. A null target or an unknown method is
// a logged error and the remaining calls still run; so does an exception in one of them.
struct PersistentEvent {
    std::vector<PersistentCall> calls;
    void invoke() const;
    bool empty() const { return calls.empty(); }
    friend bool operator==(const PersistentEvent&, const PersistentEvent&) = default;
};

} // namespace engine
