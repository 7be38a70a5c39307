// The session journal's counting and the connection check against the loopback backend.
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "foundation/EngagementController.h"
#include "foundation/ExternalController.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

// The tests here use only scripted replies and request counts, so any existing folder will do as
// the content directory; this helper neither creates nor removes anything in it.
backend::Options TempContent() {
    backend::Options options;
    options.contentDir = std::filesystem::temp_directory_path().string();
    return options;
}

// The journal lives in static members of EngagementController, so it would carry over from one
// test to the next. Resetting on both sides gives each test an empty start and leaves nothing for
// other suites in the same binary.
class SessionJournal : public ::testing::Test {
  protected:
    void SetUp() override { EngagementController::ResetForTests(); }
    void TearDown() override { EngagementController::ResetForTests(); }
};

TEST_F(SessionJournal, AddsOneSessionToTheSavedListOrStartsOne) {
    EngagementController::ToAddNewSession(nullptr);
    ASSERT_NE(EngagementController::GetUpdatedSessionsData(), nullptr);
    EXPECT_EQ(EngagementController::GetUpdatedSessionsData()->size(), 1u);

    std::vector<SessionData> saved(2);
    saved[0].DurationInSeconds = 30;
    // Passing a saved list replaces what the journal held: 2 saved sessions plus the new one make
    // 3, not 4, so the session started by the nullptr call above is gone. Saved entries keep their
    // order and the new one goes last with a duration of 0.
    EngagementController::ToAddNewSession(saved);
    const auto& list = *EngagementController::GetUpdatedSessionsData();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].DurationInSeconds, 30);
    EXPECT_EQ(list.back().DurationInSeconds, 0);
    EXPECT_TRUE(EngagementController::isInit);
}

TEST_F(SessionJournal, CountsAtMostOneSecondPerFrame) {
    EngagementController::Count(1.0f); // nothing counts before a session exists
    EngagementController::ToAddNewSession(nullptr);
    // Time beyond the one second counted is carried over. After 2.5 one second counts and 1.5
    // remain; the first zero frame counts another and leaves 0.5; the next has too little. Then
    // 0.4 brings the rest to 0.9 and 0.1 completes the third second. The early Count(1.0f) must
    // leave no remainder, or the third step would already read 3.
    struct Step {
        float dt;
        float seconds;
    } steps[] = {{2.5f, 1}, {0.0f, 2}, {0.0f, 2}, {0.4f, 2}, {0.1f, 3}, {0.999f, 3}};
    for (const Step& s : steps) {
        EngagementController::Count(s.dt);
        EXPECT_EQ(EngagementController::GetUpdatedSessionsData()->back().DurationInSeconds, s.seconds)
            << s.dt;
    }
}

TEST_F(SessionJournal, ScaledTimeDrivesTheCount) {
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    clock.attach(&engine);
    engine.createObject("Journal").addComponent<EngagementController>();
    EngagementController::ToAddNewSession(nullptr);
    engine.time().setTimeScale(0);
    // Ninety frames of 1/30 s are three seconds of clock time, yet at scale 0 nothing may be
    // counted. The same run at scale 1 gives about 3; the tolerance of 1 allows for rounding when
    // the summed frame times fall just short of a whole second.
    clock.step(90, 1.0 / 30);
    EXPECT_EQ(EngagementController::GetUpdatedSessionsData()->back().DurationInSeconds, 0);
    engine.time().setTimeScale(1);
    clock.step(90, 1.0 / 30);
    EXPECT_NEAR(EngagementController::GetUpdatedSessionsData()->back().DurationInSeconds, 3, 1);
}

// An engine whose frames poll an HTTP client, and a host component for the probe routine.
class ConnectionCheck : public ::testing::Test {
  protected:
    ConnectionCheck() : engine_(&clock_) {
        clock_.attach(&engine_);
        // The callback reads http_ anew each frame, so a test can swap the client without
        // registering again, and the null check covers the time when there is none.
        // ExternalController::http is a plain pointer that does not follow such a swap and has to
        // be set again by hand.
        engine_.addPhaseCallback(engine::Phase::Platform, "http", [this] {
            if (http_) http_->poll();
        });
        host_ = &engine_.createObject("Host").addComponent<EngagementController>();
        ExternalController::ResetForTests();
        ExternalController::http = http_.get();
    }
    ~ConnectionCheck() override {
        http_.reset();
        ExternalController::ResetForTests();
        EngagementController::ResetForTests();
    }

    // Runs the probe to its end (bounded real time for the loopback reply).
    std::optional<bool> probe() {
        std::optional<bool> answer;
        host_->startRoutine(ExternalController::CheckInternetConnection([&](bool ok) { answer = ok; }));
        // Frames run on the manual clock, but the loopback reply arrives in real time, so the
        // limit is taken from the steady clock. If it passes, the result is an empty optional,
        // which equals neither true nor false and fails the caller's expectation instead of
        // hanging the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            clock_.step(1);
            // The short sleep applies only while a request is in flight and gives the server's
            // reply time to arrive between frames.
            if (http_->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return answer;
    }

    // The clock is declared before the engine because the engine receives its address on
    // construction, and members are destroyed in reverse order, so the clock also outlives it.
    engine::ManualClock clock_;
    engine::Engine engine_;
    std::unique_ptr<engine::HttpClient> http_ = std::make_unique<engine::HttpClient>();
    EngagementController* host_ = nullptr;
};

TEST_F(ConnectionCheck, AnyReplyMeansConnectedAndOnlyAConnectionErrorDoesNot) {
    backend::Server server(TempContent());
    ASSERT_TRUE(server.start().ok());
    struct Case {
        int status;
    } cases[] = {{200}, {404}, {500}};
    for (const Case& c : cases) {
        server.script("/probe", backend::ScriptedReply{.status = c.status, .body = "x"});
        // The base URL is joined without a slash, while the script key above and the address built
        // by hand after the stop both write it out.
        ExternalController::probeUrl = server.baseUrl() + "probe";
        EXPECT_EQ(probe(), std::optional<bool>(true)) << c.status;
        EXPECT_EQ(ExternalController::connectionResult, ConnectionResult::ConnectionSuccess);
    }
    // The port is read while the server is running so that the same address can be probed once
    // nobody listens there.
    const int port = server.port();
    // A fresh client: the old one's kept-alive connection would hold the server's stop.
    http_ = std::make_unique<engine::HttpClient>();
    ExternalController::http = http_.get();
    server.stop();
    ExternalController::probeUrl = "http://127.0.0.1:" + std::to_string(port) + "/probe";
    EXPECT_EQ(probe(), std::optional<bool>(false));
    EXPECT_EQ(ExternalController::connectionResult, ConnectionResult::ConnectionError);
}

TEST_F(ConnectionCheck, UnreachableNetworkAnswersAtOnceWithoutARequest) {
    backend::Server server(TempContent());
    // The server runs although no request is expected: only a listening server can show, by a
    // count of 0, that none was sent.
    ASSERT_TRUE(server.start().ok());
    ExternalController::probeUrl = server.baseUrl() + "probe";
    ExternalController::isReachable = [] { return false; };
    std::optional<bool> answer;
    // probe() is not used here because it steps frames, which would hide an answer that came late.
    // The three frames further down give a deferred request the chance to go out before the count
    // is read.
    host_->startRoutine(ExternalController::CheckInternetConnection([&](bool ok) { answer = ok; }));
    EXPECT_EQ(answer, std::optional<bool>(false)); // within the call, before any frame
    EXPECT_EQ(ExternalController::connectionResult, ConnectionResult::ConnectionError);
    clock_.step(3);
    EXPECT_EQ(server.countRequests("/probe"), 0u);
}

} // namespace
