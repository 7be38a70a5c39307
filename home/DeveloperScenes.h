#pragma once
// Scenes a developer loads by name (the app's --scene option) to see the home's pieces that
// no screen of the game carries: the banner carousel on a canvas of its own ("carousel")
// and the dates menu ("dates", from its scene file). Neither runs the start-up sequence.
#include "engine/base/Result.h"

#include <string>

namespace engine {
class Engine;
class Resources;
} // namespace engine

struct DeveloperScenes {
    static constexpr const char* Carousel = "carousel";
    static constexpr const char* Dates = "dates";
    static constexpr const char* DatesSceneTemplate = "scenes/dates";

    // Registers both scenes; fails when the dates scene file is missing or unreadable.
    static engine::Result<void> Register(engine::Engine& engine, const engine::Resources& resources);
    static bool IsDeveloperScene(const std::string& name) { return name == Carousel || name == Dates; }
};
