#pragma once
// Small lookups the reading screen's concerns share: the object behind a bound reference, a
// child, the object at a child path and their components, each none along a missing node.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextElement.h"

#include <string_view>
#include <type_traits>

namespace screen_nodes {

template <class T> engine::Object* nodeOf(const engine::Ref<T>& ref) {
    T* p = ref.get();
    if constexpr (std::is_same_v<T, engine::Object>)
        return p;
    else
        return p ? &p->object() : nullptr;
}

inline engine::Object* child(engine::Object* node, std::string_view name) {
    return node ? node->findChild(name) : nullptr;
}

inline engine::Object* at(engine::Object* node, std::string_view path) {
    return node ? node->findPath(path) : nullptr;
}

template <class T> T* componentOf(engine::Object* node) {
    return node ? node->getComponent<T>() : nullptr;
}

template <class T> T* componentAt(engine::Object* node, std::string_view path) {
    return componentOf<T>(at(node, path));
}

inline engine::TextElement* labelOf(engine::Object* node) {
    return componentOf<engine::TextElement>(node);
}

inline engine::TextElement* labelAt(engine::Object* node, std::string_view path) {
    return componentAt<engine::TextElement>(node, path);
}

} // namespace screen_nodes
