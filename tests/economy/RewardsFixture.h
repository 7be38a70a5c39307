#pragma once
// The rewards screens on the store fixture: the rewards installed on the home, a card
// cache in a temporary data folder, the backend stand-in on a loopback port serving card
// pictures and the sample pay tables (document id "good" unless a test picks another),
// and a web client polled by the frame loop.
#include "StoreFixture.h"

#include "economy/CSVLoader.h"
#include "economy/CalendarHandler.h"
#include "economy/CardsController.h"
#include "economy/RewardsLinks.h"
#include "economy/RewardsRandom.h"
#include "economy/SlotsManager.h"
#include "engine/net/HttpClient.h"
#include "home/RewardsHooks.h"
#include "tests/support/TempDir.h"
#include "tools/backend/BackendServer.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>

namespace rewards_test {

class RewardsTest : public store_test::StoreTest {
  protected:
    TempDir dir;
    TempDir content;
    // Closed before the server stops, so that no kept-alive connection holds the stop.
    std::unique_ptr<engine::HttpClient> http = std::make_unique<engine::HttpClient>();
    std::optional<backend::Server> server;
    engine::Object* cardButton = nullptr;
    engine::TextElement* cardCount = nullptr;

    RewardsTest() {
        engine->addPhaseCallback(engine::Phase::Platform, "http", [this] {
            if (http) http->poll();
        });
        backend::Options options;
        options.contentDir = content.path().string();
        server.emplace(options);
        EXPECT_TRUE(server->start().ok());
        // The card button with its count badge (a plate holding the label).
        cardButton = &engine->createObject("CardCollectionButton", canvas);
        home->cardCollectionButton = &cardButton->addComponent<OnClickButtonAnimation>();
        engine::Object& badge = engine->createObject("Badge", cardButton);
        cardCount = &engine->createObject("Count", &badge).addComponent<engine::TextElement>();
        RewardsLinks::http = http.get();
        RewardsLinks::settings = &settings;
        RewardsLinks::dataFolder = dir.path();
        RewardsLinks::backendUrl = server->baseUrl();
        RewardsLinks::sheetServiceUrl = server->baseUrl();
        RewardsLinks::googleTableID = "good";
        InstallRewards(*home);
        step();
    }

    ~RewardsTest() override {
        RewardsRandom::Reset();
        SlotsManager::ResetForTests();
        CalendarHandler::catalogue = nullptr;
        CalendarHandler::calendar = nullptr;
        RewardsLinks::Reset();
        http.reset();
        server->stop();
    }

    // Steps frames until the condition holds (the loopback replies take real time).
    bool pump(const std::function<bool()>& done, int maxFrames = 4000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            step();
            if (http->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Steps until no request is in flight, then a few frames more.
    void settle() {
        pump([this] { return http->pendingCount() == 0; });
        step(3);
    }

    // Integers handed out in order (then the plain generator): scripts the draws.
    void scriptInts(std::vector<int> values) {
        auto queue = std::make_shared<std::deque<int>>(values.begin(), values.end());
        RewardsRandom::intSource = [queue](int lo, int hi) {
            if (queue->empty()) return lo + (hi - lo) / 2;
            const int v = queue->front();
            queue->pop_front();
            return v;
        };
    }

    bool cached(const std::string& relative) const { return std::filesystem::exists(dir.path() / relative); }
};

} // namespace rewards_test
