#pragma once
// An image: a sprite (a picture or an atlas region, or none: a plain colour) drawn simple
// (optionally keeping the sprite's aspect), nine-sliced, or filled by an amount. It reports
// its sprite's native size to layout. The sprite field is an asset reference resolved
// through the engine's asset resolver; code may also set a loaded sprite directly.
#include "engine/core/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutParticipant.h"
#include "engine/ui/Texture.h"

#include <memory>

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class ImageFillMethod { Horizontal = 0, Vertical = 1 };

class Image : public Graphic, public LayoutReporter {
  public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> s);
    // Resolves the reference at once (an unresolved one leaves the image without a sprite).
    void setSprite(const AssetRef& ref);
    const AssetRef& spriteRef() const { return spriteRef_; }

    ImageType type() const { return type_; }
    void setType(ImageType t);
    ImageFillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(ImageFillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float a) { fillAmount_ = clamp01(a); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }
    bool fillCenter() const { return fillCenter_; }

    // The sprite's pixel size (0 without a sprite).
    Vec2 nativeSize() const;
    void reportLayout(LayoutReport& r) override;

    template <class V> void fields(V& v) {
        Graphic::fields(v);
        v("sprite", spriteRef_);
        v("type", type_);
        v("fillMethod", fillMethod_);
        v("fillOrigin", fillOrigin_);
        v("fillAmount", fillAmount_);
        v("preserveAspect", preserveAspect_);
        v("fillCenter", fillCenter_);
    }

    void awake() override;

  private:
    AssetRef spriteRef_{"sprite", ""};
    std::shared_ptr<const Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    ImageFillMethod fillMethod_ = ImageFillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

// A picture shown whole (or a uv region of it), without slicing: a texture or video frame.
class RawImage : public Graphic {
  public:
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<const Texture> t) { texture_ = std::move(t); }
    // 0..1 per axis, y from the texture's bottom.
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r) { uvRect_ = r; }

    template <class V> void fields(V& v) {
        Graphic::fields(v);
        v("texture", textureRef_);
        v("uvRect", uvRect_);
    }
    void awake() override;

  private:
    AssetRef textureRef_{"texture", ""};
    std::shared_ptr<const Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace engine
