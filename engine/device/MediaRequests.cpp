#include "engine/device/MediaRequests.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace engine {

std::optional<std::filesystem::path> firstImageIn(const std::filesystem::path& folder) {
    if (folder.empty()) return std::nullopt;
    std::error_code ec;
    std::vector<std::filesystem::path> images;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") images.push_back(it->path());
    }
    if (images.empty()) return std::nullopt;
    return *std::min_element(images.begin(), images.end(),
                             [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
}

void MediaRequests::pickImage(PictureCallback done) {
    std::optional<std::string> path;
    if (auto image = firstImageIn(galleryFolder_)) path = image->string();
    pending_.push_back({std::move(done), std::move(path)});
}

void MediaRequests::cropImage(const CropRequest& request, PictureCallback done) {
    std::optional<std::string> path;
    if (!crop_) {
        log::warning("device: no image cropper; the crop is cancelled");
    } else if (request.width <= 0 || request.height <= 0 || !(request.aspectWidth > 0) ||
               !(request.aspectHeight > 0)) {
        log::warning("device: crop request without a usable size or aspect; cancelled");
    } else if (auto result = crop_(request)) {
        path = std::move(*result);
    } else {
        log::warning("device: crop of " + request.sourcePath + " failed: " + result.error());
    }
    pending_.push_back({std::move(done), std::move(path)});
}

void MediaRequests::takePicture(PictureCallback done) {
    pending_.push_back({std::move(done), std::nullopt});
}

void MediaRequests::poll() {
    std::vector<Pending> ready;
    ready.swap(pending_);
    for (Pending& p : ready) {
        if (!p.done) continue;
        try {
            p.done(std::move(p.path));
        } catch (const std::exception& e) {
            log::error(std::string("device: picture callback failed: ") + e.what());
        } catch (...) {
            log::error("device: picture callback failed");
        }
    }
}

} // namespace engine
