/*
 * Drives the main scene from creation to the home screen. awake() registers the controller and
 * runs the wiring, start() begins the main cycle, and that coroutine takes the connection, cloud
 * save, catalogue, country, save, social, advert and book steps in turn, because later steps read
 * what earlier ones loaded. Other subsystems are reached through `hooks`. Beside the sequence
 * stand the consent window, the fatal-error path and the report of a book left in mid-chapter.
 */
#include "foundation/startup/GameController.h"

#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/EngagementController.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/Edition.h"
#include "foundation/UnitLinks.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/GameWiring.h"
#include "foundation/startup/GameloadingScreenHandler.h"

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
    // The stored value counts as 1 when absent, so a tester build starts with the mode on and a
    // stored 0 turns it off; other builds answer false whatever is stored.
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

// Both are defined here, where GameWiring is a complete type: the header only declares it, and
// deleting the unique_ptr's content needs the full definition.
GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::awake() {
    // A later duplicate leaves before it touches the services, the hooks or the statics
    // that the registered controller set up.
    if (instance && instance != this) {
        // Keeps start() from launching a second main cycle on this object if it still runs.
        duplicate_ = true;
        engine().destroy(object());
        return;
    }
    // Set before the wiring runs, so that wired code can already find the controller here.
    instance = this;
    if (wireMainScene) wiring_ = wireMainScene(*this);
    GameloadingScreenHandler::CreateGameLoadingScreen(UnitLinks::PopUpParent());
    engine().setTargetFrameRate(TARGET_FRAME_RATE);
}

void GameController::start() {
    if (duplicate_) return;
    Init();
}

void GameController::onDestroy() {
    if (instance == this) instance = nullptr;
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
    // No callback is passed: the outcome is read from connectionResult, which the wait below polls
    // until it leaves InProgress.
    startRoutine(ExternalController::CheckInternetConnection(nullptr));
    co_await engine::waitWhile(
        [] { return ExternalController::connectionResult == ConnectionResult::InProgress; });

    if (ExternalController::connectionResult == ConnectionResult::ConnectionError) {
        InfoPopUpHandler::Create(InfoConfig(Localiz::G("NoConnectionText"), Localiz::G("NoConnectionTitle")));
        // Ends the whole sequence: OnFinishedLoading is not reached and mainCycleFinished stays
        // false.
        co_return;
    }
    GameloadingScreenHandler::SetLoadingProgress(0.1f);

    if (!IsItSeparateVersion() && hooks.CloudSaveInitialize) {
        // Cleared before the request, so an older cloud copy cannot pass for this request's
        // answer.
        if (SaveLoadSystem* system = save()) system->CloudData.reset();
        engine::Ref<SaveLoadSystem> saveRef = save();
        hooks.CloudSaveInitialize([saveRef](const std::string& text) {
            if (SaveLoadSystem* save = saveRef.get()) save->CloudSaveLoaded(text);
        });
        // An unset hook counts as over, here and in the similar waits below, so an unwired
        // subsystem cannot hold up the start.
        co_await engine::waitUntil([this] { return !hooks.CloudSaveWaitOver || hooks.CloudSaveWaitOver(); });
    }

    if (BundlesController* bundles = BundlesC.get())
        if (BundlesManager* manager = bundles->BM.get())
            manager->onLoadBookPreview.add(*this, [](int available, int loaded) {
                GameloadingScreenHandler::UpdateLoadingProgress(available, loaded);
            });
    // Emptied first, because the wait below ends as soon as a value is present.
    genreLines.reset();
    if (ServerManager* catalogue = ServerM.get()) {
        catalogue->GetIndexBooksData(
            [this](const std::vector<ServerGenreData>& lines) { genreLines = lines; },
            [this](const std::string& error) { ErrorHandler(error); });
    } else {
        ErrorHandler("No catalogue component");
    }
    // An error leaves this without a value, so the start goes no further and closing the error
    // pop-up quits the app. An empty list still counts as an answer.
    co_await engine::waitUntil([this] { return genreLines.has_value(); });

    // The country lookup waits for the catalogue only and its request has a time limit.
    co_await engine::waitUntil([this] { return !hooks.CountryLookupOver || hooks.CountryLookupOver(); });
    if (hooks.ShopInfoInit) hooks.ShopInfoInit();
    if (SaveLoadSystem* system = save()) {
        system->Init();
        engine::Ref<SaveLoadSystem> saveRef = system;
        // Also ends when the save system is destroyed, as its Initialized flag could then no
        // longer be read.
        co_await engine::waitUntil([saveRef] { return !saveRef || saveRef->Initialized; });
    }

    // Reset before the hook is called, since `done` may run at once; a reset after it would wipe
    // the answer and the wait would not end.
    socialDone = false;
    SaveLoadData* data = SLS::Data();
    if (hooks.SocialModuleInit && data)
        hooks.SocialModuleInit(*data, [this] { socialDone = true; });
    else
        socialDone = true;
    co_await engine::waitUntil([this] { return socialDone; });
    // The chat mode takes the loaded save's chat state before the home's chat block starts.
    if (hooks.InitChatMode) hooks.InitChatMode();

    if (hooks.AdControllerInit) hooks.AdControllerInit();
    // Fetched again, as the save data may have been replaced during the wait.
    data = SLS::Data();
    EngagementController::ToAddNewSession(data && data->Stats ? &data->Stats->SessionJournalList : nullptr);
    // Sound is on unless a loaded save says otherwise: missing data or missing settings give true.
    if (SoundController* sound = SoundC.get())
        sound->UpdateSoundStatesFromSettings(!data || !data->Settings || data->Settings->SoundIsEnable);
    GameloadingScreenHandler::SetLoadingProgress(0.9f);
    if (BookController* book = BookC.get()) book->Init();
    GameloadingScreenHandler::SetLoadingProgress(0.99f);
    if (hooks.SetStatistics) hooks.SetStatistics();
    GameloadingScreenHandler::SetLoadingProgress(0.99f);
    GameloadingScreenHandler::OnFinishedLoading();
    // The day's gift waits for the home with nothing over it: never over a first book, the
    // first-story chooser or a start-up message.
    if (hooks.CheckAndInitializeBonusCalendar) startRoutine(BonusCalendarOnAClearHome());
    // Does not wait for the bonus calendar, which runs on in a routine of its own.
    mainCycleFinished = true;
}

engine::Routine GameController::BonusCalendarOnAClearHome() {
    co_await engine::waitUntil([this] { return !hooks.HomeIsClear || hooks.HomeIsClear(); });
    if (hooks.CheckAndInitializeBonusCalendar) hooks.CheckAndInitializeBonusCalendar();
}

// An empty text is stored as "fatal error" so that the run is still marked as failed; the log and
// the pop-up use the text as given.
void GameController::ErrorHandler(const std::string& _error) {
    // Kept for the shell, so a run that ends here does not look like a good one.
    GameServices::Current().fatalError = _error.empty() ? "fatal error" : _error;
    OwnDebug::LogError("Fatal error: " + _error);
    InfoPopUpHandler::Create(InfoConfig(_error, [] { GameServices::Quit(); }));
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
    // Doubles as the sign that an answer is pending: the hide action set in ShowGDPRWindow asks
    // again while it is filled.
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
    gdprWindow_ = InfoPopUpHandler::Create(config);
}

void GameController::AcceptGDPRWindow() {
    if (engine::StoredSettings* settings = Settings()) {
        settings->setInt(GDPRAcceptedKey, 1);
        if (auto saved = settings->save(); !saved) OwnDebug::LogError("Stored settings: " + saved.error());
    }
    if (NativeGDPRCallback) {
        // Moved out and cleared before the call, so the window's hide action finds nothing pending
        // and the callback may itself store a new one.
        auto callback = std::move(NativeGDPRCallback);
        NativeGDPRCallback = nullptr;
        callback();
    }
}

void GameController::onApplicationPause(bool /*paused*/) {
    ReportLeftBook();
}

// Sends an event only when no book is being opened and the last book of this session was closed in
// mid-chapter; the statistics and the hook must exist too.
void GameController::ReportLeftBook() {
    BookController* book = BookC.get();
    if (!book || book->IsOpeningRightNow || !book->WasOpenedInThisSession ||
        !book->WasClosedInTheChapterMiddleLastTime)
        return;
    SaveLoadData* data = SLS::Data();
    if (!hooks.SendLeftBookEvent || !data || !data->Stats) return;
    hooks.SendLeftBookEvent(*data->Stats);
}
