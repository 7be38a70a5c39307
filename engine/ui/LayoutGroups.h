/*
 * Keeps the settings of the layout groups and turns changes to them into layout marks. The base
 * class stores totals per axis and reports them at priority 0; the linear and grid classes fill
 * them in calculateLayoutInput and place the children in setLayout. Setters go through set(),
 * which compares before it writes, so only a real change asks for a rebuild. The horizontal and
 * vertical classes differ only in the flag they pass to their shared base.
 */
#pragma once
// Layout groups: horizontal and vertical (padding, spacing, child alignment, control and
// force-expand child size, reverse arrangement) and grid (cell size, spacing, start corner
// and axis, column or row constraint). They report their computed totals and place their
// layout children (active, not pending destroy, not ignoring layout) in the set passes.
#include "engine/core/Component.h"
#include "engine/ui/LayoutParticipant.h"

#include <vector>

namespace engine {

// A group is reporter and controller at once: a parent group reads its totals as it reads any
// child's sizes, which is how nested groups add up from the inside out.
class LayoutGroup : public Component, public LayoutReporter, public LayoutController {
  public:
    // Whether the group sets its children's size on that axis.
    virtual bool controlsChildSize(int axis) const = 0;
    // The result of the last calculateLayoutInput on that axis, zeros before the first one. `axis`
    // indexes the array directly, so it must be 0 or 1.
    AxisTotals totals(int axis) const { return totals_[axis]; }
    void reportLayout(LayoutReport& r) override;
    void onEnable() override { changed(); }
    void onDisable() override { changed(); }

  protected:
    void changed();
    // Both arguments deduce T, so the value must have exactly the field's type. The field is
    // written before the mark is raised.
    template <class T> void set(T& field, T v) {
        if (field == v) return;
        field = v;
        changed();
    }
    AxisTotals totals_[2];
    // When true, reportLayout gives −1 for flexible in place of the cached total, so a flexible
    // size from another reporter on the same object is used even if its priority is lower.
    bool gridFlexibleUnset_ = false;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    const LinearGroupSettings& settings() const { return s_; }
    LayoutPadding padding() const { return s_.padding; }
    void setPadding(LayoutPadding p) { set(s_.padding, p); }
    float spacing() const { return s_.spacing; }
    void setSpacing(float v) { set(s_.spacing, v); }
    int childAlignment() const { return s_.childAlignment; }
    // Counts row by row: 5 is middle-right, which alignmentOnAxis turns into 1.0 on x (5 % 3 = 2)
    // and 0.5 on y (5 / 3 = 1).
    void setChildAlignment(int a) { set(s_.childAlignment, a); }
    bool controlChildWidth() const { return s_.controlChildWidth; }
    void setControlChildWidth(bool on) { set(s_.controlChildWidth, on); }
    bool controlChildHeight() const { return s_.controlChildHeight; }
    void setControlChildHeight(bool on) { set(s_.controlChildHeight, on); }
    bool forceExpandChildWidth() const { return s_.forceExpandWidth; }
    void setForceExpandChildWidth(bool on) { set(s_.forceExpandWidth, on); }
    bool forceExpandChildHeight() const { return s_.forceExpandHeight; }
    void setForceExpandChildHeight(bool on) { set(s_.forceExpandHeight, on); }
    bool reverseArrangement() const { return s_.reverseArrangement; }
    void setReverseArrangement(bool on) { set(s_.reverseArrangement, on); }

    bool controlsChildSize(int axis) const override {
        return axis == 0 ? s_.controlChildWidth : s_.controlChildHeight;
    }
    void calculateLayoutInput(int axis) override;
    void setLayout(int axis) override;

    // Writes through the visitor skip set() and so raise no mark. `vertical` is not visited,
    // because the constructor fixes it for the class.
    template <class V> void fields(V& v) {
        v("padding", s_.padding);
        v("spacing", s_.spacing);
        v("childAlignment", s_.childAlignment);
        v("controlChildWidth", s_.controlChildWidth);
        v("controlChildHeight", s_.controlChildHeight);
        v("forceExpandChildWidth", s_.forceExpandWidth);
        v("forceExpandChildHeight", s_.forceExpandHeight);
        v("reverseArrangement", s_.reverseArrangement);
    }

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) { s_.vertical = vertical; }
    LinearGroupSettings s_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
  public:
    GridLayoutGroup() { gridFlexibleUnset_ = true; }
    const GridSettings& settings() const { return g_; }
    Vec2 cellSize() const { return g_.cellSize; }
    void setCellSize(Vec2 v) { set(g_.cellSize, v); }
    Vec2 spacing() const { return g_.spacing; }
    void setSpacing(Vec2 v) { set(g_.spacing, v); }
    LayoutPadding padding() const { return g_.padding; }
    void setPadding(LayoutPadding p) { set(g_.padding, p); }
    int childAlignment() const { return g_.childAlignment; }
    void setChildAlignment(int a) { set(g_.childAlignment, a); }
    GridStartCorner startCorner() const { return g_.startCorner; }
    void setStartCorner(GridStartCorner c) { set(g_.startCorner, c); }
    GridStartAxis startAxis() const { return g_.startAxis; }
    void setStartAxis(GridStartAxis a) { set(g_.startAxis, a); }
    GridConstraint constraint() const { return g_.constraint; }
    void setConstraint(GridConstraint c) { set(g_.constraint, c); }
    int constraintCount() const { return g_.constraintCount; }
    // Counts below 1 are stored as 1, so 0 and −3 both give a single column or row. The limit is
    // applied before the comparison, so passing 0 when the count is already 1 marks nothing.
    void setConstraintCount(int n) { set(g_.constraintCount, n < 1 ? 1 : n); }

    // Children take the cell size, so neither axis is left to them.
    bool controlsChildSize(int) const override { return true; }
    void calculateLayoutInput(int axis) override;
    void setLayout(int axis) override;

    template <class V> void fields(V& v) {
        v("padding", g_.padding);
        v("cellSize", g_.cellSize);
        v("spacing", g_.spacing);
        v("childAlignment", g_.childAlignment);
        v("startCorner", g_.startCorner);
        v("startAxis", g_.startAxis);
        v("constraint", g_.constraint);
        v("constraintCount", g_.constraintCount);
    }

  private:
    GridSettings g_;
};

} // namespace engine
