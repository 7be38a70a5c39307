// Number text and arithmetic helpers; float text goes through std::to_chars / from_chars,
// which are locale-independent and exact.
#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine::number {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimBlanks(std::string_view t) {
    while (!t.empty() && isBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back()))
        t.remove_suffix(1);
    return t;
}

// Shortest decimal digits and exponent of a finite value: value = 0.d1d2d3... * 10^(exp).
struct Decimal {
    // The sign is stored apart from the digits, so a negative zero keeps its minus.
    bool negative = false;
    std::string digits; // no leading zeros; "0" for zero
    int pointPos = 0;   // position of the decimal point relative to the digits' start
};

// Splits std::to_chars scientific output, the shortest digits that read back as the same F, into
// sign, digits and point. 0.00123 prints as 1.23e-03, so the digits become "123" and pointPos -2.
// The value must be finite: infinity and NaN print no exponent to parse.
template <class F> Decimal decompose(F value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    Decimal d;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    const size_t e = s.find('e');
    const std::string_view mantissa = s.substr(0, e);
    int exponent = 0;
    // std::from_chars accepts a minus but no plus, so a plus after the 'e' is stepped over first.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+'), s.data() + s.size(), exponent);
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    d.pointPos = exponent + 1;
    return d;
}

// Places the mark by pointPos: 12.5 has digits "125" and pointPos 2, giving "12", the mark and
// "5"; 100 has digits "1" and pointPos 3, so two zeros are appended. Zero is a case of its own and
// may still carry a minus.
std::string render(const Decimal& d, char mark) {
    std::string out;
    if (d.negative) out += '-';
    const int exponent = d.pointPos - 1;
    if (d.digits == "0") {
        out += '0';
    } else if (exponent >= -5 && exponent < 15) {
        const int n = static_cast<int>(d.digits.size());
        // Values below 1: 0.00001 has pointPos -4, so four zeros go between the mark and the
        // digit.
        if (d.pointPos <= 0) {
            out += '0';
            out += mark;
            out.append(static_cast<size_t>(-d.pointPos), '0');
            out += d.digits;
        } else if (d.pointPos >= n) {
            out += d.digits;
            out.append(static_cast<size_t>(d.pointPos - n), '0');
        } else {
            out.append(d.digits, 0, static_cast<size_t>(d.pointPos));
            out += mark;
            out.append(d.digits, static_cast<size_t>(d.pointPos));
        }
    } else {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += mark;
            out.append(d.digits, 1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += e;
    }
    return out;
}

template <class F> std::string formatAny(F value, char mark) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return render(decompose(value), mark);
}

template <class I> std::optional<I> parseInteger(std::string_view text) {
    text = trimBlanks(text);
    // std::from_chars takes no leading plus, so one is removed; a minus after it must then be
    // refused, or "+-5" would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    I value{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // An out-of-range value sets ec, and leftover characters leave ptr short of the end, so "12a"
    // is refused rather than read as 12.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class F> std::optional<F> parseFloating(std::string_view text, char mark) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    // The length limit keeps the copy below inside buf.
    if (text.empty() || text.size() > 512) return std::nullopt;
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((first >= '0' && first <= '9') || first == mark))
        return std::nullopt; // rejects "inf", "nan", a second sign
    char buf[512];
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // With a mark such as ',' a '.' must be refused here, or std::from_chars would take "1.5"
        // as a number too.
        if (c == '.' && mark != '.') return std::nullopt;
        buf[i] = c == mark ? '.' : c;
    }
    F value{};
    const auto r = std::from_chars(buf, buf + text.size(), value, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != buf + text.size()) return std::nullopt;
    return value;
}

} // namespace

// Stays in float all the way: widened to double first, 0.1f would print its longer double digits
// instead of "0.1".
std::string formatFloat(float value, char decimalMark) {
    return formatAny(value, decimalMark);
}
std::string formatDouble(double value, char decimalMark) {
    return formatAny(value, decimalMark);
}

// No terminating zero is written, so the caller must use the returned length.
int shortestJson(float value, char* out) {
    return static_cast<int>(std::to_chars(out, out + 32, value).ptr - out);
}
int shortestJson(double value, char* out) {
    return static_cast<int>(std::to_chars(out, out + 32, value).ptr - out);
}

std::optional<int32_t> parseInt(std::string_view text) {
    return parseInteger<int32_t>(text);
}
std::optional<int64_t> parseInt64(std::string_view text) {
    return parseInteger<int64_t>(text);
}

std::optional<bool> parseBool(std::string_view text) {
    text = trimBlanks(text);
    // Folds only `a`, and only its ASCII letters, so `lower` must already be in lower case.
    auto equalsFolded = [](std::string_view a, std::string_view lower) {
        if (a.size() != lower.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
            if (c != lower[i]) return false;
        }
        return true;
    };
    if (equalsFolded(text, "true")) return true;
    if (equalsFolded(text, "false")) return false;
    return std::nullopt;
}

std::optional<double> parseDouble(std::string_view text, char mark) {
    return parseFloating<double>(text, mark);
}
std::optional<float> parseFloat(std::string_view text, char mark) {
    return parseFloating<float>(text, mark);
}

float roundHalfEven(float value) {
    return std::nearbyint(value);
} // default FE_TONEAREST mode
double roundHalfEven(double value) {
    return std::nearbyint(value);
}

int32_t roundToInt(float value) {
    if (std::isnan(value)) return 0;
    // Double holds 2147483647 exactly and float does not, so the limits are compared in double.
    // They come before the cast because casting an out-of-range value to int is undefined;
    // infinities saturate here too.
    const double r = std::nearbyint(static_cast<double>(value));
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

// Rounds the shortest decimal digits, then parses them back. For 2.675 to 2 places the digits are
// "2675", pointPos 1 and keep 3: "267" is kept, the next digit is a 5 with nothing after it, and 7
// is odd, so "268" reads back as 2.68. 2.665 gives 2.66 because 6 is even. Non-finite values and
// `decimals` outside 0 to 15 come back unchanged.
double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > 15) return value;
    Decimal d = decompose(value);
    // Number of digits kept: everything before the point plus `decimals` after it.
    const int keep = d.pointPos + decimals;
    const int n = static_cast<int>(d.digits.size());
    if (keep >= n) return value; // already short enough
    // The value is below a tenth of the last kept place, so it rounds to zero with its sign kept.
    if (keep < 0) return d.negative ? -0.0 : 0.0;
    std::string kept = d.digits.substr(0, static_cast<size_t>(keep));
    const char next = d.digits[static_cast<size_t>(keep)];
    const bool restNonZero =
        d.digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
    // With no digit kept the last one counts as an even zero, so 0.5 to 0 places gives 0, while
    // 0.6 goes up to 1.
    const bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    bool up = next > '5' || (next == '5' && (restNonZero || lastOdd));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran off the front: 9.995 to 2 places turns "999" into "1000" with pointPos 2,
        // which is 10.
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++d.pointPos;
        }
    }
    if (kept.empty()) return d.negative ? -0.0 : 0.0;
    std::string text = d.negative ? "-" : "";
    text += "0.";
    text += kept;
    text += 'e';
    text += std::to_string(d.pointPos);
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

std::optional<int32_t> divide(int32_t a, int32_t b) {
    if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) return std::nullopt;
    return a / b;
}

std::optional<int32_t> remainder(int32_t a, int32_t b) {
    if (b == 0) return std::nullopt;
    // The remainder by -1 is 0 for every dividend, and computing INT_MIN % -1 would be undefined.
    // So that pair has a remainder here, though divide gives no quotient for it.
    if (b == -1) return 0;
    return a % b;
}

std::optional<int64_t> divide(int64_t a, int64_t b) {
    if (b == 0 || (a == std::numeric_limits<int64_t>::min() && b == -1)) return std::nullopt;
    return a / b;
}

std::optional<int64_t> remainder(int64_t a, int64_t b) {
    if (b == 0) return std::nullopt;
    if (b == -1) return 0;
    return a % b;
}

std::optional<int32_t> ceilDivide(float a, float b) {
    if (b == 0.0f) return std::nullopt;
    const float q = std::ceil(a / b);
    // The upper bound is exclusive because 2147483648 is one past the largest int, while
    // -2147483648 is a valid int and passes. A quotient that overflows to infinity or is NaN is
    // refused by isfinite.
    if (!std::isfinite(q) || q >= 2147483648.0f || q < -2147483648.0f) return std::nullopt;
    return static_cast<int32_t>(q);
}

} // namespace engine::number
