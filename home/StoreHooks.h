#pragma once
// Connects the store to the home screen manager: the store page behind the store button,
// its rebuild after a VIP purchase, ticket regeneration after every counter refresh, and
// what the store reaches of the home (canvas width, counters, scrolling).
class UIManager;

void InstallStore(UIManager& manager);
