// The advert component's callback contract: no answer without a connection (only the
// connection message); on a phone every request ends as unavailable, with the "no video"
// message, and a false answer; on the editor platforms an advert is shown and succeeds.
#include "economy/AdController.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "foundation/AppPlatform.h"
#include "foundation/ExternalController.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "tests/foundation/UnitsFixture.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// Sends advert requests through real frames and a loopback HTTP server, then checks two things:
// what the callback answered and which message pop-ups appeared. The fixture hooks its HTTP client
// into the frame loop and gathers pop-ups under one object. Each test sets reachability and, where
// needed, the platform and probe address, then calls request(), which runs one advert to its end
// and returns an Outcome. These settings are statics shared by the whole process, so the fixture
// resets them around each test.
class Adverts : public units_test::UnitTest {
  protected:
    Adverts() {
        // Polling is tied to the Platform phase, so stepping frames is what moves a pending
        // request forward.
        engine->addPhaseCallback(engine::Phase::Platform, "http", [this] { http_.poll(); });
        ExternalController::ResetForTests();
        ExternalController::http = &http_;
        popUps_ = &engine->createObject("PopUps", canvas);
        UnitLinks::popUpParent = [this] { return popUps_; };
        engine->createObject("AdController").addComponent<AdController>();
    }
    ~Adverts() override {
        ExternalController::ResetForTests();
        AppPlatform::SetCurrent(RuntimePlatform::Other);
    }

    struct Outcome {
        // Stays empty when the callback never ran, which keeps "no answer" apart from an answer of
        // false.
        std::optional<bool> answer;
        std::vector<std::string> titles; // of the message pop-ups shown
    };

    // Requests an advert and steps frames until the request has ended (bounded real time
    // for the loopback probe).
    Outcome request(AdController::AdType type) {
        Outcome out;
        // Cleared first, because a ConnectionError left by an earlier request would end the loop
        // below before this one had run.
        ExternalController::connectionResult = ConnectionResult::None;
        AdController::CheckAdAndShowAdType(type, AdController::AdPlaycement::EndChapter,
                                           [&](bool ok) { out.answer = ok; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Three ways out: the callback answered, the connection failed (no answer comes then), or
        // five real seconds passed.
        while (!out.answer && ExternalController::connectionResult != ConnectionResult::ConnectionError &&
               std::chrono::steady_clock::now() < deadline) {
            step();
            // Sleeps only while a request is in flight, giving the server real time to reply
            // without slowing the other frames.
            if (http_.pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Extra frames, so that a message raised at the very end has appeared before the pop-ups
        // are collected.
        step(2);
        for (InfoPopUpHandler* popUp : popUps_->getComponentsInChildren<InfoPopUpHandler>(true)) {
            out.titles.push_back(popUp->config().title.value_or(""));
            // Removed once read, so the next request on the same fixture reports only its own
            // titles.
            engine->destroy(popUp->object());
        }
        step();
        return out;
    }

    engine::log::Capture log_;
    engine::HttpClient http_;
    engine::Object* popUps_ = nullptr;
};

TEST_F(Adverts, OfflineShowsOnlyTheConnectionMessageAndNeverAnswers) {
    ExternalController::isReachable = [] { return false; };
    for (auto type : {AdController::AdType::Rewarded, AdController::AdType::Interstitial}) {
        Outcome out = request(type);
        EXPECT_EQ(out.answer, std::nullopt);
        EXPECT_EQ(out.titles, std::vector<std::string>{Localiz::G("NoConnectionTitle")});
    }
}

TEST_F(Adverts, OnlineTheAnswerDependsOnThePlatform) {
    backend::Options options;
    options.contentDir = std::filesystem::temp_directory_path().string();
    backend::Server server(options);
    ASSERT_TRUE(server.start().ok());
    server.script("/probe", backend::ScriptedReply{.status = 200, .body = "x"});
    // The path is appended without a slash, so baseUrl() has to end in one for the request to
    // match "/probe".
    ExternalController::probeUrl = server.baseUrl() + "probe";
    ExternalController::isReachable = [] { return true; };
    struct Case {
        RuntimePlatform platform;
        bool watched;
    } cases[] = {{RuntimePlatform::Android, false},
                 {RuntimePlatform::IPhonePlayer, false},
                 {RuntimePlatform::WindowsEditor, true},
                 {RuntimePlatform::OSXEditor, true}};
    // Four platforms times two advert types make eight requests against the same server and
    // fixture.
    for (const Case& c : cases) {
        AppPlatform::SetCurrent(c.platform);
        for (auto type : {AdController::AdType::Rewarded, AdController::AdType::Interstitial}) {
            Outcome out = request(type);
            EXPECT_EQ(out.answer, std::optional<bool>(c.watched)) << static_cast<int>(c.platform);
            const std::vector<std::string> expected =
                c.watched ? std::vector<std::string>{} : std::vector<std::string>{Localiz::G("Warning")};
            EXPECT_EQ(out.titles, expected) << static_cast<int>(c.platform);
        }
    }
}

} // namespace
