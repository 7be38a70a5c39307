#pragma once
// The game's clock: the backend's current time taken once per run, advanced by the real
// (unscaled) time that has passed since the reply arrived, so that offers, calendar,
// journals and the save's time stamp do not depend on the device clock. Before the reply
// (or after a failed one) it runs on the device's own clock.
//
// The backend's text is read with its zone designator ("Z" or "+hh:mm"; none means UTC) and
// kept as a UTC base; local time is that plus the device's UTC offset. The base is
// process-wide; the component fetches it when it starts. A backend time before 2020 or
// more than 50 years ahead of the device clock is refused like a garbage reply: a lying or
// broken server must not move every journal, timer and save stamp by decades.
// Unix seconds are 64-bit, so nothing wraps in 2038.
#include "engine/base/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/MonoSingleton.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class HttpClient;
}

class GlobalTime : public MonoSingleton<GlobalTime> {
  public:
    // Seconds added to CurrentLocalDateTime by the offer controller's developer actions.
    static inline int toAddSecondsToRewind = 0;

    // Where the fetch goes: the app's HTTP client (polled by the frame loop) and the
    // backend base address; API_URL() is the address followed by "TimeApi/".
    static inline engine::HttpClient* http = nullptr;
    static inline std::string backendBaseUrl;
    static std::string API_URL() { return backendBaseUrl + "TimeApi/"; }

    // Real seconds since the app started, unscaled. Unset: the current engine's reading
    // (the process's own steady clock without an engine).
    static inline std::function<double()> realtimeSinceStartup;

    const engine::DateTime UnixEpoch = engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);
    bool IsTimeLodaed = false;
    bool IsTimeSynchronized = false;

    // The current time plus the rewind offset, as a local date-time.
    static engine::DateTime CurrentLocalDateTime();
    // The local date-time that many seconds away from now on the game clock.
    static engine::DateTime LocalDateTimeFromNow(double seconds);

    // Durations between dates of the game's records (local or UTC), measured between their
    // UTC instants: a change of the zone's offset in between (daylight saving) adds or takes
    // no time. Local dates serve only day boundaries.
    static double SecondsBetween(engine::DateTime from, engine::DateTime to);
    // From a date of the records to now on the game clock (rewind offset included).
    static double SecondsSince(engine::DateTime since);
    // Whole seconds since 1970-01-01 UTC of the current time (no rewind offset).
    int64_t CurrentDate() const { return CurrentUnixSeconds(); }
    // The same without an instance (the save's time stamp).
    static int64_t CurrentUnixSeconds();
    // The current UTC instant.
    static engine::DateTime CurrentUtc();

    // The fetch, once per component: GET API_URL and take the reply.
    void start() override;
    engine::Routine Fetch();
    // The reply: body on success, error text otherwise. A failure or a text that does not
    // parse keeps the current base.
    void OnTimeReply(bool success, const std::string& bodyOrError);

    // "datetime" text to a UTC instant: the date at the start of the text, the first
    // hh:mm:ss in it, an optional fraction, then the zone designator.
    static std::optional<engine::DateTime> ParseDateTime(const std::string& text);
    // Whether a backend time can be believed, given the device's own UTC time.
    static bool IsPlausibleServerTime(const engine::DateTime& serverUtc, const engine::DateTime& deviceUtc);

    // Back to device time (a new run in tests).
    static void Reset();

  private:
    static double realNow();
    static void ensureBase();

    static inline bool hasBase_ = false;
    static inline engine::DateTime baseUtc_;
    static inline double baseRealtime_ = 0.0;
};
ENGINE_REGISTER_COMPONENT(GlobalTime, engine::Component, "GlobalTime");
