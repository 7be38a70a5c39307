/*
 * Collects the objects whose layout may be stale and rebuilds their layout roots in runPhase.
 * Explicit marks and detected size changes both end up in queue_; runPhase empties it, rebuilds
 * the roots and stores the resulting sizes for the next comparison. While writing_ is set, mark
 * drops requests, so a rebuild's own rect writes queue no further work. rebuildNow and
 * calculateLayoutInput leave the queue and the stored sizes untouched.
 */
#include "engine/ui/LayoutScheduler.h"

#include "engine/ui/ObjectLayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {
int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}
// Differences under 0.0001 on both axes count as equal, so rounding noise does not cause a
// rebuild.
bool sameVec(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}
} // namespace

// Take C inside B inside A, with live groups on A and B and none above: marking C climbs to B,
// then to A, and queues A. Marking B afterwards finds A already queued and adds nothing.
void LayoutScheduler::mark(Object& o) {
    if (writing_ || o.isTemplate()) return;
    Object* root = &o;
    while (root->parent() && hasLiveLayoutGroup(*root->parent()))
        root = root->parent();
    if (root == &o && liveControllers(o).empty()) return;
    for (const Ref<Object>& r : queue_)
        if (r.get() == root) return;
    queue_.emplace_back(root);
}

void LayoutScheduler::markSizeChanges(Engine& engine) {
    changed_.visit(engine, [&](Object& o, const Rect& parentRect) {
        auto controllers = liveControllers(o);
        if (controllers.empty()) return;
        Vec2 size = rectmath::size(o.rect(), parentRect);
        // Self-controllers also depend on the parent's size, so that is compared for them too. One
        // mark serves the whole object, hence the break.
        for (LayoutController* c : controllers)
            if (!sameVec(size, c->lastSize) ||
                (c->isSelfController() && !sameVec(parentRect.size(), c->lastParentSize))) {
                mark(o);
                break;
            }
    });
}

void LayoutScheduler::recordSizes(Engine& engine) {
    changed_.visit(engine, [&](Object& o, const Rect& parentRect) {
        auto controllers = liveControllers(o);
        if (controllers.empty()) return;
        Vec2 size = rectmath::size(o.rect(), parentRect);
        for (LayoutController* c : controllers) {
            c->lastSize = size;
            c->lastParentSize = parentRect.size();
        }
    });
}

void LayoutScheduler::runPhase(Engine& engine) {
    if (queue_.empty() && changed_.empty()) return;
    // Must come before the swap, so that its marks join this round, and before writing_ is set, or
    // mark would drop them.
    markSizeChanges(engine);
    std::vector<Ref<Object>> roots;
    roots.swap(queue_);
    std::vector<Object*> live;
    for (const Ref<Object>& r : roots) {
        Object* o = r.get();
        if (!o || !o->activeInHierarchy() || o->isPendingDestroy()) continue;
        if (std::find(live.begin(), live.end(), o) == live.end()) live.push_back(o);
    }
    // Shallow roots go first because an outer rebuild can resize a deeper root, which then works
    // from its new size. Roots of equal depth keep their queue order.
    std::stable_sort(live.begin(), live.end(),
                     [](Object* a, Object* b) { return depthOf(*a) < depthOf(*b); });
    writing_ = true;
    for (Object* o : live) {
        ObjectLayoutNode node(*o);
        rebuildLayout(node);
    }
    writing_ = false;
    // The rebuild's own rect changes are noted too, so the records cover them.
    recordSizes(engine);
    changed_.recorded();
}

void LayoutScheduler::rebuildNow(Object& root) {
    // The old flag is restored, not cleared, so a call made during another rebuild leaves marks
    // switched off for the rest of it.
    bool was = writing_;
    writing_ = true;
    ObjectLayoutNode node(root);
    rebuildLayout(node);
    writing_ = was;
}

void LayoutScheduler::calculateLayoutInput(Object& o) {
    bool was = writing_;
    writing_ = true;
    ObjectLayoutNode node(o);
    calculateLayoutInputOnly(node);
    writing_ = was;
}

void markLayoutDirty(Object& o) {
    if (UiSystem* ui = UiSystem::of(o.engine())) ui->layout().mark(o);
}

void rebuildLayoutNow(Object& root) {
    if (UiSystem* ui = UiSystem::of(root.engine())) return ui->layout().rebuildNow(root);
    ObjectLayoutNode node(root);
    rebuildLayout(node);
}

void calculateLayoutInput(Object& o) {
    if (UiSystem* ui = UiSystem::of(o.engine())) return ui->layout().calculateLayoutInput(o);
    ObjectLayoutNode node(o);
    calculateLayoutInputOnly(node);
}

} // namespace engine
