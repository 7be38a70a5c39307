/*
 * Finds the current UTC time by asking time servers in turn and then a web page, and computes the
 * seconds between now and a given moment. Requests queue in NeedUTCTimeHandlers and share one
 * running lookup, whose result, ticks or -1 for failure, answers the whole queue. A good result
 * also refreshes UTC_LocalServer_Offset, with which GetLocalDiffInSeconds corrects the device
 * clock without a new lookup. A separate connection check has its own counter and is timed by
 * update().
 */
#include "foundation/startup/TimersController.h"

#include "engine/base/NumberText.h"
#include "engine/core/Engine.h"
#include "foundation/OwnDebug.h"
#include "foundation/startup/ServerTimeRequest.h"

namespace {

constexpr int64_t TicksPerSecond = engine::TimeSpan::TicksPerSecond;

} // namespace

void TimersController::awake() {
    // A second controller destroys itself; its onDestroy finds the first one registered and leaves
    // that in place.
    if (instance && instance != this) {
        engine().destroy(object());
        return;
    }
    instance = this;
    client().SetPlainRequestMode();
    if (NTPServers.empty())
        NTPServers = {"0.pool.ntp.org", "1.pool.ntp.org", "2.pool.ntp.org", "3.pool.ntp.org"};
    NTPCheckIsRunning = false;
    NeedUTCTimeHandlers.clear();
    object().setKeepAcrossLoads(true);
}

void TimersController::onDestroy() {
    if (instance == this) instance = nullptr;
}

INtpClient& TimersController::client() {
    if (!ntpClient) ntpClient = std::make_shared<NoNtpClient>();
    return *ntpClient;
}

engine::DateTime TimersController::utcNow() const {
    return deviceUtcNow ? deviceUtcNow() : engine::DateTime::utcNow();
}
engine::DateTime TimersController::localNow() const {
    return deviceLocalNow ? deviceLocalNow() : engine::DateTime::now();
}

engine::DateTime TimersController::ConvertNTPTimeToUTC_DT(int64_t ms) {
    const engine::DateTime epoch(1900, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);
    return engine::DateTime(epoch.ticks() + ms * engine::TimeSpan::TicksPerMillisecond,
                            engine::DateTimeKind::Utc);
}

void TimersController::GetRealUTCTime(std::function<void(int64_t)> handler) {
    // Queued before the lookup starts, because a client may answer inside RequestTime, as
    // NoNtpClient does, and a later push would miss that result.
    NeedUTCTimeHandlers.push_back(std::move(handler));
    if (!NTPCheckIsRunning) GetNTPTimeHandler(-1);
}

void TimersController::GetNTPTimeHandler(int64_t ms) {
    // -1 both starts a lookup and reports a failed server; NTPCheckIsRunning tells them apart.
    // With four failing servers NTPCounter goes 0, 1, 2, 3, and at 4 the time page is asked.
    if (ms == -1) {
        if (!NTPCheckIsRunning) {
            NTPCheckIsRunning = true;
            NTPCounter = 0;
        } else {
            ++NTPCounter;
        }
        if (NTPCounter < static_cast<int>(NTPServers.size())) {
            engine::Ref<TimersController> self(this);
            client().RequestTime(NTPServers[static_cast<size_t>(NTPCounter)], [self](int64_t answer) {
                if (TimersController* t = self.get()) t->GetNTPTimeHandler(answer);
            });
        } else {
            Fallback();
        }
        return;
    }
    const engine::DateTime time = ConvertNTPTimeToUTC_DT(ms);
    OwnDebug::Log("got time from ntp", 0);
    // Zero or a year before 2000 goes straight to the time page, without trying the remaining
    // servers.
    if (ms != 0 && time.year() >= 2000) {
        NTPCheckIsRunning = false;
        SendUTCTicksToAllNeededHandlers(time.ticks());
        return;
    }
    Fallback();
}

void TimersController::Fallback() {
    engine::Ref<TimersController> self(this);
    ServerTimeRequest::StartAsync(
        *this, timePageUrl,
        [self](int64_t ms) {
            TimersController* t = self.get();
            if (!t) return;
            OwnDebug::Log("got time from server", 0);
            // Cleared before the handlers run, so one that asks for the time again starts a new
            // lookup.
            t->NTPCheckIsRunning = false;
            t->SendUTCTicksToAllNeededHandlers(ConvertNTPTimeToUTC_DT(ms).ticks());
        },
        [self](const std::string&) {
            TimersController* t = self.get();
            if (!t) return;
            t->NTPCheckIsRunning = false;
            t->SendUTCTicksToAllNeededHandlers(-1);
        });
}

void TimersController::SendUTCTicksToAllNeededHandlers(int64_t ticks) {
    // Positive when the device clock is ahead; a failed lookup keeps the previous offset.
    if (ticks != -1) UTC_LocalServer_Offset = utcNow().ticks() - ticks;
    std::vector<std::function<void(int64_t)>> handlers;
    // Swapping first lets a handler queue a new request without changing the vector being walked.
    handlers.swap(NeedUTCTimeHandlers);
    for (auto& handler : handlers)
        if (handler) handler(ticks);
}

void TimersController::GetFinalTime(int seconds, std::function<void(int64_t)> handler) {
    GetRealUTCTime([seconds, handler](int64_t ticks) {
        if (handler) handler(ticks == -1 ? -1 : ticks + static_cast<int64_t>(seconds) * TicksPerSecond);
    });
}

int TimersController::DiffSeconds(int64_t targetTicks, int64_t nowUtcTicks, int64_t utcMinusLocalTicks,
                                  bool with_time_zonew, bool with_negative) {
    const int64_t d = targetTicks - nowUtcTicks;
    if (d > MaxDiffDays * engine::TimeSpan::TicksPerDay) return 0;
    double s = engine::number::roundHalfEven(static_cast<double>(d) / TicksPerSecond);
    // This lets the target be a local time. At UTC+2 the second part is -7200 s, so a target
    // reading 7290 s past the UTC reading gives 90.
    if (with_time_zonew)
        s += engine::number::roundHalfEven(static_cast<double>(utcMinusLocalTicks) / TicksPerSecond);
    if (s <= 0 && !with_negative) return 0;
    return static_cast<int>(s);
}

int TimersController::GetLocalDiffInSeconds(int64_t cticks, bool with_time_zonew, bool with_negative) const {
    const engine::DateTime utc = utcNow();
    const int64_t utcMinusLocal = utc.ticks() - localNow().ticks();
    // Shifting the target cancels the device clock's error: with the device 10 s fast and a target
    // 60 s away, (60 + 10) - 10 leaves 60. Until a lookup succeeds the offset is 0.
    return DiffSeconds(cticks + UTC_LocalServer_Offset, utc.ticks(), utcMinusLocal, with_time_zonew,
                       with_negative);
}

void TimersController::GetRealDiffInSeconds(int64_t cticks, std::function<void(bool, int)> handler,
                                            bool with_time_zonew, bool with_negative) {
    engine::Ref<TimersController> self(this);
    GetRealUTCTime([self, cticks, handler, with_time_zonew, with_negative](int64_t ticks) {
        TimersController* t = self.get();
        if (!handler) return;
        // The limit is tested here too, so that a target too far away reports false; the 0 from
        // DiffSeconds would look like a moment already reached.
        if (!t || ticks == -1 || cticks - ticks > MaxDiffDays * engine::TimeSpan::TicksPerDay) {
            handler(false, 0);
            return;
        }
        const int64_t utcMinusLocal = t->utcNow().ticks() - t->localNow().ticks();
        handler(true, DiffSeconds(cticks, ticks, utcMinusLocal, with_time_zonew, with_negative));
    });
}

void TimersController::GetLocalServerUTCOffset() {
    // The handler is empty because the wanted effect is the refreshed UTC_LocalServer_Offset.
    GetRealUTCTime([](int64_t) {});
}

void TimersController::CheckInternet(std::function<void(bool)> handler) {
    if (INTPCheckIsRunning) return;
    CheckInternetTimer = 0;
    CheckInternetHandler = std::move(handler);
    INTPCheckIsRunning = true;
    INTPCounter = 0;
    AskNextInternetServer();
}

void TimersController::AskNextInternetServer() {
    if (INTPCounter >= static_cast<int>(NTPServers.size())) {
        INTPCheckIsRunning = false;
        // Taken out of the member before the call, so the handler may start another check and
        // store a new one.
        auto handler = std::move(CheckInternetHandler);
        CheckInternetHandler = nullptr;
        if (handler) handler(false);
        return;
    }
    engine::Ref<TimersController> self(this);
    const int asked = INTPCounter;
    client().RequestTime(NTPServers[static_cast<size_t>(asked)], [self, asked](int64_t answer) {
        TimersController* t = self.get();
        // An answer after the check ended (time-out) or for an older server is dropped.
        if (!t || !t->INTPCheckIsRunning || t->INTPCounter != asked) return;
        if (answer != -1) {
            t->INTPCheckIsRunning = false;
            auto handler = std::move(t->CheckInternetHandler);
            t->CheckInternetHandler = nullptr;
            if (handler) handler(true);
            return;
        }
        ++t->INTPCounter;
        t->AskNextInternetServer();
    });
}

void TimersController::update() {
    if (!INTPCheckIsRunning) return;
    CheckInternetTimer += static_cast<float>(engine().time().deltaTime());
    // The limit covers the whole check, not each server.
    if (CheckInternetTimer > InternetCheckSeconds) {
        INTPCheckIsRunning = false;
        auto handler = std::move(CheckInternetHandler);
        CheckInternetHandler = nullptr;
        if (handler) handler(false);
    }
}
