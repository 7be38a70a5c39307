/*
 * Answers the layout maths' questions from an object's components and children. Reports are
 * gathered afresh for each question and resolved into min, preferred and flexible, so a component
 * that stops being live drops out of the next answer. ObjectLayoutNode adds the tree for a
 * rebuild: it creates child nodes on first need and keeps them, while its pass methods look up the
 * controllers again on each call and split them into fitters and groups.
 */
#include "engine/ui/ObjectLayoutItem.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
bool usable(const Component& c) {
    return c.isLive() && !c.isPendingDestroy();
}
} // namespace

std::vector<LayoutReporter*> liveReporters(const Object& o) {
    std::vector<LayoutReporter*> out;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (auto* r = componentCast<LayoutReporter>(c); r && usable(*c)) out.push_back(r);
    }
    return out;
}

std::vector<LayoutController*> liveControllers(const Object& o) {
    std::vector<LayoutController*> out;
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (auto* r = componentCast<LayoutController>(c); r && usable(*c)) out.push_back(r);
    }
    return out;
}

// Any live controller that is not a self-controller counts as a group. An object with only fitters
// gives false, which stops the scheduler's climb to a layout root below it.
bool hasLiveLayoutGroup(const Object& o) {
    for (LayoutController* c : liveControllers(o))
        if (!c->isSelfController()) return true;
    return false;
}

// One usable element with the flag on is enough, whatever its priority; an element that is not
// live has no say.
bool ignoresLayout(const Object& o) {
    for (LayoutElement* e : o.getComponents<LayoutElement>())
        if (usable(*e) && e->ignoreLayout()) return true;
    return false;
}

// Child order is kept, and it is the order in which the groups receive their items.
std::vector<Object*> layoutChildrenOf(const Object& o) {
    std::vector<Object*> out;
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        if (c->activeInHierarchy() && !c->isPendingDestroy() && !ignoresLayout(*c)) out.push_back(c);
    }
    return out;
}

namespace {
std::vector<LayoutReport> reportsOf(const Object& o) {
    std::vector<LayoutReport> reports;
    for (LayoutReporter* r : liveReporters(o)) {
        // A new report for each reporter, so members it does not fill stay at −1 and carry nothing
        // over from the previous one.
        LayoutReport rep;
        r->reportLayout(rep);
        reports.push_back(rep);
    }
    return reports;
}
} // namespace

float resolvedLayoutValue(const Object& o, LayoutProperty p, int axis) {
    const std::vector<LayoutReport> reports = reportsOf(o);
    float v = resolveLayoutProperty(reports, p, axis);
    // With min 80 and preferred 50 the answer is 80, so a preferred size is never below the min.
    if (p == LayoutProperty::Preferred)
        v = std::max(v, resolveLayoutProperty(reports, LayoutProperty::Min, axis));
    return v;
}

// Asks each reporter once, where the three single getters would each gather all reports again.
// Example: an element at priority 1 sets only preferred 120, and a group at priority 0 reports min
// 200 and preferred 300. Min is 200, as the element's is unset; preferred resolves to 120 and is
// raised to 200.
LayoutSizes resolvedLayoutSizes(const Object& o, int axis) {
    const std::vector<LayoutReport> reports = reportsOf(o);
    const float min = resolveLayoutProperty(reports, LayoutProperty::Min, axis);
    return {min, std::max(resolveLayoutProperty(reports, LayoutProperty::Preferred, axis), min),
            resolveLayoutProperty(reports, LayoutProperty::Flexible, axis)};
}

float ObjectLayoutItem::minSize(int axis) const {
    return resolvedLayoutValue(*o_, LayoutProperty::Min, axis);
}
float ObjectLayoutItem::preferredSize(int axis) const {
    return resolvedLayoutValue(*o_, LayoutProperty::Preferred, axis);
}
float ObjectLayoutItem::flexibleSize(int axis) const {
    return resolvedLayoutValue(*o_, LayoutProperty::Flexible, axis);
}
LayoutSizes ObjectLayoutItem::sizes(int axis) const {
    return resolvedLayoutSizes(*o_, axis);
}
Rect ObjectLayoutItem::parentRect() const {
    return parentRectOf(*o_);
}

ObjectLayoutNode::ObjectLayoutNode(Object& o) : item_(o) {}

void ObjectLayoutNode::ensureChildren() const {
    if (childrenBuilt_) return;
    // A separate flag, not a test for an empty list, so that a childless object is not scanned
    // again.
    childrenBuilt_ = true;
    Object& o = item_.object();
    for (size_t i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        // Children that ignore layout are kept here, unlike in layoutChildrenOf: a group above
        // does not place them, but their own groups and fitters still get their passes.
        if (c->activeInHierarchy() && !c->isPendingDestroy())
            children_.push_back(std::make_unique<ObjectLayoutNode>(*c));
    }
}

int ObjectLayoutNode::layoutChildCount() const {
    ensureChildren();
    return static_cast<int>(children_.size());
}

LayoutNode* ObjectLayoutNode::layoutChild(int i) {
    ensureChildren();
    return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i].get() : nullptr;
}

// Groups pass the first test, being reporters themselves. Fitters are checked separately because a
// self-controller need not be a reporter, yet the sizes it fits to must be computed first.
bool ObjectLayoutNode::hasReporterOrFitter() const {
    if (!liveReporters(item_.object()).empty()) return true;
    for (LayoutController* c : liveControllers(item_.object()))
        if (c->isSelfController()) return true;
    return false;
}

bool ObjectLayoutNode::hasController() const {
    return !liveControllers(item_.object()).empty();
}

// Fitters are left out, as the groups are what caches totals; several groups on one object run in
// component order.
void ObjectLayoutNode::calculateInput(int axis) {
    for (LayoutController* c : liveControllers(item_.object()))
        if (!c->isSelfController()) c->calculateLayoutInput(axis);
}

void ObjectLayoutNode::setSelfLayout(int axis) {
    for (LayoutController* c : liveControllers(item_.object()))
        if (c->isSelfController()) c->setLayout(axis);
}

void ObjectLayoutNode::setChildLayout(int axis) {
    for (LayoutController* c : liveControllers(item_.object()))
        if (!c->isSelfController()) c->setLayout(axis);
}

} // namespace engine
