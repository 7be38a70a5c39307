#pragma once
// Checks a PNG's chunk structure before it reaches the decoder: every chunk lies inside the
// file up to its end chunk, and the compressed pixel data inflates to no more than the rows
// its header names. The decoder would otherwise read past the file's end, or inflate data
// after the last row into nothing, without bound.
#include "engine/base/Result.h"

#include <cstdint>
#include <span>

namespace engine {

Result<void> checkPngStructure(std::span<const std::uint8_t> bytes);

} // namespace engine
