/*
 * Holds the platform facts as plain settings and carries out the game's requests. A request is
 * recorded in log_ first, and only then acts on SDL, a spawned program or media_, so the record
 * exists even when the action is skipped or fails. Test mode cuts off the outside effects after
 * the recording, while the stored state still changes as usual.
 */
#include "engine/device/Device.h"

#include "engine/base/Log.h"
#include "engine/device/LinkOpener.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace engine {
namespace {

// SDL's screensaver and clipboard calls belong to its video subsystem, so callers skip them while
// it is not running.
bool videoUp() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

} // namespace

Device& Device::instance() {
    static Device device;
    return device;
}

Device::Device() {
    reset();
}

// nextFocusHandle_ is left alone, so a handle from before the reset can't match a listener added
// after it. The listeners are dropped without being told that the focus is back to true.
void Device::reset() {
    language_ = systemLanguageFromLocale(desktopLocale());
    platform_ = PlatformKind::Other;
    platformName_ = "linux";
    editor_ = false;
    appIdentifier_.clear();
    appVersion_.clear();
    screenWidth_ = 1080;
    screenHeight_ = 1920;
    safeArea_ = {};
    safeAreaSet_ = false;
    acceleration_ = {};
    keepAwake_ = false;
    focused_ = true;
    focusListeners_.clear();
    reachability_ = NetworkReachability::Any;
    forcedOffline_ = false;
    quitRequested_ = false;
    clipboard_.clear();
    media_.clear();
    media_.setGalleryFolder({});
    log_.clear();
}

void Device::setScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 0;
    screenHeight_ = height > 0 ? height : 0;
}

// The default is worked out on each call and so follows setScreenSize: 1080 by 1920 gives {0, 0,
// 1080, 1920}. An area that was set stays as it is when the screen size changes.
Rect Device::safeArea() const {
    if (safeAreaSet_) return safeArea_;
    return {0, 0, float(screenWidth_), float(screenHeight_)};
}

void Device::setSafeArea(Rect area) {
    safeArea_ = area;
    safeAreaSet_ = true;
}

// The sense flips for SDL: keeping the device awake means disabling the screensaver.
void Device::setKeepAwake(bool on) {
    keepAwake_ = on;
    log_.record(DeviceCallKind::KeepAwake, {on ? "1" : "0"});
    if (testMode_ || !videoUp()) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

NetworkReachability Device::reachability() const {
    return forcedOffline_ ? NetworkReachability::None : reachability_;
}

// A refused address fails in test mode too, as the check comes first. Success means the opener was
// started, or in test mode only recorded.
Result<void> Device::openLink(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log_.record(DeviceCallKind::OpenLinkRefused, {std::string(url)});
        log::warning("device: refused to open \"" + std::string(url) +
                     "\" (not an absolute http/https address)");
        return fail("not an absolute http/https address");
    }
    auto argv = linkOpenerArguments(url);
    log_.record(DeviceCallKind::OpenLink, argv);
    log::info("device: open " + std::string(url));
    if (testMode_) return {};
    auto started = spawnDetached(argv);
    if (!started) log::warning("device: " + started.error());
    return started;
}

void Device::quit() {
    log_.record(DeviceCallKind::Quit);
    log::info("device: quit requested");
    quitRequested_ = true;
}

// The game's own copy is updated even if the system clipboard fails, so clipboardText() still
// returns the text. The move comes last because the log and SDL read the text before it.
void Device::setClipboardText(std::string text) {
    log_.record(DeviceCallKind::Clipboard, {text});
    if (!testMode_ && videoUp() && SDL_SetClipboardText(text.c_str()) != 0)
        log::warning(std::string("device: clipboard unavailable: ") + SDL_GetError());
    clipboard_ = std::move(text);
}

void Device::share(std::string_view title, std::string_view text) {
    log_.record(DeviceCallKind::Share, {std::string(title), std::string(text)});
    log::info("device: share \"" + std::string(title) + "\": " + std::string(text));
}

void Device::shareLink(std::string_view text, std::string_view link) {
    log_.record(DeviceCallKind::ShareLink, {std::string(text), std::string(link)});
    log::info("device: share " + std::string(text) + " " + std::string(link));
}

void Device::requestReview() {
    log_.record(DeviceCallKind::ReviewPrompt);
    log::info("device: review prompt");
}

void Device::pickImage(std::string_view title, std::string_view mediaType, PictureCallback done) {
    log_.record(DeviceCallKind::GalleryPicker, {std::string(title), std::string(mediaType)});
    media_.pickImage(std::move(done));
}

void Device::cropImage(const CropRequest& request, PictureCallback done) {
    char aspect[64], size[64];
    // %g drops trailing zeros, so an aspect of 16 by 9 is recorded as "16:9" and 1.5 by 1 as
    // "1.5:1".
    std::snprintf(aspect, sizeof aspect, "%g:%g", double(request.aspectWidth), double(request.aspectHeight));
    std::snprintf(size, sizeof size, "%dx%d", request.width, request.height);
    log_.record(DeviceCallKind::ImageCropper, {request.sourcePath, aspect, size});
    media_.cropImage(request, std::move(done));
}

void Device::takePicture(PictureCallback done) {
    log_.record(DeviceCallKind::Camera);
    media_.takePicture(std::move(done));
}

// Handles start at 1 and only grow, and the map is ordered by handle, so listeners are called in
// the order they were added.
int Device::addFocusListener(FocusListener listener) {
    const int handle = ++nextFocusHandle_;
    focusListeners_.emplace(handle, std::move(listener));
    return handle;
}

void Device::removeFocusListener(int handle) { focusListeners_.erase(handle); }

void Device::setFocused(bool focused) {
    if (focused == focused_) return;
    // Stored before the calls, so a listener that asks focused() sees the new state.
    focused_ = focused;
    // Over a copy: a listener may remove itself or another one.
    const auto listeners = focusListeners_;
    // The lookup in the live map skips a listener that an earlier one removed during this round.
    // One added during the round is not in the copy and first hears the next change.
    for (const auto& [handle, listener] : listeners)
        if (focusListeners_.count(handle) && listener) listener(focused);
}

} // namespace engine
