#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding).
#include <optional>
#include <string>
#include <string_view>

namespace engine::base64 {

std::string encode(std::string_view bytes);
// Strict: only the standard alphabet, length a multiple of 4, padding only at the end and
// zero bits under it. Anything else has no result.
std::optional<std::string> decode(std::string_view text);

} // namespace engine::base64
