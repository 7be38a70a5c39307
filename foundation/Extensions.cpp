/*
 * Builds short display texts for times, dates, large numbers and counted nouns. Most go through
 * FormatComposite or Localiz, and the culture comes from the caller's choice here: the current one
 * for numbers, the game language for month names, the invariant one for plain dates. The date and
 * number helpers return plain strings, while the noun helpers pass a failure on to their caller.
 */
#include "foundation/Extensions.h"

#include "foundation/CompositeFormat.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"

#include <cctype>

namespace {

std::string two(int value) {
    return (value < 10 && value >= 0 ? "0" : "") + std::to_string(value);
}

// A formatting error becomes an empty string here, so callers cannot tell it from an empty result.
std::string format(std::string_view pattern, const FormatArgs& args, const CultureInfo& culture) {
    auto text = FormatComposite(pattern, args, culture);
    return text ? std::move(text.value()) : std::string();
}

// Lower case for the month names: ASCII, Latin-1, Latin Extended-A pairs and Cyrillic.
std::string lowerCase(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(std::tolower(c));
            ++i;
            continue;
        }
        // Decodes a two-byte UTF-8 character and encodes both bytes anew, because the lead byte
        // can change too: "Р" (U+0420, D0 A0) becomes "р" (U+0440, D1 80).
        if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            char32_t cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F);
            if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
                cp += 0x20;
            else if (cp >= 0x100 && cp <= 0x17F && cp % 2 == 0 && cp != 0x130)
                cp += 1;
            else if (cp >= 0x410 && cp <= 0x42F)
                cp += 0x20;
            else if (cp >= 0x400 && cp <= 0x40F)
                cp += 0x50;
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            i += 2;
            continue;
        }
        // Bytes of longer sequences, such as the Japanese month sign, pass through unchanged.
        out += static_cast<char>(c);
        ++i;
    }
    return out;
}

} // namespace

// The largest unit present decides the layout, and days and hours are not padded: with ":" one
// day, 2 h, 3 min and 4 s give "1:2:03:04", and 65 seconds give "1:05".
std::string Extensions::FormatedDateTime(engine::TimeSpan span, const std::string& separator) {
    if (span.days() >= 1)
        return std::to_string(span.days()) + separator + std::to_string(span.hours()) + separator +
               two(span.minutes()) + separator + two(span.seconds());
    if (span.hours() >= 1)
        return std::to_string(span.hours()) + separator + two(span.minutes()) + separator +
               two(span.seconds());
    return std::to_string(span.minutes()) + separator + two(span.seconds());
}

std::string Extensions::FormatedDateTime(engine::DateTime dateTime) {
    engine::DateTime now = engine::DateTime::now();
    engine::TimeSpan span = now - dateTime;
    // A date in the future gives a negative span and so also reads as "now". The tests run from
    // short to long, each relying on the ones before it.
    if (span < engine::TimeSpan::fromMinutes(1)) return Localiz::G("chat_time_format_now");
    if (span < engine::TimeSpan::fromHours(1))
        return Localiz::G("chat_time_format_min", {static_cast<int64_t>(span.totalMinutes())});
    if (span < engine::TimeSpan::fromHours(2)) return Localiz::G("chat_time_format_one_hour");
    if (span < engine::TimeSpan::fromHours(3)) return Localiz::G("chat_time_format_two_hours");
    if (span < engine::TimeSpan::fromHours(4)) return Localiz::G("chat_time_format_three_hours");
    // Calendar days between the two dates, so a date late in the previous month is not "today".
    int64_t days = engine::DateTime::wholeDaysBetween(dateTime.date(), now.date());
    if (days <= 0) return Localiz::G("chat_time_format_today", {dateTime});
    if (days == 1) return Localiz::G("chat_time_format_yesterday", {dateTime});
    const CultureInfo& culture = CultureInfo::Get(LocalizController::CurrentLanguageCulterName());
    std::string month = lowerCase(format("{0:MMM}", {dateTime}, culture));
    const char* key = dateTime.year() == now.year() ? "chat_time_format_month" : "chat_time_format_year";
    return Localiz::G(culture, key, {dateTime, month});
}

std::string Extensions::FormatNumber(int32_t n) {
    const CultureInfo& culture = CultureInfo::Current();
    // Largest unit first, or a million would already match the thousands. 1500 gives 1.5 and "K";
    // negative numbers match no unit and stay plain digits.
    if (n >= 1'000'000'000) return format("{0:0.##}", {n / 1e9}, culture) + "B";
    if (n >= 1'000'000) return format("{0:0.##}", {n / 1e6}, culture) + "M";
    if (n >= 1000) return format("{0:0.##}", {n / 1e3}, culture) + "K";
    return std::to_string(n);
}

std::string Extensions::ToFormatedDateTime(int64_t seconds) {
    // Counts from the Unix epoch with no time zone shift, so 0 gives "01.01 1970".
    engine::DateTime date(engine::DateTime::UnixEpochTicks + seconds * engine::TimeSpan::TicksPerSecond);
    return format("{0:D2}.{1:D2} {2:D2}", {date.day(), date.month(), date.year()}, CultureInfo::Invariant());
}

engine::Result<std::string> Extensions::DeclOfNumRu(int64_t number, const std::string& pattern,
                                                    const std::vector<std::string>& forms) {
    // Refused first, because % keeps the sign and would give a negative table index.
    if (number < 0) return engine::fail("Index was outside the bounds of the array.");
    static constexpr int table[] = {2, 0, 1, 1, 1, 2};
    int64_t r = number % 100;
    // The forms are those for 1, for 2 to 4, and for the rest. The last digit picks one, with 5 to
    // 9 sharing the final table entry, but 5 to 19 take the third form whatever their last digit:
    // 21 gives index 0, 23 gives 1, 112 gives 2.
    size_t index = r >= 5 && r <= 19 ? 2 : table[std::min<int64_t>(number % 10, 5)];
    if (index >= forms.size()) return engine::fail("Index was outside the bounds of the array.");
    return FormatComposite(pattern, FormatArgs{number, forms[index]});
}

engine::Result<std::string> Extensions::DeclOfNumEn(int64_t number, const std::string& pattern,
                                                    const std::vector<std::string>& forms) {
    // Anything but 1 takes the second form, including 0 and negative numbers, which are accepted
    // here.
    size_t index = number == 1 ? 0 : 1;
    if (index >= forms.size()) return engine::fail("Index was outside the bounds of the array.");
    return FormatComposite(pattern, FormatArgs{number, forms[index]});
}
