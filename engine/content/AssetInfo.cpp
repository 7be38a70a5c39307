/*
 * Translates asset kinds to and from their manifest words, looks up regions by name, and checks a
 * parsed atlas description while copying it into an AssetInfo. The small readers each turn one
 * optional value into a checked number, a default or an error that names the key. readAtlasRegions
 * calls them in turn and puts the region's index before their messages, so a fault can be found in
 * a long list.
 */
#include "engine/content/AssetInfo.h"

#include <cmath>

namespace engine {

namespace {

struct KindWord {
    AssetKind kind;
    const char* word;
};
// Both conversions search this one table. A kind without a row would print as "?" and its word
// would not be recognised.
constexpr KindWord kKindWords[] = {
    {AssetKind::Text, "text"},         {AssetKind::Sprite, "sprite"}, {AssetKind::Atlas, "atlas"},
    {AssetKind::Audio, "audio"},       {AssetKind::Font, "font"},     {AssetKind::Bytes, "bytes"},
    {AssetKind::Template, "template"},
};

// The lower bound is 1 when positive is set, else 0; the upper bound is 1048576 inclusive. Values
// this small can be added in pairs as int without overflow.
Result<int> readPixel(const std::optional<std::int64_t>& value, const char* key, bool positive) {
    if (!value) return fail(std::string("\"") + key + "\" must be an integer");
    if (*value < (positive ? 1 : 0) || *value > 1 << 20) return fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(*value);
}

// Unlike a pixel value, an absent fraction is no error. No range is imposed either, so a pivot of
// -0.5 or 2 passes.
Result<float> readFraction(const std::optional<double>& value, const char* key, float fallback) {
    if (!value) return fallback;
    if (!std::isfinite(*value)) return fail(std::string("\"") + key + "\" must be finite");
    return static_cast<float>(*value);
}

// Absent is no border.
Result<PixelBorder> readBorder(const std::optional<std::vector<std::int64_t>>& border) {
    if (!border) return PixelBorder{};
    if (border->size() != 4) return fail("\"border\" must be [left, bottom, right, top]");
    int v[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::int64_t n = (*border)[i];
        if (n < 0 || n > 1 << 20) return fail("\"border\" must hold whole pixels from 0");
        v[i] = static_cast<int>(n);
    }
    // The list's order is the order of PixelBorder's fields: [1, 2, 3, 4] gives left 1, bottom 2,
    // right 3, top 4.
    return PixelBorder{v[0], v[1], v[2], v[3]};
}

} // namespace

const char* toString(AssetKind kind) {
    for (const KindWord& k : kKindWords) {
        if (k.kind == kind) return k.word;
    }
    return "?";
}

std::optional<AssetKind> assetKindFromString(std::string_view word) {
    for (const KindWord& k : kKindWords) {
        if (word == k.word) return k.kind;
    }
    return std::nullopt;
}

// The first region of that name wins. The pointer leads into sprites, so it is good only while
// that vector is unchanged.
const SpriteRegion* AssetInfo::findSprite(std::string_view spriteName) const {
    for (const SpriteRegion& r : sprites) {
        if (r.name == spriteName) return &r;
    }
    return nullptr;
}

std::string fileStem(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    // A dot in first place starts the name rather than an extension, so ".hidden" stays whole.
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

// info is written as the checks go on, so after a failure it may be half filled and should be
// dropped.
Result<void> readAtlasRegions(const AtlasRecord& record, AssetInfo& info) {
    auto ppu = readFraction(record.pixelsPerUnit, "pixelsPerUnit", 100.0f);
    if (!ppu) return fail(ppu.error());
    if (*ppu <= 0.0f) return fail("\"pixelsPerUnit\" must be positive");
    info.pixelsPerUnit = *ppu;
    auto border = readBorder(record.border);
    if (!border) return fail(border.error());
    info.border = *border;

    // A missing list leaves info.sprites as it was, while an empty list clears it.
    if (!record.sprites) return {};
    info.sprites.clear();
    info.sprites.reserve(record.sprites->size());
    for (size_t i = 0; i < record.sprites->size(); ++i) {
        const SpriteRegionRecord& region = (*record.sprites)[i];
        std::string where = "sprites[" + std::to_string(i) + "]: ";
        if (!region.name || region.name->empty()) return fail(where + "\"name\" must be a non-empty text");
        SpriteRegion r;
        r.name = *region.name;
        auto x = readPixel(region.x, "x", false), y = readPixel(region.y, "y", false);
        auto w = readPixel(region.w, "w", true), h = readPixel(region.h, "h", true);
        for (const Result<int>* v : {&x, &y, &w, &h}) {
            if (!*v) return fail(where + v->error());
        }
        r.x = *x;
        r.y = *y;
        r.w = *w;
        r.h = *h;
        auto px = readFraction(region.pivotX, "pivotX", 0.5f), py = readFraction(region.pivotY, "pivotY", 0.5f);
        if (!px) return fail(where + px.error());
        if (!py) return fail(where + py.error());
        r.pivotX = *px;
        r.pivotY = *py;
        auto regionBorder = readBorder(region.border);
        if (!regionBorder) return fail(where + regionBorder.error());
        r.border = *regionBorder;
        // Opposite edges may meet but not overlap: in a region 10 wide, 5 and 5 pass, 6 and 5
        // fail.
        if (r.border.left + r.border.right > r.w || r.border.bottom + r.border.top > r.h)
            return fail(where + "\"border\" is larger than the region");
        info.sprites.push_back(std::move(r));
    }
    return {};
}

} // namespace engine
