/*
 * Gathers the seams that the subsystems' wiring functions name, and on request runs their stored
 * functions to list the hooks as they stand at that moment.
 */
#include "foundation/startup/GameWiring.h"

#include "engine/core/Engine.h"
#include "foundation/startup/GameController.h"

#include <algorithm>

GameWiring::GameWiring(GameServices& services, GameController& controller)
    : services(services), controller(controller) {}

engine::Engine& GameWiring::engine() const {
    return controller.engine();
}

engine::Object& GameWiring::controllerObject() const {
    return controller.object();
}

// The first registration of a name wins: a later one is dropped with its function, so the hooks
// are not listed twice.
void GameWiring::addSeam(const std::string& name, std::function<void(HookList&)> list) {
    const bool known = std::any_of(seams_.begin(), seams_.end(), [&](const auto& s) { return s.first == name; });
    if (!known) seams_.emplace_back(name, std::move(list));
}

HookList GameWiring::hooks() const {
    HookList list;
    for (const auto& [name, add] : seams_)
        add(list);
    return list;
}
