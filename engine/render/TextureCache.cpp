/*
 * Looks a name up before decoding anything, so the bytes passed with a name matter only while no
 * living texture holds it.
 */
#include "engine/render/TextureCache.h"

namespace engine {

std::shared_ptr<Texture> TextureCache::load(const std::string& name, std::span<const uint8_t> bytes) {
    if (auto hit = find(name)) return hit;
    auto decoded = decodeImage(bytes, limits_);
    if (!decoded) return nullptr;
    auto tex = std::make_shared<Texture>(std::move(decoded.value()), name);
    // Also replaces an expired entry under the same name, so loading again needs no sweep() first.
    entries_[name] = tex;
    return tex;
}

std::shared_ptr<Texture> TextureCache::find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.lock();
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.expired())
            it = entries_.erase(it);
        else
            ++it;
    }
}

size_t TextureCache::liveCount() const {
    size_t n = 0;
    for (const auto& [name, weak] : entries_)
        n += !weak.expired();
    return n;
}

} // namespace engine
