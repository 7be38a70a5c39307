#pragma once
// The roles a component can take in layout: a reporter of min / preferred / flexible sizes
// (layout element, image, text, groups), and a controller that sets rects in the set passes
// (groups set their children; fitters are self-controllers and set their own object).
#include "engine/ui/LayoutAlgorithms.h"

namespace engine {

class LayoutReporter {
  public:
    virtual ~LayoutReporter() = default;
    // Fills both axes; values left < 0 are unset.
    virtual void reportLayout(LayoutReport& r) = 0;
};

class LayoutController {
  public:
    virtual ~LayoutController() = default;
    virtual bool isSelfController() const { return false; }
    // Groups compute their totals here (input passes).
    virtual void calculateLayoutInput(int /*axis*/) {}
    // Set passes.
    virtual void setLayout(int axis) = 0;
    // Size bookkeeping for the "own size changed" mark, kept by the layout scheduler.
    Vec2 lastSize{-1, -1};
    Vec2 lastParentSize{-1, -1};
};

} // namespace engine
