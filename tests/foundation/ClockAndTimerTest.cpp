// The game clock against a manual device clock and real-time counter, and countdown timers
// driven by a ticker stepped with fixed frame times (no real waiting anywhere).
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/GlobalTime.h"
#include "foundation/TimeInvoker.h"
#include "foundation/Timer.h"

#include <gtest/gtest.h>

using namespace foundation_test;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Expected Unix seconds from UTC calendar fields, independent of the device's zone.
int64_t unix(int y, int mo, int d, int h, int mi, int s) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc).toUnixSeconds();
}

// Takes the fields as the device's wall clock and converts nothing, so expected values must
// already include the zone offset.
DateTime local(int y, int mo, int d, int h, int mi, int s) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}

} // namespace

TEST(GlobalTime, BackendTimeWithADeviceOffset) {
    PinnedWorld world(engine::TimeSpan(2, 0, 0)); // device at UTC+2, its clock elsewhere
    // The device clock is years away from the reply, so a result taken from it would be easy to
    // tell.
    world.clock().setUtcNow(DateTime(2020, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    GlobalTime clock;
    world.realtime = 20.0; // the reply arrives when the app has run 20 s
    // The reply's 08:15:30 UTC becomes 10:15:30 at UTC+2, and its fraction of a second is dropped.
    // The counter reading of 20 becomes the start for later times.
    clock.OnTimeReply(true, R"({"datetime":"2024-03-10T08:15:30.123+00:00"})");
    EXPECT_TRUE(clock.IsTimeLodaed);
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(2024, 3, 10, 10, 15, 30));
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime().kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.CurrentDate(), unix(2024, 3, 10, 8, 15, 30));

    // Five seconds on the counter move the time from 30 to 35 seconds past the minute.
    world.realtime = 25.0; // real time counts from the reply, whatever the device clock does
    world.clock().setUtcNow(DateTime(2031, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(2024, 3, 10, 10, 15, 35));
    EXPECT_EQ(clock.CurrentDate(), unix(2024, 3, 10, 8, 15, 35));

    GlobalTime::toAddSecondsToRewind = 3600;
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(2024, 3, 10, 11, 15, 35));
    EXPECT_EQ(clock.CurrentDate(), unix(2024, 3, 10, 8, 15, 35))
        << "the rewind leaves the Unix seconds alone";
    // The offset is static and would shift the times in later tests if it stayed set.
    GlobalTime::toAddSecondsToRewind = 0;
}

TEST(GlobalTime, ParsingTheBackendText) {
    struct Case {
        const char* text;
        std::optional<DateTime> utc;
    };
    const DateTime base(2024, 3, 10, 8, 15, 30, 0, DateTimeKind::Utc);
    // Offsets are subtracted to reach UTC: 11:15:30 at +03:00 and 03:45:30 at -04:30 both give
    // 08:15:30. A text without an offset counts as UTC, and fractions are cut rather than rounded.
    // A date alone, a time placed before the date, 30 February and hour 25 give no value.
    const Case cases[] = {
        {"2024-03-10T08:15:30.123+00:00", base},
        {"2024-03-10 08:15:30", base},
        {"2024-03-10T08:15:30Z", base},
        {"2024-03-10T11:15:30.999999+03:00", base},
        {"2024-03-10T03:45:30-04:30", base},
        {"2024-03-10T11:15:30+0300", base},
        {"garbage", std::nullopt},
        {"2024-03-10", std::nullopt},
        {"at 08:15:30 on 2024-03-10", std::nullopt},
        {"2024-02-30T08:15:30Z", std::nullopt},
        {"2024-03-10T25:15:30Z", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = GlobalTime::ParseDateTime(c.text);
        EXPECT_EQ(parsed.has_value(), c.utc.has_value()) << c.text;
        // A mismatch in presence is already reported above; the values are read when both exist.
        if (parsed && c.utc) {
            EXPECT_EQ(*parsed, *c.utc) << c.text;
        }
    }
}

// Without a usable reply both the local time and the Unix seconds follow the device clock: 10 and
// then 5 seconds take 08:15:30 UTC to 08:15:45.
TEST(GlobalTime, DeviceTimeUntilAGoodReply) {
    PinnedWorld world; // device clock 2024-03-10 08:15:30 UTC, zone +3
    GlobalTime clock;
    world.advance(10); // app start to first use
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(2024, 3, 10, 11, 15, 40))
        << "the device clock, not ahead of it";
    world.advance(5);
    EXPECT_EQ(clock.CurrentDate(), unix(2024, 3, 10, 8, 15, 45));

    // The capture has to exist before the replies, since the checks below read what they log.
    engine::log::Capture capture;
    // Three ways to fail: the request itself, JSON whose date does not parse, and text that is not
    // JSON. None may mark the time as loaded or disturb the running time.
    clock.OnTimeReply(false, "HTTP/1.1 503 Service Unavailable");
    clock.OnTimeReply(true, R"({"datetime":"no date here"})");
    clock.OnTimeReply(true, "not json");
    EXPECT_FALSE(clock.IsTimeLodaed);
    EXPECT_EQ(clock.CurrentDate(), unix(2024, 3, 10, 8, 15, 45));
    EXPECT_TRUE(capture.contains("Error: HTTP/1.1 503 Service Unavailable"));
    EXPECT_FALSE(capture.contains("Success."));
}

// The stamp is 00:30 UTC, shown as 01:30. One hour later it is 01:30 UTC, shown as 03:30 under the
// new offset. Wall clocks differ by two hours, yet the duration has to be 3600 seconds, so local
// fields cannot simply be subtracted.
TEST(GlobalTime, DurationsRunBetweenUtcInstantsAcrossAZoneSwitch) {
    PinnedWorld world(engine::TimeSpan(1, 0, 0));
    // +01:00 until 01:00 UTC, then +02:00.
    world.clock().setUtcOffsetSwitch(engine::TimeSpan(1, 0, 0),
                                     DateTime(2024, 3, 31, 1, 0, 0, 0, DateTimeKind::Utc),
                                     engine::TimeSpan(2, 0, 0));
    world.clock().setUtcNow(DateTime(2024, 3, 31, 0, 30, 0, 0, DateTimeKind::Utc));
    GlobalTime::Reset();
    const DateTime stamp = GlobalTime::CurrentLocalDateTime();
    EXPECT_EQ(stamp, local(2024, 3, 31, 1, 30, 0));
    EXPECT_EQ(GlobalTime::LocalDateTimeFromNow(3600), local(2024, 3, 31, 3, 30, 0)) << "an hour of real time";
    world.advance(3600);
    EXPECT_EQ(GlobalTime::CurrentLocalDateTime(), local(2024, 3, 31, 3, 30, 0));
    EXPECT_DOUBLE_EQ(GlobalTime::SecondsSince(stamp), 3600);
    EXPECT_DOUBLE_EQ(GlobalTime::SecondsBetween(stamp, DateTime(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Utc)),
                     3600)
        << "a UTC date and a local one compare as instants";
    // The rewind adds to the elapsed hour: 3600 + 600 = 4200.
    GlobalTime::toAddSecondsToRewind = 600;
    EXPECT_DOUBLE_EQ(GlobalTime::SecondsSince(stamp), 4200) << "the rewind offset moves now";
    GlobalTime::toAddSecondsToRewind = 0;
}

namespace {

// Records both timer events in one list, so their relative order can be checked. The handlers
// capture this, so a log must stay in place while its timer can still fire.
struct TimerLog {
    explicit TimerLog(Timer& timer) {
        timer.OnTimerValueChangeEvent.add(
            this, [this](float v) { events.push_back(std::to_string(static_cast<int>(v * 10))); });
        timer.OnTimerFinishedEvent.add(this, [this] { events.push_back("done"); });
    }
    // Hands over the events and empties the list, so each check sees what happened since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events; // value-changed as tenths of a second, "done" for finished
};

using V = std::vector<std::string>;

// Frames of 1/30 s; the time scale applies to the scaled time only.
void runFrames(TimeInvoker& ticker, int frames, float timeScale = 1.0f) {
    for (int i = 0; i < frames; ++i)
        ticker.Update(timeScale / 30.0f, 1.0f / 30.0f);
}

} // namespace

TEST(Timer, OneSecondTimerTicksOncePerSecondAndFinishesOnce) {
    TimeInvoker ticker;
    Timer timer(TimerType::UpdateUnScaledOneSecond, &ticker);
    TimerLog log(timer);
    timer.StartTimer(3);
    // Starting with a value reports it twice before any time has passed.
    EXPECT_EQ(log.take(), (V{"30", "30"}));
    runFrames(ticker, 29);
    EXPECT_TRUE(log.take().empty());
    // Frame 31 is past the first second even if thirty float additions of 1/30 fall just short of
    // 1. The later runs of 30 frames keep that margin.
    runFrames(ticker, 2);
    EXPECT_EQ(log.take(), (V{"20"}));
    runFrames(ticker, 30);
    EXPECT_EQ(log.take(), (V{"10"}));
    runFrames(ticker, 30);
    EXPECT_EQ(log.take(), (V{"0", "done"}));
    // Four more seconds show that the finished timer has stopped counting and does not finish
    // again.
    runFrames(ticker, 120);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(timer.IsListening());
}

TEST(Timer, SecondsAreSharedByAllTimersAndComeOnePerFrame) {
    TimeInvoker ticker;
    // The ticker has 0.7 seconds gathered before the timer exists, so the timer's first second
    // comes after a further 0.3.
    ticker.Update(0.7f, 0.7f);
    Timer timer(TimerType::UpdateUnScaledOneSecond, 5, &ticker);
    TimerLog log(timer);
    timer.StartTimer();
    log.take();
    ticker.Update(0.3f, 0.3f); // the ticker's second, not the timer's
    EXPECT_EQ(log.take(), (V{"40"}));
    ticker.Update(2.5f, 2.5f); // a long frame gives one second now, the rest later
    EXPECT_EQ(log.take(), (V{"30"}));
    // A frame of no length still delivers a second, because 1.5 of the earlier 2.5 seconds were
    // left over.
    ticker.Update(0.0f, 0.0f);
    EXPECT_EQ(log.take(), (V{"20"}));
}

TEST(Timer, ScaledAndUnscaledTimersUnderATimeScaleOfZero) {
    TimeInvoker ticker;
    Timer scaled(TimerType::UpdateOneSecond, &ticker), unscaled(TimerType::UpdateUnScaledOneSecond, &ticker);
    scaled.StartTimer(2);
    unscaled.StartTimer(2);
    // At scale zero the scaled time stands still while 31 unscaled frames pass one second, so one
    // timer drops from 2 to 1 and the other stays.
    runFrames(ticker, 31, 0.0f);
    EXPECT_FLOAT_EQ(scaled.reminingSeconds, 2.0f);
    EXPECT_FLOAT_EQ(unscaled.reminingSeconds, 1.0f);
}

TEST(Timer, PauseResumeRestartAndStop) {
    TimeInvoker ticker;
    // This type counts down by the frame time on each frame, so 10.5 becomes 10.4 after 0.1
    // seconds without waiting for a full second.
    Timer timer(TimerType::UpdateUnScaledTick, &ticker);
    TimerLog log(timer);
    timer.StartTimer(10.5f);
    ticker.Update(0.1f, 0.1f);
    timer.PauseTimer();
    log.take();
    // Three seconds of frames pass while paused, and neither the value nor the log changes.
    runFrames(ticker, 90);
    EXPECT_FLOAT_EQ(timer.reminingSeconds, 10.4f);
    EXPECT_TRUE(log.take().empty());
    timer.UnPauseTimer();
    EXPECT_EQ(log.take(), (V{"104"}));
    // Resuming and starting a timer that already runs must not hook it to the ticker again: one
    // count gives 10.4 - 0.5 = 9.9, two would give 9.4.
    timer.UnPauseTimer();
    timer.StartTimer();
    log.take();
    ticker.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(timer.reminingSeconds, 9.9f) << "restarting a running timer does not make it count twice";
    // Stopping sets the rest to zero and counts as finishing; the leading 99 comes from the frame
    // before it.
    timer.StopTimer();
    EXPECT_EQ(log.take(), (V{"99", "0", "done"}));
    runFrames(ticker, 30);
    EXPECT_TRUE(log.take().empty());
}

TEST(Timer, StartingOrResumingAtZero) {
    TimeInvoker ticker;
    Timer timer(TimerType::UpdateUnScaledOneSecond, &ticker);
    TimerLog log(timer);
    engine::log::Capture capture;
    // Starting with nothing left finishes at once, with a warning, and reports "done" before the
    // zero value. Resuming at zero, further down, reports them the other way round.
    timer.StartTimer();
    EXPECT_EQ(log.take(), (V{"done", "0"}));
    EXPECT_TRUE(
        capture.contains(engine::log::Level::Warning, "Trying to start timer with remining seconds = 0"));
    runFrames(ticker, 90);
    EXPECT_TRUE(log.take().empty()) << "finished once";

    timer.UnPauseTimer();
    EXPECT_EQ(log.take(), (V{"0", "done"}));
    runFrames(ticker, 60);
    EXPECT_TRUE(log.take().empty());

    Timer negative(TimerType::UpdateUnScaledOneSecond, &ticker);
    TimerLog negativeLog(negative);
    // Drops the earlier warning, so the next check covers the negative start alone.
    capture.clear();
    negative.StartTimer(-1.0f);
    EXPECT_FALSE(capture.contains("Trying to start"));
    // A negative value does not count as zero at the start: it is reported as it is, and the next
    // second brings it to 0 and finishes it.
    runFrames(ticker, 30);
    EXPECT_EQ(negativeLog.take(), (V{"-10", "-10", "0", "done"}));
}
