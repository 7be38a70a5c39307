#pragma once
// The anchored-rectangle formulas: a rect's size, position and edges as pure functions of
// its own fields and its parent's rect, and the setters that change some fields while
// keeping the others. All in the parent's space, whose origin is the parent's pivot.
#include "engine/base/Math.h"
#include "engine/core/RectFields.h"
#include "engine/ui/Transform2D.h"

#include <array>

namespace engine {

enum class RectEdge { Left, Right, Bottom, Top };

namespace rectmath {

// Anchor edges in the parent: min corner and max corner.
Vec2 anchorMinIn(const RectFields& f, const Rect& parent);
Vec2 anchorMaxIn(const RectFields& f, const Rect& parent);

Vec2 size(const RectFields& f, const Rect& parent);
// The pivot point in the parent, with the local z.
Vec3 localPosition(const RectFields& f, const Rect& parent);
// In own space, origin at own pivot.
Rect ownRect(const RectFields& f, const Rect& parent);
// The rect's edges in the parent's space (ignoring own rotation and scale).
Rect rectInParent(const RectFields& f, const Rect& parent);

Vec2 offsetMin(const RectFields& f);
Vec2 offsetMax(const RectFields& f);
void setOffsetMin(RectFields& f, Vec2 v);
void setOffsetMax(RectFields& f, Vec2 v);

// Insets as the edge setters on one axis: left = offsetMin.x, bottom = offsetMin.y,
// right = −offsetMax.x, top = −offsetMax.y.
void setLeft(RectFields& f, float inset);
void setRight(RectFields& f, float inset);
void setBottom(RectFields& f, float inset);
void setTop(RectFields& f, float inset);

void setSizeWithCurrentAnchors(RectFields& f, int axis, float s, const Rect& parent);
// Both anchors of the edge's axis go to that edge; the rect is placed `inset` away from
// it with size `s`. Layout groups place children with this.
void setInsetAndSizeFromEdge(RectFields& f, RectEdge edge, float inset, float s);
// Keeps aP and sD, so the rect moves in the parent.
inline void setPivot(RectFields& f, Vec2 p) {
    f.pivot = p;
}
// Sets aP so that the pivot lands at `pos` (x/y); z is kept apart.
void setLocalPosition(RectFields& f, Vec2 pos, const Rect& parent);

// T(pos, z) · Rz · S: maps own space into the parent's space.
Transform2D localMatrix(const RectFields& f, const Rect& parent);
// Bottom-left, top-left, top-right, bottom-right.
std::array<Vec2, 4> corners(const Rect& r);
std::array<Vec2, 4> worldCorners(const Rect& own, const Transform2D& world);

// Keep-world re-parenting: recomputes local position, rotation and scale so that the
// world matrix `world` is unchanged under a new parent with world matrix `newParentWorld`
// and rect `newParentRect`; aP follows from the new local position; anchors, pivot and
// sD are kept. Returns false (fields untouched) when the new parent is singular.
bool reparentKeepWorld(RectFields& f, const Transform2D& world, const Transform2D& newParentWorld,
                       const Rect& newParentRect);

} // namespace rectmath
} // namespace engine
