#pragma once
// The game's wiring: each subsystem's wiring function, in the order of their dependencies,
// run when the main scene's controller is created. Afterwards the hooks still unset are
// logged once, by name; an unset hook that no coming Part fills is logged as an error.
#include "foundation/startup/GameWiring.h"

#include <memory>
#include <vector>

class GameController;

const std::vector<SubsystemWiring>& GameWiringList();

// Runs `list` on the controller, then checks the hooks of every seam it named.
std::unique_ptr<GameWiring> WireMainScene(GameController& controller, const std::vector<SubsystemWiring>& list);
