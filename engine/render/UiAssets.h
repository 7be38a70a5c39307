#pragma once
// Pictures for the UI from the resources packed with the app: sprites (a whole picture, or
// a named region of an atlas written "atlas#region") and textures, decoded once through the
// texture cache and shared while in use. install() makes this the engine's asset resolver
// for the "sprite" and "texture" kinds, so images in templates find their pictures.
// Sprites made in code can be added by name and are found first.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sliced drawing's border from a picture's pixel border.
SpriteBorder spriteBorder(const PixelBorder& border);
// A sprite of the whole texture, or of one region of an atlas (regions count from the
// picture's top), with the slice border its description gives.
std::shared_ptr<Sprite> spriteOf(std::shared_ptr<const Texture> texture, const AssetInfo& info,
                                 const SpriteRegion* region = nullptr, std::string name = {});

class UiAssets {
  public:
    // `resources` may be null (only added sprites are found); it must outlive this.
    explicit UiAssets(const Resources* resources, DecodeLimits limits = {});

    std::shared_ptr<const Sprite> sprite(std::string_view path);
    std::shared_ptr<const Texture> texture(std::string_view path);
    void addSprite(const std::string& name, std::shared_ptr<const Sprite> sprite);

    // Installs the resolver on `engine` (and removes it from the engine on destruction).
    void install(Engine& engine);
    ~UiAssets();

  private:
    std::shared_ptr<Texture> loadTexture(const ResourceEntry& entry);
    const Resources* resources_;
    TextureCache cache_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> added_;
    std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> loaded_;
    Engine* installed_ = nullptr;
};

} // namespace engine
