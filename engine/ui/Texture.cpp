/*
 * Holds pixels that are either given at once or decoded on the first call to pixels(), and makes
 * sprites that cover a whole texture. Size, name and id are known without decoding.
 * replacePixels() settles any pending decode, swaps the buffer and raises the revision.
 */
#include "engine/ui/Texture.h"

#include <atomic>

namespace engine {

void PixelBuffer::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The bound stops before an incomplete last pixel, and an empty buffer is left alone.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
}

static uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    // Atomic, so textures made on different threads get different ids; the first one is 1.
    return ++counter;
}

Texture::Texture(PixelBuffer pixels, std::string name)
    : pixels_(std::move(pixels)), width_(pixels_.width), height_(pixels_.height), name_(std::move(name)),
      id_(nextTextureId()) {}

Texture::Texture(int width, int height, std::function<PixelBuffer()> decode, std::string name)
    : decode_(std::move(decode)), width_(width), height_(height), name_(std::move(name)), id_(nextTextureId()) {}

const PixelBuffer& Texture::pixels() const {
    // Renderers may ask from several threads at once.
    std::call_once(decoded_, [this] {
        if (!decode_) return;
        PixelBuffer made = decode_();
        decode_ = nullptr; // and whatever the decoder held (the encoded bytes)
        pixels_ = made.width == width_ && made.height == height_ ? std::move(made) : PixelBuffer(width_, height_);
    });
    return pixels_;
}

void Texture::replacePixels(PixelBuffer replacement) {
    (void)pixels(); // a decode still owed must not land over the new pixels later
    pixels_ = std::move(replacement);
    width_ = pixels_.width;
    height_ = pixels_.height;
    ++revision_;
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<const Texture> tex, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (tex) s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    // The texture's name is read here, before the pointer is moved away below. Without a texture
    // the rect keeps its default.
    s->name = name.empty() && tex ? tex->name() : std::move(name);
    s->texture = std::move(tex);
    return s;
}

} // namespace engine
