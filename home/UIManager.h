#pragma once
// The home screen manager. So far it holds the single launch entry of a book, `LoadBook`,
// and the switch between the home and the reading state; the rest of the home screen joins
// it with the start-up. Pieces that belong to other screens (the book loading screen, the
// connection check with its message, the launch click) are hooks the app fills.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/InfoConfig.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Page.h"

#include <functional>
#include <string>
#include <vector>

class BookController;
class BundlesController;
class InfoPopUpHandler;
class OnClickButtonAnimation;
class WaitingPopUpHandler;

class UIManager : public MonoSingleton<UIManager> {
  public:
    // Raised after every successful book load, once the book is open.
    engine::Event<> OnEndSuccessfulLoadEvent;

    engine::Ref<BookController> BookC;
    engine::Ref<BundlesController> BundlesC;

    // Shows the book loading screen and calls back once it is shown; none: at once.
    std::function<void(const std::string& bookId, std::function<void()> shown)> showLoadingScreen;
    // The loading screen's bar, 0 to 100.
    std::function<void(int value)> SetLoadingValue;
    // Checks the connection; without one it shows the no-connection message itself and
    // answers false. None: always connected.
    std::function<void(std::function<void(bool connected)>)> checkConnection;
    std::function<void()> playLaunchClick;

    bool IsReadingState = false;

    // Launches a book: progress of a finished book (or on restart) is dropped, a due new
    // chapter is marked, the book's bundles and its chapters up to the current one are
    // loaded, then the book is opened. A failed load leaves the loading screen as it is.
    void LoadBook(const std::string& bookId, bool toRestart);
    // Home state pauses the session's music and ambience, reading state resumes them.
    void ToSwitchMenuOnState(bool reading);

    // ---- pages and pop-ups (UIManagerPages.cpp)
    // The parent of every pop-up (message, waiting, settings, loading screens, ...).
    engine::Ref<engine::Object> popUpParent;
    // The home canvas's rectangle.
    engine::Ref<engine::Object> CanvasRect;
    // Home buttons whose state follows the list of open pages.
    engine::Ref<OnClickButtonAnimation> backButton, storeButton, cardCollectionButton;
    // The open pages in the order they finished showing; the last is the top page.
    static inline std::vector<engine::Ref<Page>> pages;

    // A message pop-up under the pop-up parent, filled from the config, neither shown nor
    // entered in the list of open pages; none when the template's unit is of another class.
    static InfoPopUpHandler* CreateInfoPopUp(const InfoConfig& infoConfig);
    // A waiting pop-up with the loader look under the pop-up parent; the caller shows it.
    static WaitingPopUpHandler* CreateWaitingPopUp();
    // Appends the unit (not one of kind None; a unit already listed is appended again) or
    // removes its first entry, then refreshes the home buttons.
    void ToAddRemoveUnitIntoList(Page* unit, bool toAdd);
    // The back button takes taps while reading or while a page is open; the store and card
    // collection buttons while their page is not open.
    void UpdateBackButton();
    // Connects the unit framework to this manager (done when the manager starts).
    static void LinkUnits();
    void Init() override { LinkUnits(); }

  private:
    void loadBundles(const std::string& bookId, bool continueChapter);
};
