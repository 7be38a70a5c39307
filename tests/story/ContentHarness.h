#pragma once
// A small world for the catalogue and bundle tests: a fresh engine on a manual clock, the
// HTTP client polled in the platform step, the backend stand-in on an ephemeral loopback
// port serving a temporary content folder, an in-memory save, and one object carrying the
// catalogue component, the bundle loader and the content access.
#include "BundleFixtures.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BundlesController.h"
#include "story/BundlesManager.h"
#include "story/FullBookInfo.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

class ContentHarness : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        dir = std::filesystem::temp_directory_path() / ("story-content-" + std::to_string(seed()));
        server = dir / "server";
        packaged = dir / "packaged";
        std::filesystem::create_directories(server / "json");
        std::filesystem::create_directories(packaged);

        backend::Options options;
        options.contentDir = server.string();
        backendServer = std::make_unique<backend::Server>(options);
        auto port = backendServer->start();
        ASSERT_TRUE(port.ok());

        engine = std::make_unique<engine::Engine>(&clock);
        engine->addPhaseCallback(engine::Phase::Platform, "http", [this] { http->poll(); });

        auto& links = StoryContentLinks::Current();
        links = StoryContentLinks{};
        links.http = http.get();
        links.backendBaseUrl = backendServer->baseUrl();
        links.packagedDataPath = packaged;
        links.currentLanguageTag = [this] { return language; };
        links.currentLanguageName = [this] { return language == "ru" ? "Russian" : "English"; };

        settings = std::make_unique<engine::StoredSettings>(
            std::move(engine::StoredSettings::open(":memory:").value()));
        save = std::make_unique<SaveLoadSystem>(*settings, SaveSystemLinks{});

        auto& object = engine->createObject("Content");
        serverManager = &object.addComponent<ServerManager>();
        bundlesManager = &object.addComponent<BundlesManager>();
        controller = &object.addComponent<BundlesController>();
    }

    void TearDown() override {
        engine.reset();
        // The client goes before the server, so no kept-alive connection holds it up.
        http.reset();
        save.reset();
        StoryContentLinks::Current() = StoryContentLinks{};
        ServerManager::ResetCatalogue();
        FullBookInfo::excludeFromSimilarBooks.reset();
        if (backendServer) backendServer->stop();
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }

    // Steps frames until `done` holds; loopback replies take real time, so each frame waits
    // a millisecond, for at most a few seconds in all.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            clock.step(1);
            if (http->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            clock.step(1);
    }

    // Reads a catalogue text as the start-up does and waits for the shelves or an error.
    bool readCatalogue(const std::string& text) {
        shelves.reset();
        catalogueError.reset();
        serverManager->ReadIndexBooksData(
            text, [this](const std::vector<ServerGenreData>& s) { shelves = s; },
            [this](const std::string& e) { catalogueError = e; });
        return runUntil([this] { return shelves.has_value() || catalogueError.has_value(); });
    }

    size_t bundleRequests(const std::string& key) {
        return backendServer->countRequests("/bundles/android/" + key);
    }

    std::filesystem::path dir;
    std::filesystem::path server;
    std::filesystem::path packaged;
    std::string language = "en";

    std::unique_ptr<engine::HttpClient> http = std::make_unique<engine::HttpClient>();
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<backend::Server> backendServer;
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<SaveLoadSystem> save;
    ServerManager* serverManager = nullptr;
    BundlesManager* bundlesManager = nullptr;
    BundlesController* controller = nullptr;

    std::optional<std::vector<ServerGenreData>> shelves;
    std::optional<std::string> catalogueError;
};
