#pragma once
// Culture-neutral number text and the integer/float arithmetic rules the game relies on
// (round half to even, truncating division, ceiling of a float division).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::number {

// Shortest text that reads back as the same value ("0.1", "4.5", "100", "-0.25"); plain
// digits for decimal exponents from -5 to 14, otherwise "1E+20" / "1E-06". NaN and
// infinities as "NaN", "Infinity", "-Infinity". `decimalMark` replaces the '.'.
std::string formatFloat(float value, char decimalMark = '.');
std::string formatDouble(double value, char decimalMark = '.');

// Shortest round-trip text in JSON number syntax (no NaN or infinity; the caller decides).
// Returns the number of characters written into `out` (at least 32 characters long).
int shortestJson(float value, char* out);
int shortestJson(double value, char* out);

// Optionally signed decimal integer, surrounding blanks allowed; anything else, or a value
// out of range, is not a number.
std::optional<int32_t> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
// "true" / "false" in any letter case, surrounding blanks allowed.
std::optional<bool> parseBool(std::string_view text);
// Decimal text with '.' (or `decimalMark`) and an optional exponent; blanks allowed around.
std::optional<double> parseDouble(std::string_view text, char decimalMark = '.');
std::optional<float> parseFloat(std::string_view text, char decimalMark = '.');

// Round half to even ("banker's rounding"): 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
float roundHalfEven(float value);
double roundHalfEven(double value);
// The same rounded to an int, saturated at the int range (NaN gives 0).
int32_t roundToInt(float value);
// Rounds to `decimals` places, half to even, working on the decimal text of the value so
// 2.675 rounds as written rather than as its binary approximation.
double roundHalfEven(double value, int decimals);

// Integer division and remainder truncated toward zero (the sign of a remainder follows the
// dividend): 7 / -2 = -3, -7 % 2 = -1. Division by zero or an overflowing quotient
// (INT_MIN / -1) has no result.
std::optional<int32_t> divide(int32_t a, int32_t b);
std::optional<int32_t> remainder(int32_t a, int32_t b);
std::optional<int64_t> divide(int64_t a, int64_t b);
std::optional<int64_t> remainder(int64_t a, int64_t b);

// Ceiling of a single-precision division: 5 / 2 -> 3, -5 / 2 -> -2. No result for a zero
// divisor or a quotient outside the int range.
std::optional<int32_t> ceilDivide(float a, float b);

} // namespace engine::number
