/*
 * Keeps a game clock as a base UTC time plus the real time elapsed since that base was taken. The
 * base comes from the device clock on first use and is replaced when a time request brings a
 * readable and plausible reply. A failed request leaves the base alone, so time can be read at any
 * moment. Local times and SecondsSince also add the shared rewind offset, while CurrentUtc and
 * CurrentUnixSeconds do not.
 */
#include "foundation/GlobalTime.h"

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {

struct TimeData {
    std::string datetime;
    template <class V> void Fields(V& v) { v("datetime", datetime); }
};

// Counts from its own first call, so only differences between two readings mean anything.
double processSeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A range past the end of the text gives false, so the parser can probe positions without checking
// the length first.
bool digitsAt(const std::string& text, size_t at, size_t count) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The range must have passed digitsAt, since std::stoi throws on text without digits.
int number(const std::string& text, size_t at, size_t count) {
    return std::stoi(text.substr(at, count));
}

} // namespace

// An installed clock function comes first, then the engine's clock, then the process clock.
double GlobalTime::realNow() {
    if (realtimeSinceStartup) return realtimeSinceStartup();
    if (engine::Engine* engine = engine::Engine::current()) return engine->realtimeSinceStartup();
    return processSeconds();
}

// Takes both halves of the base together; CurrentUtc is right only if they describe the same
// moment.
void GlobalTime::ensureBase() {
    if (hasBase_) return;
    hasBase_ = true;
    baseUtc_ = engine::DateTime::utcNow();
    baseRealtime_ = realNow();
}

engine::DateTime GlobalTime::CurrentUtc() {
    ensureBase();
    // With a base of 12:00:00 taken at real time 40, a reading of 100 gives 12:01:00. Changing the
    // device clock after the base was taken does not move this time.
    return baseUtc_.addSeconds(realNow() - baseRealtime_).withKind(engine::DateTimeKind::Utc);
}

engine::DateTime GlobalTime::CurrentLocalDateTime() {
    return LocalDateTimeFromNow(0);
}

engine::DateTime GlobalTime::LocalDateTimeFromNow(double seconds) {
    // Stepped on the UTC line, then dated in the zone of that moment.
    return CurrentUtc().addSeconds(toAddSecondsToRewind + seconds).toLocalTime();
}

// Both ends go to UTC first, so a local and a UTC value can be mixed and a daylight-saving change
// between them does not distort the result. It is negative when `to` is earlier.
double GlobalTime::SecondsBetween(engine::DateTime from, engine::DateTime to) {
    return (to.toUniversalTime() - from.toUniversalTime()).totalSeconds();
}

double GlobalTime::SecondsSince(engine::DateTime since) {
    return SecondsBetween(since, CurrentUtc().addSeconds(toAddSecondsToRewind));
}

int64_t GlobalTime::CurrentUnixSeconds() {
    return CurrentUtc().toUnixSeconds();
}

bool GlobalTime::IsPlausibleServerTime(const engine::DateTime& serverUtc, const engine::DateTime& deviceUtc) {
    static const engine::DateTime earliest(2020, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc);
    if (serverUtc < earliest) return false;
    // Allows fifty years past the device's date, capped at 9999, the last year a date-time can
    // hold.
    const int year = std::min(deviceUtc.year() + 50, 9999);
    // A device date of 29 February 2024 leads to 2074, which is not a leap year, so the day drops
    // to 28 and the date stays valid.
    const int day = std::min(deviceUtc.day(), engine::DateTime::daysInMonth(year, deviceUtc.month()));
    const engine::DateTime latest(year, deviceUtc.month(), day, deviceUtc.hour(), deviceUtc.minute(),
                                  deviceUtc.second(), 0, engine::DateTimeKind::Utc);
    return serverUtc <= latest;
}

// The next reading takes a new base from the device clock.
void GlobalTime::Reset() {
    hasBase_ = false;
}

void GlobalTime::start() {
    startRoutine(Fetch());
}

engine::Routine GlobalTime::Fetch() {
    OwnDebug::Log("getting real datetime...");
    if (!http) {
        OnTimeReply(false, "no HTTP client");
        co_return;
    }
    engine::HttpRequest request;
    request.url = API_URL();
    engine::HttpCall call(*http, std::move(request));
    engine::HttpResponse reply = co_await call;
    if (reply.ok())
        OnTimeReply(true, reply.body);
    else
        OnTimeReply(false, reply.error.empty() ? std::string(engine::toString(reply.outcome)) : reply.error);
}

// The second argument is the reply body on success and an error text otherwise. Each early return
// comes before the base is touched, so a bad reply can't leave it half changed.
void GlobalTime::OnTimeReply(bool success, const std::string& bodyOrError) {
    if (!success) {
        OwnDebug::Log("Error: " + bodyOrError);
        return;
    }
    TimeData data;
    auto read = engine::json::read(bodyOrError, data);
    auto parsed = read ? ParseDateTime(data.datetime) : std::nullopt;
    if (!parsed) {
        OwnDebug::Log("Error: the time reply could not be read");
        return;
    }
    if (!IsPlausibleServerTime(*parsed, engine::DateTime::utcNow())) {
        OwnDebug::Log("Error: the backend time " + data.datetime + " is not plausible; the device clock serves");
        return;
    }
    // Replaces a base taken earlier from the device clock, so times read before and after this
    // point may jump.
    hasBase_ = true;
    baseUtc_ = *parsed;
    baseRealtime_ = realNow();
    IsTimeLodaed = true;
    OwnDebug::Log("Success.");
}

// Reads a yyyy-MM-dd date at the start and the first hh:mm:ss found in the text, then converts to
// UTC. Anything missing or out of range gives no value.
std::optional<engine::DateTime> GlobalTime::ParseDateTime(const std::string& text) {
    if (!digitsAt(text, 0, 4) || text.size() < 10 || text[4] != '-' || !digitsAt(text, 5, 2) ||
        text[7] != '-' || !digitsAt(text, 8, 2))
        return std::nullopt;
    int year = number(text, 0, 4), month = number(text, 5, 2), day = number(text, 8, 2);
    size_t at = std::string::npos;
    for (size_t i = 0; i + 8 <= text.size(); ++i) {
        if (digitsAt(text, i, 2) && text[i + 2] == ':' && digitsAt(text, i + 3, 2) && text[i + 5] == ':' &&
            digitsAt(text, i + 6, 2)) {
            at = i;
            break;
        }
    }
    if (at == std::string::npos) return std::nullopt;
    int hour = number(text, at, 2), minute = number(text, at + 3, 2), second = number(text, at + 6, 2);
    if (!engine::DateTime::isValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Fractions of a second are dropped; the designator after them moves the value to UTC.
    size_t p = at + 8;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            ++p;
    }
    engine::DateTime value(year, month, day, hour, minute, second, 0, engine::DateTimeKind::Utc);
    if (p < text.size() && (text[p] == '+' || text[p] == '-') && digitsAt(text, p + 1, 2)) {
        int sign = text[p] == '+' ? 1 : -1;
        int offsetHours = number(text, p + 1, 2);
        int offsetMinutes = 0;
        size_t q = p + 3;
        if (q < text.size() && text[q] == ':') ++q;
        if (digitsAt(text, q, 2)) offsetMinutes = number(text, q, 2);
        // A zone ahead of UTC is subtracted: "2024-03-05T10:20:30.123+05:30" gives 330 minutes and
        // so 04:50:30. The colon and the minutes are optional, and without an offset the time is
        // taken as UTC.
        value = value.addMinutes(-sign * (offsetHours * 60 + offsetMinutes));
    }
    return value.withKind(engine::DateTimeKind::Utc);
}
