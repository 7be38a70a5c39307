#include "GameHarness.h"

#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/render/PackedFonts.h"
#include "engine/ui/TextElement.h"
#include "foundation/startup/GameBoot.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "home/UIManager.h"
#include "story/BookController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace e2e {

namespace {

std::filesystem::path MakeTempFolder() {
    std::random_device seed;
    auto base = std::filesystem::temp_directory_path() / ("stories-e2e-" + std::to_string(seed()));
    std::filesystem::create_directories(base);
    return base;
}

} // namespace

GameWorld::GameWorld()
    : folder_(MakeTempFolder()), packagedData_(std::string(STORIES_BINARY_DIR) + "/content/packaged") {
    backend::Options options;
    options.contentDir = std::string(STORIES_BINARY_DIR) + "/content/server";
    options.fixedTime = "2024-12-24T12:00:00";
    options.savesDatabase = (folder_ / "cloud.db").string();
    backend_ = std::make_unique<backend::Server>(options);
    auto port = backend_->start();
    EXPECT_TRUE(port.ok()) << (port.ok() ? "" : port.error());
    engine::Device& device = engine::Device::instance();
    device.reset();
    device.setTestMode(true);
}

GameWorld::~GameWorld() {
    backend_->stop();
    engine::Device::instance().reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

GameSettings GameWorld::defaults() const {
    GameSettings settings;
    settings.Set("backendUrl", backend_->baseUrl());
    settings.Set("systemLanguage", "English");
    settings.Set("platform", "Android");
    return settings;
}

void GameWorld::storeConsent(bool dataConsent) {
    auto settings = engine::StoredSettings::open(settingsFile().string());
    ASSERT_TRUE(settings.ok());
    settings.value().setInt("ShowPolicyNew", 1);
    if (dataConsent) settings.value().setInt("GDPRAccepted", 1);
    ASSERT_TRUE(settings.value().save().ok());
}

void GameWorld::packageNoBundles() {
    packagedData_ = folder_ / "packaged";
    std::filesystem::create_directories(packagedData_);
}

void GameWorld::setReachable(bool reachable) {
    engine::Device::instance().setReachability(reachable ? engine::NetworkReachability::Any
                                                         : engine::NetworkReachability::None);
}

GameRun::GameRun(GameWorld& world, GameSettings config) : world_(world) {
    GameBoot::ResetProcessState();
    engine::Device::instance().setScreenSize(1080, 1920);
    engine_ = std::make_unique<engine::Engine>(&clock_);
    clock_.attach(engine_.get());
    http_ = std::make_unique<engine::HttpClient>();
    auto stored = engine::StoredSettings::open(world.settingsFile().string());
    EXPECT_TRUE(stored.ok());
    settings_.emplace(std::move(stored.value()));
    auto res = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
    EXPECT_TRUE(res.ok()) << (res.ok() ? "" : res.error());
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

    GameServices services;
    services.http = http_.get();
    services.settings = &*settings_;
    services.resources = &*resources_;
    services.device = &engine::Device::instance();
    services.dataFolder = world.folder();
    services.packagedDataPath = world.packagedData().string();
    services.config = std::move(config);
    GameloadingScreenHandler::ProgressChanged.removeAll();
    GameloadingScreenHandler::ProgressChanged.add([this](float value) {
        const std::string text = GameloadingScreenHandler::ProgressText(value);
        if (loadingTexts_.empty() || loadingTexts_.back() != text) loadingTexts_.push_back(text);
    });
    auto started = GameBoot::Start(*engine_, services);
    EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error());
}

GameRun::~GameRun() {
    GameloadingScreenHandler::ProgressChanged.removeAll();
    pictures_.reset();
    ui_.reset();
    engine_.reset();
    http_.reset();
    settings_.reset();
    GameBoot::ResetProcessState();
}

bool GameRun::runUntil(const std::function<bool()>& done, double seconds) {
    const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const double end = clock_.now() + seconds;
    while (!done()) {
        if (clock_.now() >= end || engine_->hasQuit()) return false;
        if (std::chrono::steady_clock::now() > realLimit) return false;
        clock_.step(1, 1.0 / 30);
        if (http_->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void GameRun::run(double seconds) {
    runUntil([] { return false; }, seconds);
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

std::vector<std::string> GameRun::texts() const {
    std::vector<std::string> out;
    engine_->visitAll([&](engine::Object& o) {
        if (!o.activeInHierarchy()) return false;
        if (auto* t = o.getComponent<engine::TextElement>()) out.push_back(t->text());
        return true;
    });
    return out;
}

bool GameRun::showsText(const std::string& fragment) const {
    for (const std::string& t : texts())
        if (t.find(fragment) != std::string::npos) return true;
    return false;
}

bool GameRun::quitRequested() const {
    return engine::Device::instance().quitRequested() || engine_->hasQuit();
}

bool GameRun::atHome() const {
    UIManager* manager = UIManager::IsExist() ? UIManager::Instance() : nullptr;
    return manager && manager->currentMenuState == MenuStates::Home &&
           !GameloadingScreenHandler::LoadingScreen && !openBook();
}

std::optional<std::string> GameRun::openBook() const {
    GameController* controller = GameController::instance;
    BookController* book = controller ? controller->BookC.get() : nullptr;
    if (!book || !book->WasOpenedInThisSession || book->BookID.empty()) return std::nullopt;
    return book->BookID;
}

} // namespace e2e
