/*
 * Holds the layout arithmetic for linear groups, grids and the two fitters, working only on
 * settings and LayoutItem objects. A group is handled per axis in two steps: the Input function
 * adds up what the children need, and the Set function places them in the size the group was
 * given. linearGroupSet needs the totals that linearGroupInput made for the same axis and
 * children. Grids need the horizontal axis first, because their row count can depend on the final
 * width.
 */
#include "engine/ui/LayoutAlgorithms.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The highest priority wins, and among equals the larger value. A negative value means the
// reporter has no opinion: 50 at priority 0 beats -1 at priority 1, but loses to 20 at priority 1.
// With no opinion at all the result is 0.
float resolveLayoutProperty(std::span<const LayoutReport> reports, LayoutProperty p, int axis) {
    bool found = false;
    int bestPriority = 0;
    float best = 0;
    for (const LayoutReport& r : reports) {
        float v = p == LayoutProperty::Min         ? r.min[axis]
                  : p == LayoutProperty::Preferred ? r.preferred[axis]
                                                   : r.flexible[axis];
        if (v < 0) continue;
        if (!found || r.priority > bestPriority || (r.priority == bestPriority && v > best)) {
            found = true;
            bestPriority = r.priority;
            best = v;
        }
    }
    return found ? best : 0;
}

namespace {

bool controls(const LinearGroupSettings& g, int axis) {
    return axis == 0 ? g.controlChildWidth : g.controlChildHeight;
}

bool expands(const LinearGroupSettings& g, int axis) {
    return axis == 0 ? g.forceExpandWidth : g.forceExpandHeight;
}

LayoutSizes childValues(const LinearGroupSettings& g, int axis, const LayoutItem& c) {
    LayoutSizes v;
    if (controls(g, axis)) {
        v = c.sizes(axis);
    } else {
        // A child the group does not control keeps its own size, which then serves as both minimum
        // and preferred.
        float s = c.rectFields().sizeDelta[axis];
        v = {s, s, 0};
    }
    // Forced expansion gives each child at least one share of the spare space; a larger share of
    // its own stays.
    if (expands(g, axis)) v.flexible = std::max(v.flexible, 1.f);
    return v;
}

float paddingOn(const LayoutPadding& p, int axis) {
    return axis == 0 ? p.horizontal() : p.vertical();
}
float paddingLow(const LayoutPadding& p, int axis) {
    return axis == 0 ? p.left : p.top;
}

// Where a block of `required` size starts inside the group along the axis.
float startOffset(const LayoutPadding& pad, int alignment, int axis, float groupSize, float required) {
    // The spare space is split by the alignment fraction: in a group of 200 with padding 10 on
    // both sides, a block of 100 at 0.5 starts at 10 + 80 * 0.5 = 50.
    return paddingLow(pad, axis) +
           (groupSize - (required + paddingOn(pad, axis))) * alignmentOnAxis(alignment, axis);
}

// Places a child from the left (x) or the top (y), as layout groups do.
void place(LayoutItem& c, int axis, float pos, float size) {
    RectFields f = c.rectFields();
    rectmath::setInsetAndSizeFromEdge(f, axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
    c.setRectFields(f);
}

} // namespace

AxisTotals linearGroupInput(const LinearGroupSettings& g, int axis, std::span<LayoutItem* const> children) {
    float pad = paddingOn(g.padding, axis);
    // True when this axis is the one the children are lined up along. Sizes add up on it; across
    // it the largest child decides.
    bool main = (axis == 1) == g.vertical;
    AxisTotals t{pad, pad, 0};
    bool first = true;
    for (LayoutItem* c : children) {
        LayoutSizes v = childValues(g, axis, *c);
        if (main) {
            // Spacing goes only between children: three of 50 with spacing 10 and total padding 20
            // prefer 20 + 150 + 20 = 190.
            float sp = first ? 0 : g.spacing;
            t.min += v.min + sp;
            t.preferred += v.preferred + sp;
            t.flexible += v.flexible;
        } else {
            t.min = std::max(t.min, v.min + pad);
            t.preferred = std::max(t.preferred, v.preferred + pad);
            t.flexible = std::max(t.flexible, v.flexible);
        }
        first = false;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void linearGroupSet(const LinearGroupSettings& g, int axis, float S, const AxisTotals& totals,
                    std::span<LayoutItem* const> children) {
    float pad = paddingOn(g.padding, axis);
    float align = alignmentOnAxis(g.childAlignment, axis);
    bool main = (axis == 1) == g.vertical;
    bool control = controls(g, axis);
    if (!main) {
        for (LayoutItem* c : children) {
            LayoutSizes v = childValues(g, axis, *c);
            // Across the line a flexible child may fill the group, others stop at their preferred
            // size. With S 100, padding 20, minimum 30 and preferred 50 the result is 80 or 50.
            // Taking the maximum with v.min keeps the bounds in the order std::clamp requires.
            float upper = std::max(v.min, v.flexible > 0 ? S : v.preferred);
            float required = std::clamp(S - pad, v.min, upper);
            float start = startOffset(g.padding, g.childAlignment, axis, S, required);
            if (control) {
                place(*c, axis, start, required);
            } else {
                float own = c->rectFields().sizeDelta[axis];
                place(*c, axis, start + (required - own) * align, own);
            }
        }
        return;
    }

    float pos = paddingLow(g.padding, axis);
    // Alignment matters only when space is left and no child is flexible. The totals include the
    // padding, which startOffset adds again, so it is taken off here.
    if (S > totals.preferred && totals.flexible == 0)
        pos = startOffset(g.padding, g.childAlignment, axis, S, totals.preferred - pad);
    // How far the group is from minimum to preferred: totals of 100 and 200 in a size of 150 give
    // 0.5, so a child of 20 to 60 gets 40. Below the minimum it stays 0 and the children overflow.
    // Equal totals would divide by zero.
    float t =
        totals.min == totals.preferred ? 0 : clamp01((S - totals.min) / (totals.preferred - totals.min));
    // Spare space per flexible unit: a size of 300 with preferred 200 and 4 units gives 25 each.
    float mul = (S > totals.preferred && totals.flexible > 0) ? (S - totals.preferred) / totals.flexible : 0;
    int n = static_cast<int>(children.size());
    for (int k = 0; k < n; ++k) {
        LayoutItem& c = *children[g.reverseArrangement ? n - 1 - k : k];
        LayoutSizes v = childValues(g, axis, c);
        float size = lerp(v.min, v.preferred, t) + v.flexible * mul;
        if (control) {
            place(c, axis, pos, size);
        } else {
            // An uncontrolled child is only moved within its slot, by the alignment; its size
            // stays.
            float own = c.rectFields().sizeDelta[axis];
            place(c, axis, pos + (size - own) * align, own);
        }
        // Advances by the slot, not the child's own size, so uncontrolled children still spread
        // out over their shares.
        pos += size + g.spacing;
    }
}

namespace {

int ceilCount(float v) {
    // The small tolerance keeps a quotient just above a whole number from adding an extra row or
    // column, while 7 / 3 still gives 3.
    return static_cast<int>(std::ceil(v - 0.001f));
}

// Cells that fit along an axis of the current size, at least 1.
int fitCount(const GridSettings& g, int axis, float size) {
    float pad = axis == 0 ? g.padding.horizontal() : g.padding.vertical();
    float cell = g.cellSize[axis], sp = g.spacing[axis];
    if (cell + sp <= 0) return 1;
    // The last cell needs no gap after it, so one spacing is added to the room: size 340, padding
    // 20, cells of 100 and spacing 10 give 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((size - pad + sp + 0.001f) / (cell + sp))));
}

} // namespace

AxisTotals gridInput(const GridSettings& g, int axis, int n, Vec2 groupSize) {
    int count = std::max(1, g.constraintCount);
    if (axis == 0) {
        int minCols, prefCols;
        switch (g.constraint) {
        case GridConstraint::FixedColumnCount:
            minCols = prefCols = count;
            break;
        case GridConstraint::FixedRowCount:
            minCols = prefCols = ceilCount(static_cast<float>(n) / count);
            break;
        default:
            minCols = 1;
            // Without a constraint the preferred shape is about square: 10 cells ask for 4
            // columns, while the minimum is a single one.
            prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            break;
        }
        auto width = [&](int cols) {
            return g.padding.horizontal() + (g.cellSize.x + g.spacing.x) * cols - g.spacing.x;
        };
        return {width(minCols), std::max(width(minCols), width(prefCols)), -1};
    }
    int rows;
    switch (g.constraint) {
    case GridConstraint::FixedColumnCount:
        rows = ceilCount(static_cast<float>(n) / count);
        break;
    case GridConstraint::FixedRowCount:
        rows = count;
        break;
    default: {
        // Uses the group's current width, which must already be set when the vertical axis is
        // asked for.
        int cx = fitCount(g, 0, groupSize.x);
        rows = static_cast<int>(std::ceil(static_cast<float>(n) / cx));
        break;
    }
    }
    float h = g.padding.vertical() + (g.cellSize.y + g.spacing.y) * rows - g.spacing.y;
    return {h, h, -1};
}

void gridSet(const GridSettings& g, int axis, Vec2 groupSize, std::span<LayoutItem* const> children) {
    int n = static_cast<int>(children.size());
    // The horizontal pass only sets anchors and cell size. Positions on both axes wait for the
    // vertical pass, when both group sizes are known.
    if (axis == 0) {
        for (LayoutItem* c : children) {
            RectFields f = c->rectFields();
            f.anchorMin = {0, 1};
            f.anchorMax = {0, 1};
            f.sizeDelta = g.cellSize;
            c->setRectFields(f);
        }
        return;
    }
    // Also keeps the clamp to the range 1 to n below valid.
    if (n == 0) return;
    int count = std::max(1, g.constraintCount);
    int cx, cy;
    switch (g.constraint) {
    case GridConstraint::FixedColumnCount:
        cx = count;
        cy = static_cast<int>(std::ceil(static_cast<float>(n) / count));
        break;
    case GridConstraint::FixedRowCount:
        cy = count;
        cx = static_cast<int>(std::ceil(static_cast<float>(n) / count));
        break;
    default:
        cx = fitCount(g, 0, groupSize.x);
        cy = fitCount(g, 1, groupSize.y);
        break;
    }
    bool horizontal = g.startAxis == GridStartAxis::Horizontal;
    int per = horizontal ? cx : cy;
    // The block is cut to the cells in use, so that alignment centres what is there: 2 children in
    // 5 columns make a block 2 wide, and 7 children at 3 per line count at most 3 lines.
    int perClamped = std::clamp(per, 1, n);
    int other =
        std::clamp(horizontal ? cy : cx, 1, static_cast<int>(std::ceil(static_cast<float>(n) / perClamped)));
    int ax = horizontal ? perClamped : other;
    int ay = horizontal ? other : perClamped;
    Vec2 block{ax * g.cellSize.x + (ax - 1) * g.spacing.x, ay * g.cellSize.y + (ay - 1) * g.spacing.y};
    float startX = startOffset(g.padding, g.childAlignment, 0, groupSize.x, block.x);
    float startY = startOffset(g.padding, g.childAlignment, 1, groupSize.y, block.y);
    int corner = static_cast<int>(g.startCorner);
    for (int i = 0; i < n; ++i) {
        // Child 5 at 3 per line lands in column 2, row 1 when filling horizontally, and in column
        // 1, row 2 when filling vertically.
        int ix = horizontal ? i % perClamped : i / perClamped;
        int iy = horizontal ? i / perClamped : i % perClamped;
        // Odd corner values mirror the columns, values from 2 up mirror the rows: with 3 columns
        // and corner 1, child 0 goes to column 2.
        if (corner % 2 == 1) ix = ax - 1 - ix;
        if (corner >= 2) iy = ay - 1 - iy;
        RectFields f = children[i]->rectFields();
        rectmath::setInsetAndSizeFromEdge(f, RectEdge::Left, startX + (g.cellSize.x + g.spacing.x) * ix,
                                          g.cellSize.x);
        rectmath::setInsetAndSizeFromEdge(f, RectEdge::Top, startY + (g.cellSize.y + g.spacing.y) * iy,
                                          g.cellSize.y);
        children[i]->setRectFields(f);
    }
}

void applyContentSizeFitter(FitMode mode, int axis, LayoutItem& self) {
    if (mode == FitMode::Unconstrained) return;
    float s = mode == FitMode::MinSize ? self.minSize(axis) : self.preferredSize(axis);
    RectFields f = self.rectFields();
    rectmath::setSizeWithCurrentAnchors(f, axis, s, self.parentRect());
    // Writes the fields back only if they differ, so a size that already fits causes no change.
    if (!(f == self.rectFields())) self.setRectFields(f);
}

void applyAspectRatioFitter(AspectMode mode, float ratio, LayoutItem& self) {
    // The ratio is width over height. Written as !(ratio > 0), the test also turns away NaN.
    if (mode == AspectMode::None || !(ratio > 0) || !std::isfinite(ratio)) return;
    RectFields f = self.rectFields();
    Rect parent = self.parentRect();
    Vec2 size = rectmath::size(f, parent);
    switch (mode) {
    case AspectMode::WidthControlsHeight:
        rectmath::setSizeWithCurrentAnchors(f, 1, size.x / ratio, parent);
        break;
    case AspectMode::HeightControlsWidth:
        rectmath::setSizeWithCurrentAnchors(f, 0, size.y * ratio, parent);
        break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        f.anchoredPosition = {0, 0};
        // With the anchors stretched over the parent, sizeDelta is the difference from the
        // parent's size.
        f.sizeDelta = {0, 0};
        bool fit = mode == AspectMode::FitInParent;
        // Picks the axis that departs from the parent. For a 400 by 200 parent and ratio 1,
        // fitting takes 200 off the width and gives 200 by 200; enveloping adds 200 to the height
        // and gives 400 by 400.
        if ((parent.h * ratio < parent.w) != fit)
            f.sizeDelta.y = parent.w / ratio - parent.h;
        else
            f.sizeDelta.x = parent.h * ratio - parent.w;
        break;
    }
    case AspectMode::None:
        break;
    }
    if (!(f == self.rectFields())) self.setRectFields(f);
}

} // namespace engine
