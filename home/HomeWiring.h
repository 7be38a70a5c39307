#pragma once
// Connects the home screen in the main scene: the launch entry's loading screen, connection
// check and click, the outside links, the shelves, store and rewards behind its buttons,
// the counters the save refreshes, where the run begins when loading ends, and the reading
// session's neighbours in the running game.
class GameWiring;

void WireHome(GameWiring& wiring);
