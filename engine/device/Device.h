#pragma once
// The device the game runs on: platform facts (language, platform, identifiers, screen,
// safe area, sensors, network) held as settings that the app fills in and tests set, and
// the platform requests (open a link, quit, clipboard, share, review, pictures) in their
// desktop forms. Every request is recorded in log(); in test mode requests have no effect
// outside the process (no program started, no system clipboard, no screensaver change).
#include "engine/base/Math.h"
#include "engine/base/Result.h"
#include "engine/device/DeviceLog.h"
#include "engine/device/MediaRequests.h"
#include "engine/device/SystemLanguage.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

enum class PlatformKind { Android, IPhone, WindowsEditor, MacEditor, Other };

enum class NetworkReachability { None, Any };

class Device {
  public:
    // The app's device, shared by engine and game code.
    static Device& instance();

    // Desktop facts: the language of the environment's locale, platform Other named
    // "linux", a 1080×1920 screen with the whole screen safe, reachable network.
    Device();
    // Back to the desktop facts; records, pending results, the gallery folder and the quit
    // request cleared. The test mode and the crop operation stay.
    void reset();

    void setTestMode(bool on) { testMode_ = on; }
    bool testMode() const { return testMode_; }

    SystemLanguage systemLanguage() const { return language_; }
    void setSystemLanguage(SystemLanguage language) { language_ = language; }

    PlatformKind platform() const { return platform_; }
    void setPlatform(PlatformKind platform) { platform_ = platform; }
    const std::string& platformName() const { return platformName_; }
    void setPlatformName(std::string name) { platformName_ = std::move(name); }
    // A developer build (the phone engine's editor); independent of platform().
    bool isEditor() const { return editor_; }
    void setEditor(bool editor) { editor_ = editor; }

    const std::string& appIdentifier() const { return appIdentifier_; }
    void setAppIdentifier(std::string id) { appIdentifier_ = std::move(id); }
    const std::string& appVersion() const { return appVersion_; }
    void setAppVersion(std::string version) { appVersion_ = std::move(version); }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // Width over height.
    float screenAspect() const {
        return screenHeight_ > 0 ? float(screenWidth_) / float(screenHeight_) : 1.f;
    }
    void setScreenSize(int width, int height);
    // In pixels, origin at the bottom-left. The whole screen unless one was set.
    Rect safeArea() const;
    void setSafeArea(Rect area);
    void clearSafeArea() { safeAreaSet_ = false; }

    // Acceleration in g; zero on the desktop.
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(Vec3 acceleration) { acceleration_ = acceleration; }

    bool keepAwake() const { return keepAwake_; }
    void setKeepAwake(bool on);
    bool isDarkMode() const { return false; }

    // None while forced offline, whatever the platform reports.
    NetworkReachability reachability() const;
    void setReachability(NetworkReachability reachability) { reachability_ = reachability; }
    bool forcedOffline() const { return forcedOffline_; }
    void setForcedOffline(bool offline) { forcedOffline_ = offline; }

    // Opens an absolute http/https address in the browser; anything else is refused,
    // logged and recorded as refused.
    Result<void> openLink(std::string_view url);

    // Asks the app to quit; the app shell acts on it at the end of the frame.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    void setClipboardText(std::string text);
    // What was last put on the clipboard by the game.
    const std::string& clipboardText() const { return clipboard_; }

    // The share sheet and the review prompt only log on the desktop.
    void share(std::string_view title, std::string_view text);
    void shareLink(std::string_view text, std::string_view link);
    void requestReview();

    // The app's window gained or lost the focus (the player left for another program and
    // came back). Listeners hear each change, not a repeat of the state they last heard.
    using FocusListener = std::function<void(bool focused)>;
    int addFocusListener(FocusListener listener);
    void removeFocusListener(int handle);
    void setFocused(bool focused);
    bool focused() const { return focused_; }

    MediaRequests& media() { return media_; }
    void pickImage(std::string_view title, std::string_view mediaType, PictureCallback done);
    void cropImage(const CropRequest& request, PictureCallback done);
    void takePicture(PictureCallback done);
    // Once a frame, from the frame loop: delivers picture results.
    void poll() { media_.poll(); }

    DeviceLog& log() { return log_; }
    const DeviceLog& log() const { return log_; }

  private:
    bool testMode_ = false;
    SystemLanguage language_ = SystemLanguage::Unknown;
    PlatformKind platform_ = PlatformKind::Other;
    std::string platformName_;
    bool editor_ = false;
    std::string appIdentifier_;
    std::string appVersion_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    Rect safeArea_;
    bool safeAreaSet_ = false;
    Vec3 acceleration_;
    bool keepAwake_ = false;
    NetworkReachability reachability_ = NetworkReachability::Any;
    bool forcedOffline_ = false;
    bool quitRequested_ = false;
    std::string clipboard_;
    bool focused_ = true;
    int nextFocusHandle_ = 0;
    std::map<int, FocusListener> focusListeners_;
    MediaRequests media_;
    DeviceLog log_;
};

} // namespace engine
