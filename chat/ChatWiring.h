#pragma once
// Connects the chat-stories mode in the main scene: the mode built over the home with its
// content server and request API from the settings, and its start once the save is loaded.
class GameWiring;

void WireChat(GameWiring& wiring);
