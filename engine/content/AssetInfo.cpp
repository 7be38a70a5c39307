#include "engine/content/AssetInfo.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {

namespace {

struct KindWord {
    AssetKind kind;
    const char* word;
};
constexpr KindWord kKindWords[] = {
    {AssetKind::Text, "text"},         {AssetKind::Sprite, "sprite"}, {AssetKind::Atlas, "atlas"},
    {AssetKind::Audio, "audio"},       {AssetKind::Font, "font"},     {AssetKind::Bytes, "bytes"},
    {AssetKind::Template, "template"},
};

Result<int> readPixel(const nlohmann::json& region, const char* key, bool positive) {
    auto it = region.find(key);
    if (it == region.end() || !it->is_number_integer())
        return fail(std::string("\"") + key + "\" must be an integer");
    long long v = it->get<long long>();
    if (v < (positive ? 1 : 0) || v > 1 << 20) return fail(std::string("\"") + key + "\" is out of range");
    return static_cast<int>(v);
}

Result<float> readFraction(const nlohmann::json& region, const char* key, float fallback) {
    auto it = region.find(key);
    if (it == region.end()) return fallback;
    if (!it->is_number()) return fail(std::string("\"") + key + "\" must be a number");
    double v = it->get<double>();
    if (!std::isfinite(v)) return fail(std::string("\"") + key + "\" must be finite");
    return static_cast<float>(v);
}

// "border": [left, bottom, right, top], whole pixels; absent is no border.
Result<PixelBorder> readBorder(const nlohmann::json& object) {
    auto it = object.find("border");
    if (it == object.end()) return PixelBorder{};
    if (!it->is_array() || it->size() != 4) return fail("\"border\" must be [left, bottom, right, top]");
    int v[4];
    for (size_t i = 0; i < 4; ++i) {
        const nlohmann::json& n = (*it)[i];
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 1 << 20)
            return fail("\"border\" must hold whole pixels from 0");
        v[i] = static_cast<int>(n.get<long long>());
    }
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
    if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
    return std::string(file);
}

Result<void> readAtlasRegions(const nlohmann::json& object, AssetInfo& info) {
    auto ppu = readFraction(object, "pixelsPerUnit", 100.0f);
    if (!ppu) return fail(ppu.error());
    if (*ppu <= 0.0f) return fail("\"pixelsPerUnit\" must be positive");
    info.pixelsPerUnit = *ppu;
    auto border = readBorder(object);
    if (!border) return fail(border.error());
    info.border = *border;

    auto list = object.find("sprites");
    if (list == object.end()) return {};
    if (!list->is_array()) return fail("\"sprites\" must be a list");
    info.sprites.clear();
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& region = (*list)[i];
        std::string where = "sprites[" + std::to_string(i) + "]: ";
        if (!region.is_object()) return fail(where + "must be an object");
        auto name = region.find("name");
        if (name == region.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
            return fail(where + "\"name\" must be a non-empty text");
        SpriteRegion r;
        r.name = name->get<std::string>();
        auto x = readPixel(region, "x", false), y = readPixel(region, "y", false);
        auto w = readPixel(region, "w", true), h = readPixel(region, "h", true);
        for (const Result<int>* v : {&x, &y, &w, &h}) {
            if (!*v) return fail(where + v->error());
        }
        r.x = *x;
        r.y = *y;
        r.w = *w;
        r.h = *h;
        auto px = readFraction(region, "pivotX", 0.5f), py = readFraction(region, "pivotY", 0.5f);
        if (!px) return fail(where + px.error());
        if (!py) return fail(where + py.error());
        r.pivotX = *px;
        r.pivotY = *py;
        auto regionBorder = readBorder(region);
        if (!regionBorder) return fail(where + regionBorder.error());
        r.border = *regionBorder;
        if (r.border.left + r.border.right > r.w || r.border.bottom + r.border.top > r.h)
            return fail(where + "\"border\" is larger than the region");
        info.sprites.push_back(std::move(r));
    }
    return {};
}

} // namespace engine
