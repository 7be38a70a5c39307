#pragma once
// A minimal PNG encoder (8-bit RGBA, no interlace) on zlib.
#include "tools/bookc/Raster.h"

#include <string>

namespace bookc {

std::string encodePng(const Image& image);

} // namespace bookc
