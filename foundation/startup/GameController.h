#pragma once
// The controller of the main scene: it holds the references to the service components of
// the foundation and the story engine, has the game's wiring connect every subsystem when it
// is created, answers the edition questions and build switches, and runs the main start-up
// sequence that takes the game from the main scene's start to the home screen, the first
// book or the first-story chooser. The subsystems built on these two are reached only
// through `hooks`, which their wiring fills.
//
// Decisions: the cloud step waits until signed in or the load is no longer in progress
// (at most 9999 ms after the sign-in began), so a failed sign-in or a cloud without a save
// goes on with the local save; the desktop answers the platform question as Android.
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
#include "story/BookController.h"
#include "story/BundlesController.h"
#include "story/ServerManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameWiring;

class GameController : public engine::Component {
  public:
    static inline GameController* instance = nullptr;

    // Service references, set in the scene. The service components of the other subsystems
    // (analytics, adverts, cloud save, product catalogue, social module, choice faces) sit on
    // the same object; their wiring finds them there.
    engine::Ref<BookController> BookC;
    engine::Ref<LocalizController> LocalizC;
    engine::Ref<ExternalController> ExternalC;
    engine::Ref<ServerManager> ServerM;
    engine::Ref<BundlesController> BundlesC;
    engine::Ref<SoundController> SoundC;
    engine::Ref<SaveLoadSystem> saveLoadSystem;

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

    // What the start-up sequence and the pause report call of the subsystems built on this
    // one; an empty hook is skipped.
    struct Hooks {
        // The cloud copy: sign-in and load, handing a loaded save text on; then whether the
        // wait for it is over (signed in with a save, or the load no longer in progress).
        std::function<void(std::function<void(const std::string& saveText)> onLoaded)> CloudSaveInitialize;
        std::function<bool()> CloudSaveWaitOver;
        std::function<bool()> CountryLookupOver; // the country flags the product catalogue reads are set
        std::function<void()> ShopInfoInit; // the product catalogue
        // The social module's start-up step with the save's social record; `done` ends it.
        std::function<void(SaveLoadData& save, std::function<void()> done)> SocialModuleInit;
        std::function<void()> InitChatMode; // the chat mode takes the save's chat state
        std::function<void()> AdControllerInit;
        std::function<void()> SetStatistics; // the older game-server client's statistics call
        std::function<void()> CheckAndInitializeBonusCalendar;
        std::function<bool()> HomeIsClear; // the home shows with nothing over it
        std::function<void(const UserStats& stats)> SendLeftBookEvent; // a book left in mid-chapter

        template <class V> void hooks(V& v) const {
            v("CloudSaveInitialize", "accounts", CloudSaveInitialize);
            v("CloudSaveWaitOver", "accounts", CloudSaveWaitOver);
            v("CountryLookupOver", "economy", CountryLookupOver);
            v("ShopInfoInit", "economy", ShopInfoInit);
            v("SocialModuleInit", "accounts", SocialModuleInit);
            v("InitChatMode", "chat", InitChatMode);
            v("AdControllerInit", "economy", AdControllerInit);
            v("SetStatistics", "accounts", SetStatistics);
            v("CheckAndInitializeBonusCalendar", "economy", CheckAndInitializeBonusCalendar);
            v("HomeIsClear", "home", HomeIsClear);
            v("SendLeftBookEvent", "accounts", SendLeftBookEvent);
        }
    } hooks;

    // The game's wiring, run when the controller is created (the app's list of subsystem
    // wiring functions); none: nothing is wired.
    static inline std::function<std::unique_ptr<GameWiring>(GameController&)> wireMainScene;
    const GameWiring* wiring() const { return wiring_.get(); }

    // State of the start-up sequence, for the loading screen and tests.
    std::optional<std::vector<ServerGenreData>> genreLines;
    bool socialDone = false;
    bool mainCycleFinished = false;
    const engine::RoutineHandle& mainCycle() const { return mainCycle_; }

    GameController();
    ~GameController() override;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;

    template <class V> void fields(V& v) {
        v("BookC", BookC);
        v("LocalizC", LocalizC);
        v("ExternalC", ExternalC);
        v("ServerM", ServerM);
        v("BundlesC", BundlesC);
        v("SoundC", SoundC);
        v("saveLoadSystem", saveLoadSystem);
    }

  private:
    engine::Routine StartMainCycle_Async();
    engine::Routine BonusCalendarOnAClearHome();
    void ReportLeftBook();
    // The scene's save system, else the registered one.
    SaveLoadSystem* save() const { return saveLoadSystem ? saveLoadSystem.get() : SaveLoadSystem::Instance; }

    std::unique_ptr<GameWiring> wiring_;
    engine::Ref<InfoPopUpHandler> gdprWindow_;
    engine::RoutineHandle mainCycle_;
    bool duplicate_ = false;
};

ENGINE_REGISTER_COMPONENT(GameController, engine::Component, "GameController");
