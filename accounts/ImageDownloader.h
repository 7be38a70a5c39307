#pragma once
// Loads a picture from a web address into a UI image (photos of the player and of
// friends). No cache and no cancellation: each call downloads anew.
#include "accounts/PictureDownload.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {
class HttpClient;
class Image;
} // namespace engine

class ImageDownloader : public engine::Component {
  public:
    static ImageDownloader* Instanse; // the first one created
    static inline engine::HttpClient* http = nullptr;

    ImageDownloader();
    ~ImageDownloader() override;

    // An empty address does nothing; a picture that does not come leaves the image as it was.
    void Load(engine::Image* image, const std::string& url);

    PictureLimits limits;

    static void ResetForTests() { Instanse = nullptr; }
};

ENGINE_REGISTER_COMPONENT(ImageDownloader, engine::Component, "ImageDownloader");
