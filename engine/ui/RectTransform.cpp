/*
 * Turns the fields of an object and its ancestors into rects, matrices and screen points. A rect
 * depends on its parent's rect, so the work runs downward from one of two starts: the topmost live
 * canvas, whose parent rect is the screen, or else the root object, whose parent rect is empty.
 * Single queries climb to find that start and come back down, keeping nothing between calls, while
 * the visitors go down the scenes once and carry the rects along. The setters here edit a copy of
 * the fields and store it whole.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

// A canvas that is not live does not count, on the object or above it, so switching an outer
// canvas off can make an inner one the root.
bool isRootCanvas(const Object& o) {
    Canvas* c = o.getComponent<Canvas>();
    if (!c || !c->isLive()) return false;
    for (Object* p = o.parent(); p; p = p->parent())
        if (Canvas* pc = p->getComponent<Canvas>(); pc && pc->isLive()) return false;
    return true;
}

namespace {
Rect screenRectOf(const Engine& engine) {
    // Without a UI system the default screen size stands in, so rects can still be worked out.
    UiSystem* ui = UiSystem::of(engine);
    return screenParentRect(ui ? ui->screenSize() : UiSystem::kDefaultScreen);
}

// `part` is null once the walk is inside a Whole object.
void visitLive(Object& o, const Rect& parentOwnRect, bool underLiveCanvas, const Rect& screen,
               const std::function<WalkPart(const Object&)>* part,
               const std::function<void(Object&, const Rect&)>& fn) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!o.activeInHierarchy() || o.isPendingDestroy()) return;
    const WalkPart taken = part ? (*part)(o) : WalkPart::Whole;
    if (taken == WalkPart::Skip) return;
    const Canvas* c = o.getComponent<Canvas>();
    // A nested canvas is laid out in its parent like other objects; just the first live one on the
    // way down takes the screen.
    const bool liveCanvas = c && c->isLive();
    // As parentRectOf: the screen for a root canvas, nothing above a root object.
    const Rect parentRect = liveCanvas && !underLiveCanvas ? screen : o.parent() ? parentOwnRect : Rect{};
    if (taken == WalkPart::Whole) {
        fn(o, parentRect);
        part = nullptr;
    }
    // Read after the callback, so a change it makes to this object's fields already counts for the
    // children.
    const Rect own = rectmath::ownRect(o.rect(), parentRect);
    for (size_t i = 0; i < o.childCount(); ++i)
        visitLive(*o.child(i), own, underLiveCanvas || liveCanvas, screen, part, fn);
}
} // namespace

namespace {
bool hasLiveCanvas(const Object& o) {
    const Canvas* c = o.getComponent<Canvas>();
    return c && c->isLive();
}

// The own rect of `o`, worked down from its ancestor `top` whose parent rect is `topParent`.
Rect ownRectBelow(const Object& o, const Object& top, const Rect& topParent) {
    // `top` must be `o` itself or one of its ancestors, since the recursion ends nowhere else.
    const Rect parent = &o == &top ? topParent : ownRectBelow(*o.parent(), top, topParent);
    return rectmath::ownRect(o.rect(), parent);
}
} // namespace

Rect parentRectOf(const Object& o) {
    // One walk up finds where the rects start: the topmost live canvas maps onto the
    // screen, and without one the root has no parent rect.
    const Object* root = &o;
    const Object* canvas = nullptr;
    for (const Object* p = &o; p; p = p->parent()) {
        // Overwritten on the way up, so the last canvas found, the topmost, is the one that
        // remains.
        if (hasLiveCanvas(*p)) canvas = p;
        root = p;
    }
    if (canvas == &o) return screenRectOf(o.engine());
    if (!o.parent()) return {};
    // The parent's own rect is what is wanted, so the descent stops one level above `o`.
    return canvas ? ownRectBelow(*o.parent(), *canvas, screenRectOf(o.engine()))
                  : ownRectBelow(*o.parent(), *root, Rect{});
}

Rect ownRectOf(const Object& o) {
    return rectmath::ownRect(o.rect(), parentRectOf(o));
}

Transform2D worldMatrixOf(const Object& o) {
    // A root canvas maps straight onto the screen, whatever holds it: the chain starts there
    // or at the root. It is walked down once, each level's own rect being the next one's
    // parent rect.
    std::vector<const Object*> chain;
    for (const Object* p = &o; p; p = p->parent()) {
        chain.push_back(p);
        // Stopping here keeps the position, rotation and scale of objects above a root canvas out
        // of the matrix.
        if (isRootCanvas(*p)) break;
    }
    Rect parentRect = parentRectOf(*chain.back());
    Transform2D world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Transform2D local = rectmath::localMatrix((*it)->rect(), parentRect);
        // The parent's matrix stands on the left, so a point goes through the object's own
        // transform first. With a canvas pivot at x 400 and a child at local x 100, unrotated and
        // at scale 1, the child's pivot lands at 500.
        world = it == chain.rbegin() ? local : world * local;
        // Must follow the local matrix, which still needs the rect of the level above; from here
        // on it is the parent rect for the next level.
        parentRect = rectmath::ownRect((*it)->rect(), parentRect);
    }
    return world;
}

void visitLiveWithParentRects(Engine& engine, const std::function<void(Object&, const Rect&)>& fn) {
    const Rect screen = screenRectOf(engine);
    for (Object* root : engine.roots())
        visitLive(*root, Rect{}, false, screen, nullptr, fn);
}

void visitLiveWithParentRects(Engine& engine, const std::function<WalkPart(const Object&)>& part,
                              const std::function<void(Object&, const Rect&)>& fn) {
    const Rect screen = screenRectOf(engine);
    for (Object* root : engine.roots())
        visitLive(*root, Rect{}, false, screen, &part, fn);
}

Rect boundsOf(const std::array<Vec2, 4>& c) {
    // Starting from a corner and not from zero keeps the origin out of the bounds of a rect that
    // lies away from it.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::rect() const {
    return ownRectOf(*o_);
}
Vec2 RectTransform::size() const {
    return rectmath::size(fields(), parentRect());
}
Rect RectTransform::parentRect() const {
    return parentRectOf(*o_);
}

void RectTransform::setOffsetMin(Vec2 v) {
    edit([&](RectFields& r) { rectmath::setOffsetMin(r, v); });
}
void RectTransform::setOffsetMax(Vec2 v) {
    edit([&](RectFields& r) { rectmath::setOffsetMax(r, v); });
}
void RectTransform::setLeft(float inset) {
    edit([&](RectFields& r) { rectmath::setLeft(r, inset); });
}
void RectTransform::setRight(float inset) {
    edit([&](RectFields& r) { rectmath::setRight(r, inset); });
}
void RectTransform::setTop(float inset) {
    edit([&](RectFields& r) { rectmath::setTop(r, inset); });
}
void RectTransform::setBottom(float inset) {
    edit([&](RectFields& r) { rectmath::setBottom(r, inset); });
}
void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    // The parent's size is needed because sizeDelta holds just the difference from the anchor
    // span.
    Rect parent = parentRect();
    edit([&](RectFields& r) { rectmath::setSizeWithCurrentAnchors(r, axis, size, parent); });
}
void RectTransform::setInsetAndSizeFromEdge(RectEdge edge, float inset, float size) {
    edit([&](RectFields& r) { rectmath::setInsetAndSizeFromEdge(r, edge, inset, size); });
}

Vec3 RectTransform::localPosition() const {
    return rectmath::localPosition(fields(), parentRect());
}
void RectTransform::setLocalPosition(Vec2 pos) {
    Rect parent = parentRect();
    edit([&](RectFields& r) { rectmath::setLocalPosition(r, pos, parent); });
}

Transform2D RectTransform::localMatrix() const {
    return rectmath::localMatrix(fields(), parentRect());
}
Transform2D RectTransform::worldMatrix() const {
    return worldMatrixOf(*o_);
}
std::array<Vec2, 4> RectTransform::worldCorners() const {
    return rectmath::worldCorners(rect(), worldMatrix());
}
Rect RectTransform::worldBounds() const {
    return boundsOf(worldCorners());
}

std::optional<Vec2> RectTransform::screenToLocal(Vec2 screen) const {
    // There is no inverse when a scale on the way up is zero, for instance, and then no local
    // point exists.
    auto inv = worldMatrix().inverse();
    if (!inv) return std::nullopt;
    return inv->apply(screen);
}

bool RectTransform::containsScreenPoint(Vec2 screen) const {
    // Testing in own space makes rotation and scale count, which a test against the world bounds
    // would not do for a turned rect. A singular matrix counts as a miss.
    auto p = screenToLocal(screen);
    return p && rect().contains(*p);
}

} // namespace engine
