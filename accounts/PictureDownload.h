#pragma once
// Pictures fetched from a web address (profile photos, friends' photos): the reply is capped
// in bytes, and its header is checked against the pixel cap before anything is decoded.
#include "engine/core/Routine.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
}

struct PictureLimits {
    size_t maxBytes = 4u << 20;
    int64_t maxPixels = 2048 * 2048;
};

using PictureDone = std::function<void(std::shared_ptr<engine::Texture>)>;

// A routine: GET the address and hand `done` the picture, or null when none came (no
// reply, an error status, too large, or not a picture). Start it on the component whose
// life bounds the download.
engine::Routine DownloadPicture(engine::HttpClient& http, std::string url, PictureDone done,
                                PictureLimits limits = {});
