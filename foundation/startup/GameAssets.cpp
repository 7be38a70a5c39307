/*
 * Answers the engine's asset requests by kind: pictures come from the shared picture cache, sounds
 * are read from the packed resources and kept by path. Another kind gets null.
 */
#include "foundation/startup/GameAssets.h"

#include "foundation/OwnDebug.h"

// The resolver keeps a bare `this`, so this object must live as long as the engine can call it.
void GameAssets::install(engine::Engine& engine) {
    engine.setAssetResolver([this](const engine::AssetRef& ref) -> std::shared_ptr<void> {
        if (ref.kind == "sprite") return std::const_pointer_cast<engine::Sprite>(pictures_.sprite(ref.path));
        if (ref.kind == "texture")
            return std::const_pointer_cast<engine::Texture>(pictures_.texture(ref.path));
        if (ref.kind == "audio") return std::const_pointer_cast<engine::AudioClip>(clip(ref.path));
        return nullptr;
    });
}

engine::AudioClipPtr GameAssets::clip(const std::string& path) {
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    engine::AudioClipPtr loaded;
    if (const engine::ResourceEntry* entry = resources_.find(path, engine::AssetKind::Audio)) {
        auto bytes = resources_.readBytes(*entry);
        // A failed read leaves the result null without a log line.
        if (bytes) {
            auto clip = engine::AudioClip::fromBytes(entry->info.name, std::move(bytes.value()));
            if (clip)
                loaded = clip.value();
            else
                OwnDebug::LogError("sound " + path + ": " + clip.error());
        }
    }
    clips_[path] = loaded; // a missing sound is looked up once
    return loaded;
}
