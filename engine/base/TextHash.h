#pragma once
// A hash of texts that takes a view as well as a string: an unordered set or map of strings
// declared with it and std::equal_to<> is looked up by a view without making a string.
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

} // namespace engine
