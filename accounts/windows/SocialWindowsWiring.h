#pragma once
// The game's wiring of the social windows: the scene's window controller answers the
// social module's window hooks.
#include <string>
#include <vector>

namespace engine {
class Engine;
}
class Social_Module;

// Registers the window types the templates name.
void RegisterSocialWindowTypes();
// What the scene left unset, by name; none when the controller is there.
std::vector<std::string> WireSocialWindows(Social_Module& module, engine::Engine& engine);
