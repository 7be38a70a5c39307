/*
 * Flattens the live canvas trees into one back-to-front list and finds the object under a point by
 * reading that list from its end. buildDrawList starts a group for each root canvas, Walker fills
 * it while passing matrix, rect, clip and alpha down the tree, and the groups are then sorted and
 * joined. Items hold plain pointers to graphics, so a list must not outlive the objects it was
 * built from.
 */
#include "engine/ui/DrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLayer.h"

#include <algorithm>

namespace engine {

namespace {

struct Group {
    bool camera = false; // seen by the camera: under every overlay canvas
    int order = 0;
    float z = 0;
    std::vector<DrawItem> items;
};

// Groups are named by index, not by reference, because adding one can reallocate the vector.
struct Walker {
    std::vector<Group> groups;

    static bool live(const Object& o) { return o.activeInHierarchy() && !o.isPendingDestroy(); }

    // The parent's rect comes down the walk, so no object's rect is worked out from the
    // root again.
    void walk(Object& o, const Transform2D& parentWorld, const Rect& parentRect, std::optional<Rect> clip,
              float alpha, size_t group, bool isRoot) {
        Transform2D local = rectmath::localMatrix(o.rect(), parentRect);
        Transform2D world = isRoot ? local : parentWorld * local;
        if (!isRoot)
            if (Canvas* c = o.getComponent<Canvas>(); c && c->isLive() && c->overrideSorting()) {
                // The new group takes over the camera flag and depth of the current one, but clip
                // and alpha still come from the parents: sorting apart does not escape a mask.
                groups.push_back({groups[group].camera, c->sortingOrder(), groups[group].z, {}});
                group = groups.size() - 1;
            }
        if (const OpacityGroup* g = activeOpacityGroup(o))
            alpha = g->ignoreParent() ? g->alpha() : alpha * g->alpha();
        Rect own = rectmath::ownRect(o.rect(), parentRect);
        for (size_t i = 0; i < o.componentCount(); ++i) {
            auto* gr = componentCast<Graphic>(o.component(i));
            if (gr && gr->isLive() && !gr->isPendingDestroy())
                groups[group].items.push_back({gr, world, clip, alpha});
        }
        // Applied after the object's own graphics were added, so a mask clips its descendants and
        // not itself. The first live mask is enough, as they would all use the same rect.
        for (RectMask* m : o.getComponents<RectMask>())
            if (m->isLive() && !m->isPendingDestroy()) {
                clip = intersectClip(clip, boundsOf(rectmath::worldCorners(own, world)));
                break;
            }
        std::vector<Object*> children;
        children.reserve(o.childCount());
        for (size_t i = 0; i < o.childCount(); ++i)
            if (live(*o.child(i))) children.push_back(o.child(i));
        orderSpriteLayers(children);
        for (Object* c : children)
            walk(*c, world, own, clip, alpha, group, false);
    }
};

} // namespace

std::optional<Rect> intersectClip(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    // Rects that do not meet give a zero-sized clip, not an absent one, since no clip means
    // unlimited. Spans 0 to 10 and 20 to 30 give x 20 and width 0.
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::vector<DrawItem> buildDrawList(Engine& engine) {
    Walker w;
    engine.visitAll([&](Object& o) {
        if (!Walker::live(o)) return false;
        if (!isRootCanvas(o)) return true;
        const Canvas* canvas = o.getComponent<Canvas>();
        w.groups.push_back({canvas->seenByCamera(), canvas->sortingOrder(), o.rect().localZ, {}});
        w.walk(o, {}, parentRectOf(o), std::nullopt, 1, w.groups.size() - 1, true);
        // The walk above has already covered this subtree.
        return false;
    });
    // Stability keeps tree order between equal groups. Depth counts only for camera groups: at
    // equal order, z 10 comes before z 5, while overlays ignore z.
    std::stable_sort(w.groups.begin(), w.groups.end(), [](const Group& a, const Group& b) {
        if (a.camera != b.camera) return a.camera;
        if (a.order != b.order) return a.order < b.order;
        return a.camera && a.z > b.z; // the farther from the camera first
    });
    std::vector<DrawItem> out;
    for (Group& g : w.groups)
        out.insert(out.end(), g.items.begin(), g.items.end());
    return out;
}

Object* hitTest(const std::vector<DrawItem>& list, Vec2 screen) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->pointerTarget()) continue;
        if (it->clip && !it->clip->contains(screen)) continue;
        // The point is taken into the object's own space, so rotated and scaled rects are tested
        // exactly. A matrix without an inverse, such as one with zero scale, cannot be hit.
        auto inv = it->world.inverse();
        if (!inv) continue;
        Object& o = g->object();
        if (!ownRectOf(o).contains(inv->apply(screen))) continue;
        auto groups = opacityGroupsUpward(o);
        // A graphic whose groups let the pointer through is passed over, and the search goes on to
        // what lies beneath it.
        if (!groupsBlockPointer(std::span<const OpacityGroupState* const>(groups))) continue;
        return &o;
    }
    return nullptr;
}

} // namespace engine
