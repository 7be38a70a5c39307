#pragma once
// Reads a picture's format and pixel size from its first bytes, without decoding it, so
// a size cap can be checked before anything is allocated for the pixels.
#include "engine/base/Result.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

enum class ImageFormat { Png, Jpeg };

struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// Fails for anything that is not a well-formed PNG or JPEG header.
Result<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);
Result<ImageHeader> readImageHeader(std::string_view bytes);

} // namespace engine
