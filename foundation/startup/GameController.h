#pragma once
// The controller of the main scene: it holds the references to the service components,
// answers the edition questions and build switches, wires the services to one another when
// it is created, and runs the main start-up sequence that takes the game from the main
// scene's start to the home screen, the first book or the first-story chooser.
//
// Decisions: the cloud step waits until signed in or the load is no longer in progress
// (at most 9999 ms after the sign-in began), so a failed sign-in or a cloud without a save
// goes on with the local save; the desktop answers the platform question as Android.
#include "accounts/AnalyticsC.h"
#include "accounts/ApiSaveManager.h"
#include "accounts/CloudSaveController.h"
#include "accounts/ServerManager.h"
#include "accounts/Social_Module.h"
#include "economy/AdController.h"
#include "economy/Purchaser.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/AppPlatform.h"
#include "foundation/ExternalController.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/SoundController.h"
#include "reading/ChangePicture.h"
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/ServerManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameController : public engine::Component {
  public:
    static inline GameController* instance = nullptr;

    // Service references, set in the scene.
    engine::Ref<BookController> BookC;
    engine::Ref<LocalizController> LocalizC;
    engine::Ref<ExternalController> ExternalC;
    engine::Ref<::AnalyticsC> AnalyticsC;
    engine::Ref<AdController> AdControl;
    engine::Ref<ServerManager> ServerM;
    engine::Ref<BundlesController> BundlesC;
    engine::Ref<SoundController> SoundC;
    engine::Ref<CloudSaveController> cloudSaveController;
    engine::Ref<Purchaser> purchaser;
    engine::Ref<Social_Module> Social_ModuleC;
    // The components the wiring needs beside them, also set in the scene.
    engine::Ref<SaveLoadSystem> saveLoadSystem;
    engine::Ref<ApiSave::ApiSaveManager> apiSaveManager;
    engine::Ref<Quillon::Server::ServerManager> gameServer;
    // Choice-button faces that do not come from a book's skin (scene data).
    ChangePicture changePicture;

    bool clickRewardButtonInChoise = false;
    std::function<void()> NativeGDPRCallback;
    bool WeNeedToMeasureNotifyConsent = false;
    std::string _DeepLinkFirstBookID;

    // Build switches.
    static inline int BuildNumber = 50;
    static inline bool BuildForTesters = false;
    static inline bool LoadLocalStoriesJSON = false;
    static inline bool iOS_GlobalVersion = true;
    static inline bool AllowSkipChapterByHomeButton = false;
    static inline bool SeparateVersion_WithoutTicketsMode = false;
    static inline bool SeparateVersion_AutoContinuingMode = false;

    static constexpr int TARGET_FRAME_RATE = 30;
    static constexpr float COEFFICIENT_KEYS_TO_DIAMONDS = 1.5f;
    static constexpr const char* db_port = "50500";
    static constexpr const char* db_portChat = "50501";
    static constexpr const char* db_portChatRes = "3013";
    static constexpr const char* GDPRAcceptedKey = "GDPRAccepted";
    static constexpr const char* DBGStateKey = "DBGState";
    static constexpr const char* url_GooglePlay = "market://details?id=";

    // Edition questions.
    static bool IsItSeparateVersion();
    bool IsItProVersion() const;
    static bool IsProVersion();
    static std::string SeparateVersion_GetBookID();
    static bool IsUnsensored() { return true; }
    static bool IsDBGModeActive();
    // The platform the app runs on; the desktop development platforms read as Android.
    static RuntimePlatform GetPlatform();
    // Whole seconds from 1970-01-01 UTC to the device's current UTC time.
    static int64_t CurrentDate();

    // An info pop-up with the error text whose closing quits the app.
    void ErrorHandler(const std::string& _error);
    // Waits `_time` seconds of scaled time, then runs `_act` once; the caller starts it.
    static engine::Routine DelaySmth(std::function<void()> _act, float _time);
    void OpenMarketPage();
    void OpenGDPRWindow(std::function<void()> callback);
    void AcceptGDPRWindow();
    // The consent control: a message with "continue" (AcceptGDPRWindow) and "quit".
    void ShowGDPRWindow();
    InfoPopUpHandler* gdprWindow() const { return gdprWindow_.get(); }
    void Init();
    void StartMainCycle();
    void LoadLastBook() {}
    void WriteTimeSinceLaunchInConsole(const std::string&) {}
    void UpdateJSONInfo() {}
    void ChooseFirstStoryHandler(const std::string&) {}

    // What the start-up sequence calls of the subsystems built on this one; the wiring fills
    // them, and an empty one is skipped.
    struct Hooks {
        std::function<void()> InitChatMode; // the chat mode takes the save's chat state
    } hooks;

    // State of the start-up sequence, for the loading screen and tests.
    std::optional<std::vector<ServerGenreData>> genreLines;
    bool socialDone = false;
    bool mainCycleFinished = false;
    const engine::RoutineHandle& mainCycle() const { return mainCycle_; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    template <class V> void fields(V& v) {
        v("BookC", BookC);
        v("LocalizC", LocalizC);
        v("ExternalC", ExternalC);
        v("AnalyticsC", AnalyticsC);
        v("AdControl", AdControl);
        v("ServerM", ServerM);
        v("BundlesC", BundlesC);
        v("SoundC", SoundC);
        v("cloudSaveController", cloudSaveController);
        v("purchaser", purchaser);
        v("Social_ModuleC", Social_ModuleC);
        v("saveLoadSystem", saveLoadSystem);
        v("apiSaveManager", apiSaveManager);
        v("gameServer", gameServer);
        v("changePicture", changePicture);
    }

  private:
    engine::Routine StartMainCycle_Async();
    void WireServices();
    void ReportLeftBook();

    struct Wiring;
    std::shared_ptr<Wiring> wiring_;
    engine::Ref<InfoPopUpHandler> gdprWindow_;
    engine::RoutineHandle mainCycle_;
    bool duplicate_ = false;
};

ENGINE_REGISTER_COMPONENT(GameController, engine::Component, "GameController");
