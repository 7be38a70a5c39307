/*
 * Runs each download as a routine on this component and turns the finished picture into the
 * image's sprite. The first instance created claims the shared pointer and gives it up when
 * destroyed.
 */
#include "accounts/ImageDownloader.h"

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "foundation/OwnDebug.h"

ImageDownloader* ImageDownloader::Instanse = nullptr;

ImageDownloader::ImageDownloader() {
    if (!Instanse) Instanse = this;
}

ImageDownloader::~ImageDownloader() {
    if (Instanse == this) Instanse = nullptr;
}

void ImageDownloader::Load(engine::Image* image, const std::string& url) {
    if (url.empty() || !http) return;
    // The callback keeps this Ref and asks it for the image again when the picture arrives; null
    // skips the sprite.
    engine::Ref<engine::Image> target = image;
    startRoutine(DownloadPicture(
        *http, url,
        [target](std::shared_ptr<engine::Texture> texture) {
            if (!texture) {
                OwnDebug::Log("www.texture is null", 0);
                return;
            }
            // The whole picture, pivot at the lower-left corner.
            if (engine::Image* shown = target.get()) shown->setSprite(engine::Sprite::fromTexture(texture));
        },
        limits));
}
