#pragma once
// The outline effect of a text element: the render step draws the element's glyphs again in
// the effect colour, shifted by the effect distance to the four diagonals, under the text.
// An effect colour with alpha 0 draws nothing.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

class TextOutline : public Component {
  public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};

    template <class V> void fields(V& v) {
        v("effectColor", effectColor);
        v("effectDistance", effectDistance);
    }
};

} // namespace engine

