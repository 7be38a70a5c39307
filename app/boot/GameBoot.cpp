/*
 * Start checks the scene name, calls Prepare, then asks the engine for the scene. Prepare copies
 * the caller's services into the process-wide GameServices::Current() and hands pieces of that
 * copy to static members of the controllers, so scenes built later find them without being passed
 * anything. The main scene's wiring is only stored here, as a callback in
 * GameController::wireMainScene. ResetProcessState clears such static state, so a further run in
 * the same process must call it before Prepare, not after.
 */
#include "app/boot/GameBoot.h"

#include "app/boot/GameWiringList.h"
#include "accounts/AnalyticsC.h"
#include "accounts/ApiSaveManager.h"
#include "accounts/CloudSaveController.h"
#include "accounts/ServerManager.h"
#include "accounts/Social_Module.h"
#include "accounts/windows/SocialWindowsWiring.h"
#include "economy/AdController.h"
#include "economy/IPInfo.h"
#include "economy/OfferController.h"
#include "economy/OfferLinks.h"
#include "economy/Purchaser.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/netawait/HttpAwait.h"
#include "engine/render/ImageCropFile.h"
#include "engine/ui/UiSystem.h"
#include "foundation/DeviceWiring.h"
#include "foundation/EngagementController.h"
#include "foundation/ExternalController.h"
#include "foundation/GlobalTime.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/SingletonResources.h"
#include "foundation/SoundController.h"
#include "foundation/TimeInvoker.h"
#include "foundation/UnitComponents.h"
#include "foundation/UnitLinks.h"
#include "foundation/WaitingPopUpHandler.h"
#include "foundation/startup/BookLoadingScreenController.h"
#include "foundation/startup/DebugHelper.h"
#include "foundation/startup/GlobalSettingsController.h"
#include "foundation/startup/TimersController.h"
#include "foundation/startup/ExitGameIfNeedUpdate.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "foundation/startup/InitStart.h"
#include "foundation/startup/PackedSprites.h"
#include "foundation/startup/PluginsStarter.h"
#include "foundation/startup/PolicyData.h"
#include "home/DeveloperScenes.h"
#include "economy/CalendarHandler.h"
#include "economy/RewardsLinks.h"
#include "economy/ShopInfo.h"
#include "economy/StoreLinks.h"
#include "foundation/Localiz.h"
#include "home/FirstStoryHandler.h"
#include "reading/ChangePicture.h"
#include "story/StoryContentLinks.h"
#include "home/UIManager.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/BundlesManager.h"
#include "story/ServerManager.h"

void GameBoot::RegisterComponents() {
    engine::registerUiComponents();
    engine::registerAudioComponents();
    // The game's own types register beside their classes; this unit includes the headers of
    // those that only scenes name, and the call keeps the foundation's units in the link.
    RegisterUnitComponents();
    RegisterSocialWindowTypes();
}

namespace {

// Turns one packed JSON template into a scene the engine can load by name. The path is looked up
// as a text asset, and both failures put it in the message, so a missing template can be told from
// one that does not parse. The parsed data is moved into the engine.
engine::Result<void> RegisterSceneFrom(engine::Engine& engine, const engine::Resources& resources,
                                       const std::string& name, const std::string& path) {
    const engine::ResourceEntry* entry = resources.find(path, engine::AssetKind::Text);
    if (!entry) return engine::fail("scene template " + path + " not found");
    auto data = resources.readJson(*entry);
    if (!data) return engine::fail("scene template " + path + ": " + data.error());
    engine.registerScene(name, std::move(*data));
    return {};
}

} // namespace

// Each class with process-wide state needs its own line here; state left out would carry over into
// the next run. The list mixes reset functions with plain assignments to static pointers.
void GameBoot::ResetProcessState() {
    PluginsStarter::ResetForTests();
    ExternalController::ResetForTests();
    EngagementController::ResetForTests();
    GameController::instance = nullptr;
    GameloadingScreenHandler::LoadingScreen = nullptr;
    WaitingPopUpHandler::waitingPopUp = nullptr;
    MonoSingleton<UIManager>::ResetForTests();
    MonoSingleton<GlobalTime>::ResetForTests();
    UIManager::pages.clear();
    UIManager::frontWindowBack = nullptr;
    UnitLinks::Reset();
    ServerManager::ResetCatalogue();
    AnalyticsC::ResetForTests();
    Social_Module::ResetForTests();
    ApiSave::ApiSaveManager::ResetForTests();
    // A different class from the unqualified ServerManager reset above; both need their own call.
    Quillon::Server::ServerManager::ResetForTests();
    Purchaser::ResetForTests();
    IPInfo::ResetForTests();
    OfferController::ResetForTests();
    OfferLinks::Reset();
    SaveLoadSystem::Instance = nullptr;
    LocalizController::Instance = nullptr;
    BundlesController::instance = nullptr;
    SoundController::Instance = nullptr;
    GlobalTime::Reset();
    ClearPackedCaches();
    // The seams the wiring fills, empty again.
    GameController::wireMainScene = nullptr;
    StoryContentLinks::Current() = StoryContentLinks{};
    StoreLinks::Reset();
    RewardsLinks::Reset();
    // The template is instantiated per class, so another class whose static hooks the wiring fills
    // needs another call.
    ClearStaticHooks<GameloadingScreenHandler>();
    ClearStaticHooks<DebugHelper>();
    ClearStaticHooks<Localiz>();
    ClearStaticHooks<ShopInfo>();
    ClearStaticHooks<CalendarHandler>();
    ClearStaticHooks<FirstStoryHandler>();
    UIManager::storedSettings = nullptr;
    ChangePicture::instance = nullptr;
}

engine::Result<void> GameBoot::Prepare(engine::Engine& engine, const GameServices& services) {
    return Prepare(engine, services, GameWiringList());
}

// Order matters: the services are stored and the device is settled before anything reads them, and
// the scenes are registered last. A failure does not roll back: when an error is returned, the
// static members and engine callbacks set so far stay set.
engine::Result<void> GameBoot::Prepare(engine::Engine& engine, const GameServices& services,
                                       const std::vector<SubsystemWiring>& wiring) {
    RegisterComponents();
    // The list is captured by value because the callback runs after Prepare has returned, when the
    // caller's vector may be gone.
    GameController::wireMainScene = [wiring](GameController& controller) {
        return WireMainScene(controller, wiring);
    };
    GameServices& current = GameServices::Current();
    // Copying first means the device default below changes only the process-wide copy, never the
    // caller's struct.
    current = services;
    if (!current.device) current.device = &engine::Device::instance();
    engine::Device& device = *current.device;
    current.config.ApplyTo(device);
    device.media().setCropOperation(engine::cropImageFile);
    DeviceWiring::ApplyDevice(device, engine::desktopLocale());
    // An empty path leaves the packaged data location as it was.
    if (!current.packagedDataPath.empty()) DeviceWiring::UsePackagedData(current.packagedDataPath);

    UsePackedResources(current.resources);
    LocalizController::resources = current.resources;
    SingletonResources::Use(current.resources);
    GlobalTime::http = current.http;
    GlobalTime::backendBaseUrl = current.config.backendUrl;
    ExternalController::http = current.http;
    ExternalController::probeUrl = current.config.ProbeUrl();
    // The callbacks below outlive this function, so they hold a copy of the pointer; the device
    // itself must live for as long as they can be called.
    engine::Device* devicePtr = &device;
    // Any kind of network counts as reachable; only None does not.
    ExternalController::isReachable = [devicePtr] {
        return devicePtr->reachability() != engine::NetworkReachability::None;
    };
    BookLoadingScreenController::screenAspect = [devicePtr] { return devicePtr->screenAspect(); };

    // HTTP is optional: with a null service nothing is polled and the rest of the preparation goes
    // on.
    if (current.http) engine::pollEachFrame(engine, *current.http);
    // Polling comes first, so a quit request picked up by this frame's poll reaches the engine in
    // the same frame. The isQuitting test keeps a device that goes on reporting the request from
    // asking again.
    engine.addPhaseCallback(engine::Phase::Platform, "device", [devicePtr, &engine] {
        devicePtr->poll();
        if (devicePtr->quitRequested() && !engine.isQuitting()) engine.requestQuit();
    });

    // The pointer is dereferenced from here on, so a run without packed resources has to stop at
    // this point.
    if (!current.resources) return engine::fail("no packed resources");
    // The first failure ends the sequence: if the start-up template is bad, neither the main scene
    // nor the developer scenes are registered.
    if (auto r = RegisterSceneFrom(engine, *current.resources, StartupSceneName, StartupSceneTemplate); !r)
        return r;
    if (auto r = RegisterSceneFrom(engine, *current.resources, InitStart::MainSceneName, MainSceneTemplate);
        !r)
        return r;
    return DeveloperScenes::Register(engine, *current.resources);
}

engine::Result<void> GameBoot::Start(engine::Engine& engine, const GameServices& services,
                                     const std::string& scene) {
    // Checked before Prepare, so an unknown name fails without touching the engine or the
    // process-wide services.
    if (scene != StartupSceneName && !DeveloperScenes::IsDeveloperScene(scene))
        return engine::fail("no scene \"" + scene + "\"");
    if (auto prepared = Prepare(engine, services); !prepared) return prepared;
    if (scene != StartupSceneName) {
        // The start-up scene loads the localisation; a developer scene needs it too.
        engine::Object& texts = engine.createObject("Localisation");
        // The object is created before the scene load requested below, and has to survive it for
        // the scene to have its texts.
        texts.setKeepAcrossLoads(true);
        // Init comes after Prepare, which has set LocalizController::resources by now.
        texts.addComponent<LocalizController>().Init();
    }
    engine.loadScene(scene);
    return {};
}
