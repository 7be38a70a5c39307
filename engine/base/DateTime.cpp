// Calendar arithmetic, ISO 8601 text and the time source behind DateTime.
#include "engine/base/DateTime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

// Converts between tick counts, calendar fields and text, and supplies the current time and the
// local UTC offset. Dates go through a day count relative to 1970, which this constant shifts to
// the year-1 origin that ticks use. Anything that needs "now" or an offset asks the installed time
// source, a process-wide pointer that starts at the system clock and can be swapped. Arithmetic
// saturates at the 64-bit limits first, and the DateTime constructor then clamps to the calendar
// range. The parsers return no value on malformed text.
constexpr int64_t DaysTo1970 = 719'162; // days from 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day within the year that starts in March: 1 March gives 0 and 1 January, month index 10,
    // gives 306. The -3 relies on unsigned wrap-around to subtract.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of daysFromCivil: it splits off the 400-year era, then the year, then the March-based
// month, and moves January and February back to the following calendar year at the end. The two
// must stay in step.
constexpr Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of doe before dividing by 365; a plain division would run into the
    // next year too early near the end of an era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil civilOf(int64_t ticks) {
    return civilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970);
}

int64_t clampTicks(long double ticks) {
    // Only NaN differs from itself; it becomes a zero span, as no comparison below would catch it.
    if (!(ticks == ticks)) return 0;
    // Tested with >= because the 64-bit maximum may round up when converted to a floating type,
    // and llround must not be given a value outside its range.
    if (ticks >= static_cast<long double>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    if (ticks <= static_cast<long double>(std::numeric_limits<int64_t>::min()))
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::llround(ticks));
}

int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // An addition can overflow only when both operands have the same sign, so the sign of b alone
    // tells which limit was crossed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

// Seconds of a monotonic clock, from the cheapest clock that has them.
int64_t coarseSeconds() {
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) return static_cast<int64_t>(now.tv_sec);
#endif
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class SystemTimeSource : public TimeSource {
  public:
    int64_t utcNowTicks() override {
        using namespace std::chrono;
        const auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        // One microsecond is ten ticks.
        return DateTime::UnixEpochTicks + since * 10;
    }
    TimeSpan utcOffsetAt(int64_t utcTicks) override {
        const std::time_t t =
            static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
        // The zone lookup is dear and a save formats hundreds of dates: remember recent
        // answers, for at most a second of real time so that a change of zone shows.
        struct Entry {
            std::time_t at = 0;
            int64_t offsetSeconds = 0;
            // No clock reading gives -1, so a fresh entry cannot match, even for t = 0, where the
            // zeroed time would agree.
            int64_t epoch = -1;
        };
        thread_local Entry cache[64];
        const int64_t epoch = coarseSeconds();
        // Times 64 seconds apart share a slot, hence the check of the stored time below. The
        // unsigned cast keeps the index in range for times before 1970. The cache is per thread
        // and needs no lock.
        Entry& e = cache[static_cast<uint64_t>(t) % 64];
        if (e.epoch != epoch || e.at != t) {
            std::tm local{};
            // A failed lookup counts as a zero offset and is not remembered, so the next call
            // tries again.
            if (!localtime_r(&t, &local)) return TimeSpan();
            e = {t, static_cast<int64_t>(local.tm_gmtoff), epoch};
        }
        return TimeSpan(e.offsetSeconds * TimeSpan::TicksPerSecond);
    }
};

SystemTimeSource systemSource;
// Holds a plain pointer without owning it: an installed source must outlive its use by every
// thread that may ask for the time.
std::atomic<TimeSource*> currentSource{&systemSource};

// Local minus UTC for a local wall time (good except within a DST switch hour).
TimeSpan offsetForLocal(int64_t localTicks) {
    TimeSource& src = timeSource();
    // Offsets are looked up by UTC instant, so the local time first stands in for one, and the
    // second lookup corrects it. With +2 before a switch at 01:00 UTC and +3 after, local 02:30
    // first finds +3, then looks at 23:30 the day before and gets the right +2.
    const TimeSpan guess = src.utcOffsetAt(localTicks);
    return src.utcOffsetAt(localTicks - guess.ticks());
}

// Fixed-width decimal digits; false when a non-digit is met or the text is short.
bool readDigits(std::string_view text, size_t& pos, int count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    // Position and output change only after all the digits are valid, so a failed read leaves both
    // as they were.
    pos += count;
    out = v;
    return true;
}

bool readChar(std::string_view text, size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

TimeSource* setTimeSource(TimeSource* source) {
    TimeSource* previous = currentSource.exchange(source ? source : &systemSource);
    // The system source is reported as null, which setTimeSource takes as a request to restore it.
    // The result can thus be handed straight back, as ScopedTimeSource does.
    return previous == &systemSource ? nullptr : previous;
}

TimeSource& timeSource() {
    return *currentSource.load();
}

// ---- TimeSpan ----

TimeSpan TimeSpan::fromMilliseconds(double ms) {
    return TimeSpan(clampTicks(static_cast<long double>(ms) * TicksPerMillisecond));
}
TimeSpan TimeSpan::fromSeconds(double s) {
    return TimeSpan(clampTicks(static_cast<long double>(s) * TicksPerSecond));
}
TimeSpan TimeSpan::fromMinutes(double m) {
    return TimeSpan(clampTicks(static_cast<long double>(m) * TicksPerMinute));
}
TimeSpan TimeSpan::fromHours(double h) {
    return TimeSpan(clampTicks(static_cast<long double>(h) * TicksPerHour));
}
TimeSpan TimeSpan::fromDays(double d) {
    return TimeSpan(clampTicks(static_cast<long double>(d) * TicksPerDay));
}

std::string TimeSpan::toString() const {
    // Work on the magnitude as unsigned so the most negative span does not overflow.
    const bool negative = ticks_ < 0;
    const uint64_t t = negative ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    // The day count is left unwrapped while the hours wrap at 24: a span of 26 hours prints as
    // "1.02:00:00".
    const uint64_t d = t / TicksPerDay;
    const unsigned h = static_cast<unsigned>(t / TicksPerHour % 24);
    const unsigned m = static_cast<unsigned>(t / TicksPerMinute % 60);
    const unsigned s = static_cast<unsigned>(t / TicksPerSecond % 60);
    const unsigned f = static_cast<unsigned>(t % TicksPerSecond);
    char buf[64];
    int n = 0;
    if (negative) buf[n++] = '-';
    if (d) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(d));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", h, m, s);
    if (f) n += std::snprintf(buf + n, sizeof buf - n, ".%07u", f);
    return std::string(buf, n);
}

std::optional<TimeSpan> TimeSpan::parse(std::string_view text) {
    size_t pos = 0;
    const bool negative = readChar(text, pos, '-');
    // Optional "d." before the hours: digits followed by '.' ahead of the first ':'.
    uint64_t days = 0;
    const size_t colon = text.find(':', pos);
    const size_t dot = text.find('.', pos);
    if (colon == std::string_view::npos) return std::nullopt;
    if (dot != std::string_view::npos && dot < colon) {
        // The length limit also keeps the sum of digits far below the 64-bit range.
        if (dot == pos || dot - pos > 8) return std::nullopt;
        for (size_t i = pos; i < dot; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            days = days * 10 + static_cast<uint64_t>(text[i] - '0');
        }
        pos = dot + 1;
    }
    int h, m, s = 0;
    if (!readDigits(text, pos, 2, h) || !readChar(text, pos, ':') || !readDigits(text, pos, 2, m))
        return std::nullopt;
    if (readChar(text, pos, ':') && !readDigits(text, pos, 2, s)) return std::nullopt;
    int64_t fraction = 0;
    if (readChar(text, pos, '.')) {
        int digits = 0;
        // Stops after seven digits; an eighth stays unread and fails the end-of-text check below.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 7) {
            fraction = fraction * 10 + (text[pos++] - '0');
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // Scales a short fraction up to ticks: ".5" is read as 5 and becomes 5,000,000.
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    if (pos != text.size() || h > 23 || m > 59 || s > 59 || days > 10'675'199) return std::nullopt;
    int64_t ticks = static_cast<int64_t>(days) * TicksPerDay + h * TicksPerHour + m * TicksPerMinute +
                    s * TicksPerSecond + fraction;
    return TimeSpan(negative ? -ticks : ticks);
}

// ---- DateTime ----

bool DateTime::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::isValidDate(int year, int month, int day) {
    // A month outside 1 to 12 has no test of its own: daysInMonth returns 0 for it, so no day can
    // pass.
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (!isValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        return;
    const int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::utcNow() {
    return DateTime(timeSource().utcNowTicks(), DateTimeKind::Utc);
}

DateTime DateTime::now() {
    TimeSource& src = timeSource();
    // The clock is read once and the same instant is used for the offset, so the two cannot fall
    // on different sides of a zone change.
    const int64_t utc = src.utcNowTicks();
    return DateTime(saturatingAdd(utc, src.utcOffsetAt(utc).ticks()), DateTimeKind::Local);
}

DateTime DateTime::today() {
    return now().date();
}

DateTime DateTime::fromUnixSeconds(int64_t seconds) {
    // Both bounds are compared in seconds, before the multiplication, which could overflow for
    // large input.
    const int64_t limit = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds > limit) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (seconds < -UnixEpochTicks / TimeSpan::TicksPerSecond) return DateTime(MinTicks, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

int DateTime::year() const {
    return civilOf(ticks_).year;
}
int DateTime::month() const {
    return civilOf(ticks_).month;
}
int DateTime::day() const {
    return civilOf(ticks_).day;
}

int DateTime::dayOfYear() const {
    const int y = year();
    // Subtracting the day number of 1 January gives 0 on that day, hence the final 1.
    return static_cast<int>(ticks_ / TimeSpan::TicksPerDay - (daysFromCivil(y, 1, 1) + DaysTo1970)) + 1;
}

// 0001-01-01 was a Monday.
DayOfWeek DateTime::dayOfWeek() const {
    // Day 0 gives 1, the enum's value for Monday, as Sunday is 0.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::add(TimeSpan span) const {
    // Two limits work in turn: the saturating sum prevents 64-bit wrap-around, then the
    // constructor clamps to the calendar range and the kind is kept.
    return DateTime(saturatingAdd(ticks_, span.ticks()), kind_);
}

DateTime DateTime::toUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(saturatingAdd(ticks_, -offsetForLocal(ticks_).ticks()), DateTimeKind::Utc);
}

DateTime DateTime::toLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(saturatingAdd(ticks_, timeSource().utcOffsetAt(ticks_).ticks()), DateTimeKind::Local);
}

int64_t DateTime::toUnixSeconds() const {
    // One tick before the epoch gives -1, where plain division would give 0.
    const int64_t diff = ticks_ - UnixEpochTicks;
    // Floor, so instants before 1970 do not round toward the epoch.
    return diff >= 0 ? diff / TimeSpan::TicksPerSecond
                     : -((-diff + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

int64_t DateTime::wholeDaysBetween(DateTime from, DateTime to) {
    // Counts full 24-hour stretches, not midnights passed: from 23:00 to 01:00 the next day is 0.
    return (to - from).days();
}

namespace {

// Writes v as exactly `width` decimal digits (v is non-negative and fits).
char* putDigits(char* p, int64_t v, int width) {
    for (int i = width - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return p + width;
}

} // namespace

std::string DateTime::toIsoString() const {
    char buf[IsoMaxLength];
    // The arguments are evaluated first, so buf is filled before the string copies it; the
    // returned length is needed as there is no terminator.
    return std::string(buf, writeIso(buf));
}

// Writes 27 characters for the date and time, plus one for "Z" or six for an offset, at most 33 in
// all, which IsoMaxLength must cover.
size_t DateTime::writeIso(char* buf) const {
    const Civil c = civilOf(ticks_);
    char* p = putDigits(buf, c.year, 4);
    *p++ = '-';
    p = putDigits(p, c.month, 2);
    *p++ = '-';
    p = putDigits(p, c.day, 2);
    *p++ = 'T';
    p = putDigits(p, hour(), 2);
    *p++ = ':';
    p = putDigits(p, minute(), 2);
    *p++ = ':';
    p = putDigits(p, second(), 2);
    *p++ = '.';
    p = putDigits(p, ticks_ % TimeSpan::TicksPerSecond, 7);
    if (kind_ == DateTimeKind::Utc) {
        *p++ = 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The offset is not stored in the value but looked up now, so the same local value can
        // print differently under another time source.
        const int64_t offsetMinutes = offsetForLocal(ticks_).ticks() / TimeSpan::TicksPerMinute;
        // Splitting the magnitude keeps the sign out of the digits: -90 minutes prints as
        // "-01:30".
        const int64_t a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
        *p++ = offsetMinutes < 0 ? '-' : '+';
        p = putDigits(p, a / 60 % 100, 2);
        *p++ = ':';
        p = putDigits(p, a % 60, 2);
    }
    return static_cast<size_t>(p - buf);
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!readDigits(text, pos, 4, y) || !readChar(text, pos, '-') || !readDigits(text, pos, 2, mo) ||
        !readChar(text, pos, '-') || !readDigits(text, pos, 2, d))
        return std::nullopt;
    // Must come before the tick calculation, which expects a real date.
    if (!isValidDate(y, mo, d)) return std::nullopt;
    int64_t fraction = 0;
    if (readChar(text, pos, 'T') || readChar(text, pos, ' ')) {
        if (!readDigits(text, pos, 2, h) || !readChar(text, pos, ':') || !readDigits(text, pos, 2, mi))
            return std::nullopt;
        if (readChar(text, pos, ':')) {
            if (!readDigits(text, pos, 2, s)) return std::nullopt;
            if (readChar(text, pos, '.')) {
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // A digit beyond tick precision is refused, not rounded away.
                    if (++digits > 7) return std::nullopt;
                    fraction = fraction * 10 + (text[pos++] - '0');
                }
                if (digits == 0) return std::nullopt;
                for (; digits < 7; ++digits)
                    fraction *= 10;
            }
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    }
    const int64_t ticks =
        (daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + DaysTo1970) *
            TimeSpan::TicksPerDay +
        h * TimeSpan::TicksPerHour + mi * TimeSpan::TicksPerMinute + s * TimeSpan::TicksPerSecond + fraction;
    // A designator may also follow a bare date, as the time part above is optional.
    if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (readChar(text, pos, 'Z') || readChar(text, pos, 'z'))
        return pos == text.size() ? std::optional(DateTime(ticks, DateTimeKind::Utc)) : std::nullopt;
    // Reading here stays within the text, because the end-of-text case has already returned.
    const char sign = text[pos++];
    if (sign != '+' && sign != '-') return std::nullopt;
    int oh, om;
    if (!readDigits(text, pos, 2, oh)) return std::nullopt;
    // The result is ignored on purpose, since the colon is optional and "+0300" is accepted too.
    readChar(text, pos, ':');
    if (!readDigits(text, pos, 2, om) || pos != text.size() || oh > 23 || om > 59) return std::nullopt;
    const int64_t offset = (oh * 60 + om) * TimeSpan::TicksPerMinute;
    // To UTC (unclamped, so an edge value survives the round trip), then to local time.
    const int64_t utc = sign == '+' ? ticks - offset : ticks + offset;
    // "12:00+03:00" is 09:00 UTC, so with a local offset of +02:00 the result is 11:00. The offset
    // from the text is not kept.
    return DateTime(saturatingAdd(utc, timeSource().utcOffsetAt(utc).ticks()), DateTimeKind::Local);
}

} // namespace engine
