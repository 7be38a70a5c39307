#pragma once
// zlib streams (RFC 1950: header, deflate data, Adler-32) in memory.
#include "engine/base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::zlib {

// Default compression level.
std::string compress(std::string_view bytes);
// Fails on a malformed or truncated stream, on data after the stream's end, and when the
// output would exceed `maxOutput` bytes (a guard against a small input that inflates hugely).
Result<std::string> decompress(std::string_view stream, size_t maxOutput = 64u << 20);

} // namespace engine::zlib
