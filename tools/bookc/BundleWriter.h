#pragma once
// Writes one content bundle: a zip whose entries are named by asset path, then a
// "manifest.json" listing every asset as {"path","name","kind"} and, for atlases, the named
// sprite rectangles, and for pictures drawn nine-sliced their slice border; the manifest
// comes last and stored, so the reader finds it in its read of the directory. Entries
// carry a fixed date so a rebuild gives the same bytes. Pictures and coded sounds are stored
// as they are, everything else but the manifest deflated.
#include "engine/base/Result.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace bookc {

// Raised whenever the same assets would be written to other bytes, so that bundles kept from
// an earlier build are made again.
constexpr int kBundleLayoutVersion = 3;

struct SpriteRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    double pivotX = 0.5, pivotY = 0.0;
};

// Pixels kept unstretched at each edge of a sliced picture.
struct SliceBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct BundleAsset {
    std::string path; // "Assets/Bundles/ForestTale/Bin/Meta.json", also the zip entry name
    std::string name; // "Meta": the file name without its extension
    std::string kind; // "text", "sprite", "atlas", "audio", "font", "bytes"
    std::string bytes;
    std::vector<SpriteRect> sprites; // atlases only
    SliceBorder border;              // pictures only; written as "border": [l, b, r, t]
};

class BundleWriter {
  public:
    // The name defaults to the path's file name without extension.
    void add(std::string path, std::string kind, std::string bytes, std::vector<SpriteRect> sprites = {},
             std::string name = "");
    // A picture drawn nine-sliced with that border.
    void addSliced(std::string path, std::string bytes, SliceBorder border);
    const std::vector<BundleAsset>& assets() const { return assets_; }
    bool empty() const { return assets_.empty(); }

    nlohmann::ordered_json manifest() const;
    engine::Result<void> write(const std::filesystem::path& file) const;

  private:
    std::vector<BundleAsset> assets_;
};

} // namespace bookc
