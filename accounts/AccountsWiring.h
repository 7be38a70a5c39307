#pragma once
// Connects accounts, social and analytics in the main scene: the analytics facade with its
// settings, the desktop journal and the catalogue; the cloud copy of the save over its REST
// client; the older game-server client; the social module with its network facade; and the
// start-up steps, save reports and pause report that go through them.
class GameWiring;

void WireAccounts(GameWiring& wiring);
