/*
 * Joins the home screen to the game's services by filling callbacks on both sides: the manager
 * gets the launch steps, links and shop hooks, while the game controller, the save and the loading
 * screen get ways back into the home. WireHome does this in one pass and needs the manager to
 * exist already. The callbacks look their target up when they run, through Home() or a checked
 * reference, so one that fires after the home has gone finds null and does nothing.
 */
#include "home/HomeWiring.h"

#include "economy/OfferLinks.h"
#include "home/OfferHooks.h"

#include "foundation/Localiz.h"
#include "foundation/SoundController.h"
#include "foundation/startup/BookLoadingScreenController.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "home/FirstStoryHandler.h"
#include "home/HomeMenus.h"
#include "home/ReadingSessionHookup.h"
#include "home/RewardsHooks.h"
#include "home/SettingsPopUp.h"
#include "home/StoreHooks.h"
#include "home/UIManager.h"

namespace {

UIManager* Home() {
    return UIManager::IsExist() ? UIManager::Instance() : nullptr;
}

// Null when there is no home, no screen, or a screen of another type, so the callers below test
// the result before using it.
BookLoadingScreenController* BookLoadingScreen() {
    UIManager* m = Home();
    return m ? dynamic_cast<BookLoadingScreenController*>(m->bookLoadingScreen.get()) : nullptr;
}

// The launch entry's book loading screen; `shown` runs once it is shown.
void ShowBookLoadingScreen(const std::string& bookId, std::function<void()> shown) {
    UIManager* m = Home();
    if (!m) return;
    BookLoadingScreenController* screen =
        BookLoadingScreenController::CreateBookLoadingScreen(bookId, m->popUpParent.get(), true);
    // Stored before the show event can fire, because SetLoadingValue and the no-connection pop-up
    // find the screen through this field.
    m->bookLoadingScreen = screen;
    // A screen without an entry animation raises no post-show event: go on at once.
    if (!screen || screen->EntryMode == ::EntryMode::DO_NOTHING) {
        if (shown) shown();
        return;
    }
    // The launch waits for the entry animation to finish; a null or unanimated screen has already
    // gone on above, so the launch cannot hang on an event that is not raised.
    screen->PostShowAction.add(*screen, [shown](Page*) {
        if (shown) shown();
    });
}

void ShowFirstStoryChooser() {
    FirstStoryHandler* chooser = FirstStoryHandler::CreateFirstStoryUnit();
    if (!chooser) return;
    engine::Ref<FirstStoryHandler> ref(chooser);
    // The chooser is filled after it has been shown, and the reference is checked in case it was
    // destroyed in between. The subscription comes before Show so that the event is not missed.
    chooser->PostShowAction.add(*chooser, [ref](Page*) {
        if (FirstStoryHandler* c = ref.get()) c->SetValues(std::any{});
    });
    chooser->Show();
}

} // namespace

void WireHome(GameWiring& w) {
    GameController& gc = w.controller;
    const GameServices& services = w.services;
    UIManager* manager = Home();
    // Without a home none of the wiring below happens, the loading screen's InitMenu and the seams
    // included.
    if (!manager) return;

    // The launch entry: its loading screen, connection check and click.
    manager->BookC = gc.BookC;
    manager->BundlesC = gc.BundlesC;
    manager->showLoadingScreen = ShowBookLoadingScreen;
    manager->SetLoadingValue = [](int value) {
        if (BookLoadingScreenController* screen = BookLoadingScreen())
            screen->SetLoadingValue(static_cast<float>(value));
    };
    engine::Ref<GameController> controller = &gc;
    manager->checkConnection = [controller](std::function<void(bool)> done) {
        GameController* c = controller.get();
        // When the controller has gone, done is not called at all, so the caller gets no answer
        // rather than a false one.
        if (!c) return;
        c->startRoutine(ExternalController::CheckInternetConnection([done](bool connected) {
            // Both outcomes reach done. On a failure the pop-up is created first and done(false)
            // follows at once, without waiting for the player; the pop-up's own callback hides the
            // loading screen.
            if (!connected)
                UIManager::CreateInfoPopUp(InfoConfig(Localiz::G("NoConnectionText"), Localiz::G("NoConnectionTitle"),
                                                      [] {
                                                          if (BookLoadingScreenController* s = BookLoadingScreen())
                                                              s->Hide();
                                                      }));
            if (done) done(connected);
        }));
    };
    manager->playLaunchClick = [] { SoundC::Play(GameSoundE::M_LaunchStoryClick); };
    // Read at each call, so a later change of the mode is seen, unlike the invite address below,
    // which is copied once here.
    manager->separateWithoutTicketsMode = [] { return GameController::SeparateVersion_WithoutTicketsMode; };
    manager->communityInviteUrl = services.config.communityInviteUrl;
    manager->openUrl = [](const std::string& url) { GameServices::OpenUrl(url); };
    manager->quitApp = [] { GameServices::Quit(); };
    UIManager::storedSettings = services.settings;
    SettingsPopUp::persistentDataFolder = services.PersistentDataFolder();

    // The shelves, the store and the rewards behind the home's buttons.
    InstallStore(*manager);
    InstallOffers(*manager, services.config.OfferActivation());
    InstallHomeMenus(*manager);
    InstallRewards(*manager);
    if (SaveLoadSystem* save = gc.saveLoadSystem.get())
        save->links().UpdateCurrencyInfo = [] {
            if (UIManager* m = Home()) m->UpdateCurrencyInfo();
        };

    gc.hooks.HomeIsClear = [] {
        UIManager* m = Home();
        // No home counts as clear, so its absence does not hold back whoever asks.
        return !m || m->HomeIsClear();
    };

    // Where the run begins once loading ends.
    GameloadingScreenHandler::InitMenu = [](const std::optional<std::string>& bookId) {
        if (UIManager* m = Home()) m->InitMenu(bookId);
    };
    GameloadingScreenHandler::ShowFirstStoryChooser = ShowFirstStoryChooser;

    // The reading session's neighbours in the running game.
    if (BookController* book = gc.BookC.get()) {
        // The wiring owns the hookup, while the book controller and the seam hold bare pointers to
        // it, so it must stay kept for as long as they may use it.
        auto& hookup = w.keep(std::make_unique<ReadingSessionHookup>());
        hookup.buildForTesters = GameController::BuildForTesters;
        book->SetServices(&hookup);
        w.seam("ReadingSessionHookup", [&hookup] { return &hookup; });
    }

    engine::Ref<UIManager> home = manager;
    w.seam("UIManager", [home] { return home.get(); });
    w.seam<FirstStoryHandler>("FirstStoryHandler");
    w.seam<OfferLinks>("OfferLinks");
}
