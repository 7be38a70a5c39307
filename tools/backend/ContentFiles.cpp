/*
 * Picks a content type from a file's extension and maps a request path onto a folder by its text
 * alone, leaving it to the caller to check that the file exists.
 */
#include "tools/backend/ContentFiles.h"

#include <sstream>

namespace backend {

namespace fs = std::filesystem;

std::string contentType(const fs::path& path) {
    const std::string ext = path.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".csv") return "text/csv";
    return "application/octet-stream";
}

std::optional<fs::path> contentPath(const fs::path& root, const std::string& requestPath) {
    fs::path relative;
    std::stringstream parts(requestPath);
    std::string part;
    // Empty and "." parts are dropped, so "/Data//a.json" gives root/Data/a.json, while a ".."
    // anywhere refuses the whole path. "/" leaves nothing and is refused too.
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == ".." || part.find('\0') != std::string::npos || part.find('\\') != std::string::npos)
            return std::nullopt;
        relative /= part;
    }
    if (relative.empty()) return std::nullopt;
    return root / relative;
}

} // namespace backend
