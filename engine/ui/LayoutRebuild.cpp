/*
 * Walks the layout tree twice per axis: children first to gather sizes, then parents first to hand
 * out the space.
 */
#include "engine/ui/LayoutRebuild.h"

namespace engine {

namespace {

// A node with neither reporter nor fitter ends the descent, so groups below it do not recompute
// their totals in this walk.
void inputPass(LayoutNode& n, int axis) {
    if (!n.hasReporterOrFitter()) return;
    for (int i = 0; i < n.layoutChildCount(); ++i)
        if (LayoutNode* c = n.layoutChild(i)) inputPass(*c, axis);
    n.calculateInput(axis);
}

void setPass(LayoutNode& n, int axis) {
    if (!n.hasController()) return;
    // The node's own size has to be settled before its groups place children inside it.
    n.setSelfLayout(axis);
    n.setChildLayout(axis);
    for (int i = 0; i < n.layoutChildCount(); ++i)
        if (LayoutNode* c = n.layoutChild(i)) setPass(*c, axis);
}

} // namespace

void rebuildLayout(LayoutNode& root) {
    for (int axis = 0; axis < 2; ++axis) {
        inputPass(root, axis);
        setPass(root, axis);
    }
}

void calculateLayoutInputOnly(LayoutNode& node) {
    node.calculateInput(0);
    node.calculateInput(1);
    node.setSelfLayout(0);
    node.setChildLayout(0);
    node.setSelfLayout(1);
    node.setChildLayout(1);
}

} // namespace engine
