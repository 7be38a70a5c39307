#pragma once
// The anchored rectangle of an object, read and written through its RectFields: sizes,
// edges, world matrix and world corners. Reads are immediate (a pure function of the
// fields up the tree). A root canvas sits in the screen rect; an object outside every
// canvas has a zero-size parent rect, so only its local position, rotation and scale count.
#include "engine/core/Object.h"
#include "engine/ui/RectMath.h"
#include "engine/ui/Transform2D.h"

#include <array>
#include <functional>
#include <optional>

namespace engine {

class RectTransform {
  public:
    explicit RectTransform(Object& o) : o_(&o) {}
    Object& object() const { return *o_; }

    // Own rect in own space (origin at the pivot).
    Rect rect() const;
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    // The parent's rect in the parent's space (the screen for a root canvas).
    Rect parentRect() const;

    const RectFields& fields() const { return o_->rect(); }
    Vec2 anchorMin() const { return fields().anchorMin; }
    Vec2 anchorMax() const { return fields().anchorMax; }
    Vec2 pivot() const { return fields().pivot; }
    Vec2 anchoredPosition() const { return fields().anchoredPosition; }
    Vec2 sizeDelta() const { return fields().sizeDelta; }
    void setAnchorMin(Vec2 v) { o_->setAnchorMin(v); }
    void setAnchorMax(Vec2 v) { o_->setAnchorMax(v); }
    void setPivot(Vec2 v) { o_->setPivot(v); }
    void setAnchoredPosition(Vec2 v) { o_->setAnchoredPosition(v); }
    void setSizeDelta(Vec2 v) { o_->setSizeDelta(v); }

    Vec2 offsetMin() const { return rectmath::offsetMin(fields()); }
    Vec2 offsetMax() const { return rectmath::offsetMax(fields()); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    void setLeft(float inset);
    void setRight(float inset);
    void setTop(float inset);
    void setBottom(float inset);
    void setSizeWithCurrentAnchors(int axis, float size);
    void setInsetAndSizeFromEdge(RectEdge edge, float inset, float size);

    // The pivot point in the parent (x, y) with the local z.
    Vec3 localPosition() const;
    void setLocalPosition(Vec2 pos);

    Transform2D localMatrix() const;
    // Own space to screen pixels (for objects under a screen canvas).
    Transform2D worldMatrix() const;
    std::array<Vec2, 4> worldCorners() const;
    // The axis-aligned bounds of the world corners.
    Rect worldBounds() const;
    // A screen point in own space; empty when the matrix is singular.
    std::optional<Vec2> screenToLocal(Vec2 screen) const;
    // Half-open hit test of a screen point against the own rect.
    bool containsScreenPoint(Vec2 screen) const;

  private:
    template <class F> void edit(F&& f) {
        RectFields r = o_->rect();
        f(r);
        o_->setRect(r);
    }
    Object* o_;
};

// The live canvas on `o` that has no live canvas above it, when there is one.
bool isRootCanvas(const Object& o);
// Own rect of `o` and its parent's rect, without making a RectTransform.
Rect parentRectOf(const Object& o);
Rect ownRectOf(const Object& o);
Transform2D worldMatrixOf(const Object& o);
// Pre-order walk of the live objects (active in the hierarchy, not pending destroy) of the
// loaded scenes, each handed with its parent rect as parentRectOf gives it; the rects are
// carried down rather than worked out from the root for every object.
void visitLiveWithParentRects(Engine& engine, const std::function<void(Object&, const Rect&)>& fn);
// How the walk below takes an object it reaches: not entered, gone through (its rect carried
// down, the object itself not handed on) or handed on with everything live below it.
enum class WalkPart { Skip, Through, Whole };
// The same walk, entering only what `part` lets in; from a Whole object down `part` is no
// longer asked.
void visitLiveWithParentRects(Engine& engine, const std::function<WalkPart(const Object&)>& part,
                              const std::function<void(Object&, const Rect&)>& fn);
Rect boundsOf(const std::array<Vec2, 4>& corners);

} // namespace engine
