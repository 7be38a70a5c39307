#pragma once
// Connects the rewards screens to the home screen manager: the card collection behind the
// card button, the slot machine's country switch, and the home pieces the cards and the
// slot machine reach (page parent, card button, counters).
class UIManager;

void InstallRewards(UIManager& manager);
