#pragma once
// Whole files in and out, for the tool's readers and writers.
#include "engine/base/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bookc {

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Writes the bytes, making the folders on the way.
engine::Result<void> writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

} // namespace bookc
