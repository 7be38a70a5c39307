/*
 * Runs a gallery pick as a chain of device callbacks. GetImage puts up the loading view and loads
 * the picked file, then either delivers that sprite or starts Crop, which delivers the cropper's
 * output instead. The first component to awake serves as the shared instance until it is
 * destroyed.
 */
#include "chat/ImageFromGallery.h"

#include "chat/ChatFailure.h"
#include "chat/IMG2Sprite.h"
#include "chat/LoadingView.h"
#include "engine/core/Routine.h"
#include "engine/device/Device.h"

#include <filesystem>

namespace {

void HideLoading() {
    if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
}

} // namespace

void ImageFromGallery::awake() {
    if (!instance) instance = this;
}

void ImageFromGallery::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void ImageFromGallery::GetImage(int width, int height, Callback callback) {
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Ref<ImageFromGallery> self(this);
    engine::Device::instance().pickImage(
        "Select image", "image/png",
        [self, width, height, callback = std::move(callback)](std::optional<std::string> path) {
            if (!path || !self) return HideLoading();
            IMG2Sprite::SpritePtr picture = IMG2Sprite::LoadNewSprite(*path);
            if (!picture) return ChatStories::ShowFailure();
            if (width != 0 && height != 0) {
                // The sprite loaded above only proves the file readable; the cropper works from
                // the path.
                self->startRoutine(self->Crop(*path, width, height, callback));
                return;
            }
            if (callback) callback(picture);
            HideLoading();
        });
}

// The parameters are taken by value because the coroutine outlives the lambda that starts it.
engine::Routine ImageFromGallery::Crop(std::string path, int width, int height, Callback callback) {
    co_await engine::endOfFrame();
    HideLoading();
    engine::CropRequest request;
    request.sourcePath = std::move(path);
    // Only the ratio matters here: 1120 x 1600 frames at 0.7, and the integer sizes below set the
    // output.
    request.aspectWidth = static_cast<float>(width);
    request.aspectHeight = static_cast<float>(height);
    request.width = width;
    request.height = height;
    engine::Device::instance().cropImage(request, [callback](std::optional<std::string> cropped) {
        if (!cropped) return; // cancelled
        IMG2Sprite::SpritePtr picture = IMG2Sprite::LoadNewSprite(*cropped);
        // The cropper's result is a hand-off file: a readable copy is in memory now.
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing, so the picture is still
        // delivered.
        std::filesystem::remove(*cropped, ignored);
        if (picture && callback) callback(picture);
    });
}
