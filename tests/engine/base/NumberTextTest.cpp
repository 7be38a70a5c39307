// Number text in both directions and the game's rounding and division rules.
#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine::number;

// A float is written with the fewest digits that still read back as the same value, so 0.1f gives
// 0.1 and not its long binary expansion. Small and large values switch to an exponent of at least
// two digits: 0.0001 stays plain, while 1e-6 becomes 1E-06.
TEST(NumberText, FloatsAreWrittenShortestWithTheCulturesMark) {
    struct Case {
        float value;
        char mark;
        const char* text;
    };
    const Case cases[] = {
        {0.1f, '.', "0.1"},
        {4.5f, '.', "4.5"},
        {4.5f, ',', "4,5"},
        {100.0f, '.', "100"},
        {-0.25f, '.', "-0.25"},
        {0.0001f, '.', "0.0001"},
        {1e-6f, '.', "1E-06"},
        {1.5e-6f, ',', "1,5E-06"},
        {1e20f, '.', "1E+20"},
        {123456.7f, '.', "123456.7"},
        {0.0f, '.', "0"},
        {16777216.0f, '.', "16777216"},
        {std::numeric_limits<float>::quiet_NaN(), '.', "NaN"},
        {-INFINITY, '.', "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(c.value, c.mark), c.text) << c.text;
    EXPECT_EQ(formatDouble(0.1 + 0.2), "0.30000000000000004");
    // Doubles turn to exponent form at 1e15; the fifteen-digit value on the next line is still
    // written plainly.
    EXPECT_EQ(formatDouble(1e15), "1E+15");
    EXPECT_EQ(formatDouble(123456789012345.0), "123456789012345");
}

TEST(NumberText, IntegersParseStrictlyAndOverflowIsNotANumber) {
    struct Case {
        const char* text;
        // Empty means the text was refused. Blanks around the number and one leading sign are
        // accepted, but a value one past either end of the range is refused, not wrapped or
        // clamped.
        std::optional<int32_t> value;
    };
    const Case cases[] = {
        {"5", 5},
        {"-5", -5},
        {"+5", 5},
        {" 7 ", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"99999999999999999999", {}},
        {"", {}},
        {"-", {}},
        {"+-1", {}},
        {"1.0", {}},
        {"0x10", {}},
        {"1 2", {}},
        {"1e3", {}},
        {"five", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << c.text;
    EXPECT_EQ(parseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInt64("9223372036854775808"), std::nullopt);
}

TEST(NumberText, BooleansInAnyLetterCase) {
    EXPECT_EQ(parseBool("true"), true);
    EXPECT_EQ(parseBool("TRUE"), true);
    EXPECT_EQ(parseBool(" False "), false);
    for (const char* bad : {"", "1", "0", "yes", "truee", "t"})
        EXPECT_EQ(parseBool(bad), std::nullopt) << bad;
}

TEST(NumberText, FloatingTextParsesWithEitherMark) {
    EXPECT_EQ(parseDouble("4.5"), 4.5);
    EXPECT_EQ(parseDouble("4,5", ','), 4.5);
    // The mark is exclusive: once it is a comma, a point is an error and is not skipped as a group
    // separator.
    EXPECT_EQ(parseDouble("4.5", ','), std::nullopt);
    EXPECT_EQ(parseFloat("-1e-3"), -1e-3f);
    EXPECT_EQ(parseFloat("0.1"), 0.1f);
    for (const char* bad : {"", "inf", "nan", "1.2.3", "--1", "1e", "abc"})
        EXPECT_EQ(parseDouble(bad), std::nullopt) << bad;
}

// A tie goes to the even neighbour: 4.5 to 4, 7.5 to 8. The float product matters for 45 * 0.9f,
// which comes out as exactly 40.5 and so rounds to 40, while 2.4999998f lies just below a tie and
// goes down to 2.
TEST(NumberText, RoundingIsHalfToEvenInSinglePrecision) {
    struct Case {
        float value;
        float rounded;
    };
    // The products are computed in float, as the game computes them.
    const Case cases[] = {
        {1.5f * 3, 4}, {1.5f * 5, 8}, {2.5f * 3, 8}, {45 * 0.9f, 40}, {0.5f, 0},  {1.5f, 2},
        {2.5f, 2},     {-2.5f, -2},   {-3.5f, -4},   {2.4999998f, 2}, {2.51f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    EXPECT_EQ(roundToInt(-2.5f), -2);
    // Out-of-range input stops at the largest int and NaN becomes 0, since a plain cast of either
    // would be undefined behaviour.
    EXPECT_EQ(roundToInt(1e20f), INT32_MAX);
    EXPECT_EQ(roundToInt(std::nanf("")), 0);
    EXPECT_EQ(roundHalfEven(2.5), 2.0);
}

// Ties are judged on the decimal text, not on the binary value. 2.675 is stored slightly below the
// tie and would otherwise give 2.67; from its written digits it is a tie, and the odd 7 moves up
// to 2.68. With 2.665 the 6 is already even, so the result is 2.66.
TEST(NumberText, DecimalRoundingWorksOnTheWrittenDigits) {
    struct Case {
        double value;
        int decimals;
        double rounded;
    };
    const Case cases[] = {
        {4.99 * 1.3, 2, 6.49}, {2.675, 2, 2.68},  {2.665, 2, 2.66}, {0.125, 2, 0.12}, {0.135, 2, 0.14},
        {9.995, 2, 10.0},      {-1.005, 2, -1.0}, {1.0, 2, 1.0},    {0.004, 2, 0.0},  {1234.5, 0, 1234.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), c.rounded) << c.value;
}

// The remainder takes the sign of the dividend, so that quotient * b + remainder gives a back: for
// -7 and 2, -3 * 2 - 1 = -7. Division by zero has neither result. INT32_MIN / -1 would be
// 2147483648, which doesn't fit, so the quotient is empty while the remainder is still 0.
TEST(NumberText, IntegerDivisionTruncatesTowardZero) {
    struct Case {
        int32_t a, b;
        std::optional<int32_t> quotient, remainder;
    };
    const Case cases[] = {
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {5, 0, {}, {}},
        {INT32_MIN, -1, {}, 0},
        {INT32_MIN, 1, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(divide(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(remainder(c.a, c.b), c.remainder) << c.a << "%" << c.b;
    }
    EXPECT_EQ(divide(INT64_MIN, int64_t{-1}), std::nullopt);
    EXPECT_EQ(remainder(int64_t{-9}, int64_t{4}), -1);
}

// Rounds up, not away from zero: 2.5 becomes 3 but -2.5 becomes -2. A zero divisor or a result too
// large for the integer type gives an empty optional.
TEST(NumberText, CeilingOfAFloatDivision) {
    EXPECT_EQ(ceilDivide(5, 2), 3);
    EXPECT_EQ(ceilDivide(-5, 2), -2);
    EXPECT_EQ(ceilDivide(4, 2), 2);
    EXPECT_EQ(ceilDivide(1, 3), 1);
    EXPECT_EQ(ceilDivide(5, 0), std::nullopt);
    EXPECT_EQ(ceilDivide(1e30f, 1), std::nullopt);
}
