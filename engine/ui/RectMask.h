#pragma once
// A rectangular clip: descendants are drawn only inside this object's rect (axis-aligned
// on the screen, intersected with outer masks; rotation is ignored) and hits outside it
// are rejected.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
  public:
    template <class V> void fields(V&) {}
};

} // namespace engine
