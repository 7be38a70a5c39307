#pragma once
// Small lookups the reading screen's concerns share: the object behind a bound reference,
// and the text element at a child path.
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

inline engine::TextElement* labelAt(engine::Object* node, std::string_view path) {
    engine::Object* o = node ? node->findPath(path) : nullptr;
    return o ? o->getComponent<engine::TextElement>() : nullptr;
}

} // namespace screen_nodes
