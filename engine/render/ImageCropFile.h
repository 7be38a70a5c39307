#pragma once
// The desktop image cropper: the largest centred region of the source picture at the
// request's aspect, resized to exactly the request's size, written as a PNG beside the
// other cropped pictures of this process (in the system's temporary folder).
#include "engine/base/Result.h"
#include "engine/device/MediaRequests.h"

#include <string>

namespace engine {

Result<std::string> cropImageFile(const CropRequest& request);

} // namespace engine
