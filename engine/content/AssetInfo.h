#pragma once
// What is known of one named asset (in a content bundle or the packed resources) before
// its bytes are read: where it is, its name and kind, and for atlases the named regions.
#include "engine/base/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind { Text, Sprite, Atlas, Audio, Font, Bytes, Template };

// The manifest's words: "text", "sprite", "atlas", "audio", "font", "bytes", "template".
const char* toString(AssetKind kind);
std::optional<AssetKind> assetKindFromString(std::string_view word);

// Pixels at each edge of a picture that a nine-sliced drawing keeps unstretched.
struct PixelBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

// A named rectangle of an atlas picture, in pixels from the picture's top-left corner;
// the pivot is a fraction of the rectangle.
struct SpriteRegion {
    std::string name;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    PixelBorder border;
};

struct AssetInfo {
    std::string path; // as stored: "Assets/Bundles/ForestTale/Bin/Meta.json"
    std::string name; // the file stem unless the manifest names it: "Meta"
    AssetKind kind = AssetKind::Bytes;
    std::vector<SpriteRegion> sprites; // atlases only
    float pixelsPerUnit = 100.0f;
    PixelBorder border; // pictures drawn sliced

    const SpriteRegion* findSprite(std::string_view spriteName) const;
};

// The file name without folders and without its last extension ("a/Cards.Forest_1.png"
// -> "Cards.Forest_1").
std::string fileStem(std::string_view path);

// An atlas description as written in a manifest entry or a region file:
// {"sprites":[{"name","x","y","w","h","pivotX","pivotY","border"}], "pixelsPerUnit", "border"}.
// A border is [left, bottom, right, top] in pixels.
struct SpriteRegionRecord {
    std::optional<std::string> name;
    std::optional<std::int64_t> x, y, w, h;
    std::optional<double> pivotX, pivotY;
    std::optional<std::vector<std::int64_t>> border;
    template <class V> void Fields(V& v) {
        v("name", name);
        v("x", x);
        v("y", y);
        v("w", w);
        v("h", h);
        v("pivotX", pivotX);
        v("pivotY", pivotY);
        v("border", border);
    }
};

struct AtlasRecord {
    std::optional<double> pixelsPerUnit;
    std::optional<std::vector<std::int64_t>> border;
    std::optional<std::vector<SpriteRegionRecord>> sprites;
    template <class V> void Fields(V& v) {
        v("pixelsPerUnit", pixelsPerUnit);
        v("border", border);
        v("sprites", sprites);
    }
};

// Checks an atlas description and puts it into info: regions named, inside whole pixels,
// of a positive size, each border fitting inside its region.
Result<void> readAtlasRegions(const AtlasRecord& record, AssetInfo& info);

} // namespace engine
