/*
 * Checks glyph advances, line metrics and glyph images against real fonts found on the machine,
 * then checks that text layout built on those advances agrees with them. The fixture registers one
 * Latin face as "Sans", and tests add a bold or CJK face themselves when one is installed,
 * skipping or shortening otherwise. Single-glyph tests query the library directly. The last test
 * sends the same numbers through full layout, measuring alone and a UI element, and requires
 * exactly equal sizes.
 */
#include "engine/render/FontLibrary.h"

#include "TestFonts.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

class FontLibraryTest : public testing::Test {
  protected:
    // A skip or a failed assertion here keeps the test body from running, so every body can rely
    // on "Sans" having its regular face.
    void SetUp() override {
        std::string latin = testing_fonts::latin();
        if (latin.empty()) GTEST_SKIP() << "no DejaVu font installed";
        ASSERT_TRUE(fonts.addFontFile("Sans", latin));
    }
    FontLibrary fonts;
};

TEST_F(FontLibraryTest, MetricsScaleLinearlyWithSize) {
    for (char32_t cp : {U'a', U'W', U'Я', U' '}) {
        float a20 = fonts.advance("Sans", 20, {}, cp);
        EXPECT_GT(a20, 0);
        EXPECT_NEAR(fonts.advance("Sans", 40, {}, cp), 2 * a20, 1e-4);
        // Whole-pixel rounding would show here: an advance of 11 at size 20 must give 7.15 at size
        // 13, not 7.
        EXPECT_NEAR(fonts.advance("Sans", 13, {}, cp), a20 * 13 / 20, 1e-4)
            << "no hinting drift at small sizes";
    }
    EXPECT_NEAR(fonts.ascent("Sans", 40, {}), 2 * fonts.ascent("Sans", 20, {}), 1e-4);
    EXPECT_GT(fonts.descent("Sans", 20, {}), 0);
    EXPECT_LT(fonts.advance("Sans", 20, {}, U'i'), fonts.advance("Sans", 20, {}, U'W')) << "proportional";
}

TEST_F(FontLibraryTest, MissingGlyphAdvancesBySpaceAndDrawsNothing) {
    char32_t missing = U'\u65E5'; // no ideographs in the Latin font
    EXPECT_NEAR(fonts.advance("Sans", 20, {}, missing), fonts.advance("Sans", 20, {}, U' '), 1e-4);
    EXPECT_EQ(fonts.glyph("Sans", 20, {}, missing), nullptr);
    const GlyphImage* g = fonts.glyph("Sans", 20, {}, U'A');
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->surface, nullptr);
    // Compares addresses, so a second request has to return the very same image object, not an
    // equal copy.
    EXPECT_EQ(fonts.glyph("Sans", 20, {}, U'A'), g) << "cached";
}

TEST_F(FontLibraryTest, UnknownNamesUseTheDefaultFont) {
    EXPECT_NEAR(fonts.advance("NoSuchFont", 20, {}, U'a'), fonts.advance("Sans", 20, {}, U'a'), 1e-4);
}

TEST_F(FontLibraryTest, BoldFaceOrSyntheticAndItalicShear) {
    float regular = fonts.advance("Sans", 20, {}, U'm');
    // Only the regular face exists at this point, so both styled glyphs come from it: bold must
    // leave the shear flag unset, italic must set it.
    const GlyphImage* synthetic = fonts.glyph("Sans", 20, {true, false}, U'm');
    ASSERT_NE(synthetic, nullptr);
    EXPECT_FALSE(synthetic->shear);
    const GlyphImage* italic = fonts.glyph("Sans", 20, {false, true}, U'm');
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->shear) << "no italic face registered";
    std::string bold = testing_fonts::latinBold();
    // Returns instead of skipping, because the checks above have already run and should count as a
    // pass.
    if (bold.empty()) return;
    ASSERT_TRUE(fonts.addFontFile("Sans", bold, {true, false}));
    EXPECT_GT(fonts.advance("Sans", 20, {true, false}, U'm'), regular) << "the bold face is wider";
}

TEST_F(FontLibraryTest, AFaceAddedAfterMeasuringTakesOverItsStyle) {
    const std::string bold = testing_fonts::latinBold();
    if (bold.empty()) GTEST_SKIP() << "no bold DejaVu font installed";
    // Measuring before the bold face is registered is the point of the test: an advance remembered
    // from this call would reappear in the last check.
    const float synthetic = fonts.advance("Sans", 20, {true, false}, U'W');
    ASSERT_TRUE(fonts.addFontFile("Sans", bold, {true, false}));
    // The reference value comes from a library that had both faces before its first measurement,
    // so nothing older can influence it.
    FontLibrary fresh;
    ASSERT_TRUE(fresh.addFontFile("Sans", testing_fonts::latin()));
    ASSERT_TRUE(fresh.addFontFile("Sans", bold, {true, false}));
    const float face = fresh.advance("Sans", 20, {true, false}, U'W');
    // If the two widths were equal, the final comparison would pass even with a stale advance, so
    // the test stops here.
    ASSERT_NE(face, synthetic);
    EXPECT_FLOAT_EQ(fonts.advance("Sans", 20, {true, false}, U'W'), face);
}

TEST_F(FontLibraryTest, FallbackChainSuppliesCjk) {
    std::string cjk = testing_fonts::cjk();
    if (cjk.empty()) GTEST_SKIP() << "no CJK font installed";
    // Asked before the fallback is set, which shows that the Latin face lacks the character and
    // also that this earlier answer must give way to the fallback's.
    float withoutFallback = fonts.advance("Sans", 20, {}, U'日');
    EXPECT_NEAR(withoutFallback, fonts.advance("Sans", 20, {}, U' '), 1e-4);
    ASSERT_TRUE(fonts.addFontFile("Japanese", cjk));
    fonts.setFallbacks("Sans", {"Japanese"});
    EXPECT_NEAR(fonts.advance("Sans", 20, {}, U'日'), 20, 0.5) << "a full-width ideograph";
    EXPECT_NE(fonts.glyph("Sans", 20, {}, U'日'), nullptr);
}

TEST_F(FontLibraryTest, DrivesTextLayout) {
    TextSettings s;
    s.font = "Sans";
    s.size = 20;
    float width = textPreferredWidth("Hello world", s, fonts);
    float sum = 0;
    for (char32_t cp : std::u32string(U"Hello world"))
        sum += fonts.advance("Sans", 20, {}, cp);
    // The line's width is the plain sum of its advances, with no kerning between pairs; the
    // tolerance covers float rounding over eleven additions.
    EXPECT_NEAR(width, sum, 1e-3);
    // At 70% of its natural width the text no longer fits on one line but either word does, so it
    // breaks once, at the space.
    TextLayoutResult r = layoutText("Hello world", s, Rect{0, 0, width * 0.7f, 100}, fonts);
    EXPECT_EQ(r.lineCount(), 2);
}

// Sizing measures without placing glyphs, and a text element asked for its height where its
// widest line fits reuses the unwrapped measure: both must give the full layout's numbers
// exactly, whatever the script, fallback, markup, style or width.
TEST_F(FontLibraryTest, MeasuringGivesTheFullLayoutsSizesExactly) {
    // The extra faces are optional: the comparisons below set one measuring path against another
    // with the same fonts, so they hold with or without them.
    if (std::string bold = testing_fonts::latinBold(); !bold.empty())
        ASSERT_TRUE(fonts.addFontFile("Sans", bold, {true, false}));
    if (std::string cjk = testing_fonts::cjk(); !cjk.empty()) {
        ASSERT_TRUE(fonts.addFontFile("Japanese", cjk));
        fonts.setFallbacks("Sans", {"Japanese"});
    }
    const char* texts[] = {
        "",
        "   ",
        "Hello world",
        "Don't open it, whatever happens tonight, and keep the lights off.",
        "Supercalifragilisticexpialidocious",
        "two\nlines\n",
        "\n\nafter empty lines",
        "Привет, мир! Как дела у тебя сегодня?",
        "日本語のテキストと English words mixed",
        "<b>bold</b> and <i>italic</i> and <size=150%>big</size> <line-height=80%>close\nlines",
        "tab\there",
    };
    const float widths[] = {0, 37.5f, 120, 333.3f, 10000};
    const float sizes[] = {13, 20, 31.5f};
    const FontStyle styles[] = {{}, {true, false}, {false, true}};
    uitest::UiWorld world;
    // The world is local to the test body and is destroyed before the fixture's library, so the
    // pointer given here stays valid for as long as the world lives.
    world.ui.setTextMeasurer(&fonts);
    Object& holder = world.rect("Text", nullptr, {0, 0, 100, 100});
    // One element serves every combination, so a size kept from the previous text, style or width
    // would show up as a mismatch.
    TextElement& element = holder.addComponent<TextElement>();
    element.setFont("Sans");
    for (const char* text : texts)
        for (float size : sizes)
            for (const FontStyle& style : styles)
                for (bool wrap : {true, false}) {
                    TextSettings s;
                    s.font = "Sans";
                    s.size = size;
                    s.face = style;
                    s.wrap = wrap;
                    // Ties spacing to size to cover both values without another loop: size 20 uses
                    // 1.3, the other sizes use 1.
                    s.lineSpacing = size == 20 ? 1.3f : 1;
                    SCOPED_TRACE(testing::Message() << text << " size " << size << " bold " << style.bold
                                                    << " italic " << style.italic << " wrap " << wrap);
                    TextSettings unwrapped = s;
                    unwrapped.wrap = false;
                    // With wrapping off the empty rectangle can't cause breaks, so this is the
                    // width of the widest line.
                    const float natural = layoutText(text, unwrapped, Rect{0, 0, 0, 0}, fonts).width;
                    for (float width : widths) {
                        TextLayoutResult full = layoutText(text, s, Rect{0, 0, width, 50}, fonts);
                        TextSize measured = measureText(text, s, width, fonts);
                        // Exact float equality is intended: a difference in the last bit could
                        // decide whether a line breaks at a width close to its own.
                        EXPECT_EQ(measured.width, full.width) << "at " << width;
                        EXPECT_EQ(measured.height, full.height) << "at " << width;
                    }
                    element.setText(text);
                    element.setFontSize(size);
                    // Packs the style into bits, bold as 1 and italic as 2, so italic alone passes
                    // 2 and regular passes 0.
                    element.setFontStyle((style.bold ? 1 : 0) | (style.italic ? 2 : 0));
                    element.setWrap(wrap);
                    element.setLineSpacing(s.lineSpacing);
                    EXPECT_EQ(element.preferredWidth(), natural);
                    // Just under, at and just over the widest line, where a break starts or stops.
                    for (float width :
                         {natural - 1, std::nextafter(natural, 0.0f), natural, natural + 0.5f, 60.0f}) {
                        // Changes only the width (axis 0), then asks for the height again, so the
                        // element must notice the resize. For a natural width of 0 the list begins
                        // with -1 and 0, which covers negative and empty widths too.
                        RectTransform(holder).setSizeWithCurrentAnchors(0, width);
                        EXPECT_EQ(element.preferredHeight(),
                                  layoutText(text, s, Rect{0, 0, width, 50}, fonts).height)
                            << "at " << width;
                    }
                }
}

} // namespace
} // namespace engine
