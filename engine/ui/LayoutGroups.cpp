/*
 * Connects the group components to the layout maths. Each pass wraps or counts the object's
 * current layout children and runs the linear or grid function; the input pass caches its result
 * in totals_. The linear set pass reads that cache, so input must run before set on the same axis.
 */
#include "engine/ui/LayoutGroups.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/ObjectLayoutItem.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine {

namespace {
// `items` points at heap objects held by `owned`, so the pointers stay good while `owned` grows,
// but only as long as this struct lives.
struct ChildItems {
    std::vector<std::unique_ptr<ObjectLayoutItem>> owned;
    std::vector<LayoutItem*> items;
    explicit ChildItems(const Object& o) {
        for (Object* c : layoutChildrenOf(o)) {
            owned.push_back(std::make_unique<ObjectLayoutItem>(*c));
            items.push_back(owned.back().get());
        }
    }
};
} // namespace

void LayoutGroup::changed() {
    markLayoutDirty(object());
}

void LayoutGroup::reportLayout(LayoutReport& r) {
    r.priority = 0;
    for (int a = 0; a < 2; ++a) {
        r.min[a] = totals_[a].min;
        r.preferred[a] = totals_[a].preferred;
        r.flexible[a] = gridFlexibleUnset_ ? -1 : totals_[a].flexible;
    }
}

void HorizontalOrVerticalLayoutGroup::calculateLayoutInput(int axis) {
    ChildItems c(object());
    totals_[axis] = linearGroupInput(s_, axis, c.items);
}

void HorizontalOrVerticalLayoutGroup::setLayout(int axis) {
    ChildItems c(object());
    // Read at set time, because a parent's set pass may just have changed it.
    float size = RectTransform(object()).size()[axis];
    linearGroupSet(s_, axis, size, totals_[axis], c.items);
}

void GridLayoutGroup::calculateLayoutInput(int axis) {
    int n = static_cast<int>(layoutChildrenOf(object()).size());
    totals_[axis] = gridInput(g_, axis, n, RectTransform(object()).size());
}

void GridLayoutGroup::setLayout(int axis) {
    ChildItems c(object());
    gridSet(g_, axis, RectTransform(object()).size(), c.items);
}

} // namespace engine
