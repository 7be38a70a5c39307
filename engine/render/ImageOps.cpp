/*
 * Crops and resizes RGBA buffers of four bytes per pixel, building a new buffer and leaving the
 * source untouched.
 */
#include "engine/render/ImageOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

PixelBuffer cropToAspect(const PixelBuffer& image, float aspect) {
    // Written as a negation so that a NaN aspect also returns the image unchanged.
    if (!(aspect > 0) || image.empty()) return image;
    int w = image.width, h = image.height;
    // Only the side that is too long is cut: 1920 x 1080 at aspect 1 becomes 1080 x 1080, starting
    // at x0 = 420.
    if (float(w) / h > aspect)
        w = std::clamp(static_cast<int>(std::lround(h * aspect)), 1, image.width);
    else
        h = std::clamp(static_cast<int>(std::lround(w / aspect)), 1, image.height);
    int x0 = (image.width - w) / 2, y0 = (image.height - h) / 2;
    PixelBuffer out(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.at(0, y), image.at(x0, y0 + y), size_t(w) * 4);
    return out;
}

PixelBuffer resizePointSampled(const PixelBuffer& image, int width, int height) {
    if (width < 1 || height < 1 || image.empty()) return {};
    PixelBuffer out(width, height);
    for (int y = 0; y < height; ++y) {
        // Sample at the centre of each destination pixel.
        int sy = std::min(image.height - 1, static_cast<int>((y + 0.5) * image.height / height));
        for (int x = 0; x < width; ++x) {
            // Shrinking 4 columns to 2 takes columns 1 and 3; enlarging 2 to 4 takes 0, 0, 1, 1.
            int sx = std::min(image.width - 1, static_cast<int>((x + 0.5) * image.width / width));
            std::memcpy(out.at(x, y), image.at(sx, sy), 4);
        }
    }
    return out;
}

} // namespace engine
