/*
 * Converts between encoded image data and textures or sprites. The file loaders read everything
 * into memory and join the path of the byte loaders; a failure at any stage comes back as null, or
 * as false when saving.
 */
#include "chat/IMG2Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/ImageCodec.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace IMG2Sprite {

TexturePtr LoadTexture(std::span<const uint8_t> bytes) {
    // The decoder logs "Can't load texture" on every refusal.
    auto pixels = engine::decodeImage(bytes);
    if (!pixels) return nullptr;
    return std::make_shared<engine::Texture>(std::move(*pixels));
}

SpritePtr LoadNewSprite(std::span<const uint8_t> bytes, float /*pixelsPerUnit*/) {
    // One sprite pixel is one canvas unit here; the whole picture, pivot at the lower left.
    TexturePtr texture = LoadTexture(bytes);
    if (!texture) return nullptr;
    return engine::Sprite::fromTexture(texture);
}

TexturePtr LoadTexture(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        engine::log::error("Can't load texture");
        return nullptr;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadTexture(std::span<const uint8_t>(bytes));
}

SpritePtr LoadNewSprite(const std::string& filePath, float /*pixelsPerUnit*/) {
    TexturePtr texture = LoadTexture(filePath);
    if (!texture) return nullptr;
    return engine::Sprite::fromTexture(texture);
}

// Encodes before opening the file, so a picture that cannot be encoded leaves an existing file
// untouched. JPEG is lossy and stores no transparency, so a reloaded picture can differ from the
// saved one.
bool SaveTexture(const engine::Texture& texture, const std::string& filePath) {
    engine::log::info("SaveTexture as: " + filePath);
    auto jpg = engine::encodeJpg(texture.pixels());
    if (!jpg) {
        engine::log::error("SaveTexture: " + jpg.error());
        return false;
    }
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpg->data()), static_cast<std::streamsize>(jpg->size()));
    return static_cast<bool>(out);
}

// Saves the sprite's whole texture; a sprite without one gives false and no file is written.
bool SaveSprite(const engine::Sprite& sprite, const std::string& filePath) {
    if (!sprite.texture) return false;
    return SaveTexture(*sprite.texture, filePath);
}

} // namespace IMG2Sprite
