// The scene set-up of the main scene: the game controller hands every service component
// the neighbours and process services it reaches, before any of them starts.
#include "accounts/AnalyticsJsonSink.h"
#include "accounts/ApiSaveManager.h"
#include "accounts/PublisherSdk.h"
#include "accounts/ServerManager.h"
#include "accounts/SocialWiring.h"
#include "engine/base/NumberText.h"
#include "foundation/OwnDebug.h"
#include "economy/CalendarHandler.h"
#include "engine/core/Engine.h"
#include "engine/netawait/HttpAwait.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/EngagementController.h"
#include "foundation/GlobalTime.h"
#include "foundation/Localiz.h"
#include "foundation/startup/BookLoadingScreenController.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "chat/ChatHooks.h"
#include "economy/CardsController.h"
#include "economy/ShowCardPopUp.h"
#include "home/HomeMenus.h"
#include "home/RewardsHooks.h"
#include "home/SettingsPopUp.h"
#include "home/ReadingSessionHookup.h"
#include "home/StoreHooks.h"
#include "home/UIManager.h"
#include "reading/ReadingScreenFactory.h"
#include "reading/UnsensoredTutorial.h"
#include "story/BookLoadSolver.h"
#include "story/FullBookInfo.h"
#include "story/ReadingContent.h"
#include "story/StoryContentLinks.h"

// Owns the objects that components reach through bare pointers, such as the publisher, the reading
// content and the load solver, so it must outlive their use of them. loadSolver is built from
// readingServices and stands after it, so that it is destroyed first.
struct GameController::Wiring {
    std::unique_ptr<ApiSave::PlainFormPublisherSdk> publisher;
    DesktopAnalyticsSink analyticsSink;
    std::unique_ptr<BundlesReadingContent> readingContent;
    ReadingSessionHookup readingServices;
    std::unique_ptr<BookLoadSolver> loadSolver;
    engine::Ref<BookLoadingScreenController> bookLoadingScreen;
};

namespace {

// Handed to the save system as a function, so the values are those of the catalogue at the moment
// of the call. A book with an empty CorruptedBundle is left out: of three books with one marked,
// the list holds one entry.
SaveCatalogueValues CatalogueValuesForSave() {
    const auto& values = ServerManager::JsonData.valuesBox;
    SaveCatalogueValues out;
    out.startAmountHearts = values.startAmountHearts;
    out.startAmounTickets = values.startAmounTickets;
    out.maxLimitCurrency = values.maxLimitCurrency;
    // The books whose cached bundles of a listed version the save's repair clears.
    for (const ServerBookData& book : ServerManager::JsonData.Books)
        if (!book.CorruptedBundle.empty()) out.books.push_back({book.UniqueID, book.CorruptedBundle});
    return out;
}

AnalyticsSettings AnalyticsSettingsFrom(const GameSettings& config) {
    AnalyticsSettings settings;
    settings.appToken = config.analyticsAppToken;
    settings.devKey = config.analyticsDevKey;
    settings.androidAppId = config.analyticsAndroidAppId;
    settings.iosAppId = config.analyticsIosAppId;
    // The numbered tokens move down by one: finishedStoryToken1 lands in slot 0 and
    // finishedStoryToken3 in slot 2.
    settings.finishedStoryTokens[0] = config.finishedStoryToken1;
    settings.finishedStoryTokens[1] = config.finishedStoryToken2;
    settings.finishedStoryTokens[2] = config.finishedStoryToken3;
    settings.revenueToken = config.revenueToken;
    settings.spendTierLow = config.spendTierLowToken;
    settings.spendTierMiddle = config.spendTierMiddleToken;
    settings.spendTierTop = config.spendTierTopToken;
    return settings;
}

} // namespace

// Fills the links block by block. A block whose component is missing is skipped, while the content
// links and the shop, price and calendar hooks are set in any case. Much is copied out of
// GameServices here, so the services must be in place before this runs.
void GameController::WireServices() {
    GameServices& services = GameServices::Current();
    // Created first, because the blocks below store their objects in it and the home callbacks
    // take weak pointers to it.
    wiring_ = std::make_shared<Wiring>();
    Wiring& w = *wiring_;

    // Analytics: the desktop sink writes one line per call into the data folder.
    if (::AnalyticsC* analytics = AnalyticsC.get()) {
        // An empty data folder passes on an empty path; joining it with the file name would give a
        // relative path in the working directory.
        w.analyticsSink = DesktopAnalyticsSink(
            services.dataFolder.empty() ? std::string() : (services.dataFolder / "analytics.log").string());
        AnalyticsLinks links;
        links.settings = services.settings;
        links.IsItSeparateVersion = [] { return GameController::IsItSeparateVersion(); };
        links.IsDBGModeActive = [] { return GameController::IsDBGModeActive(); };
        links.IsDate = [](const std::string& bookId) { return FullBookInfo::IsDate(bookId); };
        // Read when a book is finished, so the catalogue that arrives later is the one counted.
        links.CatalogueBooks = [] {
            std::vector<AnalyticsCatalogueBook> books;
            for (const ServerBookData& book : ServerManager::JsonData.Books)
                books.push_back({book.DatingCategory.IsDating, book.RestrictedLanguageCodes});
            return books;
        };
        // The device pointer is taken now and kept by the lambda; without a device the identifier
        // is empty.
        engine::Device* device = services.device;
        links.ApplicationIdentifier = [device] { return device ? device->appIdentifier() : std::string(); };
        links.OnPurchase = [] {
            if (Social_Module::Instance) Social_Module::Instance->OnPurchase();
        };
        links.DeviceUnixSeconds = [] { return GameController::CurrentDate(); };
        analytics->Configure(w.analyticsSink.services(), AnalyticsSettingsFrom(services.config), links);
        // Configure comes first, so Init runs with its links and settings in place. Init is
        // skipped when an analytics instance is already registered.
        if (!::AnalyticsC::Instance()) analytics->Init();
    }

    // Cloud save: the REST client through the publisher layer, on the cloud-save address.
    if (ApiSave::ApiSaveManager* api = apiSaveManager.get()) {
        w.publisher = std::make_unique<ApiSave::PlainFormPublisherSdk>(services.http);
        api->http = services.http;
        // Only a bare pointer is handed over; Wiring keeps the ownership.
        api->publisher = w.publisher.get();
        api->_apiUrl = services.config.CloudSaveUrl();
    }
    // Assigned even when there is no API manager, in which case the controller's link is null.
    if (CloudSaveController* cloud = cloudSaveController.get()) cloud->api = apiSaveManager.get();
    if (Quillon::Server::ServerManager* server = gameServer.get()) {
        server->settings = services.settings;
        server->http = services.http;
        server->host = services.config.gameServerHost;
    }

    // The save system.
    if (SaveLoadSystem* save = saveLoadSystem.get(); save && services.settings) {
        // Most of these links look up their target when called and not now, so the order in which
        // the other components appear does not matter; a missing target means that the call does
        // nothing or returns an empty value.
        SaveSystemLinks links;
        links.cloudSaveController = cloudSaveController.get();
        links.catalogue = CatalogueValuesForSave;
        // The switches are read once at this point, so changing them later does not alter the
        // edition in these links.
        links.edition =
            SaveEdition{IsItSeparateVersion(), BuildForTesters, SeparateVersion_WithoutTicketsMode};
        // Gives a pointer to the module's own data and no copy, so it should be used at once and
        // not kept. It is null while there is no module or the module has no data.
        links.socialModuleData = []() -> const Social_Data* {
            Social_Module* social = Social_Module::Instance;
            return social && social->Data ? &*social->Data : nullptr;
        };
        links.GetUpdatedSessionsData = [] { return EngagementController::GetUpdatedSessionsData(); };
        links.CurrencyAccrural = [](int amount, const std::string& currency, int kind) {
            if (::AnalyticsC* a = ::AnalyticsC::Instance()) a->CurrencyAccrural(amount, currency, kind);
        };
        links.InAppPurchase = [](const std::string& place, const std::string& type, int quantity, int price,
                                 const std::string& currency) {
            if (::AnalyticsC* a = ::AnalyticsC::Instance())
                a->InAppPurchase(place, type, quantity, price, currency);
        };
        links.UpdateCurrencyInfo = [] {
            if (UIManager* manager = UIManager::Instance()) manager->UpdateCurrencyInfo();
        };
        // Copied into the lambdas as a Ref, which lets them notice that the book controller is
        // gone instead of following a dangling pointer.
        engine::Ref<BookController> book = BookC;
        links.SyncCurrenciesValues = [book] {
            if (BookController* b = book.get()) b->SyncCurrenciesValues();
        };
        links.CurrentBookNameAndChapter = [book] {
            BookController* b = book.get();
            return b ? b->CurrentBookNameAndChapter() : std::string();
        };
        links.SendBalance = [](int hearts, int tickets) {
            // Two things can be missing, the module and its server interface; in either case the
            // balance is not sent.
            if (Social_ServerAPI* server = Social_Module::Instance ? Social_Module::Instance->ServerApi() : nullptr)
                server->SendBalance(hearts, tickets);
        };
        links.GetBonus = [] {
            if (Quillon::Server::ServerManager::Instance)
                Quillon::Server::ServerManager::Instance->GetBonus("");
        };
        // Captures the engine instead of the controller, so the link does not depend on this
        // component staying alive.
        engine::Engine* eng = &engine();
        links.SetTargetFrameRate = [eng](int fps) { eng->setTargetFrameRate(fps); };
        links.RestoreCards = [] { CardsController::RestoreCards(); };
        links.LoadCards = [] { CardsController::LoadCards(); };
        // Gives the links away, so every one of them has to be set above this line.
        save->Configure(*services.settings, std::move(links));
    }

    // Catalogue, bundles and the loading bar.
    StoryContentLinks& content = StoryContentLinks::Current();
    content.http = services.http;
    content.backendBaseUrl = services.config.backendUrl;
    content.packagedDataPath = services.packagedDataPath;
    // This switch and the next are copied once, whereas debugState below is a function, so a
    // change to the stored debug setting shows at the next call.
    content.BuildForTesters = BuildForTesters;
    content.LocalCatalogue = LoadLocalStoriesJSON;
    content.debugState = [] { return GameController::IsDBGModeActive(); };
    content.setGameLoadingProgress = [](float value) { GameloadingScreenHandler::SetLoadingProgress(value); };
    engine::Ref<CloudSaveController> cloudRef = cloudSaveController;
    // Hands over the load status, its start time and the present time together, so the reader can
    // work out how long the load has been running. Without a cloud controller, a clock or a
    // registered game controller there is no progress to report. The clock's existence is tested
    // before it is read.
    content.cloudLoad = [cloudRef]() -> std::optional<CloudLoadProgress> {
        CloudSaveController* cloud = cloudRef.get();
        if (!cloud || !GlobalTime::IsExist() || !GameController::instance) return std::nullopt;
        return CloudLoadProgress{cloud->loadingStatus(), cloud->timeStartLoading,
                                 GlobalTime::CurrentUnixSeconds()};
    };

    // The product catalogue and the bonus calendar read the catalogue.
    engine::Ref<Purchaser> purchaserRef = purchaser;
    ShopInfo::GetPurchaserComp = [purchaserRef] { return purchaserRef.get(); };
    // Returns the address of the live catalogue data, so packs that arrive after this wiring are
    // seen as well.
    ShopInfo::storePacks = [] { return &ServerManager::JsonData.storePackSet; };
    ShopInfo::offers = [] { return &ServerManager::JsonData.offerSet; };
    Localiz::priceById = [purchaserRef](const std::string& id) {
        Purchaser* p = purchaserRef.get();
        return p ? p->GetPriceByID(id) : std::string();
    };
    Localiz::priceInDecimalById = [purchaserRef](const std::string& id) {
        Purchaser* p = purchaserRef.get();
        return p ? p->GetLocalizedPriceInDecimal(id) : 0.0;
    };
    // Builds a new value on each call, so the calendar gets the catalogue as it stands then.
    CalendarHandler::catalogue = [] {
        const auto& values = ServerManager::JsonData.valuesBox;
        return CalendarCatalogue{values.toEnableCalendar, values.maxLimitDaysToShowCalendar,
                                 ServerManager::JsonData.CalendarBonusConfigList,
                                 values.calendarHeartsMultiplicator};
    };

    // The social module: its consent step, and its network facade on the stand-in's address.
    if (Social_Module* social = Social_ModuleC.get()) {
        // The social step's `done` becomes OpenGDPRWindow's callback: with consent already stored
        // it runs at once, otherwise after "continue" is pressed. The lambda uses `this`, so the
        // controller must be alive when the module asks.
        social->hooks.OpenGDPRWindow = [this](std::function<void()> done) {
            OpenGDPRWindow(std::move(done));
        };
        social->hooks.IsItProVersion = [] { return GameController::IsProVersion(); };
        const GameSettings& config = services.config;
        SocialWiring socialWiring;
        socialWiring.http = services.http;
        socialWiring.socialUrl = config.SocialUrl();
        SocialNetworkSettings& network = socialWiring.network;
        network.vkGroupUrl = config.vkGroupUrl;
        // A text that does not parse gives 0: "123" becomes 123, "abc" becomes 0. The other group
        // id follows the same rule.
        network.vkGroupId = engine::number::parseInt64(config.vkGroupId).value_or(0);
        network.fbGroupUrl = config.fbGroupUrl;
        network.fbGroupId = engine::number::parseInt64(config.fbGroupId).value_or(0);
        network.androidStorePage = config.storePageUrl + config.applicationIdentifier;
        network.iphoneStorePage = config.iphoneStorePageUrl + config.appStoreNumber;
        // Falls back to 30 seconds when the setting is not a number; "12" gives 12.
        network.authTimeoutSeconds = engine::number::parseInt(config.socialSignInTimeout).value_or(30);
        // Missing settings are only reported, one warning for each name returned, and the wiring
        // goes on.
        for (const std::string& missing : WireSocialModule(*social, socialWiring))
            OwnDebug::LogWarning("Social module: " + missing + " is not set");
    }

    // The reading session and its neighbours.
    if (BookController* book = BookC.get()) {
        w.readingServices.buildForTesters = BuildForTesters;
        w.readingServices.showCardPopUp = [](const std::string& key, SpritePtr picture, SpritePtr preview) {
            ShowCardPopUp::ShowWonCard(key, picture, preview);
        };
        // The two sound enums are matched by name and not by number, so a reading sound needs a
        // GameSoundE entry whose text is the same; without one nothing is played. The loop casts 0
        // to GameSoundCount - 1, so GameSoundE has to be numbered from 0 without gaps.
        w.readingServices.playSound = [](ReadingSound sound) {
            for (int i = 0; i < GameSoundCount; ++i)
                if (ToString(static_cast<GameSoundE>(i)) == ReadingSoundName(sound))
                    ::SoundC::Play(static_cast<GameSoundE>(i));
        };
        w.readingServices.onPassStory = [] {
            if (Social_Module::Instance) Social_Module::Instance->OnPassStory();
        };
        if (BundlesController* bundles = BundlesC.get())
            w.readingContent = std::make_unique<BundlesReadingContent>(*bundles);
        // Has to exist before the next two statements, which pass its bare pointer to the bundles
        // and to the book controller.
        w.loadSolver = std::make_unique<BookLoadSolver>(*book, w.readingServices, saveLoadSystem.get());
        if (BundlesController* bundles = BundlesC.get()) bundles->bookLoadSolver = w.loadSolver.get();
        // The reading content is null here when the scene has no bundles controller. The book
        // receives the address of readingServices, so fields filled in further down still reach
        // it.
        book->Configure(BookControllerLinks{saveLoadSystem.get(), w.readingContent.get(), &w.readingServices,
                                            w.loadSolver.get()});
        // Book texts for the screens: the open book's strings and the preview descriptions.
        if (LocalizController* localiz = LocalizC.get()) {
            engine::Ref<BundlesController> bundlesRef = BundlesC;
            // Gives an empty text when the bundles controller is gone.
            localiz->bookStringLookup = [bundlesRef](const std::string& id) {
                BundlesController* bundles = bundlesRef.get();
                return bundles ? bundles->GetBookLocalizString(id) : std::string();
            };
            localiz->bookDescriptionLookup = FullBookInfo::GetPreviewText;
        }
        // The reading screen: built for each book under the main scene's book screen canvas.
        book->UIC.screenFactory = MakeReadingScreenFactory(engine().findObject("BookScreenCanvas"));
        engine::Engine* eng = &engine();
        // The tutorial component is searched for on each call, so it may appear after the wiring.
        // Without it no hint starts, and isTutorialDisplay below answers false.
        w.readingServices.showTutorialHint = [eng] {
            if (auto* hints = eng->findComponent<UnsensoredTutorialController>()) hints->StartHint();
        };
        w.readingServices.isTutorialDisplay = [eng] {
            auto* hints = eng->findComponent<UnsensoredTutorialController>();
            return hints && hints->isTutorialDisplay;
        };
        UnsensoredTutorialController::settings = services.settings;
    }

    // The home screen's launch entry: its loading screen and connection check.
    if (UIManager* manager = UIManager::Instance()) {
        manager->BookC = BookC;
        manager->BundlesC = BundlesC;
        // Weak, so that the manager's callbacks neither keep Wiring alive nor touch it after the
        // controller has released it.
        std::weak_ptr<Wiring> weak = wiring_;
        // `shown` lets the launch continue. It runs at once when no screen was created or the
        // screen has no entry animation, and otherwise after the screen has been shown. If Wiring
        // or the manager is gone it is not called at all.
        manager->showLoadingScreen = [weak](const std::string& bookId, std::function<void()> shown) {
            auto wiring = weak.lock();
            UIManager* m = UIManager::Instance();
            if (!wiring || !m) return;
            BookLoadingScreenController* screen =
                BookLoadingScreenController::CreateBookLoadingScreen(bookId, m->popUpParent.get(), true);
            // Remembered here for the progress and connection callbacks below, and in the manager
            // for its own use; a failed creation clears both.
            wiring->bookLoadingScreen = screen;
            m->bookLoadingScreen = screen;
            if (!screen) {
                if (shown) shown();
                return;
            }
            // A screen without an entry animation raises no post-show event: go on at once.
            if (screen->EntryMode == ::EntryMode::DO_NOTHING) {
                if (shown) shown();
                return;
            }
            screen->PostShowAction.add(*screen, [shown](Page*) {
                if (shown) shown();
            });
        };
        // The number is converted and not scaled: 42 arrives as 42.0f, not as a fraction like
        // those given to SetLoadingProgress.
        manager->SetLoadingValue = [weak](int value) {
            auto wiring = weak.lock();
            if (!wiring) return;
            if (BookLoadingScreenController* screen = wiring->bookLoadingScreen.get())
                screen->SetLoadingValue(static_cast<float>(value));
        };
        // The controller runs the check as its own routine, hence `this`; the result handler needs
        // only the weak pointer.
        manager->checkConnection = [this, weak](std::function<void(bool)> done) {
            startRoutine(ExternalController::CheckInternetConnection([weak, done](bool connected) {
                if (!connected) {
                    // The loading screen stays until the pop-up's action hides it, but
                    // `done(false)` below is called straight away and does not wait for the
                    // pop-up.
                    UIManager::CreateInfoPopUp(
                        InfoConfig(Localiz::G("NoConnectionText"), Localiz::G("NoConnectionTitle"), [weak] {
                            auto wiring = weak.lock();
                            if (!wiring) return;
                            if (BookLoadingScreenController* screen = wiring->bookLoadingScreen.get())
                                screen->Hide();
                        }));
                }
                if (done) done(connected);
            }));
        };
        manager->playLaunchClick = [] { ::SoundC::Play(GameSoundE::M_LaunchStoryClick); };
        manager->separateWithoutTicketsMode = [] { return SeparateVersion_WithoutTicketsMode; };
        manager->communityInviteUrl = services.config.communityInviteUrl;
        manager->openUrl = [](const std::string& url) { GameServices::OpenUrl(url); };
        manager->quitApp = [] { GameServices::Quit(); };
        UIManager::storedSettings = services.settings;
        InstallStore(*manager);
        InstallHomeMenus(*manager);
        SettingsPopUp::persistentDataFolder = services.PersistentDataFolder();
        InstallRewards(*manager, RewardsServices{services.http, services.settings, services.PersistentDataFolder(),
                                                 services.config.backendUrl, "", "good"});
        const GameSettings& config = services.config;
        // The content address is put together from host and port and ends in a slash, so relative
        // paths can be appended to it.
        InstallChatMode(*manager, ChatModeServices{services.http, config.chatApiUrl,
                                                   "http://" + config.chatContentHost + ":" +
                                                       config.chatContentPort + "/"});
        // Only stored here; the main cycle calls it after the save has loaded and the social step
        // has ended.
        hooks.InitChatMode = [] { InitChatMode(); };
    }
}
