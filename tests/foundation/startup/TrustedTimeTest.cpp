// The dormant trusted-time service: NTP answers, the time page fallback on the loopback
// backend, queued callers, the difference rule and the internet check's bound.
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/ServerTimeRequest.h"
#include "foundation/startup/TimersController.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Drives the timers controller with a fixed device time, an NTP client that answers only when told
// to, and a hand-stepped clock. The fixture hands its HTTP client to the shared services and has
// the engine poll it each frame, so a time page reply can arrive only while frames are stepped.
// The rounding rule is tested apart, through a static function that needs none of this.
backend::Options TempContent() {
    backend::Options options;
    options.contentDir = std::filesystem::temp_directory_path().string();
    return options;
}

using engine::TimeSpan;

// An NTP client whose answers the test gives; requests are recorded.
class ScriptedNtp : public INtpClient {
  public:
    std::vector<std::string> asked;
    std::vector<std::function<void(int64_t)>> pending;
    void RequestTime(const std::string& server, std::function<void(int64_t)> done) override {
        asked.push_back(server);
        pending.push_back(std::move(done));
    }
    void answer(int64_t ms) {
        // The callback is taken out of the queue before it runs, because a failed answer makes the
        // controller ask the next server from inside the call, which appends to the same vector.
        // Answers go to the oldest request first, and one must be waiting.
        auto done = std::move(pending.front());
        pending.erase(pending.begin());
        done(ms);
    }
};

// Turns a UTC time into milliseconds since the start of 1900, the epoch NTP counts from. Noon on
// 24 December 2024 gives 3944030400000.
int64_t MsSince1900(const engine::DateTime& utc) {
    return (utc.ticks() - engine::DateTime(1900, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).ticks()) /
           TimeSpan::TicksPerMillisecond;
}

class TrustedTime : public ::testing::Test {
  protected:
    TrustedTime() : engine_(&clock_) {
        clock_.attach(&engine_);
        engine::pollEachFrame(engine_, *http_);
        GameServices::Current().http = http_.get();
        // The controller keeps state beyond one object, so it is reset here before the component
        // is made and again in the destructor.
        TimersController::ResetForTests();
        timers_ = &engine_.createObject("Timers").addComponent<TimersController>();
        timers_->ntpClient = ntp_;
        // Two servers, so that moving on to the second can be told apart from giving up after the
        // first.
        timers_->NTPServers = {"a", "b"};
        timers_->deviceUtcNow = [this] { return now_; };
        timers_->deviceLocalNow = [this] { return now_ + TimeSpan(3, 0, 0); };
    }
    ~TrustedTime() override {
        // The services hold a plain pointer, which must be cleared before the client is destroyed
        // with the fixture.
        GameServices::Current().http = nullptr;
        TimersController::ResetForTests();
    }
    // Steps frames until the condition holds or five real seconds pass. It does not report a
    // timeout, so callers check their result afterwards. The short sleep while a request is
    // pending gives the network time to answer.
    void pump(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            clock_.step(1);
            if (http_->pendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    engine::DateTime now_{2024, 12, 24, 12, 0, 0, 0, engine::DateTimeKind::Utc};
    // Declared before the engine, which takes its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the engine.
    engine::ManualClock clock_;
    engine::Engine engine_;
    std::unique_ptr<engine::HttpClient> http_ = std::make_unique<engine::HttpClient>();
    std::shared_ptr<ScriptedNtp> ntp_ = std::make_shared<ScriptedNtp>();
    TimersController* timers_ = nullptr;
};

TEST_F(TrustedTime, QueuedCallersShareOneAnswerInOrder) {
    std::vector<std::pair<int, int64_t>> calls;
    timers_->GetRealUTCTime([&](int64_t t) { calls.push_back({1, t}); });
    timers_->GetRealUTCTime([&](int64_t t) { calls.push_back({2, t}); });
    ASSERT_EQ(ntp_->asked, std::vector<std::string>{"a"}); // one query for both
    // The server is 30 seconds behind the device and the offset comes out as plus 30 seconds: it
    // is device time minus server time.
    const engine::DateTime server = now_ - TimeSpan(0, 0, 30);
    ntp_->answer(MsSince1900(server));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1);
    EXPECT_EQ(calls[1].second, server.ticks());
    EXPECT_EQ(timers_->UTC_LocalServer_Offset, 30 * TimeSpan::TicksPerSecond);
}

TEST_F(TrustedTime, BadNtpAnswersGoStraightToTheTimePage) {
    backend::Server server(TempContent());
    ASSERT_TRUE(server.start().ok());
    server.script("/time.php", {.body = R"({"time": 1735041600})"});
    timers_->timePageUrl = server.baseUrl() + "time.php";
    // Zero and a well-formed time in 1999 are both refused. Unlike -1, which moves on to the next
    // server, they lead directly to the page.
    for (int64_t bad :
         {int64_t(0), MsSince1900(engine::DateTime(1999, 12, 31, 0, 0, 0, 0, engine::DateTimeKind::Utc))}) {
        ntp_->asked.clear();
        std::optional<int64_t> got;
        timers_->GetRealUTCTime([&](int64_t t) { got = t; });
        ntp_->answer(bad);
        pump([&] { return got.has_value(); });
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(ntp_->asked.size(), 1u); // the second server is never asked
        // Single-precision seconds: exact only to a couple of minutes at this size.
        const int64_t expected = engine::DateTime::fromUnixSeconds(1735041600).ticks();
        // At this size neighbouring floats are 128 seconds apart, so storing the number alone can
        // shift it by up to 64 seconds. The bound of 200 leaves room for that.
        EXPECT_LT(std::llabs(*got - expected), 200 * TimeSpan::TicksPerSecond);
    }
    http_ = std::make_unique<engine::HttpClient>();
    // The old client is gone after the line above, so the shared pointer has to follow to the new
    // one.
    GameServices::Current().http = http_.get();
    server.stop();
}

TEST_F(TrustedTime, EveryServerFailingAndNoPageGivesMinusOne) {
    timers_->timePageUrl = "http://127.0.0.1:1/time.php";
    std::optional<int64_t> got;
    timers_->GetRealUTCTime([&](int64_t t) { got = t; });
    // One failure for each of the two servers. Only after the second is the page tried, and
    // nothing is expected to answer at that address.
    ntp_->answer(-1);
    ntp_->answer(-1);
    pump([&] { return got.has_value(); });
    EXPECT_EQ(got, std::optional<int64_t>(-1));
    EXPECT_EQ(timers_->UTC_LocalServer_Offset, 0);
}

TEST(TrustedTimeDiff, RoundsHalvesToEvenAndDropsThePast) {
    const int64_t now = engine::DateTime(2024, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).ticks();
    const int64_t s = TimeSpan::TicksPerSecond;
    struct Case {
        int64_t target;
        bool zone, negative;
        int expected;
    } cases[] = {
        {now + s * 5 / 2, false, false, 2},
        {now + s * 7 / 2, false, false, 4},
        {now - 10 * s, false, false, 0},
        {now - 10 * s, false, true, -10},
        {now + 10 * s, true, false, 0}, // 10 s minus a 3 h zone
        {now + 2000 * TimeSpan::TicksPerDay, false, false, 0},
    };
    // The first two rows are 2.5 and 3.5 seconds, which round to the even 2 and 4. With the zone,
    // 10 - 10800 is negative and becomes 0. The last row, 172800000 seconds, would fit an int, yet
    // it also gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(TimersController::DiffSeconds(c.target, now, -3 * 3600 * s, c.zone, c.negative),
                  c.expected);
}

TEST_F(TrustedTime, InternetCheckEndsFalseAfterFourSecondsWithoutAnswer) {
    std::optional<bool> result;
    timers_->CheckInternet([&](bool ok) { result = ok; });
    // Unlike callers of GetRealUTCTime, a second caller here is not queued: its callback is
    // dropped.
    timers_->CheckInternet([&](bool) { FAIL() << "a second check while one runs is ignored"; });
    clock_.advance(3.9, 0.1);
    EXPECT_FALSE(result.has_value());
    // The total is now 4.2 seconds, just past the limit, while 3.9 was just short of it.
    clock_.advance(0.3, 0.1);
    EXPECT_EQ(result, std::optional<bool>(false));
    ntp_->answer(12345); // too late: nothing more happens
    EXPECT_EQ(result, std::optional<bool>(false));
}

TEST_F(TrustedTime, InternetCheckTakesTheFirstGoodAnswer) {
    std::optional<bool> result;
    timers_->CheckInternet([&](bool ok) { result = ok; });
    ntp_->answer(-1);
    // The failed answer did not end the check; it sent the question to the second server, whose
    // good answer decides the result.
    ASSERT_EQ(ntp_->asked.size(), 2u);
    ntp_->answer(MsSince1900(now_));
    EXPECT_EQ(result, std::optional<bool>(true));
}

} // namespace
