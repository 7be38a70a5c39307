#pragma once
// Small helpers of the social windows: switching an element's object and setting a text,
// each doing nothing when the template leaves the element out.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/TextElement.h"

#include <string>

namespace social_show {

inline void Shown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->setActive(shown);
}
template <class C> void Shown(const engine::Ref<C>& c, bool shown) {
    if (c) c->object().setActive(shown);
}
inline void Text(const engine::Ref<engine::TextElement>& t, const std::string& text) {
    if (t) t->setText(text);
}

} // namespace social_show
