/*
 * Turns stored asset references into loaded sprites and textures, and reports an image's size to
 * layout. A sprite arrives either loaded or as a reference to resolve, and both ways mark the
 * layout dirty.
 */
#include "engine/ui/Image.h"

#include "engine/base/Log.h"
#include "engine/core/Object.h"

namespace engine {

void Image::awake() {
    // A sprite that code set before awake wins over the stored reference.
    if (!sprite_ && !spriteRef_.empty()) setSprite(spriteRef_);
}

void Image::setSprite(std::shared_ptr<const Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    if (sprite_) spriteRef_.path = sprite_->name;
    markLayout();
}

void Image::setSprite(const AssetRef& ref) {
    spriteRef_ = ref;
    if (spriteRef_.kind.empty()) spriteRef_.kind = "sprite";
    std::shared_ptr<const Sprite> s;
    if (!ref.empty()) {
        s = spriteRef_.resolve<const Sprite>();
        if (!s) log::warning("image on '" + object().path() + "': sprite \"" + ref.path + "\" not found");
    }
    // Assigned even when the lookup failed, so the previous sprite does not stay on show under a
    // new reference.
    sprite_ = std::move(s);
    markLayout();
}

void Image::setType(ImageType t) {
    if (t == type_) return;
    type_ = t;
    markLayout();
}

Vec2 Image::nativeSize() const {
    return sprite_ ? sprite_->nativeSize() : Vec2{};
}

void Image::reportLayout(LayoutReport& r) {
    r.priority = 0;
    r.min[0] = r.min[1] = 0;
    // A sliced image asks only for room for its borders, since its middle stretches: borders of 10
    // left and 12 right prefer a width of 22.
    if (type_ == ImageType::Sliced && sprite_) {
        r.preferred[0] = sprite_->border.left + sprite_->border.right;
        r.preferred[1] = sprite_->border.bottom + sprite_->border.top;
    } else {
        Vec2 n = nativeSize();
        r.preferred[0] = n.x;
        r.preferred[1] = n.y;
    }
}

void RawImage::awake() {
    if (!texture_ && !textureRef_.empty()) {
        if (textureRef_.kind.empty()) textureRef_.kind = "texture";
        texture_ = textureRef_.resolve<const Texture>();
        if (!texture_)
            log::warning("raw image on '" + object().path() + "': texture \"" + textureRef_.path +
                         "\" not found");
    }
}

} // namespace engine
