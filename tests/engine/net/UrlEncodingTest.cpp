/*
 * Checks percent-encoding of single strings and the joining of encoded name and value pairs into a
 * form body.
 */
#include "engine/net/UrlEncoding.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UrlEncoding, PercentEncodeKeepsOnlyUnreservedCharacters) {
    // Encoding works on bytes: é becomes two escapes, and the explicit length of 2 keeps the
    // leading NUL in the input.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ForestTale_1.v-2~", "ForestTale_1.v-2~"}, {"a b", "a%20b"}, {"../etc/passwd", "..%2Fetc%2Fpasswd"},
        {"k?x=1&y=2#f", "k%3Fx%3D1%26y%3D2%23f"},   {"+%", "%2B%25"}, {"é", "%C3%A9"},
        {std::string("\0\xff", 2), "%00%FF"},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
    // Spaces become %20, not a plus sign, and an empty value keeps its equals sign.
    EXPECT_EQ(formEncode({{"build_type", "release"}, {"a b", "c&d"}, {"empty", ""}}),
              "build_type=release&a%20b=c%26d&empty=");
}
