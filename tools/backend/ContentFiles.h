#pragma once
// Serving files from a folder: the content type of a file, and a request path mapped onto the
// folder, refusing anything that would leave it.
#include <filesystem>
#include <optional>
#include <string>

namespace backend {

std::string contentType(const std::filesystem::path& path);
std::optional<std::filesystem::path> contentPath(const std::filesystem::path& root, const std::string& requestPath);

} // namespace backend
