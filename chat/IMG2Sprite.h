#pragma once
// Picture bytes and files to textures and sprites (whole picture, pivot at the lower left),
// and sprites back to JPG files.
#include "engine/ui/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace IMG2Sprite {

using SpritePtr = std::shared_ptr<engine::Sprite>;
using TexturePtr = std::shared_ptr<engine::Texture>;

// None, after the error "Can't load texture", when the bytes are not a PNG or JPG picture.
TexturePtr LoadTexture(std::span<const uint8_t> bytes);
SpritePtr LoadNewSprite(std::span<const uint8_t> bytes, float pixelsPerUnit = 100.0f);
// From a file; a missing file logs "Can't load texture" too.
TexturePtr LoadTexture(const std::string& filePath);
SpritePtr LoadNewSprite(const std::string& filePath, float pixelsPerUnit = 100.0f);

// Logs "SaveTexture as: " + path and writes the pixels as a JPG file; false on failure.
bool SaveTexture(const engine::Texture& texture, const std::string& filePath);
bool SaveSprite(const engine::Sprite& sprite, const std::string& filePath);

} // namespace IMG2Sprite
