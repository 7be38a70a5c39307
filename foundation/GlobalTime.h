#pragma once
// The game's clock: the backend's current time taken once per run, advanced by the real
// (unscaled) time that has passed since the reply arrived, so that offers, calendar,
// journals and the save's time stamp do not depend on the device clock. Before the reply
// (or after a failed one) it runs on the device's own clock.
//
// The backend's text is read with its zone designator ("Z" or "+hh:mm"; none means UTC) and
// kept as a UTC base; local time is that plus the device's UTC offset.
#include "engine/base/DateTime.h"

#include <functional>
#include <optional>
#include <string>

class GlobalTime {
  public:
    static GlobalTime& Instance();

    // Seconds added to CurrentLocalDateTime by the offer controller's developer actions.
    static inline int toAddSecondsToRewind = 0;

    // The current time plus the rewind offset, as a local date-time.
    static engine::DateTime CurrentLocalDateTime();
    // Whole seconds since 1970-01-01 UTC of the current time (no rewind offset).
    int CurrentDate() const;

    // Real seconds since the app started, unscaled; the engine's clock in the app, a manual
    // value in tests.
    std::function<double()> realtimeSinceStartup;

    // The backend base address; API_URL() is it followed by "TimeApi/".
    std::string backendBaseUrl;
    std::string API_URL() const { return backendBaseUrl + "TimeApi/"; }

    bool IsTimeLodaed = false;

    // The fetch: BeginFetch logs and gives the address to GET; the reply handler takes the
    // outcome (body on success, error text otherwise). A failure or a text that does not
    // parse keeps the current base.
    std::string BeginFetch();
    void OnTimeReply(bool success, const std::string& bodyOrError);

    // "datetime" text to a UTC instant: the date at the start of the text, the first
    // hh:mm:ss in it, an optional fraction, then the zone designator.
    static std::optional<engine::DateTime> ParseDateTime(const std::string& text);

    // The current UTC instant.
    engine::DateTime CurrentUtc() const;

    // Back to device time (a new run in tests).
    void Reset();

  private:
    double realNow() const;
    void ensureBase() const;

    mutable bool hasBase_ = false;
    mutable engine::DateTime baseUtc_;
    mutable double baseRealtime_ = 0.0;
};
