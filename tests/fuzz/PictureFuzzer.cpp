// The picture decoder: any bytes decode within the caps or are refused.
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::log::Capture quiet;
    engine::DecodeLimits limits;
    limits.maxPixels = 512 * 512;
    auto decoded = engine::decodeImage(std::span<const uint8_t>(data, size), limits);
    if (decoded && int64_t(decoded->width) * decoded->height > limits.maxPixels) __builtin_trap();
    quiet.clear();
    return 0;
}
