#pragma once
// A content bundle: a zip of named assets with a "manifest.json" listing them. It is read
// in memory only (never extracted to disk) and each asset's bytes are read when asked.
// Entry sizes and the uncompressed total are capped before anything is read. Finding assets
// belongs to the game's thread; reads may come from any thread (pictures are decoded on the
// raster threads), also while the bundle is unloaded: those after the unload fail.
#include "engine/base/Result.h"
#include "engine/content/AssetInfo.h"
#include "engine/content/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BundleLimits {
    std::size_t maxEntryBytes = 64u << 20;
    std::size_t maxTotalBytes = 512u << 20;
};

class Bundle : public std::enable_shared_from_this<Bundle> {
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
    bool isOpen() const;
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
    // The asset's first `count` bytes (all of them when it is shorter), the rest left unread:
    // enough for a picture's header.
    Result<std::vector<std::uint8_t>> readHead(const AssetInfo& asset, std::size_t count) const;
    // The asset's size uncompressed; nothing when it is not in the bundle or it is unloaded.
    std::optional<std::uint64_t> sizeOf(const AssetInfo& asset) const;

  private:
    Bundle() = default;
    static Result<std::shared_ptr<Bundle>> adopt(ZipReader zip, BundleLimits limits);
    // Up to `limit` bytes of the entry; a whole entry is checked against its declared size and
    // its CRC. The caller holds mutex_ (or has the bundle to itself).
    template <class Bytes>
    Result<Bytes> readEntry(const ZipReader::Entry& entry, std::uint64_t limit = UINT64_MAX) const;
    template <class Bytes> Result<Bytes> readAsset(const AssetInfo& asset, std::uint64_t limit = UINT64_MAX) const;
    Result<void> readManifest();
    // The zip's entry of that name; null when there is none. The caller holds mutex_.
    const ZipReader::Entry* entry(std::string_view name) const;

    mutable std::mutex mutex_; // a read must not see the zip closed under it
    std::unique_ptr<ZipReader> zip_;
    BundleLimits limits_;
    // Into zip_, sorted by name; of two with one name, the first in the directory first.
    std::vector<const ZipReader::Entry*> entries_;
    std::vector<AssetInfo> assets_;
};

} // namespace engine
