/*
 * Expands texts with numbered items such as {0}, {1,6} or {2:F1}, using a culture's decimal mark
 * and month names. FormatComposite splits the text into literals and items and pads the results;
 * FormatValue picks the formatter by the type held in the argument. Numbers try the standard
 * letter patterns first and then a custom pattern of 0, # and '.'; dates are walked letter run by
 * letter run. Malformed input comes back as a failed Result, and the text built so far is dropped.
 */
#include "foundation/CompositeFormat.h"

#include "engine/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* badFormat = "Input string was not in a correct format.";
constexpr const char* badIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Text already at or over the width is returned whole, never cut.
std::string padLeft(std::string text, size_t width, char fill = '0') {
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

// Fixed text of |value| with exactly `decimals` places, the culture's mark in place of '.'.
std::string fixed(double value, int decimals, char mark) {
    // The largest double has 309 digits before the mark. snprintf stops at 399 characters, so a
    // very large number of decimals is cut and does not overrun the buffer.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (auto dot = text.find('.'); dot != std::string::npos) text[dot] = mark;
    return text;
}

// A parsed custom pattern: literal text around the number, the least number of integer digits, and
// the least and greatest number of decimals. "0.##" gives 1, 0 and 2.
struct CustomNumber {
    std::string prefix, suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
};

// The number part runs from the first to the last pattern character, and what lies outside becomes
// prefix and suffix: "x0.0# kg" gives "x", " kg", minInt 1, minFrac 1 and maxFrac 2. There is no
// result without a pattern character, with a second '.', or with other text inside the number
// part.
std::optional<CustomNumber> parseCustomNumber(std::string_view pattern) {
    auto isPatternChar = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
    size_t first = 0;
    while (first < pattern.size() && !isPatternChar(pattern[first]))
        ++first;
    if (first == pattern.size()) return std::nullopt;
    size_t last = pattern.size();
    while (last > first && !isPatternChar(pattern[last - 1]))
        --last;
    CustomNumber out;
    out.prefix = pattern.substr(0, first);
    out.suffix = pattern.substr(last);
    bool inFraction = false;
    for (char c : pattern.substr(first, last - first)) {
        if (c == '.') {
            if (inFraction) return std::nullopt;
            inFraction = true;
        } else if (c == '0') {
            if (inFraction)
                ++out.minFrac, ++out.maxFrac;
            else
                ++out.minInt;
        } else if (c == '#') {
            if (inFraction) ++out.maxFrac;
        } else if (c != ',') {
            return std::nullopt;
        }
    }
    return out;
}

// Rounds to maxFrac places first and then drops trailing zeros down to minFrac: 3.5 with "0.00#"
// becomes "3.500" and then "3.50".
std::string formatCustom(double value, const CustomNumber& pattern, char mark) {
    bool negative = value < 0;
    std::string digits = fixed(std::fabs(value), pattern.maxFrac, '.');
    std::string intPart = digits, fracPart;
    if (auto dot = digits.find('.'); dot != std::string::npos) {
        intPart = digits.substr(0, dot);
        fracPart = digits.substr(dot + 1);
    }
    while (static_cast<int>(fracPart.size()) > pattern.minFrac && !fracPart.empty() && fracPart.back() == '0')
        fracPart.pop_back();
    // A pattern with no 0 before the point hides a zero integer part, so 0.5 with "#.##" gives
    // ".5". If nothing at all is left, as for 0 with "#", the line after the padding puts one "0"
    // back.
    if (intPart == "0" && pattern.minInt == 0) intPart.clear();
    intPart = padLeft(intPart, static_cast<size_t>(pattern.minInt));
    if (intPart.empty() && fracPart.empty()) intPart = "0";
    std::string text = intPart;
    if (!fracPart.empty()) text += mark + fracPart;
    // The sign depends on the rounded text, so -0.001 with "0.00" gives "0.00" and not "-0.00".
    // The set holds both '.' and ',' so that either decimal mark is passed over.
    bool isZero = text.find_first_not_of("0.,") == std::string::npos;
    return pattern.prefix + (negative && !isZero ? "-" : "") + text + pattern.suffix;
}

engine::Result<std::string> formatInteger(int64_t value, std::string_view pattern,
                                          const CultureInfo& culture) {
    if (pattern.empty()) return std::to_string(value);
    char kind = pattern[0];
    std::string_view rest = pattern.substr(1);
    bool restIsNumber = !rest.empty() ? rest.find_first_not_of("0123456789") == std::string_view::npos : true;
    // The letter forms must be tried before the custom pattern: "D0" and "F0" contain a 0 and
    // would otherwise be read as custom patterns with the letter as prefix.
    if ((kind == 'D' || kind == 'd') && restIsNumber) {
        size_t width = rest.empty() ? 0 : std::strtoul(std::string(rest).c_str(), nullptr, 10);
        // Negating in unsigned arithmetic keeps the lowest int64_t value defined, which has no
        // positive counterpart. The width counts digits without the sign: -42 with "D5" gives
        // "-00042".
        uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        return (value < 0 ? "-" : "") + padLeft(std::to_string(magnitude), width);
    }
    if ((kind == 'F' || kind == 'f') && restIsNumber) {
        // A bare F means two decimals, so 7 becomes "7.00", or "7,00" with a comma mark.
        int decimals = rest.empty() ? 2 : std::atoi(std::string(rest).c_str());
        return fixed(static_cast<double>(value), decimals, culture.decimalMark);
    }
    if (auto custom = parseCustomNumber(pattern))
        return formatCustom(static_cast<double>(value), *custom, culture.decimalMark);
    return engine::fail(badFormat);
}

// Has no D form, so "D2" on a double fails, as it holds no custom pattern character either.
engine::Result<std::string> formatDouble(double value, std::string_view pattern, const CultureInfo& culture) {
    if (pattern.empty()) return engine::number::formatDouble(value, culture.decimalMark);
    char kind = pattern[0];
    std::string_view rest = pattern.substr(1);
    bool restIsNumber = rest.find_first_not_of("0123456789") == std::string_view::npos;
    if ((kind == 'F' || kind == 'f') && restIsNumber) {
        int decimals = rest.empty() ? 2 : std::atoi(std::string(rest).c_str());
        return fixed(value, decimals, culture.decimalMark);
    }
    if (auto custom = parseCustomNumber(pattern)) return formatCustom(value, *custom, culture.decimalMark);
    return engine::fail(badFormat);
}

engine::Result<std::string> formatDate(engine::DateTime value, std::string_view pattern,
                                       const CultureInfo& culture) {
    std::string out;
    size_t i = 0;
    // Counts how often c repeats from position i; the length of the run selects the form of the
    // field.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        // Quoted text is copied without its quotes, so letters in it are not taken as fields. A
        // quote that is never closed fails.
        if (c == '\'' || c == '"') {
            size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) return engine::fail(badFormat);
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // A backslash makes the next character literal; at the very end of the pattern it has
        // nothing to escape and fails.
        if (c == '\\') {
            if (i + 1 >= pattern.size()) return engine::fail(badFormat);
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        size_t n = run(c);
        switch (c) {
        case 'y':
            // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
            out += n <= 2 ? padLeft(std::to_string(value.year() % 100), n)
                          : padLeft(std::to_string(value.year()), n);
            break;
        case 'M':
            // Months count from 1 and the name tables from 0, hence the - 1. March is "3", "03",
            // the short name or the full name for runs of 1, 2, 3 and 4 or more.
            if (n >= 4)
                out += culture.monthNames[value.month() - 1];
            else if (n == 3)
                out += culture.abbreviatedMonthNames[value.month() - 1];
            else
                out += padLeft(std::to_string(value.month()), n);
            break;
        case 'd':
            if (n > 2) return engine::fail(badFormat);
            out += padLeft(std::to_string(value.day()), n);
            break;
        case 'H':
            out += padLeft(std::to_string(value.hour()), std::min<size_t>(n, 2));
            break;
        case 'h':
            // On the 12-hour clock both 0 and 12 are shown as 12, and 15 as 3.
            out += padLeft(std::to_string(value.hour() % 12 == 0 ? 12 : value.hour() % 12),
                           std::min<size_t>(n, 2));
            break;
        case 'm':
            out += padLeft(std::to_string(value.minute()), std::min<size_t>(n, 2));
            break;
        case 's':
            out += padLeft(std::to_string(value.second()), std::min<size_t>(n, 2));
            break;
        case 'f': {
            if (n > 7) return engine::fail(badFormat);
            // The padding restores the leading zeros of the fraction before it is cut: a remainder
            // of 50000 becomes "0050000", so "fff" gives "005". The limit of 7 above matches that
            // length.
            std::string fraction =
                padLeft(std::to_string(value.ticks() % engine::TimeSpan::TicksPerSecond), 7);
            out += fraction.substr(0, n);
            break;
        }
        case 't':
            out += n == 1 ? (value.hour() < 12 ? "A" : "P") : (value.hour() < 12 ? "AM" : "PM");
            break;
        // Separators and letters without a meaning here are copied as they stand, the whole run at
        // once.
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

} // namespace

engine::Result<std::string> FormatValue(const FormatArg& arg, std::string_view pattern,
                                        const CultureInfo& culture) {
    const auto& value = arg.value();
    if (auto* i = std::get_if<int64_t>(&value)) return formatInteger(*i, pattern, culture);
    if (auto* d = std::get_if<double>(&value)) return formatDouble(*d, pattern, culture);
    if (auto* t = std::get_if<engine::DateTime>(&value)) return formatDate(*t, pattern, culture);
    // Reached only for text. A further type in the variant needs its own branch above, because
    // std::get throws when another type is held.
    return std::get<std::string>(value); // texts ignore their pattern
}

engine::Result<std::string> FormatComposite(std::string_view format, std::span<const FormatArg> args,
                                            const CultureInfo& culture) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // Outside an item a closing brace must be doubled to be literal; a single one fails.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return engine::fail(badFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The item ends at the first '}', so a pattern cannot contain one, not even doubled.
        size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) return engine::fail(badFormat);
        std::string_view item = format.substr(i + 1, close - i - 1);
        size_t p = 0;
        while (p < item.size() && item[p] == ' ')
            ++p;
        size_t digitsStart = p;
        while (p < item.size() && isDigit(item[p]))
            ++p;
        // An index is required, and its limit of 6 digits keeps the conversion below well in
        // range.
        if (p == digitsStart || p - digitsStart > 6) return engine::fail(badFormat);
        size_t index =
            std::strtoul(std::string(item.substr(digitsStart, p - digitsStart)).c_str(), nullptr, 10);
        while (p < item.size() && item[p] == ' ')
            ++p;
        // A positive width aligns right and a negative one left: 42 gives "    42" for {0,6} and
        // "42    " for {0,-6}. At most 4 digits are accepted, which caps the padding at 9999.
        int alignment = 0;
        if (p < item.size() && item[p] == ',') {
            ++p;
            while (p < item.size() && item[p] == ' ')
                ++p;
            bool left = p < item.size() && item[p] == '-';
            if (left) ++p;
            size_t start = p;
            while (p < item.size() && isDigit(item[p]))
                ++p;
            if (p == start || p - start > 4) return engine::fail(badFormat);
            alignment = std::atoi(std::string(item.substr(start, p - start)).c_str()) * (left ? -1 : 1);
            while (p < item.size() && item[p] == ' ')
                ++p;
        }
        std::string_view pattern;
        if (p < item.size()) {
            // After the index and optional width only a ':' may follow; all text behind it, spaces
            // included, belongs to the pattern.
            if (item[p] != ':') return engine::fail(badFormat);
            pattern = item.substr(p + 1);
        }
        if (pattern.find('{') != std::string_view::npos) return engine::fail(badFormat);
        // Tested after the syntax, so a malformed item reports the format error even when its
        // index is also too large.
        if (index >= args.size()) return engine::fail(badIndex);
        auto text = FormatValue(args[index], pattern, culture);
        if (!text) return text;
        std::string piece = std::move(text.value());
        size_t width = static_cast<size_t>(std::abs(alignment));
        // Padding only widens; a longer piece is kept whole.
        if (piece.size() < width) {
            if (alignment > 0)
                piece.insert(0, width - piece.size(), ' ');
            else
                piece.append(width - piece.size(), ' ');
        }
        out += piece;
        i = close + 1;
    }
    return out;
}
