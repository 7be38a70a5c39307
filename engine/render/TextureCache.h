#pragma once
// Decoded textures by name. The cache holds them weakly: a texture lives while a sprite
// or image uses it and is freed with its last user; a later load decodes it again.
#include "engine/render/ImageCodec.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class TextureCache {
  public:
    explicit TextureCache(DecodeLimits limits = {}) : limits_(limits) {}

    // The cached texture for `name`, or a new one decoded from `bytes`; null on failure
    // (logged "Can't load texture").
    std::shared_ptr<Texture> load(const std::string& name, std::span<const uint8_t> bytes);
    std::shared_ptr<Texture> find(const std::string& name) const;
    // Drops entries whose texture is gone.
    void sweep();
    size_t liveCount() const;

  private:
    DecodeLimits limits_;
    std::map<std::string, std::weak_ptr<Texture>> entries_;
};

} // namespace engine
