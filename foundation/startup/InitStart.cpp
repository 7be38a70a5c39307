/*
 * Runs the start-up scene as a gate that update() tests again on each frame: the network must be
 * reachable, consent stored and the tracking flag set before the version check starts. start()
 * prepares the device, the texts and the background and begins the consent routine; LicenseAgree()
 * stores the consent that update() polls. Flags that are set once keep a later step from starting
 * twice. The version check either ends at the update pop-up or goes on to the scene load, which
 * first waits for PluginsStarter.
 */
#include "foundation/startup/InitStart.h"

#include "engine/base/NumberText.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/netawait/HttpAwait.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "foundation/ExternalController.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/Page.h"
#include "foundation/WaitingPopUpHandler.h"
#include "foundation/startup/Edition.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/PackedSprites.h"
#include "foundation/startup/PluginsStarter.h"
#include "foundation/startup/SaverLoaderObjectBase.h"

#include <sstream>


namespace {

engine::StoredSettings* Settings() {
    return GameServices::Current().settings;
}

// Saves right after the change instead of leaving that to a later save. Without settings nothing
// is stored, and a failed save is only logged.
void StoreInt(const char* key, int value) {
    if (engine::StoredSettings* settings = Settings()) {
        settings->setInt(key, value);
        if (auto saved = settings->save(); !saved) OwnDebug::LogError("Stored settings: " + saved.error());
    }
}

} // namespace

std::optional<std::array<int, 3>> InitStart::ParseVersion(const std::string& text) {
    std::array<int, 3> parts{0, 0, 0};
    if (text.empty()) return std::nullopt;
    std::stringstream stream(text);
    std::string part;
    for (int i = 0; i < 3 && std::getline(stream, part, '.'); ++i) {
        auto number = engine::number::parseInt(part);
        if (!number || *number < 0) return std::nullopt;
        parts[i] = *number;
    }
    return parts;
}

bool InitStart::NeedUpdate(const std::string& appVersion, const std::string& minVersion) {
    OwnDebug::Log("appVersion: " + appVersion + " minVersion: " + minVersion);
    auto app = ParseVersion(appVersion);
    auto min = ParseVersion(minVersion);
    if (!app || !min) {
        OwnDebug::LogError("Version text not readable: " + appVersion + " / " + minVersion);
        return false;
    }
    // The first part that differs decides, as a number: 1.10.0 is not below 1.9.5, because 10 > 9,
    // although it would sort lower as text.
    return *app < *min; // major, then minor, then patch
}

bool InitStart::IsItProVersion() {
    return Edition::IsItProVersion();
}
bool InitStart::IsItSeparateVersion() {
    return Edition::IsItSeparateVersion();
}

// The edition picks the base and a tester build adds the suffix, so a pro tester build looks for
// "minversion_androidpro_debug".
std::string InitStart::MinVersionKey() {
    std::string key = IsItProVersion() ? "minversion_androidpro" : "minversion_android";
    if (GameController::BuildForTesters) key += "_debug";
    return key;
}

// Missing settings count as no consent, which keeps update() from passing the gate.
bool InitStart::ConsentStored() const {
    engine::StoredSettings* settings = Settings();
    return settings && settings->getInt(ShowPolicyNewKey, 0) == 1;
}

void InitStart::start() {
    engine().setTargetFrameRate(30);
    if (GameServices::Current().device) GameServices::Current().device->setKeepAwake(true);
    if (LocalizController* localiz = LocalizC.get()) localiz->Init();
    if (!ConsentStored()) StartConsentRoutine();
    // While this flag is true, update() skips the tracking step and stored consent alone opens the
    // gate.
    licenseIDFAAgree = true;
    urlVersion = GameServices::Config().backendUrl + "versions.json";
    PutBackground();
}

void InitStart::PutBackground() {
    engine::AspectRatioFitter* fitter = object().getComponentInChildren<engine::AspectRatioFitter>();
    if (!fitter) return;
    engine::Image* image = fitter->getComponent<engine::Image>();
    if (!image) return;
    // A sprite that is not found leaves the image's present picture in place.
    if (auto sprite = LoadPackedSprite(BackgroundSprite)) image->setSprite(sprite);
    image->setPreserveAspect(false);
    image->setType(engine::ImageType::Simple);
}

void InitStart::StartConsentRoutine() {
    // Stops an earlier consent routine first, so that two of them cannot wait side by side and
    // both act on the pop-up.
    if (consentRoutine_) stopRoutine(consentRoutine_);
    consentRoutine_ = startRoutine([this] { return ConsentRoutine(); });
}

void InitStart::HideConsentPage() {
    engine::Object* popUp = licensePopUp.get();
    if (!popUp || !popUp->activeInHierarchy()) return;
    if (Page* page = popUp->getComponent<Page>())
        page->Hide();
    else
        popUp->setActive(false);
}

engine::Routine InitStart::ConsentRoutine() {
    if (object().activeInHierarchy())
        co_await engine::waitWhile([] { return !ExternalController::IsReachable(); });
    // Read only after the wait, since consent may have been stored or the pop-up destroyed in the
    // meantime.
    engine::Object* popUp = licensePopUp.get();
    if (ConsentStored() || (popUp && popUp->activeSelf())) {
        HideConsentPage();
    } else if (popUp) {
        if (Page* page = popUp->getComponent<Page>())
            page->Show();
        else
            popUp->setActive(true);
    }
}

engine::Routine InitStart::TrackingConsentRoutine(double waitTime) {
    co_await engine::waitSeconds(waitTime);
    // The flag is read after the delay, so an agreement given during it skips the page. Otherwise
    // the routine ends with the page open, and LicenseIDFAAgree() closes it and sets the flag.
    if (!licenseIDFAAgree) {
        if (engine::Object* page = licensePopupPageIOS.get()) page->setActive(true);
        co_return;
    }
    if (engine::Object* page = licensePopupPageIOS.get()) page->setActive(false);
    StartConsentRoutine();
    co_await engine::waitSeconds(waitTime);
}

void InitStart::ShowNoConnection() {
    // A pop-up still on screen from this outage is kept; a new outage gets a new one.
    if (infoPop && infoPop->object().activeInHierarchy()) return;
    InfoPopUpHandler* popUp = nullptr;
    // A throw is logged and leaves infoPop as it was; update() still holds the start-up back, only
    // without a new pop-up.
    try {
        popUp = InfoPopUpHandler::CreateInfoPopUp(&object());
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    if (!popUp) return;
    popUp->SetValues(InfoConfig(Localiz::G("NoConnectionLoadingText"), Localiz::G("NoConnectionTitle")));
    popUp->Show();
    infoPop = popUp;
}

void InitStart::update() {
    if (!ExternalController::IsReachable()) {
        // outage_ limits the pop-up to the first frame of an outage. The return below keeps
        // further steps from starting while offline, but does not stop routines that already run.
        if (!outage_) {
            outage_ = true;
            ShowNoConnection();
        }
        return;
    }
    outage_ = false;
    if (InfoPopUpHandler* popUp = infoPop.get()) {
        if (popUp->object().activeInHierarchy()) popUp->Hide();
        // Dropping the ref makes the next outage create a new pop-up, even if this one is still
        // active by then.
        infoPop = nullptr;
        ispopUpHidden = true;
    }
    const bool consent = ConsentStored();
    // waitingRefused_ keeps a creation that threw from being tried and logged again on each frame.
    if (consent && !WaitingPopUpHandler::waitingPopUp && !waitingRefused_) {
        try {
            if (WaitingPopUpHandler* waiting =
                    WaitingPopUpHandler::CreateWaitingPopUp(AnimationType::Loader, &object()))
                waiting->Show();
        } catch (const std::exception& e) {
            waitingRefused_ = true; // no waiting template: the gate goes on without it
            OwnDebug::LogError(e.what());
        }
    }
    if (consent && !licenseIDFAAgree && !flaglicensePopupIDFA) {
        flaglicensePopupIDFA = true;
        startRoutine([this] { return TrackingConsentRoutine(0.5); });
    }
    // Setting the second flag here lets the block below start the version check in this same
    // frame.
    if (consent && licenseIDFAAgree && !flagGetParamsStart) {
        flagGetParamsStart = true;
        flagAuthorizationRequestATTDone = true;
    }
    if (flagAuthorizationRequestATTDone && !isLoadingNextScene) {
        // Set before the request goes out, not when the scene loads, so later frames do not start
        // a second check.
        isLoadingNextScene = true;
        // The random query value makes a repeated address unlikely, so that an HTTP cache does not
        // answer with an old file. A draw of 0.25 is scaled to 25000000.
        std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
        const std::string url =
            urlVersion + "?r=" + engine::number::formatFloat(uniform(random_) * 100000000.0f);
        startRoutine([this, url] { return VersionCheck(url); });
    }
}

// The address is taken by value because the routine is suspended during the request and must own
// the text. Each failure on the way calls LoadNextScene(), so a backend that is down does not lock
// the player out.
engine::Routine InitStart::VersionCheck(std::string url) {
    engine::HttpClient* http = GameServices::Current().http;
    if (!http) {
        OwnDebug::LogError("Version check: no HTTP client");
        LoadNextScene();
        co_return;
    }
    engine::HttpCall call(*http, engine::HttpRequest{.url = url});
    const engine::HttpResponse reply = co_await call;
    if (!reply.ok()) {
        OwnDebug::LogError("Version check: " + reply.error);
        LoadNextScene();
        co_return;
    }
    auto versions = SaverLoaderObjectBase::FromJson(reply.body);
    if (!versions) {
        OwnDebug::LogError("Version file: " + versions.error());
        LoadNextScene();
        co_return;
    }
    const std::string key = MinVersionKey();
    const std::string* minVersion = SaverLoaderObjectBase::Find(*versions, key);
    // A key that the file does not list sets no minimum, and the start goes on.
    if (minVersion && NeedUpdate(GameServices::Config().applicationVersion, *minVersion)) {
        OwnDebug::Log("Need update. min version " + *minVersion);
        if (engine::Object* popUp = needUpdatePopUp.get()) {
            popUp->setAsLastSibling(); // above the waiting pop-up, which stays
            popUp->setActive(true);
        }
        // Ending without LoadNextScene() keeps the player in this scene, and since
        // isLoadingNextScene stays true, update() does not check again.
        flagNeedUpdate = true;
        co_return;
    }
    LoadNextScene();
}

void InitStart::LoadNextScene() {
    startRoutine([this] { return SceneLoad(); });
}

engine::Routine InitStart::SceneLoad() {
    const int64_t started = engine().stopwatchMs();
    // Ends at whichever comes first, isDone or the time limit, so a plug-in that hangs delays the
    // main scene but cannot block it.
    co_await engine::waitWhile([this, started] {
        return !PluginsStarter::isDone && engine().stopwatchMs() - started < SceneLoadWaitMs;
    });
    co_await engine().loadSceneAsync(MainSceneName);
    object().setActive(false);
}

// The stored value is what update() polls, so this write opens the gate, and on a later run
// ConsentStored() finds it.
void InitStart::LicenseAgree() {
    HideConsentPage();
    StoreInt(ShowPolicyNewKey, 1);
    StoreInt(FirstLoadKey, 1);
}

void InitStart::LicenseReject() {
    GameServices::Quit();
}

// The member flag, not the stored value, is what update() and TrackingConsentRoutine() read, so
// setting it is what lets the start go on.
void InitStart::LicenseIDFAAgree() {
    StoreInt(LicenseIDFAAgreeKey, 1);
    if (engine::Object* page = licensePopupPageIOS.get()) page->setActive(false);
    licenseIDFAAgree = true;
}

// Shows the consent pop-up at once, without the wait for the network in ConsentRoutine(). Without
// settings it does nothing.
void InitStart::CheckLicense() {
    engine::StoredSettings* settings = Settings();
    if (settings && settings->getInt(ShowPolicyNewKey, 0) == 0) {
        if (engine::Object* popUp = licensePopUp.get()) {
            if (Page* page = popUp->getComponent<Page>())
                page->Show();
            else
                popUp->setActive(true);
        }
    }
}
