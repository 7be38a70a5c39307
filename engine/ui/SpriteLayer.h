#pragma once
// A sprite drawn at its own size (its pixels over its pixels-per-unit, in canvas units)
// with its pivot at the object's position, the way layered portraits are drawn inside UI
// frames. Among sibling layers the drawing order is the sorting order, then the farther
// local z first, then the child order; it never takes the pointer.
#include "engine/ui/Image.h"

namespace engine {

class SpriteLayer : public Image {
  public:
    SpriteLayer() { pointerTarget_ = false; }

    // Sets the sprite and sizes the object's rect to it.
    void setSprite(std::shared_ptr<const Sprite> s);
    void setSprite(const AssetRef& ref);

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void setPixelsPerUnit(float ppu);
    // A fraction of the sprite's rect, (0.5, 0.5) the centre.
    Vec2 spritePivot() const { return spritePivot_; }
    void setSpritePivot(Vec2 pivot);

    // The drawn size in canvas units (zero without a sprite).
    Vec2 drawSize() const;

    template <class V> void fields(V& v) {
        Image::fields(v);
        v("sortingOrder", sortingOrder_);
        v("pixelsPerUnit", pixelsPerUnit_);
        v("spritePivot", spritePivot_);
    }

    void awake() override;

  private:
    // Collapses the anchors onto the current position and puts the pivot and size there.
    void fitRect();

    int sortingOrder_ = 0;
    float pixelsPerUnit_ = 100;
    Vec2 spritePivot_{0.5f, 0.5f};
};

// Sibling layers in their drawing order: the objects of `children` that carry a live
// sprite layer are reordered among the places they hold; the others keep their places.
void orderSpriteLayers(std::vector<Object*>& children);

} // namespace engine
