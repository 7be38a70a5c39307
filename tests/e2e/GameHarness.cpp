/*
 * Builds a disposable world of two local servers, a temporary folder and a reset device, then
 * launches the game in it on a hand-stepped clock and plays it by pointer and key input. Consent,
 * saves and packaged bundles must be arranged before a run is constructed, because its constructor
 * opens the settings file and passes the folders on. Input takes effect through the frames stepped
 * on clock_, which the waiting, dragging and tapping helpers share. The device, the
 * loading-progress event and GameBoot's state belong to the process, so runs must follow one
 * another rather than overlap. A run also keeps a reference to its world, which must outlive it.
 */
#include "GameHarness.h"

#include "accounts/PayloadEncoder.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/RasterWorkers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "app/boot/GameBoot.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "home/CoverBookHandler.h"
#include "home/PreviewBookHandler.h"
#include "home/UIManager.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

std::filesystem::path MakeTempFolder() {
    std::random_device seed;
    // create_directories does not fail on a folder that already exists, so only the random number
    // keeps worlds, and test processes side by side, apart.
    auto base = std::filesystem::temp_directory_path() / ("stories-e2e-" + std::to_string(seed()));
    std::filesystem::create_directories(base);
    return base;
}

} // namespace

GameWorld::GameWorld() : GameWorld(std::filesystem::path(STORIES_BINARY_DIR) / "content") {}

// The folder is made first, since the servers started in the body keep their files in it. Failures
// are recorded with EXPECT because ASSERT cannot be used in a constructor: the test is marked
// failed, yet construction goes on.
GameWorld::GameWorld(const std::filesystem::path& content)
    : folder_(MakeTempFolder()), packagedData_(content / "packaged"),
      resources_(std::filesystem::is_directory(content / "resources")
                     ? content / "resources"
                     : std::filesystem::path(STORIES_SOURCE_DIR) / "resources") {
    backend::Options options;
    options.contentDir = (content / "server").string();
    // The same moment on every run, so nothing the backend derives from it changes with the day
    // the tests are run.
    options.fixedTime = "2024-12-24T12:00:00";
    options.savesDatabase = (folder_ / "cloud.db").string();
    backend_ = std::make_unique<backend::Server>(options);
    auto port = backend_->start();
    EXPECT_TRUE(port.ok()) << (port.ok() ? "" : port.error());
    backend::ChatOptions chat;
    chat.contentDir = std::string(STORIES_SOURCE_DIR) + "/content/chat";
    chat.workDir = (folder_ / "chat").string();
    chat_ = std::make_unique<backend::ChatServer>(chat);
    auto chatPort = chat_->start();
    EXPECT_TRUE(chatPort.ok()) << (chatPort.ok() ? "" : chatPort.error());
    // One device serves the whole process, so settings left by an earlier world are cleared before
    // test mode is turned on.
    engine::Device& device = engine::Device::instance();
    device.reset();
    device.setTestMode(true);
}

GameWorld::~GameWorld() {
    // Both servers stop before the folder holding their files is removed. The error_code overload
    // keeps a failed removal from throwing out of the destructor; the folder is then simply left
    // behind.
    chat_->stop();
    backend_->stop();
    engine::Device::instance().reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// The file is read first and the world's own values are laid over it, as the server addresses are
// known only once the servers have started. An unreadable file fails the test but still returns
// settings, built from GameSettings' defaults.
GameSettings GameWorld::defaults() const {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/resources/settings.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto read = GameSettings::FromJson(text.str());
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    GameSettings settings = read.ok() ? read.value() : GameSettings{};
    settings.Set("backendUrl", backend_->baseUrl());
    settings.Set("chatContentPort", std::to_string(chat_->port()));
    settings.Set("chatApiUrl", chat_->apiUrl());
    settings.Set("systemLanguage", "English");
    settings.Set("platform", "Android");
    return settings;
}

// Call it before constructing the run that should find the save. A failed ASSERT leaves only this
// method, so the calling test carries on, marked as failed.
void GameWorld::storeSave(const std::string& saveJson) {
    auto settings = engine::StoredSettings::open(settingsFile().string());
    ASSERT_TRUE(settings.ok());
    settings.value().setString("Data", saveJson);
    ASSERT_TRUE(settings.value().save().ok());
}

// The file is read afresh on each call, so a later call also sees records written since. A file
// not yet there gives an empty list.
std::vector<std::string> GameWorld::analyticsJournal() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / "analytics.log");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

void GameWorld::storeConsent(bool dataConsent) {
    auto settings = engine::StoredSettings::open(settingsFile().string());
    ASSERT_TRUE(settings.ok());
    settings.value().setInt("ShowPolicyNew", 1);
    // Passing false leaves the flag as it was; it does not withdraw a consent stored earlier.
    if (dataConsent) settings.value().setInt("GDPRAccepted", 1);
    ASSERT_TRUE(settings.value().save().ok());
}

void GameWorld::packageNoBundles() {
    // Points at an empty folder inside the world. A run copies this path when constructed, so only
    // runs made afterwards are affected.
    packagedData_ = folder_ / "packaged";
    std::filesystem::create_directories(packagedData_);
}

void GameWorld::setReachable(bool reachable) {
    // Set on the device rather than in the folder, so a test can also change it in the middle of a
    // run.
    engine::Device::instance().setReachability(reachable ? engine::NetworkReachability::Any
                                                         : engine::NetworkReachability::None);
}

GameRun::GameRun(GameWorld& world, GameSettings config, const std::string& scene) : world_(world) {
    // Clears what the process still holds of an earlier launch. The world's folder is left alone,
    // which is how a second run finds what the first one stored.
    GameBoot::ResetProcessState();
    engine::Device::instance().setScreenSize(1080, 1920);
    // The link goes both ways: the engine reads its time from clock_, and the attached clock
    // drives the engine's frames when stepped.
    engine_ = std::make_unique<engine::Engine>(&clock_);
    clock_.attach(engine_.get());
    http_ = std::make_unique<engine::HttpClient>();
    auto stored = engine::StoredSettings::open(world.settingsFile().string());
    EXPECT_TRUE(stored.ok());
    settings_.emplace(std::move(stored.value()));
    auto res = engine::Resources::load(world.resources());
    EXPECT_TRUE(res.ok()) << (res.ok() ? "" : res.error());
    // Filled before the fonts, pictures and assets below, which are all given this object.
    resources_.emplace(std::move(res.value()));
    engine::registerPackedFonts(fonts_, *resources_);
    ui_ = std::make_unique<engine::UiSystem>(*engine_);
    ui_->setScreenSize({1080, 1920});
    ui_->setTextMeasurer(&fonts_);
    engine::installAudioBackend(nullptr); // the silent backend, which keeps time
    engine::attachAudio(*engine_);
    pictures_ = std::make_unique<engine::UiAssets>(&*resources_);
    assets_ = std::make_unique<GameAssets>(*pictures_, *resources_);
    assets_->install(*engine_);

    // The game gets plain pointers here while the run keeps ownership, so the engine has to go
    // before the HTTP client and the settings do.
    GameServices services;
    services.http = http_.get();
    services.settings = &*settings_;
    services.resources = &*resources_;
    services.device = &engine::Device::instance();
    services.dataFolder = world.folder();
    services.packagedDataPath = world.packagedData().string();
    services.config = std::move(config);
    // Subscribed before GameBoot::Start so that the first progress is not missed. Only a text
    // equal to the last one is skipped: A, A, B, A is kept as A, B, A.
    GameloadingScreenHandler::ProgressChanged.removeAll();
    GameloadingScreenHandler::ProgressChanged.add([this](float value) {
        const std::string text = GameloadingScreenHandler::ProgressText(value);
        if (loadingTexts_.empty() || loadingTexts_.back() != text) loadingTexts_.push_back(text);
    });
    auto started = GameBoot::Start(*engine_, services, scene);
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error());
}

GameRun::~GameRun() {
    // The listener captures this run, so it goes first. Then users go before what they use: the
    // render pass before renderer and engine, the UI before the engine, the engine before the HTTP
    // client and settings lent to the game.
    GameloadingScreenHandler::ProgressChanged.removeAll();
    pass_.reset();
    renderer_.reset();
    pictures_.reset();
    ui_.reset();
    engine_.reset();
    http_.reset();
    settings_.reset();
    GameBoot::ResetProcessState();
    // The allocator keeps what a launch freed resident, in the arenas of this process's
    // threads (the stand-in's server workers among them): handed back, so that the next
    // launch in this process starts from the memory really in use, as a new process would.
    malloc_trim(0);
}

// The condition is tested before the first frame, so one that already holds costs no game time.
// False means the game time ran out, the engine quit, or 60 real seconds passed; the last keeps a
// reply that never comes from hanging the test. The default 120 seconds are about 3600 frames,
// which at 1 ms of waiting each leave a busy server at least 3.6 real seconds.
bool GameRun::runUntil(const std::function<bool()>& done, double seconds) {
    const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const double end = clock_.now() + seconds;
    while (!done()) {
        if (clock_.now() >= end || engine_->hasQuit()) return false;
        if (std::chrono::steady_clock::now() > realLimit) return false;
        clock_.step(1, 1.0 / 30);
        // The clock runs far ahead of the wall clock: give the backend and the save's
        // encoder a moment while they have work, as a frame of a real device would.
        if (http_->pendingCount() > 0 || PayloadEncoder::InFlight() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void GameRun::run(double seconds) {
    // A condition that never holds makes this a plain wait which still gives pending replies real
    // time. It can end early, when the engine quits or the real-time limit is reached.
    runUntil([] { return false; }, seconds);
}

void GameRun::step(int frames) {
    clock_.step(frames, 1.0 / 30);
}

engine::Object* GameRun::find(const std::string& name) const {
    return engine_->findObject(name);
}

bool GameRun::tap(const std::string& name) {
    engine::Object* o = find(name);
    return o && ui_->tap(*o);
}

bool GameRun::tap(engine::Object& object) {
    return ui_->tap(object);
}

engine::Object* GameRun::drawnOnTop(engine::Object& object) {
    auto corners = engine::RectTransform(object).worldCorners();
    // Corners 0 and 2 lie opposite each other, so half their sum is the centre: (100, 200) and
    // (300, 260) give (200, 230).
    return ui_->hitTest((corners[0] + corners[2]) * 0.5f);
}

void GameRun::drag(engine::Vec2 from, engine::Vec2 to) {
    constexpr int kSteps = 10;
    // Press, ten moves and release each get a frame of their own, so the movement is seen as
    // gradual: a drag of 300 units advances 30 a frame. The last move already lands on the end
    // point, so the release adds no jump.
    ui_->input().pointerDown(from);
    clock_.step(1, 1.0 / 30);
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        ui_->input().pointerMove(from + (to - from) * t);
        clock_.step(1, 1.0 / 30);
    }
    ui_->input().pointerUp(to);
    clock_.step(1, 1.0 / 30);
}

bool GameRun::scrollIntoView(engine::Object& object) {
    auto reached = [&] {
        // The hit may be a label or picture inside the object, so the search climbs from it
        // towards the root.
        for (engine::Object* top = drawnOnTop(object); top; top = top->parent())
            if (top == &object) return true;
        return false;
    };
    // The nearest enclosing view that scrolls vertically; horizontal ones in between are passed
    // over.
    engine::ScrollView* view = nullptr;
    for (engine::Object* o = object.parent(); o && !view; o = o->parent())
        if (auto* v = o->getComponent<engine::ScrollView>(); v && v->vertical()) view = v;
    for (int attempt = 0; attempt < 8 && !reached(); ++attempt) {
        if (!view) return false;
        auto box = engine::RectTransform(view->object()).worldCorners();
        auto target = engine::RectTransform(object).worldCorners();
        const engine::Vec2 middle = (box[0] + box[2]) * 0.5f;
        // The distance that would bring the object to the view's middle, limited to 600 a stroke
        // and centred on that middle. With the middle at 960 and the object at 2260, -1300 becomes
        // -600 and the finger goes from 1260 to 660; the next attempt measures again.
        const float dy = std::clamp(middle.y - (target[0].y + target[2].y) * 0.5f, -600.0f, 600.0f);
        // The content follows the finger; start beside the object's row so no row takes it.
        const engine::Vec2 from{box[0].x + 20, middle.y - dy / 2};
        drag(from, {from.x, from.y + dy});
        run(1); // inertia settles
    }
    return reached();
}

void GameRun::dismissStartPopUps() {
    for (int i = 0; i < 6; ++i) {
        // Waiting comes first in each round: it lets a pop-up appear and lets the previous round's
        // tap take effect. The first round that finds neither pop-up ends the method.
        run(1);
        if (engine::Object* calendar = find("Calendar(Clone)")) {
            if (engine::Object* take = calendar->findPath("Panel/Take")) tap(*take);
        } else if (InfoPopUpHandler* info = live<InfoPopUpHandler>()) {
            if (!info->buttons().empty() && info->buttons().front()) tap(info->buttons().front()->object());
        } else {
            return;
        }
    }
}

bool GameRun::launchFromHome(const std::string& bookId) {
    CoverBookHandler* cover = nullptr;
    // Covers that are gone or switched off are skipped; if several active ones show the book, the
    // last in the list is used.
    for (const auto& ref : CoverBookHandler::AllCoverBooks)
        if (CoverBookHandler* c = ref.get(); c && c->bookID == bookId && c->object().activeInHierarchy()) cover = c;
    if (!cover || !scrollIntoView(cover->object()) || !tap(cover->object())) return false;
    // Set from inside the waiting condition, which runs again after each frame until the preview
    // is up and has an active button. The check on first in the loop keeps the earliest such
    // button.
    ButtonTemplateHandler* first = nullptr;
    const bool shown = runUntil(
        [&] {
            PreviewBookHandler* preview = live<PreviewBookHandler>();
            engine::Object* buttons = preview ? preview->buttonsParent.get() : nullptr;
            for (size_t i = 0; buttons && i < buttons->childCount() && !first; ++i)
                if (auto* b = buttons->child(i)->getComponent<ButtonTemplateHandler>();
                    b && b->object().activeInHierarchy())
                    first = b;
            return first != nullptr;
        },
        5);
    if (!shown) return false;
    run(1); // the page's entry animation
    // An empty optional never equals the id, so the wait goes on while no book, or a different
    // one, is open.
    return tap(first->object()) && runUntil([&] { return openBook() == std::optional<std::string>(bookId); }, 30);
}

engine::Object* GameRun::topAt(engine::Vec2 screen) const {
    return ui_->hitTest(screen);
}

namespace {

engine::Vec2 CentreOf(engine::Object& object) {
    auto corners = engine::RectTransform(object).worldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

bool GameRun::onTop(engine::Object& object) const {
    for (engine::Object* o = topAt(CentreOf(object)); o; o = o->parent())
        if (o == &object) return true;
    return false;
}

bool GameRun::tapOn(engine::Object& object) {
    // Checked before any input is sent, so a covered object gets no press at all.
    if (!object.activeInHierarchy() || !onTop(object)) return false;
    // Taken once, so press and release fall on the same point even if the object moves or shrinks
    // when pressed.
    const engine::Vec2 at = CentreOf(object);
    ui_->input().pointerDown(at);
    clock_.step(1, 1.0 / 30);
    ui_->input().pointerUp(at);
    clock_.step(1, 1.0 / 30);
    return true;
}

void GameRun::pressEscape() {
    ui_->input().keyDown(engine::keys::Escape);
    // A frame between key down and key up lets the game see the key held before it is released.
    clock_.step(1, 1.0 / 30);
    ui_->input().keyUp(engine::keys::Escape);
    clock_.step(1, 1.0 / 30);
}

bool GameRun::drawFrames(bool on, int rasterThreads) {
    // Zero is turned into the actual default first, so asking for the default again does not
    // rebuild a renderer that already has that many threads.
    const int threads = rasterThreads > 0 ? rasterThreads : engine::defaultRasterThreads();
    if (on && (!renderer_ || renderer_->rasterThreads() != threads)) {
        // The pass refers to the renderer, so it is dropped before the renderer is replaced.
        pass_.reset();
        // The final 0 means a video driver already chosen in the environment is kept.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto made = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts_, rasterThreads);
        if (!made) return false;
        renderer_ = std::move(made.value());
        pass_ = std::make_unique<engine::UiRenderPass>(*engine_, *renderer_);
    }
    // Stopping only disables the pass; the renderer stays for the next time.
    if (pass_) pass_->setEnabled(on);
    return true;
}

bool GameRun::screenshot(const std::string& path) {
    // Remembers whether frames were being drawn, so that one picture does not leave drawing
    // switched on. Taking it advances the game by one frame.
    const bool drawing = pass_ && pass_->enabled();
    if (!pass_ && !drawFrames(true)) return false;
    pass_->setEnabled(true);
    clock_.step(1, 1.0 / 30);
    pass_->setEnabled(drawing);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return renderer_->saveScreenshot(path).ok();
}

std::vector<std::string> GameRun::texts() const {
    std::vector<std::string> out;
    engine_->visitAll([&](engine::Object& o) {
        // Returning false keeps the visit out of a hidden object's children, which are hidden with
        // it.
        if (!o.activeInHierarchy()) return false;
        if (auto* t = o.getComponent<engine::TextElement>()) out.push_back(t->text());
        return true;
    });
    return out;
}

bool GameRun::showsText(const std::string& fragment) const {
    // The fragment must lie within a single text element; a sentence split over two is not found.
    for (const std::string& t : texts())
        if (t.find(fragment) != std::string::npos) return true;
    return false;
}

bool GameRun::quitRequested() const {
    // A quit may be recorded on the device or in the engine, so either counts.
    return engine::Device::instance().quitRequested() || engine_->hasQuit();
}

bool GameRun::atHome() const {
    // Existence is asked first, so Instance() is called only when there is a manager. A loading
    // screen still present means start-up is not over, even if the menu state is already Home.
    UIManager* manager = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    if (!manager || manager->currentMenuState != MenuStates::Home || GameloadingScreenHandler::LoadingScreen)
        return false;
    // A book opened in this run has been closed again when its screen is hidden.
    return live<UIBookInfo>() == nullptr;
}

std::optional<std::string> GameRun::openBook() const {
    GameController* controller = GameController::instance;
    BookController* book = controller ? controller->BookC.get() : nullptr;
    // A BookID alone is not enough: the session must also have opened the book.
    if (!book || !book->WasOpenedInThisSession || book->BookID.empty()) return std::nullopt;
    return book->BookID;
}

InfoPopUpHandler* InfoWith(GameRun& run, const std::string& fragment) {
    return FindActive<InfoPopUpHandler>(run, [&](InfoPopUpHandler& info) {
        // Compares the message the pop-up was configured with, not the text elements that draw it.
        return info.config().message.find(fragment) != std::string::npos;
    });
}

} // namespace e2e
