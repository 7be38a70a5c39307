#pragma once
// Records read from and written to JSON files. Writing replaces the file as a whole (a
// temporary file renamed over it), so a failed write never leaves half a file behind.
#include "engine/base/Result.h"
#include "engine/json/Json.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::json {

Result<std::string> readTextFile(const std::filesystem::path& path);
Result<void> writeTextFile(const std::filesystem::path& path, std::string_view text);

template <class T>
Result<void> readFile(const std::filesystem::path& path, T& out, const ReadOptions& options = {}) {
    Result<std::string> text = readTextFile(path);
    if (!text) return fail(text.error());
    Result<void> r = read(*text, out, options);
    if (!r) return fail(path.string() + ": " + r.error());
    return {};
}

// Indented text by default, compact with indent < 0.
template <class T> Result<void> writeFile(const std::filesystem::path& path, const T& value, int indent = 2) {
    return writeTextFile(path, indent < 0 ? write(value) : writeIndented(value, indent));
}

} // namespace engine::json
