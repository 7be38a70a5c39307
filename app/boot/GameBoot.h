#pragma once
// Puts the game on an engine: registers every component type the two scenes name, points
// the process-wide services at the run's, has the main scene's controller run the game's
// wiring (every subsystem's wiring function, or the list given), registers the start-up
// scene and the main scene "game_release" from the packed templates, and loads the start-up
// scene. The app and the end-to-end tests start the game through here.
#include "engine/base/Result.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/GameWiring.h"

#include <vector>

#include <string>

namespace engine {
class Engine;
}

struct GameBoot {
    static constexpr const char* StartupSceneName = "startup";
    // Scene files among the packed resources (resources/scenes/*.json).
    static constexpr const char* StartupSceneTemplate = "scenes/startup";
    static constexpr const char* MainSceneTemplate = "scenes/game_release";

    // Everything but the scene load; fails when a scene template is missing or unreadable.
    static engine::Result<void> Prepare(engine::Engine& engine, const GameServices& services);
    static engine::Result<void> Prepare(engine::Engine& engine, const GameServices& services,
                                        const std::vector<SubsystemWiring>& wiring);
    // Prepare, then the start-up scene (or the named developer scene, with the localisation
    // loaded for it) is loaded at the next frame. An unknown scene name fails.
    static engine::Result<void> Start(engine::Engine& engine, const GameServices& services,
                                      const std::string& scene = StartupSceneName);

    static void RegisterComponents();
    // The game's process-wide state back to that of a fresh process (a new run in tests).
    static void ResetProcessState();
};
