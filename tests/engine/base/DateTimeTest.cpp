// Date-time calendar fields, arithmetic, ISO 8601 text and the manual time source.
#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

using engine::DateTime;
using engine::DateTimeKind;
using engine::DayOfWeek;
using engine::ManualTimeSource;
using engine::ScopedTimeSource;
using engine::TimeSpan;

namespace {
// A tick is 100 ns, so a second has 10,000,000 of them.
constexpr int64_t Second = TimeSpan::TicksPerSecond;
constexpr int64_t Hour = TimeSpan::TicksPerHour;
} // namespace

TEST(DateTime, FieldsAgreeWithTicksAcrossTheWholeRange) {
    EXPECT_EQ(DateTime(2000, 1, 1).ticks(), 630'822'816'000'000'000);
    EXPECT_EQ(DateTime(1970, 1, 1).ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(2024, 12, 24, 12, 0, 0).ticks(), 638'706'384'000'000'000);
    // 999 ms and 9999 ticks are one tick short of the next second, which makes this the last
    // instant of the range.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).addTicks(9999).ticks(), DateTime::MaxTicks);

    // Every 13th day from year 1 to 9999 maps back to the same fields.
    int64_t previous = -1;
    // 3,652,059 is the number of days in the years 1 to 9999: 9999 * 365 plus 2424 leap days.
    for (int64_t day = 0; day < 3'652'059; day += 13) {
        // Fields are worked out from ticks here and ticks from fields on the next line, so the two
        // conversions check each other. The five hours make sure that the time part survives too.
        const DateTime d(day * TimeSpan::TicksPerDay + 5 * Hour);
        const DateTime rebuilt(d.year(), d.month(), d.day(), d.hour());
        ASSERT_EQ(rebuilt.ticks(), d.ticks()) << day;
        // Starting from -1 lets the first day pass; after that each value must be larger than the
        // last.
        ASSERT_GT(d.ticks(), previous);
        previous = d.ticks();
    }
}

TEST(DateTime, InvalidFieldsGiveTheMinimalValue) {
    // A field out of range gives the minimal value as a whole and does not roll over into the next
    // month. The years show the leap rule: 1900 divides by 100 but not by 400, so it has no 29
    // February, while 2000 has one.
    EXPECT_TRUE(DateTime(2023, 2, 29).isMinValue());
    EXPECT_FALSE(DateTime(2024, 2, 29).isMinValue());
    EXPECT_TRUE(DateTime(1900, 2, 29).isMinValue());
    EXPECT_FALSE(DateTime(2000, 2, 29).isMinValue());
    EXPECT_TRUE(DateTime(2024, 13, 1).isMinValue());
    EXPECT_TRUE(DateTime(2024, 4, 31).isMinValue());
    EXPECT_TRUE(DateTime(2024, 1, 1, 24).isMinValue());
    EXPECT_TRUE(DateTime().isMinValue());
    EXPECT_EQ(DateTime().kind(), DateTimeKind::Unspecified);
}

TEST(DateTime, CalendarOperations) {
    // The day before a leap day, late in the evening, so that small additions cross into 29
    // February and March.
    const DateTime t(2024, 2, 28, 22, 30, 15, 250, DateTimeKind::Local);
    // The right side is Unspecified and the left is Local, so equality goes by ticks and leaves
    // the kind out.
    EXPECT_EQ(t.date(), DateTime(2024, 2, 28));
    EXPECT_EQ(t.date().kind(), DateTimeKind::Local);
    // The end of the day is the whole second 23:59:59, without a fraction.
    EXPECT_EQ(t.endOfDay(), DateTime(2024, 2, 28, 23, 59, 59));
    EXPECT_EQ(t.addDays(1).day(), 29);
    EXPECT_EQ(t.addDays(2).month(), 3);
    // 15.250 s less 0.25 s is 15.000 s, so the millisecond field becomes 0.
    EXPECT_EQ(t.addSeconds(-0.25).millisecond(), 0);
    // 22:30 plus two hours is 00:30 on 29 February, day 31 + 29 = 60.
    EXPECT_EQ(t.addHours(2).dayOfYear(), 60);
    EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Wednesday);
    EXPECT_EQ(DateTime(1, 1, 1).dayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(t.timeOfDay(), TimeSpan(22, 30, 15) + TimeSpan(250 * TimeSpan::TicksPerMillisecond));

    struct Days {
        DateTime from, to;
        int64_t whole;
    };
    // Only full 24-hour spans count, not changes of date: one second short of a day gives 0. The
    // third pair is 47 hours backwards and gives -1, so the result is cut towards zero and not
    // rounded down to -2. The last pair contains 29 February 2024.
    for (const Days& c : {Days{DateTime(2024, 1, 1, 12, 0, 0), DateTime(2024, 1, 2, 11, 59, 59), 0},
                          Days{DateTime(2024, 1, 1, 12, 0, 0), DateTime(2024, 1, 2, 12, 0, 0), 1},
                          Days{DateTime(2024, 1, 3), DateTime(2024, 1, 1, 1, 0, 0), -1},
                          Days{DateTime(2023, 3, 1), DateTime(2024, 3, 1), 366}})
        EXPECT_EQ(DateTime::wholeDaysBetween(c.from, c.to), c.whole);

    // Arithmetic past either end stays at the end.
    EXPECT_TRUE(DateTime().addSeconds(-1).isMinValue());
    EXPECT_EQ(DateTime::maxValue().addDays(1), DateTime::maxValue());
    EXPECT_EQ(DateTime().addTicks(INT64_MIN).ticks(), 0);
}

TEST(DateTime, UnixSeconds) {
    EXPECT_EQ(DateTime(1970, 1, 1).toUnixSeconds(), 0);
    // One tick before 1970 belongs to second -1: here the division rounds down, where cutting
    // towards zero would give 0.
    EXPECT_EQ(DateTime(1970, 1, 1).addTicks(-1).toUnixSeconds(), -1);
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 1).toUnixSeconds(), 1'704'067'201);
    EXPECT_EQ(DateTime::fromUnixSeconds(1'704'067'201), DateTime(2024, 1, 1, 0, 0, 1));
    EXPECT_EQ(DateTime::fromUnixSeconds(1).kind(), DateTimeKind::Utc);
}

TEST(DateTime, IsoTextRoundTripsEachKindAndFraction) {
    // A fixed offset of +03:00 makes the Local results independent of the machine's time zone.
    ManualTimeSource clock(DateTime(2024, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc), TimeSpan(3, 0, 0));
    ScopedTimeSource scoped(clock);
    struct Case {
        const char* text;
        // Ticks of the clock reading in the result's own kind, so for Local values the offset is
        // already included.
        int64_t ticks;
        DateTimeKind kind;
        const char* written;
    };
    const int64_t noon = DateTime(2024, 12, 24, 12, 0, 0).ticks();
    // Fraction digits count from the left: .12 is 1,200,000 ticks, and seven digits reach a single
    // tick. Writing gives all seven every time, which is why text and written differ. For another
    // offset, noon at +01:00 is 11:00 UTC and so 14:00 at +03:00, two hours on; noon at -01:30 is
    // 13:30 UTC and 16:30 local, four and a half hours on.
    const Case cases[] = {
        {"2024-12-24T12:00:00.0000000Z", noon, DateTimeKind::Utc, "2024-12-24T12:00:00.0000000Z"},
        {"2024-12-24T12:00:00Z", noon, DateTimeKind::Utc, "2024-12-24T12:00:00.0000000Z"},
        {"2024-12-24T12:00:00.5Z", noon + Second / 2, DateTimeKind::Utc, "2024-12-24T12:00:00.5000000Z"},
        {"2024-12-24T12:00:00.12Z", noon + 1'200'000, DateTimeKind::Utc, "2024-12-24T12:00:00.1200000Z"},
        {"2024-12-24T12:00:00.123Z", noon + 1'230'000, DateTimeKind::Utc, "2024-12-24T12:00:00.1230000Z"},
        {"2024-12-24T12:00:00.1234Z", noon + 1'234'000, DateTimeKind::Utc, "2024-12-24T12:00:00.1234000Z"},
        {"2024-12-24T12:00:00.12345Z", noon + 1'234'500, DateTimeKind::Utc, "2024-12-24T12:00:00.1234500Z"},
        {"2024-12-24T12:00:00.123456Z", noon + 1'234'560, DateTimeKind::Utc, "2024-12-24T12:00:00.1234560Z"},
        {"2024-12-24T12:00:00.1234567", noon + 1'234'567, DateTimeKind::Unspecified,
         "2024-12-24T12:00:00.1234567"},
        {"2024-12-24T12:00:00+03:00", noon, DateTimeKind::Local, "2024-12-24T12:00:00.0000000+03:00"},
        // Another offset is converted to the local one.
        {"2024-12-24T12:00:00.0000001+01:00", noon + 2 * Hour + 1, DateTimeKind::Local,
         "2024-12-24T14:00:00.0000001+03:00"},
        {"2024-12-24T12:00:00-0130", noon + Hour * 9 / 2, DateTimeKind::Local,
         "2024-12-24T16:30:00.0000000+03:00"},
        {"2024-12-24 12:00", noon, DateTimeKind::Unspecified, "2024-12-24T12:00:00.0000000"},
        {"2024-12-24", noon - 12 * Hour, DateTimeKind::Unspecified, "2024-12-24T00:00:00.0000000"},
        {"0001-01-01T00:00:00", 0, DateTimeKind::Unspecified, "0001-01-01T00:00:00.0000000"},
    };
    for (const Case& c : cases) {
        const auto d = DateTime::parseIso(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->ticks(), c.ticks) << c.text;
        EXPECT_EQ(d->kind(), c.kind) << c.text;
        EXPECT_EQ(d->toIsoString(), c.written) << c.text;
        // The written form must lead back to the same ticks and kind, whichever spelling was read
        // first.
        const auto again = DateTime::parseIso(d->toIsoString());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->ticks(), d->ticks());
        EXPECT_EQ(again->kind(), d->kind());
    }
}

TEST(DateTime, IsoTextAtTheEdgesOfTheRangeIsClampedNotWrapped) {
    ManualTimeSource clock(DateTime(2024, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc), TimeSpan(-5, 0, 0));
    ScopedTimeSource scoped(clock);
    // Midnight at +03:00 is 21:00 UTC on the day before the range begins, and the local offset of
    // -05:00 moves it back further. The result stays at the minimum but keeps its Local kind.
    const auto min = DateTime::parseIso("0001-01-01T00:00:00.0000000+03:00");
    ASSERT_TRUE(min);
    EXPECT_TRUE(min->isMinValue());
    EXPECT_EQ(min->kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime().withKind(DateTimeKind::Local).toIsoString(), "0001-01-01T00:00:00.0000000-05:00");
    // Past the end only once converted: 23:59 at -03:00 is 02:59 UTC the next day.
    const auto inRange = DateTime::parseIso("9999-12-31T23:59:59.9999999-03:00");
    ASSERT_TRUE(inRange);
    // From -03:00 to -05:00 is two hours back, so the result fits even though the UTC value in
    // between does not. Clamping that value too early would lose three of the hours.
    EXPECT_EQ(inRange->ticks(), DateTime::MaxTicks - 2 * Hour);
    // The source is already installed, and the change applies to the next parse. At +05:00 the
    // same text falls in year 10000 and is held at the maximum.
    clock.setUtcOffset(TimeSpan(5, 0, 0));
    const auto max = DateTime::parseIso("9999-12-31T23:59:59.9999999-03:00");
    ASSERT_TRUE(max);
    EXPECT_EQ(max->ticks(), DateTime::MaxTicks);
}

TEST(DateTime, MalformedIsoTextIsRejected) {
    // Besides fields out of range, this covers an eighth fraction digit, which is finer than a
    // tick, offsets that are too short or too long, and text after the end. An hour alone is
    // refused, while hour and minute without seconds are accepted above.
    for (const char* text : {"", "garbage", "2024-13-01T00:00:00", "2023-02-29", "2024-12-24T24:00:00",
                             "2024-12-24T12:60:00", "2024-12-24T12:00:00.", "2024-12-24T12:00:00.12345678",
                             "2024-12-24T12:00:00+3", "2024-12-24T12:00:00Zx", "2024-12-24T12:00:00+03:00:00",
                             "24-12-24", "2024/12/24", "2024-12-24T", "2024-12-24T12"})
        EXPECT_FALSE(DateTime::parseIso(text)) << text;
}

TEST(DateTime, NowComesFromTheInstalledSource) {
    // 22:00 UTC is 01:00 on New Year's Day at +03:00, so local and UTC values differ in day, month
    // and year.
    ManualTimeSource clock(DateTime(2024, 12, 31, 22, 0, 0, 0, DateTimeKind::Utc), TimeSpan(3, 0, 0));
    {
        ScopedTimeSource scoped(clock);
        EXPECT_EQ(DateTime::utcNow(), DateTime(2024, 12, 31, 22, 0, 0));
        EXPECT_EQ(DateTime::utcNow().kind(), DateTimeKind::Utc);
        EXPECT_EQ(DateTime::now(), DateTime(2025, 1, 1, 1, 0, 0));
        EXPECT_EQ(DateTime::now().kind(), DateTimeKind::Local);
        EXPECT_EQ(DateTime::today(), DateTime(2025, 1, 1));
        EXPECT_EQ(DateTime::now().toUniversalTime(), DateTime::utcNow());
        EXPECT_EQ(DateTime::utcNow().toLocalTime(), DateTime::now());
        clock.advance(TimeSpan::fromSeconds(90));
        clock.setUtcOffset(TimeSpan(-2, 0, 0));
        // 22:00 plus 90 s is 22:01:30 UTC, and two hours less puts it back into the old year.
        EXPECT_EQ(DateTime::now(), DateTime(2024, 12, 31, 20, 1, 30));
    }
    // Back on the system clock: some time after this code was written.
    EXPECT_GT(DateTime::utcNow(), DateTime(2024, 1, 1));
}

TEST(DateTime, LocalTimeFollowsADaylightSavingSwitchOfTheManualClock) {
    // +01:00 until 01:00 UTC, then +02:00: local 02:00 jumps to 03:00.
    ManualTimeSource clock(DateTime(2024, 3, 31, 0, 30, 0, 0, DateTimeKind::Utc));
    clock.setUtcOffsetSwitch(TimeSpan(1, 0, 0), DateTime(2024, 3, 31, 1, 0, 0, 0, DateTimeKind::Utc),
                             TimeSpan(2, 0, 0));
    ScopedTimeSource scoped(clock);
    EXPECT_EQ(DateTime::now(), DateTime(2024, 3, 31, 1, 30, 0));
    clock.advance(TimeSpan(1, 0, 0));
    // The clock stands at 01:30 UTC, past the switch, so two hours are added where one was before.
    EXPECT_EQ(DateTime::now(), DateTime(2024, 3, 31, 3, 30, 0));
    // Each local time goes back to its own instant.
    const DateTime before = DateTime(2024, 3, 31, 1, 30, 0, 0, DateTimeKind::Local);
    // The offset is chosen for the time being converted, not for the present: 01:30 lies before
    // the switch and loses one hour. The current +02:00 would give 23:30 on the day before.
    EXPECT_EQ(before.toUniversalTime(), DateTime(2024, 3, 31, 0, 30, 0));
    EXPECT_EQ(DateTime::now().toUniversalTime(), DateTime(2024, 3, 31, 1, 30, 0));
}

TEST(TimeSpan, ComponentsTotalsAndText) {
    const TimeSpan s = TimeSpan::fromDays(1) + TimeSpan(2, 3, 4) + TimeSpan::fromMilliseconds(5);
    EXPECT_EQ(s.days(), 1);
    EXPECT_EQ(s.hours(), 2);
    EXPECT_EQ(s.minutes(), 3);
    EXPECT_EQ(s.seconds(), 4);
    EXPECT_EQ(s.milliseconds(), 5);
    EXPECT_DOUBLE_EQ(TimeSpan::fromSeconds(90).totalMinutes(), 1.5);
    // Components are cut towards zero and carry the sign: -1.5 s has -1 seconds.
    EXPECT_EQ(TimeSpan::fromSeconds(-1.5).seconds(), -1);

    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days come before a dot and a fraction appears only when it is not zero; 5 ms are 50,000
    // ticks, written .0050000. A negative span has one sign in front. INT64_MIN has no positive
    // counterpart in 64 bits, so its digits cannot be had by simply negating it.
    for (const Case& c : {Case{TimeSpan(), "00:00:00"}, Case{s, "1.02:03:04.0050000"},
                          Case{-TimeSpan::fromSeconds(61), "-00:01:01"},
                          Case{TimeSpan(INT64_MIN), "-10675199.02:48:05.4775808"}}) {
        EXPECT_EQ(c.span.toString(), c.text);
        // The smallest span is checked for its text alone and is left out of the way back.
        if (c.span.ticks() != INT64_MIN) {
            EXPECT_EQ(TimeSpan::parse(c.text), c.span) << c.text;
        }
    }
    // All three parts are required, and each must stay in range: 24 hours have to be written as a
    // day, not as 24:00:00.
    for (const char* bad : {"", "1", "1:2", "00:60:00", "24:00:00", "00:00:00.", "x.00:00:00", "00:00:00z"})
        EXPECT_FALSE(TimeSpan::parse(bad)) << bad;
}
