#pragma once
// The end-to-end harness: a world (a temporary folder, the backend stand-in serving the
// build's sample content and the sample chat stories on loopback ports, the device in test
// mode) in which the game is run once or several times, each run a fresh engine on a manual
// clock with its own HTTP client, over the same stored-settings file, as a new launch of
// the app would be.
#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiAssets.h"
#include "engine/render/UiRenderPass.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/UiSystem.h"
#include "foundation/startup/GameAssets.h"
#include "foundation/startup/GameSettings.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/ChatServer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class InfoPopUpHandler;

namespace e2e {

class GameWorld;

// One launch of the game.
class GameRun {
  public:
    // `scene`: the start-up scene, or a developer scene the app's --scene option names.
    GameRun(GameWorld& world, GameSettings settings, const std::string& scene = "startup");
    ~GameRun();

    engine::Engine& engine() { return *engine_; }
    engine::StoredSettings& settings() { return *settings_; }
    // Pointer input for drags; taps go through tap().
    engine::UiSystem& ui() { return *ui_; }

    // Steps frames of 1/30 s until `done` holds after a frame, for at most `seconds` of game
    // time; while replies are awaited each frame also waits a little real time (bounded).
    bool runUntil(const std::function<bool()>& done, double seconds = 120);
    // Steps `seconds` of game time.
    void run(double seconds);
    // Steps frames of 1/30 s, nothing else.
    void step(int frames = 1);

    // The first object with that name that is active in the hierarchy.
    engine::Object* find(const std::string& name) const;
    bool visible(const std::string& name) const { return find(name) != nullptr; }
    // A tap on the named object's centre through the pointer dispatch.
    bool tap(const std::string& name);
    // A tap on that object; it reaches the object in the next frame.
    bool tap(engine::Object& object);
    // What a tap on the object's centre would reach: the top-most drawable there.
    engine::Object* drawnOnTop(engine::Object& object);
    // A finger drag across the screen over a third of a second.
    void drag(engine::Vec2 from, engine::Vec2 to);
    // Drags the scroll view around the object, as a player would, until a tap on the object's
    // centre reaches it (or something inside it); false when it cannot be brought there.
    bool scrollIntoView(engine::Object& object);
    // The first component of type T on an object switched on (templates aside), or none.
    template <class T> T* live() const {
        T* found = nullptr;
        engine_->visitAll([&](engine::Object& o) {
            if (found || !o.activeInHierarchy()) return false;
            if (T* t = o.getComponent<T>(); t && !o.isTemplate()) found = t;
            return !found;
        });
        return found;
    }
    // Answers by taps what the home shows over itself at start: the bonus calendar (taken),
    // then the message of its reward.
    void dismissStartPopUps();
    // From the home: the book's cover scrolled to and tapped, the preview's first button
    // (start or continue) tapped; true once the reading session has the book open.
    bool launchFromHome(const std::string& bookId);
    // The object drawn on top at a screen point (what a tap there reaches), or null.
    engine::Object* topAt(engine::Vec2 screen) const;
    // The object's centre is covered by nothing but the object itself or its children.
    bool onTop(engine::Object& object) const;
    // A player's tap at the object's centre, stepped until it has been handled; false (and
    // no tap) when something else is drawn over that point.
    bool tapOn(engine::Object& object);
    // Escape, as a window delivers it.
    void pressEscape();
    // Draws the current frame and writes it as a PNG.
    bool screenshot(const std::string& path);
    // Draws every frame offscreen at 1080x1920 from now on (or stops); rasterThreads as the
    // renderer takes it (0: its default). False when no offscreen renderer can be had.
    bool drawFrames(bool on, int rasterThreads = 0);
    engine::SdlRenderer* renderer() { return renderer_.get(); }
    // Texts of every active text element, in tree order.
    std::vector<std::string> texts() const;
    bool showsText(const std::string& fragment) const;
    // Every text the loading bar's percentage has shown, in order, without repeats.
    const std::vector<std::string>& loadingTexts() const { return loadingTexts_; }

    bool quitRequested() const;
    // The home screen, with no book on screen and start-up over.
    bool atHome() const;
    // The reading session has opened a book.
    std::optional<std::string> openBook() const;

  private:
    GameWorld& world_;
    engine::ManualClock clock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HttpClient> http_;
    std::optional<engine::StoredSettings> settings_;
    std::optional<engine::Resources> resources_;
    engine::FontLibrary fonts_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::UiAssets> pictures_;
    std::unique_ptr<GameAssets> assets_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<engine::UiRenderPass> pass_;
    std::vector<std::string> loadingTexts_;
};

// The first component T, active in the run's tree, that `match` accepts (any, without one).
template <class T> T* FindActive(GameRun& run, const std::function<bool(T&)>& match = {}) {
    T* found = nullptr;
    run.engine().visitAll([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (auto* c = o.getComponent<T>(); c && (!match || match(*c))) found = c;
        return !found;
    });
    return found;
}
// The message pop-up on screen whose message holds `fragment`, or none.
InfoPopUpHandler* InfoWith(GameRun& run, const std::string& fragment);

class GameWorld {
  public:
    // The build's sample content.
    GameWorld();
    // The content of a folder laid out as the build's "content": "server" for the stand-in,
    // "packaged" for the copies shipped with the app, and, when there, "resources" for the
    // app's own resources (else the source tree's).
    explicit GameWorld(const std::filesystem::path& content);
    ~GameWorld();

    backend::Server& backend() { return *backend_; }
    backend::ChatServer& chat() { return *chat_; }
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path settingsFile() const { return folder_ / "settings.db"; }
    // The settings a run starts with: the game's settings file with the addresses of this
    // world's servers, English and the Android platform, as scripts/play sets them.
    GameSettings defaults() const;
    // A save the next launch finds in the stored settings (a returning player's state).
    void storeSave(const std::string& saveJson);
    // The local analytics file's records, one JSON text a line.
    std::vector<std::string> analyticsJournal() const;
    // Consent to the terms given before the first launch (and, unless told otherwise, the
    // social step's data consent), as a returning player would have it.
    void storeConsent(bool dataConsent = true);
    // Network reachability of the device.
    void setReachable(bool reachable);
    // No bundle packaged with the app: every one is downloaded from the backend.
    void packageNoBundles();
    const std::filesystem::path& packagedData() const { return packagedData_; }
    const std::filesystem::path& resources() const { return resources_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path packagedData_;
    std::filesystem::path resources_;
    std::unique_ptr<backend::Server> backend_;
    std::unique_ptr<backend::ChatServer> chat_;
};

} // namespace e2e
