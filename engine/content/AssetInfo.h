#pragma once
// What is known of one named asset (in a content bundle or the packed resources) before
// its bytes are read: where it is, its name and kind, and for atlases the named regions.
#include "engine/base/Result.h"

#include <nlohmann/json_fwd.hpp>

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

// Reads {"sprites":[{"name","x","y","w","h","pivotX","pivotY","border"}], "pixelsPerUnit",
// "border"} from an object (a manifest entry or an atlas description) into info. A border
// is [left, bottom, right, top] in pixels; a region's must fit inside the region.
Result<void> readAtlasRegions(const nlohmann::json& object, AssetInfo& info);

} // namespace engine
