/*
 * Joins the analytics, cloud-save, game-server and social components to the services held by
 * GameWiring, and fills the hooks through which start-up and the save reach them. WireAccounts is
 * the entry point: it sets up analytics first, then the cloud copy, the game-server client and the
 * social module, and ends with the links of the save system. A component that is not found leaves
 * its own part undone. The closures stored here look up or test their targets when they run,
 * because a target may be gone by then.
 */
#include "accounts/AccountsWiring.h"

#include "accounts/AnalyticsC.h"
#include "accounts/AnalyticsJsonSink.h"
#include "accounts/ApiSaveManager.h"
#include "accounts/CloudSaveController.h"
#include "accounts/PublisherSdk.h"
#include "accounts/ServerManager.h"
#include "accounts/SocialWiring.h"
#include "accounts/Social_Module.h"
#include "accounts/windows/SocialWindowsWiring.h"
#include "accounts/windows/Social_UIController.h"
#include "engine/core/Engine.h"
#include "home/UIManager.h"
#include "engine/base/NumberText.h"
#include "engine/device/Device.h"
#include "foundation/GlobalTime.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "story/FullBookInfo.h"
#include "story/StoryContentLinks.h"

namespace {

// The three finished-story tokens are numbered from 1 in the config but sit in array slots from 0,
// so finishedStoryToken1 ends up at index 0.
AnalyticsSettings AnalyticsSettingsFrom(const GameSettings& config) {
    AnalyticsSettings settings;
    settings.appToken = config.analyticsAppToken;
    settings.devKey = config.analyticsDevKey;
    settings.androidAppId = config.analyticsAndroidAppId;
    settings.iosAppId = config.analyticsIosAppId;
    settings.finishedStoryTokens[0] = config.finishedStoryToken1;
    settings.finishedStoryTokens[1] = config.finishedStoryToken2;
    settings.finishedStoryTokens[2] = config.finishedStoryToken3;
    settings.revenueToken = config.revenueToken;
    settings.spendTierLow = config.spendTierLowToken;
    settings.spendTierMiddle = config.spendTierMiddleToken;
    settings.spendTierTop = config.spendTierTopToken;
    return settings;
}

// The analytics facade: the desktop journal of the three services in the data folder.
void WireAnalytics(GameWiring& w, AnalyticsC& analytics) {
    const GameServices& services = w.services;
    // An empty data folder gives an empty path; joining it with the file name would instead give a
    // relative "analytics.log" in the working directory.
    const std::string journal =
        services.dataFolder.empty() ? std::string() : (services.dataFolder / "analytics.log").string();
    // The wiring takes ownership of the sink, since the component goes on using the services
    // handed out by sink.services() after this function returns.
    DesktopAnalyticsSink& sink = w.keep(std::make_unique<DesktopAnalyticsSink>(journal));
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
    // The device pointer is captured by value, so the closure does not refer to the local services
    // reference; a null device yields an empty identifier.
    engine::Device* device = services.device;
    links.ApplicationIdentifier = [device] { return device ? device->appIdentifier() : std::string(); };
    links.OnPurchase = [] {
        if (Social_Module::Instance) Social_Module::Instance->OnPurchase();
    };
    links.DeviceUnixSeconds = [] { return GameController::CurrentDate(); };
    // Configure has to come before Init, which starts the services with the tokens and keys stored
    // here.
    analytics.Configure(sink.services(), AnalyticsSettingsFrom(services.config), links);
    // If another AnalyticsC is already registered, this one is configured but not initialised, and
    // callers of Instance() keep reaching the earlier one.
    if (!AnalyticsC::Instance()) analytics.Init();
    engine::Ref<AnalyticsC> ref = &analytics;
    w.seam("AnalyticsLinks", [ref] { return ref ? &ref->links() : nullptr; });
    // Goes through Instance() rather than the component passed in, so the report reaches whichever
    // facade is registered when the player leaves. The empty last argument means that no new book
    // was chosen.
    w.controller.hooks.SendLeftBookEvent = [](const UserStats& stats) {
        if (AnalyticsC* a = AnalyticsC::Instance())
            a->SendLeftBookEvent(EPlayerLeftBookType::PlayerLeftStoryInTheMOC, stats, "");
    };
}

// The cloud copy: the REST client through the publisher layer, on the cloud-save address;
// the start-up's sign-in and wait, and the chapter chain's view of the load.
void WireCloudSave(GameWiring& w, CloudSaveController* cloud) {
    const GameServices& services = w.services;
    ApiSave::ApiSaveManager* api = w.component<ApiSave::ApiSaveManager>();
    if (api) {
        // The manager stores a plain pointer to the publisher, so the wiring has to keep the
        // object alive.
        auto& publisher = w.keep(std::make_unique<ApiSave::PlainFormPublisherSdk>(services.http));
        api->http = services.http;
        api->publisher = &publisher;
        api->_apiUrl = services.config.CloudSaveUrl();
    }
    // Without a controller the hooks below and cloudLoad are not set by this function; the REST
    // manager has already been configured.
    if (!cloud) return;
    // Assigned even when api is null, so the controller can end up without a REST manager.
    cloud->api = api;
    engine::Ref<CloudSaveController> cloudRef = cloud;
    w.controller.hooks.CloudSaveInitialize = [cloudRef](std::function<void(const std::string&)> onLoaded) {
        if (CloudSaveController* c = cloudRef.get()) c->Initialize(std::move(onLoaded));
    };
    // Answers true when start-up need not wait any longer: there is no controller, sign-in has
    // succeeded, or no load is running. Only a controller that is still loading and not yet
    // authenticated gives false.
    w.controller.hooks.CloudSaveWaitOver = [cloudRef] {
        CloudSaveController* c = cloudRef.get();
        return !c || c->Authenticated() || !c->IsLoadingProgress();
    };
    // The current time is read on each call, so the reader can compare it with timeStartLoading.
    // An empty optional is returned when the controller, the clock or the game controller does not
    // exist, and the clock is read only after that test.
    StoryContentLinks::Current().cloudLoad = [cloudRef]() -> std::optional<CloudLoadProgress> {
        CloudSaveController* c = cloudRef.get();
        if (!c || !GlobalTime::IsExist() || !GameController::instance) return std::nullopt;
        return CloudLoadProgress{c->loadingStatus(), c->timeStartLoading, GlobalTime::CurrentUnixSeconds()};
    };
}

// The social module: its consent step, its start-up step and its network facade on the
// stand-in's address.
void WireSocial(GameWiring& w, Social_Module& social) {
    GameController& gc = w.controller;
    // Captures the controller by reference, so the controller must outlive the social module's use
    // of this hook.
    social.hooks.OpenGDPRWindow = [&gc](std::function<void()> done) { gc.OpenGDPRWindow(std::move(done)); };
    social.hooks.IsItProVersion = [] { return GameController::IsProVersion(); };
    const GameSettings& config = w.config();
    SocialWiring socialWiring;
    socialWiring.http = w.services.http;
    socialWiring.socialUrl = config.SocialUrl();
    SocialNetworkSettings& network = socialWiring.network;
    network.vkGroupUrl = config.vkGroupUrl;
    // Text that does not parse as a number becomes group id 0 and does not stop the wiring; the
    // same holds for the other group id below.
    network.vkGroupId = engine::number::parseInt64(config.vkGroupId).value_or(0);
    network.fbGroupUrl = config.fbGroupUrl;
    network.fbGroupId = engine::number::parseInt64(config.fbGroupId).value_or(0);
    // The parts are joined with nothing between them, so the configured page must already end with
    // any separator the identifier needs.
    network.androidStorePage = config.storePageUrl + config.applicationIdentifier;
    network.iphoneStorePage = config.iphoneStorePageUrl + config.appStoreNumber;
    // The 30 seconds apply only when the text does not parse: "45" gives 45, an unreadable value
    // gives 30, and a parsed 0 is passed on as 0.
    network.authTimeoutSeconds = engine::number::parseInt(config.socialSignInTimeout).value_or(30);
    // Names of unset pieces from both wiring calls are gathered in one list and logged as
    // warnings; none of them stops the set-up.
    std::vector<std::string> missing = WireSocialModule(social, socialWiring);
    for (std::string& name : WireSocialWindows(social, w.controller.engine())) missing.push_back(std::move(name));
    for (const std::string& name : missing) OwnDebug::LogWarning("Social module: " + name + " is not set");
    // The social windows stand over every page: the back key is theirs while one is open.
    UIManager::frontWindowBack = [] {
        // The engine and the window controller are looked up at each key press. If either is
        // absent the answer is false, the same as when OnBackKey does not take the key.
        engine::Engine* eng = engine::Engine::current();
        Social_UIController* windows = eng ? eng->findComponent<Social_UIController>() : nullptr;
        return windows && windows->OnBackKey();
    };

    engine::Ref<Social_Module> ref = &social;
    // Taken from gc.ServerM at this moment, so that field has to be filled before the social
    // module is wired; otherwise the hook below works with default server data.
    engine::Ref<ServerManager> catalogue = gc.ServerM;
    gc.hooks.SocialModuleInit = [ref, catalogue](SaveLoadData& save, std::function<void()> done) {
        Social_Module* module = ref.get();
        // The callback must still run when the module is gone, or the start-up chain waiting on it
        // would stop here.
        if (!module) {
            done();
            return;
        }
        // Init receives the dereferenced optional, so it must hold a value first. Data already in
        // the save is left as it is.
        if (!save.Social_Data) save.Social_Data.emplace();
        // Copied when the hook runs, not when it is installed, so catalogue data that arrived in
        // between is included.
        const Social_JsonServerData serverData = catalogue ? catalogue->JSONData.socialData : Social_JsonServerData{};
        module->Init(*save.Social_Data, serverData, std::move(done));
    };
    w.seam("Social_Module", [ref] { return ref ? &ref->hooks : nullptr; });
    w.seam("Social_Module.uiController", [ref] { return ref ? &ref->uiController : nullptr; });
}

} // namespace

void WireAccounts(GameWiring& w) {
    GameController& gc = w.controller;
    if (AnalyticsC* analytics = w.component<AnalyticsC>()) WireAnalytics(w, *analytics);
    CloudSaveController* cloud = w.component<CloudSaveController>();
    WireCloudSave(w, cloud);
    if (auto* server = w.component<Quillon::Server::ServerManager>()) {
        server->settings = w.services.settings;
        server->http = w.services.http;
        server->host = w.config().gameServerHost;
    }
    // Installed whether or not the component was found above, because the instance is tested when
    // the hook is called.
    gc.hooks.SetStatistics = [] {
        if (Quillon::Server::ServerManager* server = Quillon::Server::ServerManager::Instance)
            server->SetStatistics("", 0, 0, 0, 0);
    };
    if (Social_Module* social = w.component<Social_Module>()) WireSocial(w, *social);

    // What the save reports to these services.
    if (SaveLoadSystem* save = gc.saveLoadSystem.get()) {
        SaveSystemLinks& links = save->links();
        // May be null when the scene has no cloud controller.
        links.cloudSaveController = cloud;
        // Returns a pointer into the module's own Data, not a copy, so it is good only while the
        // module exists and Data stays filled. It is null when either is absent.
        links.socialModuleData = []() -> const Social_Data* {
            Social_Module* social = Social_Module::Instance;
            return social && social->Data ? &*social->Data : nullptr;
        };
        // The facade applies its own debug check, so this link and the next only test that an
        // instance exists.
        links.CurrencyAccrural = [](int amount, const std::string& currency, int kind) {
            if (AnalyticsC* a = AnalyticsC::Instance()) a->CurrencyAccrural(amount, currency, kind);
        };
        links.InAppPurchase = [](const std::string& place, const std::string& type, int quantity, int price,
                                 const std::string& currency) {
            if (AnalyticsC* a = AnalyticsC::Instance()) a->InAppPurchase(place, type, quantity, price, currency);
        };
        links.SendBalance = [](int hearts, int tickets) {
            // Either the module or its ServerApi may be null; in both cases the balance is dropped
            // without being queued.
            if (Social_ServerAPI* server = Social_Module::Instance ? Social_Module::Instance->ServerApi() : nullptr)
                server->SendBalance(hearts, tickets);
        };
        links.GetBonus = [] {
            if (Quillon::Server::ServerManager::Instance) Quillon::Server::ServerManager::Instance->GetBonus("");
        };
    }
}
