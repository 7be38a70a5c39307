#pragma once
// Connects the timed offers to the home screen manager: the banner strip, the reading state
// and the open pages that the offer rules read, and the strip's rebuild once the first-story
// chooser has its covers. `activation` is the app's setting that lets the game's attempts
// open offers.
class UIManager;

void InstallOffers(UIManager& manager, bool activation);
