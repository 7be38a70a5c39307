#pragma once
// The persistent data folder: files the game keeps between runs (downloaded card pictures
// and the like). Every name is joined through safeJoin, so a downloaded or content-derived
// name can never reach outside the folder.
#include "engine/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Joins a relative name onto base. Refuses the empty name, a NUL byte, an absolute path
// and any ".." segment; "." segments and repeated separators are dropped.
Result<std::filesystem::path> safeJoin(const std::filesystem::path& base, std::string_view name);

class DataFolder {
  public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_DATA_HOME/<appName>, or ~/.local/share/<appName> when that is unset or relative.
    static std::filesystem::path defaultRoot(std::string_view appName);

    const std::filesystem::path& root() const { return root_; }
    Result<std::filesystem::path> resolve(std::string_view name) const { return safeJoin(root_, name); }

    // Creates the folder itself when name is empty.
    Result<void> createDirectories(std::string_view name = "") const;
    bool exists(std::string_view name) const;
    Result<std::vector<std::uint8_t>> readBytes(std::string_view name) const;
    // Replaces the file atomically (temporary file beside it, then rename); parent folders
    // are created as needed.
    Result<void> writeBytes(std::string_view name, std::span<const std::uint8_t> bytes) const;
    Result<void> writeBytes(std::string_view name, std::string_view bytes) const;
    // Removes everything inside the folder and leaves it existing and empty.
    Result<void> deleteContents() const;

  private:
    std::filesystem::path root_;
};

} // namespace engine
