#pragma once
// PNG/JPG decoding into CPU pixel buffers and encoding back. Decoding reads the size from
// the file header first and refuses an image over the byte or pixel cap before any pixel
// memory is allocated; every refusal logs "Can't load texture".
#include "engine/base/Result.h"
#include "engine/content/ImageHeader.h"
#include "engine/ui/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct DecodeLimits {
    size_t maxBytes = 32u << 20;
    int64_t maxPixels = 4096 * 4096;
};

// The header's size and format, once the file passes the caps: the checks decodeImage makes
// before it decodes anything.
Result<ImageHeader> checkImageHeader(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
// The same checks from the file's first bytes and its whole size, before the rest is read.
Result<ImageHeader> checkImageHeader(std::span<const uint8_t> head, size_t fileBytes,
                                     const DecodeLimits& limits = {});
Result<PixelBuffer> decodeImage(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
Result<std::vector<uint8_t>> encodePng(const PixelBuffer& image);
// quality 1..100
Result<std::vector<uint8_t>> encodeJpg(const PixelBuffer& image, int quality = 90);

} // namespace engine
