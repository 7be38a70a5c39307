#pragma once
// Connects the home's catalogue menus to the home screen manager: the genre shelves, the
// refresh of the last book's covers and of an open book preview on the way back to the
// home, and the continue-reading button.
class UIManager;

// Registers the menu components and sets the manager's hooks.
void InstallHomeMenus(UIManager& manager);
// The menus' component types, by the names the templates use.
void RegisterHomeMenuComponents();
// The home's continue-reading button: the last opened book goes on for free, or, when a new
// chapter is due, for its ticket price, checked before the launch and charged by it once
// the book has opened (the tickets store opens when the balance is short).
void OnContinueReadingButtonClicked(UIManager& manager);
