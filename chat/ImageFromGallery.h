#pragma once
// The gallery image picker of the chat mode: one picture from the device's photo gallery,
// loaded and, when the caller asks for a size, framed by the player in the device's cropper
// at that aspect and scaled to exactly that size. Only a completed pick (and crop) reaches
// the callback; a cancelled pick or crop and an unreadable picture end without it, and the
// loading view is taken down on every path.
//
// Sizes the mode asks for (width x height): hero portrait 240 x 240, image line 1120 x 1600,
// story poster 960 x 1600; a report screenshot is taken at its own size.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

class ImageFromGallery : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using Callback = std::function<void(SpritePtr picture)>;

    static inline engine::Ref<ImageFromGallery> instance;
    static ImageFromGallery* Instance() { return instance.get(); }

    static constexpr int HeroWidth = 240, HeroHeight = 240;
    static constexpr int ReplicaWidth = 1120, ReplicaHeight = 1600;
    static constexpr int PosterWidth = 960, PosterHeight = 1600;

    // Both sizes non-zero: cropped to width / height and scaled to width x height.
    void GetImage(int width, int height, Callback callback);
    // The picture at its own size, uncropped.
    void GetImage(Callback callback) { GetImage(0, 0, std::move(callback)); }

    void awake() override;
    void onDestroy() override;

  private:
    engine::Routine Crop(std::string path, int width, int height, Callback callback);
};

ENGINE_REGISTER_COMPONENT(ImageFromGallery, engine::Component, "ImageFromGallery");
