#pragma once
// The resources packed with the app: one folder, indexed once in a stable (sorted) order,
// whose files are looked up by name, path or kind; the first match in that order wins.
// Bytes are read from disk on each request; decoding is the caller's business.
//
// Kinds follow the file: .png/.jpg/.jpeg are sprites, or atlases when a region file
// "<stem>.atlas.json" ({"sprites":[...], "pixelsPerUnit"}) lies beside them; a region file
// without "sprites" ({"border": [left, bottom, right, top]}) only slices the whole picture;
// .json files
// under the top-level "templates/" folder are templates; .json/.txt/.csv/.xml are text;
// .wav/.ogg/.mp3/.flac audio; .ttf/.otf/.ttc fonts; anything else bytes.
//
// A path is given without extension. It names a file by its path from the root
// ("templates/UI/StandartUI/StandartUI") or from below the root's top-level folder
// ("UI/StandartUI/StandartUI"), so the grouping folders need not be spelled.
#include "engine/base/Result.h"
#include "engine/content/AssetInfo.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ResourceEntry {
    AssetInfo info;             // info.path: from the root, '/'-separated, without extension
    std::string extension;      // ".png"
    std::filesystem::path file; // on disk
};

class Resources {
  public:
    static constexpr const char* kTemplatesFolder = "templates";

    // Fails when the folder is missing or a region file is malformed.
    static Result<Resources> load(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    const std::vector<ResourceEntry>& entries() const { return entries_; }

    const ResourceEntry* findByPath(std::string_view path,
                                    std::optional<AssetKind> kind = std::nullopt) const;
    const ResourceEntry* findByName(std::string_view name,
                                    std::optional<AssetKind> kind = std::nullopt) const;
    // Path first, then name.
    const ResourceEntry* find(std::string_view pathOrName,
                              std::optional<AssetKind> kind = std::nullopt) const;
    std::vector<const ResourceEntry*> findNameContaining(std::string_view fragment,
                                                         std::optional<AssetKind> kind = std::nullopt) const;
    std::vector<const ResourceEntry*> all(AssetKind kind) const;
    // A template by its path below "templates/" or by name.
    const ResourceEntry* findTemplate(std::string_view pathOrName) const {
        return find(pathOrName, AssetKind::Template);
    }

    Result<std::vector<std::uint8_t>> readBytes(const ResourceEntry& entry) const;
    Result<std::string> readText(const ResourceEntry& entry) const;
    Result<nlohmann::json> readJson(const ResourceEntry& entry) const;

  private:
    std::filesystem::path root_;
    std::vector<ResourceEntry> entries_;
};

} // namespace engine
