/*
 * Solves the anchored layout one level at a time: from a rect's fields and its parent's rect come
 * its size, pivot position and edges, and the setters run the same equations backwards. The
 * anchors mark a span in the parent, sizeDelta is added to that span's size, and anchoredPosition
 * is measured from the point that the pivot picks inside it. No state is kept, so a caller works
 * down from the top, passing each own rect on as the next parent rect.
 */
#include "engine/ui/RectMath.h"

namespace engine::rectmath {

Vec2 anchorMinIn(const RectFields& f, const Rect& parent) {
    return parent.min() + scale(f.anchorMin, parent.size());
}

Vec2 anchorMaxIn(const RectFields& f, const Rect& parent) {
    return parent.min() + scale(f.anchorMax, parent.size());
}

Vec2 size(const RectFields& f, const Rect& parent) {
    return scale(f.anchorMax - f.anchorMin, parent.size()) + f.sizeDelta;
}

// The pivot serves twice, inside the rect and between the anchors. With anchors 0 and 1 in a
// parent from -100 to 100, a pivot of 0.25 gives -50.
static Vec2 pivotAnchorPoint(const RectFields& f, const Rect& parent) {
    Vec2 lo = anchorMinIn(f, parent);
    Vec2 hi = anchorMaxIn(f, parent);
    return lo + scale(hi - lo, f.pivot);
}

Vec3 localPosition(const RectFields& f, const Rect& parent) {
    Vec2 p = pivotAnchorPoint(f, parent) + f.anchoredPosition;
    return {p.x, p.y, f.localZ};
}

Rect ownRect(const RectFields& f, const Rect& parent) {
    Vec2 s = size(f, parent);
    return {-f.pivot.x * s.x, -f.pivot.y * s.y, s.x, s.y};
}

Rect rectInParent(const RectFields& f, const Rect& parent) {
    Vec2 lo = anchorMinIn(f, parent) + offsetMin(f);
    Vec2 hi = anchorMaxIn(f, parent) + offsetMax(f);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 offsetMin(const RectFields& f) {
    return f.anchoredPosition - scale(f.sizeDelta, f.pivot);
}

Vec2 offsetMax(const RectFields& f) {
    return f.anchoredPosition + scale(f.sizeDelta, Vec2{1, 1} - f.pivot);
}

// Moves the low edges and leaves the high ones in place. With pivot 0.5, position 0 and sizeDelta
// 100 the offsets are -50 and 50; setting the low one to -30 gives sizeDelta 80 and position 10,
// so the high one is still 50.
void setOffsetMin(RectFields& f, Vec2 v) {
    Vec2 d = v - offsetMin(f);
    f.sizeDelta -= d;
    f.anchoredPosition += scale(d, Vec2{1, 1} - f.pivot);
}

void setOffsetMax(RectFields& f, Vec2 v) {
    Vec2 d = v - offsetMax(f);
    f.sizeDelta += d;
    f.anchoredPosition += scale(d, f.pivot);
}

void setLeft(RectFields& f, float inset) {
    setOffsetMin(f, {inset, offsetMin(f).y});
}
void setBottom(RectFields& f, float inset) {
    setOffsetMin(f, {offsetMin(f).x, inset});
}
void setRight(RectFields& f, float inset) {
    setOffsetMax(f, {-inset, offsetMax(f).y});
}
void setTop(RectFields& f, float inset) {
    setOffsetMax(f, {offsetMax(f).x, -inset});
}

void setSizeWithCurrentAnchors(RectFields& f, int axis, float s, const Rect& parent) {
    // Takes off what the anchors already span: a size of 150 with anchors 0 and 1 in a parent of
    // 200 stores -50.
    f.sizeDelta[axis] = s - parent.size()[axis] * (f.anchorMax[axis] - f.anchorMin[axis]);
}

void setInsetAndSizeFromEdge(RectFields& f, RectEdge edge, float inset, float s) {
    int axis = (edge == RectEdge::Left || edge == RectEdge::Right) ? 0 : 1;
    bool fromHigh = edge == RectEdge::Right || edge == RectEdge::Top;
    float anchor = fromHigh ? 1.f : 0.f;
    f.anchorMin[axis] = anchor;
    f.anchorMax[axis] = anchor;
    f.sizeDelta[axis] = s;
    float p = f.pivot[axis];
    // Puts the pivot where the near edge ends up at the inset. From the right, inset 10, size 100
    // and pivot 0.5 give -60, so the right edge lies at -10.
    f.anchoredPosition[axis] = fromHigh ? -inset - s * (1 - p) : inset + s * p;
}

void setLocalPosition(RectFields& f, Vec2 pos, const Rect& parent) {
    f.anchoredPosition = pos - pivotAnchorPoint(f, parent);
}

Transform2D localMatrix(const RectFields& f, const Rect& parent) {
    return Transform2D::trs(localPosition(f, parent), f.rotationZ, f.localScale);
}

std::array<Vec2, 4> corners(const Rect& r) {
    return {Vec2{r.x, r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.y}};
}

std::array<Vec2, 4> worldCorners(const Rect& own, const Transform2D& world) {
    auto c = corners(own);
    for (auto& p : c)
        p = world.apply(p);
    return c;
}

bool reparentKeepWorld(RectFields& f, const Transform2D& world, const Transform2D& newParentWorld,
                       const Rect& newParentRect) {
    auto inv = newParentWorld.inverse();
    if (!inv) return false;
    Decomposed local = decompose(*inv * world);
    f.rotationZ = local.rotation;
    f.localScale = local.scale;
    f.localZ = local.position.z;
    // Anchors and pivot are unchanged here, so the position is solved against them in the new
    // parent's rect.
    setLocalPosition(f, local.position.xy(), newParentRect);
    return true;
}

} // namespace engine::rectmath
