#pragma once
// The engine's asset resolver for the game: pictures ("sprite", "texture") through the UI's
// picture cache, interface and page sounds ("audio") read once from the packed resources.
#include "engine/audio/AudioClip.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/UiAssets.h"

#include <map>
#include <string>

class GameAssets {
  public:
    GameAssets(engine::UiAssets& pictures, const engine::Resources& resources)
        : pictures_(pictures), resources_(resources) {}
    // Replaces the engine's resolver; the pictures' own destructor clears it again.
    void install(engine::Engine& engine);
    engine::AudioClipPtr clip(const std::string& path);

  private:
    engine::UiAssets& pictures_;
    const engine::Resources& resources_;
    std::map<std::string, engine::AudioClipPtr> clips_;
};
