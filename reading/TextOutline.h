#pragma once
// The outline effect of a text element: a colour drawn around the glyphs. The reading screen
// adds it to labels that need it and recolours or removes it with the book's skin.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class TextOutline : public engine::Component {
  public:
    engine::Color effectColor{0, 0, 0, 0.5f};
    engine::Vec2 effectDistance{1, -1};

    template <class V> void fields(V& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
    }
};

ENGINE_REGISTER_COMPONENT(TextOutline, engine::Component, "TextOutline");
