#pragma once
// A content bundle: a zip of named assets with a "manifest.json" listing them. It is read
// in memory only (never extracted to disk) and each asset's bytes are read when asked.
// Entry sizes and the uncompressed total are capped before anything is read.
#include "engine/base/Result.h"
#include "engine/content/AssetInfo.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

struct BundleLimits {
    std::size_t maxEntryBytes = 64u << 20;
    std::size_t maxTotalBytes = 512u << 20;
};

class Bundle {
  public:
    static constexpr const char* kManifestName = "manifest.json";
    // The manifest lists names and regions only; anything larger is not a manifest.
    static constexpr std::size_t kMaxManifestBytes = 64u << 10;

    // A corrupt zip, a missing or malformed manifest (over kMaxManifestBytes, nested too
    // deep, a key given twice), a manifest naming an entry the zip lacks, or sizes over the
    // limits are errors.
    static Result<std::shared_ptr<Bundle>> openFile(const std::string& path, BundleLimits limits = {});
    static Result<std::shared_ptr<Bundle>> openBytes(std::vector<std::uint8_t> bytes,
                                                     BundleLimits limits = {});

    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    // Releases the zip; afterwards the bundle finds nothing and reads nothing. Whatever was
    // already read stays with its holder.
    void unload();
    bool isOpen() const { return archive_ != nullptr; }
    // Unloads every bundle still open anywhere in the process.
    static void unloadAll();

    // By full path first, then by name (the file stem unless the manifest names it);
    // with a kind, only assets of that kind count. Nothing once unloaded.
    const AssetInfo* find(std::string_view pathOrName, std::optional<AssetKind> kind = std::nullopt) const;
    // Every asset in manifest order, and their names.
    const std::vector<AssetInfo>& assets() const { return assets_; }
    std::vector<std::string> names() const;

    Result<std::vector<std::uint8_t>> read(const AssetInfo& asset) const;
    Result<std::string> readText(const AssetInfo& asset) const;

  private:
    Bundle() = default;
    static Result<std::shared_ptr<Bundle>> adopt(zip* archive, std::vector<std::uint8_t> bytes,
                                                 BundleLimits limits);
    Result<std::string> readEntry(std::uint64_t index, const std::string& path) const;
    Result<void> readManifest();

    zip* archive_ = nullptr;
    std::vector<std::uint8_t> bytes_; // backs archive_ when opened from memory
    BundleLimits limits_;
    std::map<std::string, std::uint64_t, std::less<>> entries_; // zip entry name -> index
    std::map<std::uint64_t, std::uint64_t> sizes_;              // index -> uncompressed size
    std::vector<AssetInfo> assets_;
};

} // namespace engine
