/*
 * Finds an asset in a bundle by kind, reads its bytes and turns them into a sprite, a clip or a
 * string. Pictures are decoded at once through decodeTexture, except in LoadBundleSpriteWhenDrawn,
 * which checks only the header and leaves the rest to a closure inside the texture. Sprites cut
 * from an atlas share that atlas's texture. The functions accept a null bundle and report failure
 * by their result, without throwing on their own account.
 */
#include "story/BundleAssets.h"

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

namespace {

// A failed read and a failed decode both give null, so callers cannot tell them apart.
std::shared_ptr<const engine::Texture> decodeTexture(const engine::Bundle& bundle,
                                                     const engine::AssetInfo& asset) {
    auto bytes = bundle.read(asset);
    if (!bytes) return nullptr;
    auto pixels = engine::decodeImage(*bytes);
    if (!pixels) return nullptr;
    return std::make_shared<engine::Texture>(std::move(*pixels), asset.name);
}

// Atlas regions count from the picture's top-left corner, sprite rects from its bottom.
SpritePtr regionSprite(const std::shared_ptr<const engine::Texture>& texture,
                       const engine::SpriteRegion& region) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    sprite->name = region.name;
    // The flip is height - y - h: in a texture 100 high, a region at y 10 with height 30 gets a
    // rect starting at 60.
    sprite->rect = engine::Rect{float(region.x), float(texture->height() - region.y - region.h),
                                float(region.w), float(region.h)};
    return sprite;
}

} // namespace

SpritePtr LoadBundleSprite(const engine::Bundle* bundle, std::string_view pathOrName) {
    if (!bundle) return nullptr;
    // A whole picture wins over an atlas of the same name.
    if (const auto* asset = bundle->find(pathOrName, engine::AssetKind::Sprite)) {
        auto texture = decodeTexture(*bundle, *asset);
        return texture ? engine::Sprite::fromTexture(texture, asset->name) : nullptr;
    }
    if (const auto* atlas = bundle->find(pathOrName, engine::AssetKind::Atlas)) {
        // The region is looked for before the atlas is decoded, so a name it lacks costs no
        // decoding.
        const auto* region = atlas->findSprite(engine::fileStem(pathOrName));
        if (!region) return nullptr;
        auto texture = decodeTexture(*bundle, *atlas);
        return texture ? regionSprite(texture, *region) : nullptr;
    }
    return nullptr;
}

SpritePtr LoadBundleSpriteWhenDrawn(const engine::Bundle* bundle, std::string_view pathOrName) {
    const auto* asset = bundle ? bundle->find(pathOrName, engine::AssetKind::Sprite) : nullptr;
    // Atlas pictures and a null bundle take this way, so an atlas region is decoded at once and
    // not when drawn.
    if (!asset) return LoadBundleSprite(bundle, pathOrName);
    // A PNG's size is in its first bytes; a JPEG's can sit behind long metadata.
    constexpr std::size_t kHeadBytes = 4096;
    const auto fileBytes = bundle->sizeOf(*asset);
    auto head = bundle->readHead(*asset, kHeadBytes);
    if (!fileBytes || !head) return nullptr;
    // The whole file is read only when the head is a part of it and shows no readable header. A
    // 3000-byte picture fits in the head, so a bad header there goes straight to the check below.
    if (head->size() < *fileBytes && !engine::readImageHeader(*head)) head = bundle->read(*asset);
    if (!head) return nullptr;
    // The full file size is passed along because the head may hold just the first 4096 bytes.
    auto header = engine::checkImageHeader(*head, static_cast<std::size_t>(*fileBytes));
    if (!header) return nullptr;
    // The bytes are read on the raster thread that first draws the picture; a bundle gone by
    // then leaves it transparent.
    auto texture = std::make_shared<engine::Texture>(
        header->width, header->height,
        [source = bundle->weak_from_this(), asset = *asset] {
            auto held = source.lock();
            auto bytes = held ? held->read(asset) : engine::fail("bundle is gone");
            if (!bytes) return engine::PixelBuffer{};
            auto pixels = engine::decodeImage(*bytes);
            return pixels ? std::move(*pixels) : engine::PixelBuffer{};
        },
        asset->name);
    return engine::Sprite::fromTexture(texture, asset->name);
}

std::vector<SpritePtr> LoadAtlasSprites(const engine::Bundle* bundle, std::string_view atlasName) {
    std::vector<SpritePtr> sprites;
    if (!bundle) return sprites;
    const auto* atlas = bundle->find(atlasName, engine::AssetKind::Atlas);
    if (!atlas) return sprites;
    auto texture = decodeTexture(*bundle, *atlas);
    // Logged because the empty list alone looks the same as a missing atlas.
    if (!texture) {
        engine::log::error("atlas " + std::string(atlasName) + " cannot be decoded");
        return sprites;
    }
    for (const auto& region : atlas->sprites)
        sprites.push_back(regionSprite(texture, region));
    return sprites;
}

engine::AudioClipPtr LoadBundleClip(const engine::Bundle* bundle, std::string_view pathOrName) {
    if (!bundle) return nullptr;
    const auto* asset = bundle->find(pathOrName, engine::AssetKind::Audio);
    if (!asset) return nullptr;
    auto bytes = bundle->read(*asset);
    if (!bytes) return nullptr;
    // The bytes are moved into the clip, and a refused format ends as null.
    auto clip = engine::AudioClip::fromBytes(asset->name, std::move(*bytes));
    return clip ? *clip : nullptr;
}

engine::Result<std::string> LoadBundleText(const engine::Bundle* bundle, std::string_view pathOrName) {
    if (!bundle) return engine::fail("no bundle to read " + std::string(pathOrName) + " from");
    const auto* asset = bundle->find(pathOrName, engine::AssetKind::Text);
    if (!asset) return engine::fail("text asset " + std::string(pathOrName) + " is missing");
    return bundle->readText(*asset);
}
