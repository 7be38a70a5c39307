// The game clock's fetch against the backend stand-in and the ticker driving timers, both
// on the frame loop of an engine with a manual clock.
#include "FoundationTestSupport.h"
#include "FrameLoopSupport.h"

#include "engine/base/Log.h"
#include "foundation/GlobalTime.h"
#include "foundation/TimeInvoker.h"
#include "foundation/Timer.h"

#include <gtest/gtest.h>

using namespace foundation_test;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Steps a manual clock frame by frame and checks what the game clock and the timers report after
// known stretches of time. A test using the backend sets the static base URL first, then creates
// the clock component, and runs frames until a reply or a log line shows up. The URL, the HTTP
// client pointer and the clock's state are static, so the fixture sets them up on entry and clears
// them on exit. Ticker tests share the same frames but talk to no backend, and the last test
// builds its own engine so that it can destroy it early.
class ClockOnTheFrameLoop : public ::testing::Test {
  protected:
    ClockOnTheFrameLoop() : world(engine::TimeSpan(2, 0, 0)) {
        GlobalTime::realtimeSinceStartup = nullptr; // the engine's own reading
        GlobalTime::Reset();
        GlobalTime::ResetForTests();
        GlobalTime::http = &loop.http;
        // The device says 2020 and the backend 2024, so the year alone tells which source a
        // reading came from.
        world.clock().setUtcNow(DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    }
    // The body runs before the members are destroyed, so the static pointer is cleared while the
    // client it refers to still exists.
    ~ClockOnTheFrameLoop() override {
        GlobalTime::http = nullptr;
        GlobalTime::backendBaseUrl.clear();
        GlobalTime::Reset();
    }

    GlobalTime& makeClock() { return loop.engine.createObject("Clock").addComponent<GlobalTime>(); }

    PinnedWorld world; // device zone UTC+2, device clock far from the backend's
    FrameLoop loop;
};

DateTime local(int h, int mi, int s) {
    return DateTime(2024, 3, 10, h, mi, s, 0, DateTimeKind::Local);
}
int64_t unixAt(int h, int mi, int s) {
    return DateTime(2024, 3, 10, h, mi, s, 0, DateTimeKind::Utc).toUnixSeconds();
}

} // namespace

TEST_F(ClockOnTheFrameLoop, TakesTheBackendTimeFromTheMomentItsReplyArrives) {
    GlobalTime::backendBaseUrl = loop.startBackend("2024-03-10T08:15:30.123+00:00");
    // A clock that added the whole running time instead of the time since the reply would read
    // 10:15:50 below, not 10:15:30.
    loop.clock.passTime(20); // the app has run 20 s before the clock starts
    engine::log::Capture capture;
    GlobalTime* made = GlobalTime::Instance(); // none in the scene: a temporary one
    ASSERT_NE(made, nullptr);
    GlobalTime& clock = *made;
    ASSERT_TRUE(loop.runUntil([&] { return clock.IsTimeLodaed; }));
    EXPECT_TRUE(capture.contains("getting real datetime..."));
    EXPECT_TRUE(capture.contains("Success."));
    EXPECT_EQ(loop.server->countRequests("/TimeApi/"), 1u);

    // At the reply: the backend's UTC instant, shown in the device's zone.
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(10, 15, 30));
    EXPECT_EQ(clock.CurrentDate(), unixAt(8, 15, 30));

    // 30 steps of 1/30 s make one second, which must move the local and the Unix reading alike.
    loop.clock.step(30, 1.0 / 30); // one more second of real time
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(10, 15, 31));
    EXPECT_EQ(GlobalTime::CurrentUnixSeconds(), unixAt(8, 15, 31));
    // The rewind moves the local reading an hour on, to 11:15:31, while CurrentDate stays at
    // 08:15:31 UTC. It is static, so it goes back to 0 afterwards.
    GlobalTime::toAddSecondsToRewind = 3600;
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(11, 15, 31));
    EXPECT_EQ(clock.CurrentDate(), unixAt(8, 15, 31));
    GlobalTime::toAddSecondsToRewind = 0;

    loop.clock.step(60);
    EXPECT_EQ(loop.server->countRequests("/TimeApi/"), 1u) << "one fetch per component";
}

TEST_F(ClockOnTheFrameLoop, AFailedFetchLeavesTheDeviceTime) {
    GlobalTime::backendBaseUrl = loop.startBackend("2024-03-10T08:15:30Z");
    backend::ScriptedReply unavailable;
    unavailable.status = 503;
    unavailable.body = "down";
    loop.server->script("/TimeApi/", unavailable);
    engine::log::Capture capture;
    GlobalTime& clock = makeClock();
    // IsTimeLodaed stays false on this path, so the wait has to watch for the logged error
    // instead.
    ASSERT_TRUE(loop.runUntil([&] { return capture.contains("Error: "); }));
    // A few more frames give a late success the chance to show itself before the checks.
    loop.clock.step(3);
    EXPECT_FALSE(clock.IsTimeLodaed);
    EXPECT_FALSE(capture.contains("Success."));
    EXPECT_EQ(GlobalTime::CurrentUtc().year(), 2020) << "still on the device clock";
}

TEST_F(ClockOnTheFrameLoop, AClockDestroyedMidFetchDropsItsRequest) {
    GlobalTime::backendBaseUrl = loop.startBackend("2024-03-10T08:15:30Z");
    backend::ScriptedReply slow;
    slow.body = R"({"datetime":"2024-03-10T08:15:30Z"})";
    // The delay keeps the reply from arriving during the first step, so the object is destroyed
    // with its request still pending.
    slow.delay = std::chrono::milliseconds(200);
    loop.server->script("/TimeApi/", slow);
    engine::log::Capture capture;
    GlobalTime& clock = makeClock();
    loop.clock.step(1); // started: the request is in flight
    ASSERT_EQ(loop.http.pendingCount(), 1u);
    loop.engine.destroy(clock.object());
    // Destruction takes effect within a frame, so one step has to pass before the pending count is
    // read.
    loop.clock.step(1);
    EXPECT_EQ(loop.http.pendingCount(), 0u);
    EXPECT_FALSE(capture.contains("Success."));
    EXPECT_EQ(GlobalTime::CurrentUtc().year(), 2020);
}

namespace {

// Collects what a timer raises. The handlers capture this, so a recorder must stay at the same
// address for as long as its timer can fire.
struct Recorder {
    explicit Recorder(Timer& timer) {
        timer.OnTimerValueChangeEvent.add(this, [this](float v) { values.push_back(v); });
        timer.OnTimerFinishedEvent.add(this, [this] { ++finished; });
    }
    std::vector<float> values;
    int finished = 0;
};

} // namespace

TEST_F(ClockOnTheFrameLoop, TheTickerIsOneKeptComponentSteppedByTheFrames) {
    TimeInvoker& ticker = TimeInvoker::Instance();
    EXPECT_EQ(&TimeInvoker::Instance(), &ticker);
    EXPECT_TRUE(ticker.object().keepAcrossLoads());
    // An empty scene is enough as a load target: what matters is what survives the load, not what
    // arrives with it.
    loop.engine.registerScene("Next", nlohmann::json::object({{"roots", nlohmann::json::array()}}));

    Timer unscaled(TimerType::UpdateUnScaledOneSecond); // on the process's ticker
    Timer scaled(TimerType::UpdateOneSecond);
    // Subscribed before StartTimer, so that values raised from the start onwards are caught.
    Recorder log(unscaled);
    unscaled.StartTimer(3);
    scaled.StartTimer(3);
    // Stopping scaled time separates the two timers: the unscaled one counts on, the scaled one
    // stays at 3.
    loop.engine.time().setTimeScale(0);
    loop.clock.step(1); // the ticker's first frame
    loop.engine.loadScene("Next");
    loop.clock.step(45); // 1.5 s of real time across a scene load
    EXPECT_EQ(log.values, (std::vector<float>{3, 3, 2}));
    EXPECT_FLOAT_EQ(scaled.reminingSeconds, 3) << "scaled seconds stand still at time scale 0";
    // That is 106 frames, about 3.5 s in all, so the three seconds are used up: 1 and 0 follow and
    // the finish event fires.
    loop.clock.step(60);
    EXPECT_EQ(log.values, (std::vector<float>{3, 3, 2, 1, 0}));
    EXPECT_EQ(log.finished, 1);
    // Three more seconds show that a finished timer does not finish again.
    loop.clock.step(90);
    EXPECT_EQ(log.finished, 1);
    EXPECT_EQ(&TimeInvoker::Instance(), &ticker) << "the scene load kept it";
}

TEST(TickerLifetime, ATimerOutlivingItsEngineIsHarmless) {
    auto timer = std::make_unique<Timer>(TimerType::UpdateUnScaledTick);
    {
        engine::ManualClock clock;
        engine::Engine engine(&clock);
        // Replaces the timer built before any engine existed with one that starts ticking on this
        // engine.
        timer = std::make_unique<Timer>(TimerType::UpdateUnScaledTick);
        timer->StartTimer(5);
        clock.step(3);
        EXPECT_LT(timer->reminingSeconds, 5.0f);
    }
    // The engine and its clock are gone here, so pausing, resuming and destroying the timer must
    // all work without a live ticker.
    timer->PauseTimer();
    timer->UnPauseTimer();
    timer.reset();
}
