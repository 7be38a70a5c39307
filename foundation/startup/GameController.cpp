#include "foundation/startup/GameController.h"

#include "accounts/ServerManager.h"
#include "economy/CalendarHandler.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/EngagementController.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/Edition.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "home/UIManager.h"

#include <chrono>

namespace {

engine::StoredSettings* Settings() {
    return GameServices::Current().settings;
}

} // namespace

bool GameController::IsItSeparateVersion() {
    return Edition::IsItSeparateVersion();
}
bool GameController::IsItProVersion() const {
    return Edition::IsItProVersion();
}
bool GameController::IsProVersion() {
    return Edition::IsItProVersion();
}
std::string GameController::SeparateVersion_GetBookID() {
    return Edition::SeparateVersion_GetBookID();
}

bool GameController::IsDBGModeActive() {
    engine::StoredSettings* settings = Settings();
    return BuildForTesters && settings && settings->getInt(DBGStateKey, 1) == 1;
}

RuntimePlatform GameController::GetPlatform() {
    const RuntimePlatform platform = AppPlatform::Current();
    if (platform == RuntimePlatform::WindowsEditor || platform == RuntimePlatform::OSXEditor)
        return RuntimePlatform::Android;
    return platform;
}

int64_t GameController::CurrentDate() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void GameController::awake() {
    // A later duplicate leaves before it touches the services, the hooks or the statics
    // that the registered controller set up.
    if (instance && instance != this) {
        duplicate_ = true;
        engine().destroy(object());
        return;
    }
    instance = this;
    ChangePicture::instance = &changePicture;
    WireServices();
    engine::Object* parent = nullptr;
    if (UIManager* manager = UIManager::Instance()) parent = manager->popUpParent.get();
    GameloadingScreenHandler::CreateGameLoadingScreen(parent);
    engine().setTargetFrameRate(TARGET_FRAME_RATE);
}

void GameController::start() {
    if (duplicate_) return;
    Init();
}

void GameController::onDestroy() {
    if (instance == this) instance = nullptr;
    if (ChangePicture::instance == &changePicture) ChangePicture::instance = nullptr;
}

void GameController::Init() {
    if (LocalizController* localiz = LocalizC.get()) localiz->Init();
    StartMainCycle();
}

void GameController::StartMainCycle() {
    // The publisher platform's initialise-if-needed: the desktop layer needs no set-up.
    mainCycle_ = startRoutine([this] { return StartMainCycle_Async(); });
}

engine::Routine GameController::StartMainCycle_Async() {
    co_await engine::waitSeconds(10.0);

    engine().setTargetFrameRate(TARGET_FRAME_RATE);
    if (SoundController* sound = SoundC.get()) sound->Init();
    startRoutine(ExternalController::CheckInternetConnection(nullptr));
    co_await engine::waitWhile(
        [] { return ExternalController::connectionResult == ConnectionResult::InProgress; });

    if (ExternalController::connectionResult == ConnectionResult::ConnectionError) {
        UIManager::CreateInfoPopUp(
            InfoConfig(Localiz::G("NoConnectionText"), Localiz::G("NoConnectionTitle")));
        co_return;
    }
    GameloadingScreenHandler::SetLoadingProgress(0.1f);

    if (!IsItSeparateVersion()) {
        SaveLoadSystem* save = saveLoadSystem.get() ? saveLoadSystem.get() : SaveLoadSystem::Instance;
        if (save) save->CloudData.reset();
        if (CloudSaveController* cloud = cloudSaveController.get()) {
            cloud->Initialize([save](const std::string& text) {
                if (SaveLoadSystem* s = SaveLoadSystem::Instance ? SaveLoadSystem::Instance : save)
                    s->CloudSaveLoaded(text);
            });
            engine::Ref<CloudSaveController> cloudRef(cloud);
            co_await engine::waitUntil([cloudRef] {
                CloudSaveController* c = cloudRef.get();
                return !c || c->Authenticated() || !c->IsLoadingProgress();
            });
        }
    }

    if (BundlesController* bundles = BundlesC.get())
        if (BundlesManager* manager = bundles->BM.get())
            manager->onLoadBookPreview.add(*this, [](int available, int loaded) {
                GameloadingScreenHandler::UpdateLoadingProgress(available, loaded);
            });
    genreLines.reset();
    if (ServerManager* catalogue = ServerM.get()) {
        catalogue->GetIndexBooksData(
            [this](const std::vector<ServerGenreData>& lines) { genreLines = lines; },
            [this](const std::string& error) { ErrorHandler(error); });
    } else {
        ErrorHandler("No catalogue component");
    }
    co_await engine::waitUntil([this] { return genreLines.has_value(); });

    ShopInfo::Init();
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    if (save) {
        save->Init();
        co_await engine::waitUntil(
            [] { return SaveLoadSystem::Instance && SaveLoadSystem::Instance->Initialized; });
    }

    socialDone = false;
    SaveLoadData* data = SLS::Data();
    if (Social_Module* social = Social_ModuleC.get(); social && data) {
        if (!data->Social_Data) data->Social_Data.emplace();
        const Social_JsonServerData serverData =
            ServerM ? ServerM->JSONData.socialData : Social_JsonServerData{};
        social->Init(*data->Social_Data, serverData, [this] { socialDone = true; });
    } else {
        socialDone = true;
    }
    co_await engine::waitUntil([this] { return socialDone; });
    // The chat mode takes the loaded save's chat state before the home's chat block starts.
    if (hooks.InitChatMode) hooks.InitChatMode();

    if (AdController* ads = AdControl.get()) ads->Init();
    data = SLS::Data();
    EngagementController::ToAddNewSession(data && data->Stats ? &data->Stats->SessionJournalList : nullptr);
    if (SoundController* sound = SoundC.get())
        sound->UpdateSoundStatesFromSettings(!data || !data->Settings || data->Settings->SoundIsEnable);
    GameloadingScreenHandler::SetLoadingProgress(0.9f);
    if (BookController* book = BookC.get()) book->Init();
    GameloadingScreenHandler::SetLoadingProgress(0.99f);
    if (Quillon::Server::ServerManager* server = Quillon::Server::ServerManager::Instance)
        server->SetStatistics("", 0, 0, 0, 0);
    GameloadingScreenHandler::SetLoadingProgress(0.99f);
    GameloadingScreenHandler::OnFinishedLoading();
    // The day's gift waits for the home with nothing over it: never over a first book, the
    // first-story chooser or a start-up message.
    startRoutine([]() -> engine::Routine {
        co_await engine::waitUntil([] { return !UIManager::IsExist() || UIManager::Instance()->HomeIsClear(); });
        CalendarHandler::CheckAndInitializeBonusCalendar();
    });
    mainCycleFinished = true;
}

void GameController::ErrorHandler(const std::string& _error) {
    // Kept for the shell, so a run that ends here does not look like a good one.
    GameServices::Current().fatalError = _error.empty() ? "fatal error" : _error;
    OwnDebug::LogError("Fatal error: " + _error);
    UIManager::CreateInfoPopUp(InfoConfig(_error, [] { GameServices::Quit(); }));
}

engine::Routine GameController::DelaySmth(std::function<void()> _act, float _time) {
    co_await engine::waitSeconds(_time);
    if (_act) _act();
}

void GameController::OpenMarketPage() {
    const std::string id = GameServices::Config().applicationIdentifier;
    if (GetPlatform() == RuntimePlatform::Android)
        GameServices::OpenUrl(std::string(url_GooglePlay) + id);
    else
        GameServices::OpenUrl(GameServices::Config().storePageUrl + id);
}

void GameController::OpenGDPRWindow(std::function<void()> callback) {
    engine::StoredSettings* settings = Settings();
    if (settings && settings->getInt(GDPRAcceptedKey, 0) == 1) {
        if (callback) callback();
        return;
    }
    NativeGDPRCallback = std::move(callback);
    ShowGDPRWindow();
}

void GameController::ShowGDPRWindow() {
    std::vector<ButtonTemplateConfig> buttons;
    buttons.emplace_back([this] { AcceptGDPRWindow(); }, Localiz::G("social_continue"), false);
    buttons.emplace_back([] { GameServices::Quit(); }, Localiz::G("AskWindowNoButton"), false);
    InfoConfig config(Localiz::G("social_weclome_ui_policy"), Localiz::G("social_weclome_ui_title"),
                      std::move(buttons));
    // Closed without an answer: asked again, since the start goes on only with consent.
    engine::Ref<GameController> self(this);
    config.actionToAdOnHide = [self] {
        if (GameController* c = self.get(); c && c->NativeGDPRCallback) c->ShowGDPRWindow();
    };
    gdprWindow_ = UIManager::CreateInfoPopUp(config);
}

void GameController::AcceptGDPRWindow() {
    if (engine::StoredSettings* settings = Settings()) {
        settings->setInt(GDPRAcceptedKey, 1);
        if (auto saved = settings->save(); !saved) OwnDebug::LogError("Stored settings: " + saved.error());
    }
    if (NativeGDPRCallback) {
        auto callback = std::move(NativeGDPRCallback);
        NativeGDPRCallback = nullptr;
        callback();
    }
}

void GameController::onApplicationPause(bool /*paused*/) {
    ReportLeftBook();
}

void GameController::ReportLeftBook() {
    BookController* book = BookC.get();
    if (!book || book->IsOpeningRightNow || !book->WasOpenedInThisSession ||
        !book->WasClosedInTheChapterMiddleLastTime)
        return;
    ::AnalyticsC* analytics = ::AnalyticsC::Instance();
    SaveLoadData* data = SLS::Data();
    if (!analytics || !data || !data->Stats) return;
    analytics->SendLeftBookEvent(EPlayerLeftBookType::PlayerLeftStoryInTheMOC, *data->Stats, "");
}
