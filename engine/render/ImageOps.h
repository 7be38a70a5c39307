#pragma once
// Operations on CPU pixel buffers: a readable copy, a centred crop to an aspect ratio and
// a point-sampled resize to an exact size.
#include "engine/ui/Texture.h"

namespace engine {

inline PixelBuffer readableCopy(const Texture& t) {
    return t.pixels();
}

// The largest centred region with width/height = aspect. A non-positive aspect returns the
// image unchanged.
PixelBuffer cropToAspect(const PixelBuffer& image, float aspect);

// Nearest-neighbour resize to exactly width × height (an empty result if either is < 1).
PixelBuffer resizePointSampled(const PixelBuffer& image, int width, int height);

} // namespace engine
