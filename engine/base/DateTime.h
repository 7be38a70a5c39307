#pragma once
// Calendar date-times and time spans in 100 ns ticks since 0001-01-01 (proleptic Gregorian),
// with a kind (unspecified / UTC / local), ISO 8601 round-trip text, and an injectable
// source of "now" so tests run on a manual clock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static constexpr TimeSpan fromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // Fractional inputs are rounded to the nearest tick.
    static TimeSpan fromMilliseconds(double ms);
    static TimeSpan fromSeconds(double seconds);
    static TimeSpan fromMinutes(double minutes);
    static TimeSpan fromHours(double hours);
    static TimeSpan fromDays(double days);

    constexpr int64_t ticks() const { return ticks_; }
    // Whole components, truncated toward zero (negative spans give negative components).
    constexpr int64_t days() const { return ticks_ / TicksPerDay; }
    constexpr int hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

    constexpr double totalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double totalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double totalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double totalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks_ += o.ticks_;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks_ -= o.ticks_;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]" (the constant form: fraction only when non-zero, 7 digits).
    std::string toString() const;
    static std::optional<TimeSpan> parse(std::string_view text);

  private:
    int64_t ticks_ = 0;
};

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek : uint8_t { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
  public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // The minimal value (0001-01-01T00:00:00, unspecified) stands for "unset".
    constexpr DateTime() = default;
    // Ticks are clamped to [MinTicks, MaxTicks].
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : ticks_(ticks < MinTicks   ? MinTicks
                 : ticks > MaxTicks ? MaxTicks
                                    : ticks),
          kind_(kind) {}
    // Fields out of range (month 13, day 31 of April, ...) give the minimal value; use
    // isValidDate to check first where that matters.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime minValue() { return DateTime(); }
    static constexpr DateTime maxValue() { return DateTime(MaxTicks); }
    static DateTime now();                            // local wall time, kind Local
    static DateTime utcNow();                         // kind Utc
    static DateTime today();                          // local midnight, kind Local
    static DateTime fromUnixSeconds(int64_t seconds); // kind Utc

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month); // 0 for a month out of 1-12
    static bool isValidDate(int year, int month, int day);

    constexpr int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    constexpr bool isMinValue() const { return ticks_ == MinTicks; }

    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    int hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DayOfWeek dayOfWeek() const;
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); } // midnight
    DateTime endOfDay() const {
        return DateTime(date().ticks_ + TimeSpan::TicksPerDay - TimeSpan::TicksPerSecond, kind_);
    } // 23:59:59
    DateTime withKind(DateTimeKind kind) const { return DateTime(ticks_, kind); }

    // Results beyond the representable range are clamped to the minimal / maximal value.
    DateTime add(TimeSpan span) const;
    DateTime addTicks(int64_t ticks) const { return add(TimeSpan(ticks)); }
    DateTime addSeconds(double seconds) const { return add(TimeSpan::fromSeconds(seconds)); }
    DateTime addMinutes(double minutes) const { return add(TimeSpan::fromMinutes(minutes)); }
    DateTime addHours(double hours) const { return add(TimeSpan::fromHours(hours)); }
    DateTime addDays(double days) const { return add(TimeSpan::fromDays(days)); }

    // Conversions through the time source's UTC offset. A UTC value stays as it is in
    // toUniversalTime, a local one in toLocalTime; an unspecified one is taken as local by
    // toUniversalTime and as UTC by toLocalTime.
    DateTime toUniversalTime() const;
    DateTime toLocalTime() const;

    // Whole seconds since 1970-01-01 of the ticks as they stand (no zone conversion).
    int64_t toUnixSeconds() const;
    // Whole days from `from` to `to`, truncated toward zero.
    static int64_t wholeDaysBetween(DateTime from, DateTime to);

    // Comparison and difference look at the ticks only, as the kind is a label.
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime operator+(TimeSpan span) const { return add(span); }
    DateTime operator-(TimeSpan span) const { return add(-span); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // ISO 8601 round-trip text: "2024-12-24T12:00:00.0000000" plus "Z" for UTC or the local
    // offset ("+03:00") for local values.
    std::string toIsoString() const;
    // The same text into buf (at least IsoMaxLength bytes, no terminator); returns its length.
    static constexpr size_t IsoMaxLength = 34;
    size_t writeIso(char* buf) const;
    // Reads "yyyy-MM-dd[THH:mm[:ss[.f{1,7}]]][Z|+hh:mm|-hh:mm]" (also "+hhmm" and a space for
    // "T"). "Z" gives a UTC value; an offset gives a local value converted from that offset
    // to the local one; no designator gives an unspecified value.
    static std::optional<DateTime> parseIso(std::string_view text);

  private:
    int64_t ticks_ = MinTicks;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// Where "now" and the local UTC offset come from. The system source is the default.
class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual int64_t utcNowTicks() = 0;
    // Local time minus UTC at the given UTC instant.
    virtual TimeSpan utcOffsetAt(int64_t utcTicks) = 0;
};

// Installs a source (nullptr restores the system one); returns the previous one.
TimeSource* setTimeSource(TimeSource* source);
TimeSource& timeSource();

// A clock that only moves when told to, with a fixed UTC offset, or one that switches at an
// instant (a daylight-saving change).
class ManualTimeSource : public TimeSource {
  public:
    explicit ManualTimeSource(DateTime utcNow = DateTime(2024, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc),
                              TimeSpan utcOffset = TimeSpan())
        : utcTicks_(utcNow.ticks()), offset_(utcOffset) {}

    int64_t utcNowTicks() override { return utcTicks_; }
    TimeSpan utcOffsetAt(int64_t utcTicks) override {
        return switchTicks_ && utcTicks >= *switchTicks_ ? offsetAfter_ : offset_;
    }

    void setUtcNow(DateTime utc) { utcTicks_ = utc.ticks(); }
    void advance(TimeSpan span) { utcTicks_ += span.ticks(); }
    void setUtcOffset(TimeSpan offset) {
        offset_ = offset;
        switchTicks_.reset();
    }
    // The zone's offset is `before` until the UTC instant `at` and `after` from then on.
    void setUtcOffsetSwitch(TimeSpan before, DateTime at, TimeSpan after) {
        offset_ = before;
        switchTicks_ = at.ticks();
        offsetAfter_ = after;
    }

  private:
    int64_t utcTicks_;
    TimeSpan offset_;
    std::optional<int64_t> switchTicks_;
    TimeSpan offsetAfter_;
};

// Installs a source for the life of a scope (a test).
class ScopedTimeSource {
  public:
    explicit ScopedTimeSource(TimeSource& source) : previous_(setTimeSource(&source)) {}
    ~ScopedTimeSource() { setTimeSource(previous_); }
    ScopedTimeSource(const ScopedTimeSource&) = delete;
    ScopedTimeSource& operator=(const ScopedTimeSource&) = delete;

  private:
    TimeSource* previous_;
};

} // namespace engine
