/*
 * Reads and writes whole files in binary mode, so the bytes pass through without newline
 * translation.
 */
#include "tools/bookc/FileIo.h"

#include <fstream>
#include <sstream>

namespace bookc {

std::optional<std::string> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

engine::Result<void> writeFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // The error code is not tested: without the folder, the open below fails and that is reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) return engine::fail("cannot write " + path.string());
    return {};
}

} // namespace bookc
