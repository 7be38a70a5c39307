/*
 * Lays out tagged text with a measurer of fixed glyph widths and checks the resulting glyphs,
 * lines and sizes against numbers worked out by hand. Text goes in through the fixture's layout
 * helper or straight to layoutText, and the string helpers turn the laid-out glyphs back into text
 * for comparison. Most tests run a table of cases over the fixture's settings, which start fresh
 * for each test but carry over between cases and later checks inside one. Vertical positions grow
 * upwards, so a lower line has a smaller baseline.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Expected sizes are sums of float products such as 18 + 33.6 + 19.2, so they are compared with a
// tolerance.
constexpr float kEps = 1e-3f;

// The shown text: every laid-out glyph, in order, as UTF-8.
std::string shown(const TextLayoutResult& r) {
    std::string s;
    for (const LaidGlyph& g : r.glyphs)
        utf8::append(s, g.cp);
    return s;
}

// A line refers to its glyphs by a start index and a count into the shared glyph array. Spaces at
// a break belong to the line they end, so they appear in the returned text. The line index must be
// valid.
std::string lineText(const TextLayoutResult& r, int line) {
    std::string s;
    const LaidLine& l = r.lines[line];
    for (int i = 0; i < l.glyphCount; ++i)
        utf8::append(s, r.glyphs[l.firstGlyph + i].cp);
    return s;
}

class TextLayoutTest : public testing::Test {
  protected:
    // At size 20 a glyph advances 10 and a line reaches 18 above its baseline and 6 below; the
    // expected numbers in the tests rest on this.
    TextLayoutTest() { settings.size = 20; }
    TextLayoutResult layout(std::string_view text, float width, float height = 100) {
        return layoutText(text, settings, Rect{0, 0, width, height}, measurer);
    }
    FixedAdvanceMeasurer measurer;
    TextSettings settings;
};

// Preferred width takes no wrap width, so "ab cd ef" is 80 wide even where it wraps at 45.
// Preferred height does take it and must agree with the height of the real layout.
TEST_F(TextLayoutTest, SizesTable) {
    struct Case {
        const char* text;
        float width; // wrap width
        int lines;
        float prefWidth, prefHeight;
    };
    // Height is the first line's ascent, one advance per further line, and the last line's
    // descent. A line-height percentage applies to the 24 of the base size, whatever size tag is
    // active: in the 150% case the sum is 27 + 0.8 * 24 + 6 = 52.2. Without such a tag the advance
    // is the upper line's descent plus the lower line's ascent. The spaces-only line adds height
    // but no width, since trailing spaces are not measured.
    const Case cases[] = {
        {"ab cd ef", 45, 3, 80, 72},
        {"<line-height=50%>ab cd ef", 45, 3, 80, 48}, // 18 + 12 + 12 + 6
        {"a<size=200%>b</size>", 100, 1, 30, 48},     // the line takes the larger size
        {"", 100, 0, 0, 0},                           // empty measures 0x0
        {"<b></b>", 100, 0, 0, 0},                    // tags only: still empty
        {"ab\n", 100, 2, 20, 48},                     // trailing newline adds a line
        {"<size=40>ab\n", 100, 2, 40, 96},            // ... of the current size
        {"ab\n   \ncd", 100, 3, 20, 72},              // a spaces-only line counts
        {"ab\r\ncd", 100, 2, 20, 48},                 // \r is ignored
        {"a<br>b", 100, 2, 10, 48},
        {"{0}\n<line-height=80%><size=200%>{1}", 200, 2, 60, 72}, // 18 + (6 + 36) + 12
        // The profit formats: line-height at the end of each line sets the advance.
        {"<voffset=-1.3em><line-height=80%><size=150%>{0}\n<size=100%>{1}</voffset>", 200, 2, 45, 52.2f},
        {"<voffset=-1.3em><line-height=140%><size=100%>{0}\n<line-height=80%><size=200%>{1}\n<size=100%>{2}"
         "\n "
         "</voffset>",
         200, 4, 60, 96},                                        // 18 + 33.6 + 19.2 + 19.2 + 6
        {"<line-height=70%>{0}<size=70%>\n{1}", 200, 2, 30, 39}, // 18 + 16.8 + 4.2
        {"abcdefgh", 35, 3, 80, 72},                             // a long word breaks
        {"日本語テキスト", 35, 3, 70, 72},                       // CJK breaks anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutResult r = layout(c.text, c.width);
        EXPECT_EQ(r.lineCount(), c.lines);
        EXPECT_NEAR(textPreferredWidth(c.text, settings, measurer), c.prefWidth, kEps);
        EXPECT_NEAR(textPreferredHeight(c.text, settings, c.width, measurer), c.prefHeight, kEps);
        EXPECT_NEAR(r.height, c.prefHeight, kEps);
    }
}

TEST_F(TextLayoutTest, LineBreaksTable) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // A word that does not fit moves to the next line before it is cut: "verylong" first leaves
    // the "ab" line, then breaks after four glyphs because 45 holds no fifth. CJK text may break
    // between characters, so "ab" and one such glyph share a line of 30.
    const Case cases[] = {
        {"ab cd ef", 45, {"ab ", "cd ", "ef"}},
        {"ab cd", 20, {"ab ", "cd"}}, // the trailing space does not count: "ab" fits exactly
        {"ab   cd", 30, {"ab   ", "cd"}},
        {"ab verylong", 45, {"ab ", "very", "long"}},
        {"日本語テキスト", 35, {"日本語", "テキス", "ト"}},
        {"ab日本", 35, {"ab日", "本"}},
        {"abc", 5, {"a", "b", "c"}}, // at least one character per line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutResult r = layout(c.text, c.width);
        // The line count must match before the loop indexes the lines.
        ASSERT_EQ(r.lineCount(), static_cast<int>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(lineText(r, static_cast<int>(i)), c.lines[i]);
    }
    // Without wrapping the width no longer breaks the text, although it is 80 wide in a rect of
    // 45.
    settings.wrap = false;
    EXPECT_EQ(layout("ab cd ef", 45).lineCount(), 1);
}

// A tag that parses leaves no glyphs, even a closing tag with nothing open; an unknown or
// malformed one is shown character by character. In the second case the unfinished color tag stays
// as text up to the next '<', where a valid tag starts and is consumed. Tag names and colour names
// ignore case, and line breaks yield no glyph.
TEST_F(TextLayoutTest, TagsParseOrStayLiteral) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"a<colr=red>b", "a<colr=red>b"},
        {"x<color=#e8<color=#00000000>yz</color>", "x<color=#e8yz"},
        {"</color>q", "q"},
        {"a<b=1>b", "a<b=1>b"},
        {"ab<size=", "ab<size="},
        {"a<>b", "a<>b"},
        {"<color=#12345>x", "<color=#12345>x"},
        {"<size=big>x", "<size=big>x"},
        {"<color=\"red\">r</color>", "r"},
        {"<COLOR=Yellow>y", "y"},
        {"a < b > c", "a < b > c"},
        {"<b><i>x</i></b></b>", "x"},
        {"{0}\n<line-height=80%><size=200%>{1}", "{0}{1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shown(layout(c.text, 1000)), c.shown);
    }
    settings.richText = false;
    EXPECT_EQ(shown(layout("<b>x</b>", 1000)), "<b>x</b>");
}

TEST_F(TextLayoutTest, TagValuesSetGlyphStyle) {
    // Half alpha shows that a colour tag replaces the colour but multiplies its alpha with the one
    // from the settings: opaque red ends at 0.5, and alpha 80 hex at 128/255 * 0.5, about 0.25.
    settings.color = {0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* text;
        float size;
        Color color;
        FontStyle face;
        float yOffset;
    };
    const Color red{1, 0, 0, 0.5f};
    const Color grey = settings.color;
    const Case cases[] = {
        {"<size=30>x", 30, grey, {}, 0},
        {"<size=150%>x", 30, grey, {}, 0},
        {"<size=2em>x", 40, grey, {}, 0},
        {"<size=+10>x", 30, grey, {}, 0},
        {"<size=-5>x", 15, grey, {}, 0},
        {"<color=red>x", 20, red, {}, 0},
        {"<color=#F00>x", 20, red, {}, 0},
        {"<color=#ff0000>x", 20, red, {}, 0},
        {"<color=#FF000080>x", 20, Color{1, 0, 0, 128 / 255.f * 0.5f}, {}, 0},
        {"<color=red><color=blue></color>x", 20, red, {}, 0}, // pops back to the outer colour
        {"<color=red></color>x", 20, grey, {}, 0},
        {"<b>x", 20, grey, {true, false}, 0},
        {"<i>x", 20, grey, {false, true}, 0},
        {"<voffset=1em>x", 20, grey, {}, 20},
        {"<voffset=-5>x", 20, grey, {}, -5},
        {"<voffset=50%>x", 20, grey, {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayoutResult r = layout(c.text, 1000);
        // Tags must add no glyph of their own, so the single x is glyph 0.
        ASSERT_EQ(r.glyphs.size(), 1u);
        const LaidGlyph& g = r.glyphs[0];
        EXPECT_NEAR(g.size, c.size, kEps);
        EXPECT_NEAR(g.color.r, c.color.r, kEps);
        EXPECT_NEAR(g.color.b, c.color.b, kEps);
        EXPECT_NEAR(g.color.a, c.color.a, kEps);
        EXPECT_EQ(g.face, c.face);
        // The offset is taken against the line's own baseline, which voffset leaves in place while
        // the glyph moves.
        EXPECT_NEAR(g.position.y - r.lines[0].baseline, c.yOffset, kEps);
    }
}

// The unfinished tag is shown as ten characters, so with the leading x the literal part fills
// glyphs 0 to 10. The tail follows at 11 and 12 with zero alpha yet full width: z starts at 120
// and the line ends at 130.
TEST_F(TextLayoutTest, TransparentTailKeepsItsAdvances) {
    TextLayoutResult r = layout("x<color=#e8<color=#00000000>yz</color>", 1000);
    ASSERT_EQ(r.glyphs.size(), 13u);
    EXPECT_EQ(r.glyphs[11].cp, U'y');
    EXPECT_EQ(r.glyphs[11].color.a, 0);
    EXPECT_EQ(r.glyphs[12].color.a, 0);
    EXPECT_GT(r.glyphs[10].color.a, 0);
    EXPECT_NEAR(r.glyphs[12].position.x, 120, kEps);
    EXPECT_NEAR(r.width, 130, kEps);
}

TEST_F(TextLayoutTest, MaxVisibleCountsCodePointsWithoutTags) {
    struct Case {
        const char* text;
        int maxVisible;
        std::string drawn;
    };
    // Zero hides everything and a negative limit hides nothing. Hidden glyphs stay in the result
    // with visible off, so the loop below filters them.
    const Case cases[] = {
        {"ab<color=red>cd</color>", 3, "abc"},
        {"ab<color=red>cd</color>", 0, ""},
        {"ab<color=red>cd</color>", -1, "abcd"},
        {"a\nbc", 2, "a"},     // the newline counts as one
        {"a<br>bc", 2, "ab"},  // a tag break does not
        {"日本語", 2, "日本"}, // code points, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        settings.maxVisibleCharacters = c.maxVisible;
        TextLayoutResult r = layout(c.text, 1000);
        std::string drawn;
        for (const LaidGlyph& g : r.glyphs)
            if (g.visible) utf8::append(drawn, g.cp);
        EXPECT_EQ(drawn, c.drawn);
    }
    settings.maxVisibleCharacters = 3;
    EXPECT_NEAR(layout("ab<color=red>cd</color>", 1000).width, 40, kEps) << "hidden glyphs keep their place";
}

// For one line the top baseline is 50 - 18 = 32, the bottom one is 6, and the middle one is (50 -
// 24) / 2 + 6 = 19. Centred text starts at (100 - 20) / 2 = 40.
TEST_F(TextLayoutTest, AlignmentPlacesLines) {
    struct Case {
        int alignment;
        float x, baseline;
    };
    // "ab" is 20 wide and 24 high in a 100x50 rect whose origin is (0,0).
    const Case cases[] = {
        {text_align::Left | text_align::Top, 0, 32},
        {text_align::Center | text_align::Middle, 40, 19}, // 514
        {text_align::Left | text_align::Middle, 0, 19},    // 513
        {text_align::Right | text_align::Bottom, 80, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        settings.alignment = c.alignment;
        TextLayoutResult r = layoutText("ab", settings, Rect{0, 0, 100, 50}, measurer);
        EXPECT_NEAR(r.glyphs[0].position.x, c.x, kEps);
        EXPECT_NEAR(r.lines[0].baseline, c.baseline, kEps);
    }
    // A rect off the origin moves the glyphs with it.
    settings.alignment = text_align::Center | text_align::Middle;
    // The centred numbers 40 and 19 shift by the rect's origin: -50 + 40 = -10 and -25 + 19 = -6.
    TextLayoutResult off = layoutText("ab", settings, Rect{-50, -25, 100, 50}, measurer);
    EXPECT_NEAR(off.glyphs[0].position.x, -10, kEps);
    EXPECT_NEAR(off.lines[0].baseline, -6, kEps);
}

// "ab cd" is 50 wide without its trailing space, which leaves 15 in a width of 65. The one inner
// space takes it all, so c moves from 30 to 45 and d from 40 to 55.
TEST_F(TextLayoutTest, JustifiedSpreadsWrappedLinesOnly) {
    settings.alignment = text_align::Justified | text_align::Top;
    TextLayoutResult r = layout("ab cd ef", 65);
    ASSERT_EQ(r.lineCount(), 2);
    EXPECT_NEAR(r.glyphs[3].position.x, 45, kEps) << "'c' moves right by the 15 units of slack";
    EXPECT_NEAR(r.glyphs[4].position.x, 55, kEps);
    EXPECT_NEAR(r.glyphs[6].position.x, 0, kEps) << "the last line stays left";
    EXPECT_NEAR(r.glyphs[7].position.x, 10, kEps);
}

TEST_F(TextLayoutTest, TruncateHidesLinesThatDoNotFit) {
    settings.overflow = TextOverflow::Truncate;
    // Two lines take 48 of the 50 units and a third would need 72. The third is still laid out,
    // with its glyphs hidden.
    TextLayoutResult r = layout("ab cd ef", 45, 50);
    ASSERT_EQ(r.lineCount(), 3);
    for (const LaidGlyph& g : r.glyphs)
        EXPECT_EQ(g.visible, g.line < 2) << "line " << g.line;
    settings.overflow = TextOverflow::Overflow;
    // Looping over a member of the returned result keeps the whole temporary alive until the loop
    // ends.
    for (const LaidGlyph& g : layout("ab cd ef", 45, 50).glyphs)
        EXPECT_TRUE(g.visible);

    settings.overflow = TextOverflow::Truncate;
    settings.wrap = false;
    // Without wrapping the cut falls inside the line: three glyphs of 10 fit in 35, the fourth
    // would end at 40.
    TextLayoutResult wide = layout("abcdef", 35, 50);
    int drawn = 0;
    for (const LaidGlyph& g : wide.glyphs)
        drawn += g.visible;
    EXPECT_EQ(drawn, 3);
}

TEST_F(TextLayoutTest, LineSpacingScalesAscentAndDescent) {
    // Doubling gives an ascent of 36, an advance of 48 and a descent of 12, so the first line
    // grows too, not just the gap between lines.
    settings.lineSpacing = 2;
    EXPECT_NEAR(layout("ab\ncd", 100).height, 36 + 48 + 12, kEps);
    settings.lineSpacing = 1;
    TextLayoutResult r = layout("ab\ncd", 100);
    EXPECT_NEAR(r.lines[0].baseline - r.lines[1].baseline, 24, kEps);
}

} // namespace
} // namespace engine
