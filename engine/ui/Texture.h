#pragma once
// Pictures as the UI sees them: CPU pixel buffers, textures shared by reference count
// (freed with their last sprite), and sprites (a region of a texture with slicing
// borders). One sprite pixel is one canvas unit.
#include "engine/base/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// 8-bit RGBA, rows top first, no padding.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

class Texture {
  public:
    explicit Texture(PixelBuffer pixels, std::string name = {});
    // A picture of that size whose pixels `decode` makes when they are first asked for, so a
    // picture that is never drawn is never decoded. Pixels of another size (a failed decode)
    // are replaced by transparent ones of the promised size.
    Texture(int width, int height, std::function<PixelBuffer()> decode, std::string name = {});
    const PixelBuffer& pixels() const;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the process; renderers key their uploaded copies by it.
    uint64_t id() const { return id_; }
    // Bumped by replacePixels, so that an uploaded copy is refreshed (video frames).
    uint64_t revision() const { return revision_; }
    void replacePixels(PixelBuffer pixels);

  private:
    mutable PixelBuffer pixels_;
    mutable std::function<PixelBuffer()> decode_;
    mutable std::once_flag decoded_;
    int width_ = 0, height_ = 0;
    std::string name_;
    uint64_t id_;
    uint64_t revision_ = 0;
};

// Left, bottom, right, top, in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::shared_ptr<const Texture> texture;
    Rect rect;           // region in texture pixels, y measured from the texture's bottom
    SpriteBorder border; // for sliced drawing
    std::string name;

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<const Texture> tex, std::string name = {});
    Vec2 nativeSize() const { return rect.size(); }
};

} // namespace engine
