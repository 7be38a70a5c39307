#pragma once
// Live objects seen by the layout maths: the resolved layout properties of an object's
// live reporters, its rect fields and its parent's rect; and the tree of them that one
// rebuild walks.
#include "engine/core/Object.h"
#include "engine/ui/LayoutParticipant.h"
#include "engine/ui/LayoutRebuild.h"

#include <memory>
#include <vector>

namespace engine {

class ObjectLayoutItem : public LayoutItem {
  public:
    explicit ObjectLayoutItem(Object& o) : o_(&o) {}
    Object& object() const { return *o_; }
    float minSize(int axis) const override;
    float preferredSize(int axis) const override;
    float flexibleSize(int axis) const override;
    LayoutSizes sizes(int axis) const override;
    RectFields rectFields() const override { return o_->rect(); }
    void setRectFields(const RectFields& f) override { o_->setRect(f); }
    Rect parentRect() const override;

  private:
    Object* o_;
};

// One resolved property of an object (3.1 rules); preferred is max(min, preferred).
float resolvedLayoutValue(const Object& o, LayoutProperty p, int axis);
// The three properties from one round of reports.
LayoutSizes resolvedLayoutSizes(const Object& o, int axis);

// The live components of `o` that take a layout role, in component order.
std::vector<LayoutReporter*> liveReporters(const Object& o);
std::vector<LayoutController*> liveControllers(const Object& o);
bool hasLiveLayoutGroup(const Object& o);
// A live layout element with ignore-layout on.
bool ignoresLayout(const Object& o);
// The children a layout group arranges: active, not pending destroy, not ignoring layout.
std::vector<Object*> layoutChildrenOf(const Object& o);

class ObjectLayoutNode final : public LayoutNode {
  public:
    explicit ObjectLayoutNode(Object& o);
    float minSize(int axis) const override { return item_.minSize(axis); }
    float preferredSize(int axis) const override { return item_.preferredSize(axis); }
    float flexibleSize(int axis) const override { return item_.flexibleSize(axis); }
    LayoutSizes sizes(int axis) const override { return item_.sizes(axis); }
    RectFields rectFields() const override { return item_.rectFields(); }
    void setRectFields(const RectFields& f) override { item_.setRectFields(f); }
    Rect parentRect() const override { return item_.parentRect(); }

    int layoutChildCount() const override;
    LayoutNode* layoutChild(int i) override;
    bool hasReporterOrFitter() const override;
    bool hasController() const override;
    void calculateInput(int axis) override;
    void setSelfLayout(int axis) override;
    void setChildLayout(int axis) override;

  private:
    void ensureChildren() const;
    ObjectLayoutItem item_;
    mutable bool childrenBuilt_ = false;
    mutable std::vector<std::unique_ptr<ObjectLayoutNode>> children_;
};

} // namespace engine
