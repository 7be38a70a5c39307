#pragma once
// The layout maths, over small interfaces so the same code runs on plain test structs and
// on live objects: resolving layout properties from reporters, horizontal/vertical and
// grid groups (input pass = own totals, set pass = children placement), the content-size
// fitter and the aspect-ratio fitter. Axis 0 is x (width), axis 1 is y (height).
#include "engine/base/Math.h"
#include "engine/ui/RectMath.h"

#include <span>
#include <vector>

namespace engine {

enum class LayoutProperty { Min, Preferred, Flexible };

// One component's report of layout properties; a value < 0 is unset.
struct LayoutReport {
    int priority = 0;
    float min[2] = {-1, -1};
    float preferred[2] = {-1, -1};
    float flexible[2] = {-1, -1};
};

// Highest priority wins, then the largest value; unset values do not count; 0 if none.
float resolveLayoutProperty(std::span<const LayoutReport> reports, LayoutProperty p, int axis);

struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// A rect seen by the layout code.
class LayoutItem {
  public:
    virtual ~LayoutItem() = default;
    // Resolved properties; preferred is already max(min, preferred).
    virtual float minSize(int axis) const = 0;
    virtual float preferredSize(int axis) const = 0;
    virtual float flexibleSize(int axis) const = 0;
    // The three at once, for items that work them out from the same reports.
    virtual LayoutSizes sizes(int axis) const {
        return {minSize(axis), preferredSize(axis), flexibleSize(axis)};
    }
    virtual RectFields rectFields() const = 0;
    virtual void setRectFields(const RectFields& f) = 0;
    // The parent's rect, in the parent's own space.
    virtual Rect parentRect() const = 0;
    Vec2 currentSize() const { return rectmath::size(rectFields(), parentRect()); }
};

struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V> void fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
    friend bool operator==(const LayoutPadding&, const LayoutPadding&) = default;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Alignment index 0..8: upper-left, upper-centre, upper-right, middle-left, ... lower-right.
inline float alignmentOnAxis(int childAlignment, int axis) {
    return axis == 0 ? (childAlignment % 3) * 0.5f : (childAlignment / 3) * 0.5f;
}

struct AxisTotals {
    float min = 0, preferred = 0, flexible = 0;
};

struct LinearGroupSettings {
    bool vertical = false; // main axis y
    LayoutPadding padding;
    float spacing = 0;
    int childAlignment = 0;
    bool controlChildWidth = false, controlChildHeight = false;
    bool forceExpandWidth = true, forceExpandHeight = true;
    bool reverseArrangement = false;
};

AxisTotals linearGroupInput(const LinearGroupSettings& g, int axis, std::span<LayoutItem* const> children);
// `groupSize` is the group's own size on the axis; `totals` are its input-pass totals.
void linearGroupSet(const LinearGroupSettings& g, int axis, float groupSize, const AxisTotals& totals,
                    std::span<LayoutItem* const> children);

enum class GridStartCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridStartAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridSettings {
    LayoutPadding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    int childAlignment = 0;
    GridStartCorner startCorner = GridStartCorner::UpperLeft;
    GridStartAxis startAxis = GridStartAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

// Flexible is unset (−1) for a grid. `groupSize` is the current size (flexible rows use it).
AxisTotals gridInput(const GridSettings& g, int axis, int childCount, Vec2 groupSize);
// The horizontal pass sets each child's anchors to the top-left and its size to the cell;
// the vertical pass places every child.
void gridSet(const GridSettings& g, int axis, Vec2 groupSize, std::span<LayoutItem* const> children);

enum class FitMode { Unconstrained, MinSize, PreferredSize };
void applyContentSizeFitter(FitMode mode, int axis, LayoutItem& self);

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
// The axis whose set pass applies the mode: y for width-controls-height, x otherwise.
inline int aspectFitterAxis(AspectMode m) {
    return m == AspectMode::WidthControlsHeight ? 1 : 0;
}
void applyAspectRatioFitter(AspectMode mode, float ratio, LayoutItem& self);

} // namespace engine
