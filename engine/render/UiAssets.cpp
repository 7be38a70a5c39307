/*
 * Resolves a path by trying sprites added in code, then results still alive, then the packed
 * resources, whose bytes are decoded through the texture cache. A sprite owns a share of its
 * texture, while loaded sprites and cached textures are held weakly here, so the users' references
 * decide how long a picture stays in memory. The engine given to install() must still exist when
 * this object is destroyed, because the destructor calls it.
 */
#include "engine/render/UiAssets.h"

#include "engine/base/Log.h"

namespace engine {

SpriteBorder spriteBorder(const PixelBorder& b) {
    return {float(b.left), float(b.bottom), float(b.right), float(b.top)};
}

std::shared_ptr<Sprite> spriteOf(std::shared_ptr<const Texture> texture, const AssetInfo& info,
                                 const SpriteRegion* region, std::string name) {
    if (!texture) return nullptr;
    if (!region) {
        auto out = Sprite::fromTexture(texture, name.empty() ? info.name : std::move(name));
        out->border = spriteBorder(info.border);
        return out;
    }
    auto out = std::make_shared<Sprite>();
    // Flips y from the picture's top to its bottom: in a texture 256 high, a region at y 10 with
    // height 20 starts at 256 - 10 - 20 = 226.
    out->rect = {float(region->x), float(texture->height() - region->y - region->h), float(region->w),
                 float(region->h)};
    out->border = spriteBorder(region->border);
    out->texture = std::move(texture);
    out->name = name.empty() ? region->name : std::move(name);
    return out;
}

UiAssets::UiAssets(const Resources* resources, DecodeLimits limits) : resources_(resources), cache_(limits) {}

UiAssets::~UiAssets() {
    if (installed_) installed_->setAssetResolver(nullptr);
}

void UiAssets::addSprite(const std::string& name, std::shared_ptr<const Sprite> sprite) {
    added_[name] = std::move(sprite);
}

std::shared_ptr<Texture> UiAssets::loadTexture(const ResourceEntry& entry) {
    // Checked before reading, so a texture in use is shared without fetching its bytes again.
    if (auto t = cache_.find(entry.info.path)) return t;
    auto bytes = resources_->readBytes(entry);
    if (!bytes) {
        log::error("Can't load texture \"" + entry.info.path + "\": " + bytes.error());
        return nullptr;
    }
    return cache_.load(entry.info.path, bytes.value());
}

std::shared_ptr<const Texture> UiAssets::texture(std::string_view path) {
    if (auto it = added_.find(path); it != added_.end()) return it->second->texture;
    if (!resources_) return nullptr;
    const ResourceEntry* e = resources_->find(path, AssetKind::Sprite);
    if (!e) e = resources_->find(path, AssetKind::Atlas);
    return e ? loadTexture(*e) : nullptr;
}

std::shared_ptr<const Sprite> UiAssets::sprite(std::string_view path) {
    if (auto it = added_.find(path); it != added_.end()) return it->second;
    if (auto it = loaded_.find(path); it != loaded_.end())
        if (auto s = it->second.lock()) return s;
    if (!resources_) return nullptr;

    std::shared_ptr<Sprite> out;
    std::string_view file = path, region;
    if (auto hash = path.find('#'); hash != std::string_view::npos) {
        file = path.substr(0, hash);
        region = path.substr(hash + 1);
    }
    // "cards#ace" takes region "ace" of atlas "cards"; "cards" and "cards#" both mean the whole
    // picture and are looked up as sprites.
    if (region.empty()) {
        if (const ResourceEntry* e = resources_->find(file, AssetKind::Sprite))
            out = spriteOf(loadTexture(*e), e->info, nullptr, std::string(path));
    } else if (const ResourceEntry* e = resources_->find(file, AssetKind::Atlas)) {
        if (const SpriteRegion* r = e->info.findSprite(region)) out = spriteOf(loadTexture(*e), e->info, r, std::string(path));
    }
    // Only successes are remembered, so a path that failed is tried again on the next call.
    if (out) loaded_[std::string(path)] = out;
    return out;
}

void UiAssets::install(Engine& engine) {
    installed_ = &engine;
    engine.setAssetResolver([this](const AssetRef& ref) -> std::shared_ptr<void> {
        if (ref.kind == "sprite") return std::const_pointer_cast<Sprite>(sprite(ref.path));
        if (ref.kind == "texture") return std::const_pointer_cast<Texture>(texture(ref.path));
        return nullptr;
    });
}

} // namespace engine
