#include "engine/ui/Texture.h"

#include <atomic>

namespace engine {

void PixelBuffer::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
}

static uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

Texture::Texture(PixelBuffer pixels, std::string name)
    : pixels_(std::move(pixels)), name_(std::move(name)), id_(nextTextureId()) {}

void Texture::replacePixels(PixelBuffer pixels) {
    pixels_ = std::move(pixels);
    ++revision_;
}

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<const Texture> tex, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (tex) s->rect = {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    s->name = name.empty() && tex ? tex->name() : std::move(name);
    s->texture = std::move(tex);
    return s;
}

} // namespace engine
