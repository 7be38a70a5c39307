#pragma once
// The home screen manager: the home's frame (layers, counters, buttons), its state (home or
// reading), the list of open pages behind the back button, the parents under which every
// feature creates its pop-ups and pages, and the single launch entry of a book, `LoadBook`.
// Pieces that belong to screens built elsewhere (the book loading screen, the connection
// check with its message, the launch click, the shelves, the store and collection pages)
// are hooks the home's wiring fills; an empty hook does nothing.
#include "economy/EShopSection.h"
#include "economy/OfferType.h"
#include "economy/PurchaseSourceEnum.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "foundation/InfoConfig.h"
#include "foundation/MonoSingleton.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/Page.h"
#include "home/MenuStates.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class StoredSettings;
}

class BookController;
class BundlesController;
class InfoPopUpHandler;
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
    // The separate-book edition without tickets (a build switch of the game controller).
    std::function<bool()> separateWithoutTicketsMode;

    bool IsReadingState = false;

    // Launches a book behind the loading screen. Once the connection check has passed, the
    // progress of a finished book (or on restart) is dropped and a due new chapter is
    // marked; then the book's bundles and its current chapter are loaded and the book is
    // opened. `charge` (negative amounts) is the price of this launch alone, taken once its
    // book has opened; should the balance no longer cover it, the book closes back to the
    // home with the store pop-up of the short currency, for `source`. A launch that fails at
    // any step hides its loading screen, shows the error message and leaves the player on
    // the home screen with nothing charged.
    void LoadBook(const std::string& bookId, bool toRestart, const CurrencyChange& charge = {},
                  PurchaseSourceEnum source = PurchaseSourceEnum::Home);
    // The reading state (true) or the home state (false); see the other form.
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
    // The first open page of that kind; none when none is open.
    static Page* OpenPage(UIUnitsNames kind);

    // A message pop-up under the pop-up parent, filled from the config, neither shown nor
    // entered in the list of open pages; none when the template's unit is of another class.
    static InfoPopUpHandler* CreateInfoPopUp(const InfoConfig& infoConfig);
    // A waiting pop-up with the loader look under the pop-up parent; the caller shows it.
    static WaitingPopUpHandler* CreateWaitingPopUp();
    // Appends the unit (not one of kind None; a unit already listed is appended again) or
    // removes its first entry, then refreshes the home buttons.
    void ToAddRemoveUnitIntoList(Page* unit, bool toAdd);
    // The back button takes taps while reading or while a page is open; the store and card
    // collection buttons while their page is not open; the store, slots and cards tabs are
    // highlighted while their page is open.
    void UpdateBackButton();
    // The back key (Escape in a window): the front pop-up is closed by its close button (a
    // front pop-up without one, such as a loading screen, keeps the key), else the bottom
    // bar's Back acts when it takes taps.
    void OnBackKey();
    // A window drawn over the home that answers the back key itself: true when it took it.
    static inline std::function<bool()> frontWindowBack;
    // The home with nothing over it: the home state, no book open or on its way, no pop-up
    // on screen.
    bool HomeIsClear() const;
    void update() override;
    // Connects the unit framework to this manager (done when the manager starts).
    static void LinkUnits();
    // When created: the unit framework linked, a waiting pop-up shown at once (the first
    // connection check hides it), the safe area transparent until the home is built.
    void Init() override;

    // ---- the home screen (UIManagerHome.cpp)
    static constexpr const char* ShowPolicyNewKey = "ShowPolicyNew";
    // Where "ShowPolicyNew" = 1 is stored whenever the manager is switched off.
    static inline engine::StoredSettings* storedSettings = nullptr;

    MenuStates currentMenuState = MenuStates::OnStart;
    engine::Ref<engine::Object> createdPageParent;
    engine::Ref<engine::Object> homeBookModulesParent;
    engine::Ref<engine::ScrollView> offerBannersParent;
    engine::Ref<Page> safeArea, mainWindowsParent, bottomMenuParent, BG;
    engine::Ref<OnClickButtonAnimation> settingsButton, slotsButton, backToReading, discordButton;
    engine::Ref<engine::TextElement> ticketsAmount, heartAmount;
    engine::Ref<engine::Image> coverImageOnBottomPanel;
    // Built on first use: mainWindowsParent, bottomMenuParent, BG.
    std::vector<engine::Ref<Page>> pagesToSwitchOnReading;
    // The book loading screen of the launch under way (set by whoever shows it).
    engine::Ref<Page> bookLoadingScreen;
    // The store page once it exists.
    engine::Ref<Page> storePage;
    static const std::vector<OfferType> startOffers;
    static const std::vector<OfferType> exitReadingOffers;
    std::string communityInviteUrl;

    // Hooks of the screens and services built elsewhere.
    std::function<void()> continueReading;                           // the continue-reading action
    std::function<void(engine::Object* parent)> installGenreModules; // the shelves
    std::function<void()> showCardCollection;
    std::function<void(Page* preview)> refreshBookPreview;
    std::function<void()> updateReadingProgressToDisplay;         // the last book's covers
    std::function<void()> checkTicketRecovery;                    // ticket regeneration
    std::function<Page*(engine::Object* parent)> createStorePage; // creates and shows it
    std::function<void(Page* store)> rebuildStore;
    std::function<bool()> isCountryExclusionSlot;
    std::function<void(const std::string& url)> openUrl;
    std::function<void()> quitApp;

    // Builds the home once, when start-up loading ends; with a book id that book opens at
    // once.
    void InitMenu(const std::optional<std::string>& bookId);
    // Switches the home layers between the home and the reading state; when reading
    // begins, the given loading screen and an open first-story chooser are hidden once the
    // background's fade-out ends or is cut short.
    void ToSwitchMenuOnState(MenuStates state, Page* loadingScreen);
    void UpdateCurrencyInfo();
    void UpdateToContinueReadingButton();
    void OnBackButtonClicked();
    // Closes the open book and goes back to the home.
    void ExitRedingState();
    // The width of one cell of a grid as wide as the home canvas.
    static float GetGridCellX(int columns, int spacing);
    // Moves a scroll view's vertical position towards `end` (see the source).
    static engine::Routine Scrolling(engine::Ref<engine::ScrollView> view, engine::RoutineHandle previous,
                                     float end);
    void ToShowStore();
    void UpdateStore();
    void OnClickSlotButton();
    void ClearCache();
    void ResetProgress();
    std::optional<std::string> LastOpenedBook() const;

    void onDisable() override;
    void onDestroy() override;

    template <class V> void hooks(V& v) const {
        v("BookC", "home", BookC);
        v("BundlesC", "home", BundlesC);
        v("showLoadingScreen", "home", showLoadingScreen);
        v("SetLoadingValue", "home", SetLoadingValue);
        v("checkConnection", "home", checkConnection);
        v("playLaunchClick", "home", playLaunchClick);
        v("separateWithoutTicketsMode", "home", separateWithoutTicketsMode);
        v("continueReading", "home", continueReading);
        v("installGenreModules", "home", installGenreModules);
        v("showCardCollection", "home", showCardCollection);
        v("refreshBookPreview", "home", refreshBookPreview);
        v("updateReadingProgressToDisplay", "home", updateReadingProgressToDisplay);
        v("checkTicketRecovery", "home", checkTicketRecovery);
        v("createStorePage", "home", createStorePage);
        v("rebuildStore", "home", rebuildStore);
        v("isCountryExclusionSlot", "home", isCountryExclusionSlot);
        v("openUrl", "home", openUrl);
        v("quitApp", "home", quitApp);
        v("storedSettings", "home", storedSettings);
    }

    template <class V> void fields(V& v) {
        v("popUpParent", popUpParent);
        v("CanvasRect", CanvasRect);
        v("createdPageParent", createdPageParent);
        v("homeBookModulesParent", homeBookModulesParent);
        v("offerBannersParent", offerBannersParent);
        v("safeArea", safeArea);
        v("mainWindowsParent", mainWindowsParent);
        v("bottomMenuParent", bottomMenuParent);
        v("BG", BG);
        v("backButton", backButton);
        v("storeButton", storeButton);
        v("settingsButton", settingsButton);
        v("cardCollectionButton", cardCollectionButton);
        v("slotsButton", slotsButton);
        v("backToReading", backToReading);
        v("discordButton", discordButton);
        v("ticketsAmount", ticketsAmount);
        v("heartAmount", heartAmount);
        v("coverImageOnBottomPanel", coverImageOnBottomPanel);
    }

  private:
    // Hides the loading screen and first-story chooser once `fade` no longer runs, whether it
    // ended or a newer show or hide of its page stopped it.
    engine::Routine HideOverReadingAfter(engine::RoutineHandle fade, engine::Ref<Page> loading,
                                         engine::Ref<Page> firstStory);
    engine::RoutineHandle hideOverReading_;
    struct Launch;
    bool LaunchUnderWay() const;
    void loadBundles(const std::shared_ptr<Launch>& launch);
    // Drops the progress of a finished book (or on restart) and marks a due new chapter.
    void PrepareBookRecord(const Launch& launch);
    void OnEndSuccessfulLoad(const std::shared_ptr<Launch>& launch);
    void FailLaunch(const std::shared_ptr<Launch>& launch, const std::string& step, const std::string& detail,
                    bool showMessage = true);
    // Takes down what a launch that did not complete has put up, back to the home screen.
    void AbandonLaunch(const Launch& launch);
    std::weak_ptr<Launch> latestLaunch_;
    void SetState(MenuStates state);
    void SetSafeAreaAlpha(float alpha);
    void RefreshBookPreview();
    void PrepareUIForClearOrReset();
};

ENGINE_REGISTER_COMPONENT(UIManager, engine::Component, "UIManager");
