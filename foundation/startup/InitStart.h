#pragma once
// The driver of the start-up scene: frame rate and keep-awake, localisation, the block
// while the network is unreachable, the one-time consent to the terms and the privacy
// policy, the minimum-version check against the backend, and the load of the main scene
// "game_release" once the plug-in objects are on (or 5 s after the check let it go on).
//
// Decisions: versions compare in order (major, then minor, then patch); a version file or
// a version text that cannot be read lets the start go on, like a failed download; the
// no-connection pop-up shows again at every new outage.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/LocalizController.h"

#include <array>
#include <optional>
#include <random>
#include <string>

class InitStart : public engine::Component {
  public:
    static constexpr const char* ShowPolicyNewKey = "ShowPolicyNew";
    static constexpr const char* FirstLoadKey = "FirstLoad";
    static constexpr const char* LicenseIDFAAgreeKey = "LicenseIDFAAgree";
    static constexpr const char* MainSceneName = "game_release";
    static constexpr const char* BackgroundSprite = "QuorelleLoveStoriesSprites/CoverLogo/BG";
    static constexpr int64_t SceneLoadWaitMs = 5000;

    engine::Ref<engine::Object> licensePopUp;
    engine::Ref<engine::Object> licensePopupPageIOS;
    engine::Ref<engine::Object> needUpdatePopUp;
    engine::Ref<LocalizController> LocalizC;
    engine::Ref<engine::Object> errorPopUp;
    engine::Ref<engine::Object> backgroundScreen;

    bool licenseIDFAAgree = false;
    bool flaglicensePopupIDFA = false;
    bool flagGetParamsStart = false;
    bool flagAuthorizationRequestATTDone = false;
    bool isLoadingNextScene = false;
    std::string urlVersion;
    bool flagNeedUpdate = false;
    engine::Ref<InfoPopUpHandler> infoPop;
    bool ispopUpHidden = false;

    // The version rule: true when the app's version is below the minimum, the parts read
    // in order; false when either text does not read as dot-separated integers.
    static bool NeedUpdate(const std::string& appVersion, const std::string& minVersion);
    // Up to three integer parts, missing ones 0; none when a part is not an integer.
    static std::optional<std::array<int, 3>> ParseVersion(const std::string& text);
    static bool IsItProVersion();
    static bool IsItSeparateVersion();
    // The key of the minimum version for this edition and build.
    static std::string MinVersionKey();

    void LicenseAgree();
    void LicenseReject();
    void LicenseIDFAAgree();
    void CheckLicense();
    void LoadNextScene();
    void CheckVersion() {}

    void start() override;
    void update() override;

    // The random value of the version request (tests seed it).
    void SeedRandom(unsigned seed) { random_.seed(seed); }

    template <class V> void fields(V& v) {
        v("licensePopUp", licensePopUp);
        v("licensePopupPageIOS", licensePopupPageIOS);
        v("needUpdatePopUp", needUpdatePopUp);
        v("LocalizC", LocalizC);
        v("errorPopUp", errorPopUp);
        v("backgroundScreen", backgroundScreen);
    }
    template <class M> static void methods(M& m) {
        m("LicenseAgree", &InitStart::LicenseAgree);
        m("LicenseReject", &InitStart::LicenseReject);
        m("LicenseIDFAAgree", &InitStart::LicenseIDFAAgree);
    }

  private:
    engine::Routine ConsentRoutine();
    engine::Routine TrackingConsentRoutine(double waitTime);
    engine::Routine VersionCheck(std::string url);
    engine::Routine SceneLoad();
    void StartConsentRoutine();
    bool ConsentStored() const;
    void HideConsentPage();
    void ShowNoConnection();
    void PutBackground();

    engine::RoutineHandle consentRoutine_;
    bool outage_ = false;
    bool waitingRefused_ = false;
    std::mt19937 random_{std::random_device{}()};
};

ENGINE_REGISTER_COMPONENT(InitStart, engine::Component, "InitStart");
