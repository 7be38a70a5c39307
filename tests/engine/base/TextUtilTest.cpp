// UTF-16 measurement and cuts, case mapping, trimming, replacing and splitting.
#include "engine/base/TextUtil.h"

#include <gtest/gtest.h>

using namespace engine::text;

namespace {
const std::string Smile = "\xF0\x9F\x98\x80";                                  // U+1F600, two UTF-16 units
const std::string Privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // "Привет"
} // namespace

TEST(TextUtil, Utf16LengthCountsUnitsNotBytes) {
    EXPECT_EQ(utf16Length(""), 0u);
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length(Privet), 6u);
    EXPECT_EQ(utf16Length(Smile), 2u);
    // One unit for each letter and two for the surrogate pair make 4; by code points the same text
    // counts 3.
    EXPECT_EQ(utf16Length("a" + Smile + "b"), 4u);
    EXPECT_EQ(utf16Length("\xFF\xC3"), 2u); // malformed bytes count as one replacement each
    EXPECT_EQ(codePointCount("a" + Smile + "b"), 3u);
}

// Start and count are in UTF-16 units, while the text is UTF-8. The text has 1 + 2 + 1 + 6 = 10
// units, with Smile at 1 and 2. A cut of {0, 2} ends inside the pair and keeps just "a"; {2, 2}
// starts inside it, loses that half and keeps "b". A start at 10 or beyond gives an empty text,
// and a count past the end is cut short.
TEST(TextUtil, Utf16CutsDropAHalvedSurrogatePair) {
    const std::string text = "a" + Smile + "b" + Privet;
    struct Case {
        size_t start, count;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, ""},         {0, 1, "a"},   {0, 2, "a"}, {0, 3, "a" + Smile},
        {0, 100, text},     {1, 2, Smile}, {2, 2, "b"}, {4, 2, "\xD0\x9F\xD1\x80"},
        {9, 5, "\xD1\x82"}, {10, 5, ""},   {50, 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16Substring(text, c.start, c.count), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(utf16Prefix(text, 2), "a");
    // Without a count the cut runs to the end of the text; the half pair at its start is dropped
    // here too.
    EXPECT_EQ(utf16Substring(text, 2), "b" + Privet);
}

TEST(TextUtil, Utf16ConversionsRoundTrip) {
    const std::string text = "x" + Smile + Privet + "\xC3\xA9";
    const std::u16string units = toUtf16(text);
    EXPECT_EQ(units.size(), utf16Length(text));
    // The first half of the pair for U+1F600: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits are
    // 0x3D, added to 0xD800.
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(fromUtf16(units), text);
    // A surrogate without its partner has no UTF-8 form, so U+FFFD takes its place, whichever half
    // it is.
    EXPECT_EQ(fromUtf16(u"a\xD83D"), "a\xEF\xBF\xBD");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter b is one.
    EXPECT_EQ(fromUtf16(std::u16string(1, char16_t(0xDE00)) + u"b"), "\xEF\xBF\xBD"
                                                                     "b");
}

TEST(TextUtil, CodePointIterationReplacesMalformedBytes) {
    // Valid sequences of one to four bytes come first, then a lead byte with no continuation, then
    // a surrogate encoded in UTF-8. The last is replaced byte by byte, so the ending gives 1 + 3 =
    // 4 replacements.
    const std::string text = "a\xC3\xA9\xE2\x82\xAC" + Smile +
                             "\xC3"
                             "\xED\xA0\x80";
    std::u32string cps;
    size_t pos = 0;
    char32_t cp;
    // The call moves pos past what it has read and returns false at the end, so pos must start at
    // 0 and be left alone between calls.
    while (nextCodePoint(text, pos, cp))
        cps += cp;
    EXPECT_EQ(cps, (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

TEST(TextUtil, CaseMappingCoversTheGamesLanguages) {
    struct Case {
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"ABC XYZ", "abc xyz"},
        {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x96\xC3\x9C\xC3\x87\xC3\x91",
         "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB6\xC3\xBC\xC3\xA7\xC3\xB1"}, // ÀÉÎÖÜÇÑ
        {"\xC5\x81\xC3\x93\xC4\x98\xC5\xB9\xC5\xBB\xC5\x9A\xC4\x86\xC5\x83\xC4\x84",
         "\xC5\x82\xC3\xB3\xC4\x99\xC5\xBA\xC5\xBC\xC5\x9B\xC4\x87\xC5\x84\xC4\x85"}, // ŁÓĘŹŻŚĆŃĄ
        {"\xC5\x9E\xC4\x9E\xC3\x87", "\xC5\x9F\xC4\x9F\xC3\xA7"},                     // ŞĞÇ
        {"\xD0\xAF\xD0\x9D\xD0\x92 \xD0\x81\xD0\x86\xD0\x87\xD0\x84\xD2\x90",
         "\xD1\x8F\xD0\xBD\xD0\xB2 \xD1\x91\xD1\x96\xD1\x97\xD1\x94\xD2\x91"}, // ЯНВ ЁІЇЄҐ
        {"\xC3\x83O", "\xC3\xA3o"},                                            // Ão
    };
    // Each pair is checked in both directions, so the table can hold just letters that map one to
    // one. Letters that change in one direction, or not at all, are checked after the loop.
    for (const Case& c : cases) {
        EXPECT_EQ(toLower(c.upper), c.lower) << c.upper;
        EXPECT_EQ(toUpper(c.lower), c.upper) << c.lower;
        EXPECT_TRUE(equalsIgnoreCase(c.upper, c.lower)) << c.upper;
    }
    // A two-byte letter becomes a one-byte one, so mapping case can change the length of the text
    // in bytes.
    EXPECT_EQ(toLower("\xC4\xB0"), "i");                                // İ
    EXPECT_EQ(toUpper("\xC4\xB1"), "I");                                // ı
    EXPECT_EQ(toUpper("\xC3\x9F"), "\xC3\x9F");                         // ß has no one-letter capital
    EXPECT_EQ(toUpper("\xC3\xBF"), "\xC5\xB8");                         // ÿ -> Ÿ
    EXPECT_EQ(toLower("\xC3\x97\xE6\x97\xA5"), "\xC3\x97\xE6\x97\xA5"); // × and 日 unchanged
    EXPECT_FALSE(equalsIgnoreCase("abc", "abd"));
    // A text that is merely the beginning of the other is not equal to it.
    EXPECT_FALSE(equalsIgnoreCase("ab", "abc"));
}

// Changes the first code point, not the first byte, and leaves the rest as it was: "aBC" becomes
// "ABC", not "Abc".
TEST(TextUtil, FirstLetterToUpper) {
    EXPECT_EQ(firstToUpper("premium"), "Premium");
    EXPECT_EQ(firstToUpper("\xC3\xA9lan"), "\xC3\x89lan");
    EXPECT_EQ(firstToUpper("\xD1\x8F\xD0\xBD\xD0\xB2"), "\xD0\xAF\xD0\xBD\xD0\xB2");
    EXPECT_EQ(firstToUpper("aBC"), "ABC");
    EXPECT_EQ(firstToUpper(""), "");
    EXPECT_EQ(firstToUpper("1a"), "1a");
}

TEST(TextUtil, TrimmingBlanksAndChosenCharacters) {
    EXPECT_EQ(trim(" \t\r\n x y \v\f"), "x y");
    EXPECT_EQ(trim("\xC2\xA0x\xE3\x80\x80"), "x");     // NBSP, ideographic space
    EXPECT_EQ(trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx"); // zero-width space is not a blank
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trimStart("  a "), "a ");
    // The last letter ends in a byte above 0x7F, which must not be mistaken for a blank and cut
    // off.
    EXPECT_EQ(trimEnd("  a \xD0\x9F "), "  a \xD0\x9F");
    // The second argument is a set of characters in no particular order. Those inside the text
    // stay, like the blanks around the equals sign.
    EXPECT_EQ(trimChars(" ;a = 1;; ", " ;"), "a = 1");
    EXPECT_EQ(trimEndChars("x+=2;;", ";"), "x+=2");
    EXPECT_EQ(trimChars(";;;", ";"), "");
}

TEST(TextUtil, ReplaceAllAndSplit) {
    // The search runs from left to right and continues after each match: the first two letters
    // become "b" and the third is left over.
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(replaceAll("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
    // Inserted text is not searched again; otherwise a replacement that contains its own pattern
    // would never end.
    EXPECT_EQ(replaceAll("{0} and {0}", "{0}", "{0}{0}"), "{0}{0} and {0}{0}");

    // Neighbouring separators leave an empty field between them, so the number of fields is one
    // more than the number of separators.
    EXPECT_EQ(split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(split("", ','), (std::vector<std::string>{""}));
    // The separator is matched as a whole, so the ampersands don't split anything.
    EXPECT_EQ(split("x&&y||z", "||"), (std::vector<std::string>{"x&&y", "z"}));
    EXPECT_TRUE(contains("Currency.Premium", ".Prem"));
    EXPECT_TRUE(startsWith("tag_new", "tag_"));
    EXPECT_TRUE(endsWith("Flow.json", ".json"));
}

TEST(TextUtil, OverwriteLeavesExactlyTheNewTextWhateverTheLengthsAndWhereItLies) {
    struct Case {
        std::string before;
        std::string from;
    } cases[] = {
        {"0x0100000000000001", "0x0100000000000002"}, // one length, beyond the small-string size
        {"abc", "xyz"},
        {"long text before", "short"},
        {"", "grown from nothing"},
        {"emptied", ""},
    };
    for (const Case& c : cases) {
        std::string to = c.before;
        overwrite(to, c.from);
        EXPECT_EQ(to, c.from) << c.before;
        EXPECT_EQ(to.size(), c.from.size());
    }
    // The source may point into the string being written, so the old content can't be cleared
    // before it is copied.
    std::string self = "same text";
    overwrite(self, self); // a view of the text itself
    EXPECT_EQ(self, "same text");
    std::string shifted = "abcdefgh";
    // The view covers the last six of eight characters and overlaps its own destination, which
    // starts two characters earlier.
    overwrite(shifted, std::string_view(shifted).substr(2)); // a part of it, shorter
    EXPECT_EQ(shifted, "cdefgh");
}
