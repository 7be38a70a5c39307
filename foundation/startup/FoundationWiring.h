#pragma once
// Connects the foundation's own services in the main scene (the save system's stored
// settings, edition switches, session journal and frame rate) and names the foundation's
// seams, whose hooks the subsystems built on it fill.
class GameWiring;

void WireFoundation(GameWiring& wiring);
