#pragma once
// The desktop forms of the phone's picture requests: the gallery picker takes the first
// image file of a configured folder (or cancels when there is none), the cropper hands the
// work to an image operation the renderer provides, the camera always cancels. Results
// arrive through callbacks when the frame loop polls, never inside the request.
#include "engine/base/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A path to the result, or nothing when the user cancelled.
using PictureCallback = std::function<void(std::optional<std::string> path)>;

struct CropRequest {
    std::string sourcePath;
    float aspectWidth = 1, aspectHeight = 1; // the crop frame's fixed aspect
    int width = 0, height = 0;               // the size of the result
};

// Centred crop to the aspect, then resize; returns the path of the written result.
using ImageCropOperation = std::function<Result<std::string>(const CropRequest&)>;

// The first regular file (by name) with a .png, .jpg or .jpeg extension, any case.
std::optional<std::filesystem::path> firstImageIn(const std::filesystem::path& folder);

class MediaRequests {
  public:
    void setGalleryFolder(std::filesystem::path folder) { galleryFolder_ = std::move(folder); }
    const std::filesystem::path& galleryFolder() const { return galleryFolder_; }
    void setCropOperation(ImageCropOperation operation) { crop_ = std::move(operation); }

    void pickImage(PictureCallback done);
    void cropImage(const CropRequest& request, PictureCallback done);
    void takePicture(PictureCallback done);

    // Delivers every result queued before the call; a callback that throws is logged.
    void poll();
    bool hasPending() const { return !pending_.empty(); }
    void clear() { pending_.clear(); }

  private:
    struct Pending {
        PictureCallback done;
        std::optional<std::string> path;
    };

    std::filesystem::path galleryFolder_;
    ImageCropOperation crop_;
    std::vector<Pending> pending_;
};

} // namespace engine
