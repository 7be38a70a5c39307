#pragma once
// Percent-encoding for URL path segments, query values and form bodies.
#include "engine/net/HttpTypes.h"

#include <string>
#include <string_view>

namespace engine {

// Keeps only the unreserved characters (A-Z a-z 0-9 - . _ ~); every other byte becomes
// %XX, so the result is safe as one path segment or one query value.
std::string percentEncode(std::string_view text);

// "name=value&name=value", both sides percent-encoded, in the order given.
std::string formEncode(const FormFields& fields);

} // namespace engine
