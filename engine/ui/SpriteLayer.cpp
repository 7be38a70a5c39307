/*
 * Keeps an object's rect matched to its sprite. Waking, or changing the sprite, the pixels per
 * unit or the pivot, ends in fitRect(), which rewrites the rect and puts the object back where it
 * stood. The sorting order leaves the rect alone; orderSpriteLayers() reads it to permute
 * siblings.
 */
#include "engine/ui/SpriteLayer.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kUnitPixels = 100; // one canvas unit per sprite pixel at 100 pixels per unit

const SpriteLayer* liveLayerOf(const Object& o) {
    for (SpriteLayer* l : o.getComponents<SpriteLayer>())
        if (l->isLive() && !l->isPendingDestroy()) return l;
    return nullptr;
}
} // namespace

void SpriteLayer::awake() {
    Image::awake();
    fitRect();
}

void SpriteLayer::setSprite(std::shared_ptr<const Sprite> s) {
    Image::setSprite(std::move(s));
    fitRect();
}

void SpriteLayer::setSprite(const AssetRef& ref) {
    Image::setSprite(ref);
    fitRect();
}

void SpriteLayer::setSortingOrder(int order) {
    sortingOrder_ = order;
    noteChange();
}

void SpriteLayer::setPixelsPerUnit(float ppu) {
    if (ppu <= 0) return; // a size can't come from it
    pixelsPerUnit_ = ppu;
    fitRect();
}

void SpriteLayer::setSpritePivot(Vec2 pivot) {
    spritePivot_ = pivot;
    fitRect();
}

Vec2 SpriteLayer::drawSize() const {
    // A native width of 200 at 50 pixels per unit gives 200 * (100 / 50) = 400.
    return nativeSize() * (kUnitPixels / pixelsPerUnit_);
}

void SpriteLayer::fitRect() {
    Object& o = object();
    RectTransform rt(o);
    // Read before the rect changes, since new anchors or a new pivot would move the object; the
    // last line restores x and y.
    Vec3 at = rt.localPosition();
    RectFields f = o.rect();
    Vec2 anchor = (f.anchorMin + f.anchorMax) * 0.5f;
    f.anchorMin = f.anchorMax = anchor;
    f.pivot = spritePivot_;
    f.sizeDelta = drawSize();
    o.setRect(f);
    rt.setLocalPosition({at.x, at.y});
}

void orderSpriteLayers(std::vector<Object*>& children) {
    std::vector<size_t> places;
    std::vector<Object*> layers;
    for (size_t i = 0; i < children.size(); ++i)
        if (liveLayerOf(*children[i])) {
            places.push_back(i);
            layers.push_back(children[i]);
        }
    if (layers.size() < 2) return;
    // Stable, so layers equal in order and z stay in child order.
    std::stable_sort(layers.begin(), layers.end(), [](const Object* a, const Object* b) {
        int oa = liveLayerOf(*a)->sortingOrder(), ob = liveLayerOf(*b)->sortingOrder();
        if (oa != ob) return oa < ob;
        return a->rect().localZ > b->rect().localZ; // farther from the camera first
    });
    // With A at order 5 and B at order 1, children A, x, B become B, x, A.
    for (size_t k = 0; k < places.size(); ++k)
        children[places[k]] = layers[k];
}

} // namespace engine
