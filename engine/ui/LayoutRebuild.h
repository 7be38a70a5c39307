#pragma once
// The rebuild of one layout root: horizontal input (bottom-up), horizontal set (top-down),
// then the vertical pair, so that heights (wrapped text) see the widths just set.
#include "engine/ui/LayoutAlgorithms.h"

namespace engine {

class LayoutNode : public LayoutItem {
  public:
    virtual int layoutChildCount() const = 0;
    virtual LayoutNode* layoutChild(int i) = 0;
    // Takes part in the input passes: a live reporter (element, image, text, group) or fitter.
    virtual bool hasReporterOrFitter() const = 0;
    // Takes part in the set passes: a live group or fitter.
    virtual bool hasController() const = 0;
    // The groups on this rect compute and cache their totals for the axis.
    virtual void calculateInput(int axis) = 0;
    // Fitters first (self-controllers), then groups.
    virtual void setSelfLayout(int axis) = 0;
    virtual void setChildLayout(int axis) = 0;
};

void rebuildLayout(LayoutNode& root);

// Only this rect's own groups and fitters, no recursion: horizontal input, vertical
// input, horizontal set, vertical set.
void calculateLayoutInputOnly(LayoutNode& node);

} // namespace engine
