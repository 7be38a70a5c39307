// Countdown, number and date texts, the plural choosers, the relative date label, and the
// screen-object and picture helpers.
#include "FoundationTestSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"
#include "foundation/Extensions.h"
#include "foundation/Localiz.h"

#include <gtest/gtest.h>

using namespace foundation_test;

// Checks the display helpers mostly through tables that pair an input with the exact text or pixel
// expected. Number texts follow the process-wide culture, and the relative date label also needs a
// fixed present, a system language and a loaded text table, so those tests set these up first and
// put the culture or language back at the end. The later tests turn to screen objects, where
// destruction waits for a frame, and to pictures, where the pixel values reveal which source pixel
// was taken.
TEST(Extensions, CountdownTexts) {
    struct Case {
        int64_t seconds;
        const char* separator;
        const char* expected;
    };
    // The leading unit is not padded, and minutes and seconds after it take two digits; hours stay
    // unpadded even behind days. 90061 s is 1 day, 1 hour, 1 minute and 1 second, hence 1-1-01-01.
    // Minutes are shown even when zero.
    const Case cases[] = {
        {59, ":", "0:59"},         {65, ":", "1:05"},
        {3600, ":", "1:00:00"},    {2 * 3600 + 5, ":", "2:00:05"},
        {90061, "-", "1-1-01-01"}, {86400 + 2 * 3600 + 3 * 60 + 4, ":", "1:2:03:04"},
        {0, ":", "0:00"},          {10 * 86400, " ", "10 0 00 00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::FormatedDateTime(engine::TimeSpan::fromSeconds(static_cast<double>(c.seconds)),
                                               c.separator),
                  c.expected)
            << c.seconds;
}

TEST(Extensions, ShortNumbers) {
    struct Case {
        int32_t n;
        const char* culture;
        const char* expected;
    };
    // Values from 1000 up are divided by a thousand, a million or a billion and rounded to two
    // decimals without trailing zeros: 1049 is 1.049 thousand, so 1.05K, and 1500 is 1.5K.
    // Negative numbers are not shortened, and the decimal mark follows the culture.
    const Case cases[] = {
        {999, "en-US", "999"},          {1000, "en-US", "1K"},       {1049, "en-US", "1.05K"},
        {1500, "en-US", "1.5K"},        {1234567, "en-US", "1.23M"}, {2000000, "en-US", "2M"},
        {2147483647, "en-US", "2.15B"}, {-5, "en-US", "-5"},         {1500, "ru-RU", "1,5K"},
        {-2000, "en-US", "-2000"},
    };
    for (const auto& c : cases) {
        CultureInfo::SetCurrent(c.culture);
        EXPECT_EQ(Extensions::FormatNumber(c.n), c.expected) << c.n;
    }
    // The culture is process-wide, so it is set back for whatever runs next.
    CultureInfo::SetCurrent("");
}

TEST(Extensions, DatesAndSeconds) {
    EXPECT_EQ(Extensions::ToFormatedDateTime(0), "01.01 1970");
    // These seconds are midnight UTC on 5 March 2024; the day comes before the month.
    EXPECT_EQ(Extensions::ToFormatedDateTime(1709596800), "05.03 2024");
    // Seconds are counted from the first day of year 1, so the second day gives 86400 and the Unix
    // epoch 62135596800.
    EXPECT_EQ(Extensions::InSeconds(engine::DateTime(1, 1, 2)), 86400);
    EXPECT_EQ(Extensions::InSeconds(engine::DateTime(1970, 1, 1)), 62135596800);
}

TEST(Extensions, PluralChoosers) {
    const std::vector<std::string> ru = {"one", "few", "many"};
    // The last digit decides: 1 takes the first form, 2 to 4 the second, the rest the third.
    // Numbers ending in 11 to 14 are the exception and take the third, so 101 is "one" but 111 is
    // "many".
    const std::pair<int64_t, const char*> russian[] = {
        {1, "one"},   {21, "one"},  {101, "one"}, {2, "few"},   {3, "few"},
        {4, "few"},   {22, "few"},  {0, "many"},  {5, "many"},  {11, "many"},
        {12, "many"}, {14, "many"}, {19, "many"}, {25, "many"}, {111, "many"},
    };
    for (const auto& [n, form] : russian)
        EXPECT_EQ(Extensions::DeclOfNumRu(n, "{1}", ru).value(), form) << n;
    // {0} stands for the number and {1} for the chosen form.
    EXPECT_EQ(Extensions::DeclOfNumRu(5, "{0} {1}", ru).value(), "5 many");
    // A negative number, or a list without all three forms, comes back as a failed result that the
    // caller has to check.
    EXPECT_FALSE(Extensions::DeclOfNumRu(-1, "{1}", ru).ok());
    EXPECT_FALSE(Extensions::DeclOfNumRu(5, "{1}", {"one", "few"}).ok());

    const std::vector<std::string> en = {"book", "books"};
    // Zero takes the plural in English.
    for (int64_t n : {0, 2, 7})
        EXPECT_EQ(Extensions::DeclOfNumEn(n, "{1}", en).value(), "books") << n;
    EXPECT_EQ(Extensions::DeclOfNumEn(1, "{0} {1}", en).value(), "1 book");
}

TEST(Extensions, RelativeDateLabel) {
    PinnedWorld world; // now: 2024-03-10 11:15:30 local (+03:00)
    // The language is chosen before the table is loaded, and the switch to Russian below loads the
    // table again in the same order.
    AppPlatform::SetSystemLanguage(SystemLanguage::English);
    LocalizController controller;
    controller.Init(LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                     LocalizController::TablePath)
                        .value());
    auto local = [](int y, int mo, int d, int h, int mi, int s = 0) {
        return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Local);
    };
    struct Case {
        engine::DateTime when;
        const char* expected;
    };
    // Up to three hours back the label counts whole units, cut and not rounded: 11:14:00 is 90 s
    // ago and reads 1 minute, 07:30 is 3 h 45 min ago and reads three hours. Beyond that the
    // calendar day decides, so 23:00 the evening before is "yesterday" though just 12 hours have
    // passed. A date in an earlier year shows the year in place of the time.
    const Case cases[] = {
        {local(2024, 3, 10, 11, 15, 0), "just now"},
        {local(2024, 3, 10, 11, 10, 0), "5 minutes ago"},
        {local(2024, 3, 10, 11, 14, 0), "1 minute ago"},
        {local(2024, 3, 10, 9, 45, 31), "an hour ago"},
        {local(2024, 3, 10, 8, 45, 0), "two hours ago"},
        {local(2024, 3, 10, 7, 30, 0), "three hours ago"},
        {local(2024, 3, 10, 0, 5, 0), "today at 00:05"},
        {local(2024, 3, 9, 23, 0, 0), "yesterday at 23:00"},
        {local(2024, 2, 28, 21, 0, 0), "28 feb at 21:00"}, // late last month is not "today"
        {local(2024, 3, 1, 9, 0, 0), "1 mar at 09:00"},
        {local(2023, 12, 31, 9, 0, 0), "31 dec 2023"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::FormatedDateTime(c.when), c.expected);

    AppPlatform::SetSystemLanguage(SystemLanguage::Russian);
    controller.Init(LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                     LocalizController::TablePath)
                        .value());
    // Russian needs its own plural forms here: 5 and 1 take different endings of the same word.
    EXPECT_EQ(Extensions::FormatedDateTime(local(2024, 3, 10, 11, 10, 0)), "5 минут назад");
    EXPECT_EQ(Extensions::FormatedDateTime(local(2024, 3, 10, 11, 14, 0)), "1 минуту назад");
    EXPECT_EQ(Extensions::FormatedDateTime(local(2024, 2, 28, 21, 0, 0)), "28 февр. в 21:00");
    AppPlatform::SetSystemLanguage(SystemLanguage::English);
}

namespace {

// A picture whose pixel (x, y) holds x in red and y in green.
engine::Texture coordinatePicture(int w, int h) {
    engine::PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = pixels.at(x, y);
            // A coordinate has to fit in one byte to be read back; the pictures here are at most
            // 10 pixels on a side.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[3] = 255;
        }
    return engine::Texture(std::move(pixels), "photo");
}

} // namespace

TEST(Extensions, ObjectSwitchesInsetsAndChildren) {
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    engine::Object& parent = engine.createObject("Parent");
    engine::Object& child = engine.createObject("Child", &parent);
    auto& component = child.addComponent<engine::Text>();

    // Given a component, the helpers switch the object it sits on; given an object, they switch it
    // directly.
    Extensions::SetInactive(component);
    EXPECT_FALSE(child.activeSelf());
    Extensions::SetActive(component);
    EXPECT_TRUE(child.activeSelf());
    Extensions::SetActive(component, false);
    EXPECT_FALSE(child.activeSelf());
    Extensions::SetActive(child);
    EXPECT_TRUE(child.activeSelf());
    Extensions::SetInactive(child);
    EXPECT_FALSE(child.activeSelf());

    // With the anchors stretched over the whole parent, the offsets become distances from the
    // parent's edges.
    child.setAnchorMin({0, 0});
    child.setAnchorMax({1, 1});
    // Each setter returns the object it was given, so calls can be nested; the innermost, SetLeft,
    // runs first.
    EXPECT_EQ(&Extensions::SetTop(Extensions::SetRight(Extensions::SetBottom(Extensions::SetLeft(child, 10), 20), 30), 40),
              &child);
    const engine::RectTransform rect(child);
    // Left and bottom form the lower corner as they are. Right and top are insets from the far
    // edges, so 30 and 40 appear negated in the upper corner.
    EXPECT_EQ(rect.offsetMin(), (engine::Vec2{10, 20}));
    EXPECT_EQ(rect.offsetMax(), (engine::Vec2{-30, -40}));

    // A second child makes sure the removal covers more than the first one it meets.
    engine.createObject("Second", &parent);
    Extensions::DestroyAllChild(parent);
    EXPECT_EQ(parent.childCount(), 2u) << "children stay findable until the frame ends";
    clock.step(1);
    EXPECT_EQ(parent.childCount(), 0u);
}

TEST(Extensions, ReadableCopyAndCentredResize) {
    const engine::Texture wide = coordinatePicture(10, 4);
    auto copy = Extensions::CreateReadableTexture(&wide);
    ASSERT_TRUE(copy);
    // The copy is a texture of its own with the same pixels.
    EXPECT_NE(copy.get(), &wide);
    EXPECT_EQ(copy->pixels().rgba, wide.pixels().rgba);

    struct Case {
        int w, h;         // the picture
        int toW, toH;     // the size asked for
        int firstX, firstY; // source of the result's top-left pixel
        int lastX, lastY;   // source of its bottom-right pixel
    };
    // The picture is first cropped around its centre to the requested ratio, then scaled. For 9x4
    // to 4x4 the margin is (9 - 4) / 2 = 2.5, cut to 2, which keeps columns 2 to 6. The last of
    // the 4 result columns has its centre at 3.5 * 5 / 4 = 4.375, so it takes kept column 4,
    // source column 6.
    const Case cases[] = {
        {10, 4, 4, 4, 3, 0, 6, 3},   // wider: margins of 3 left and right
        {9, 4, 4, 4, 2, 0, 6, 3},    // margin 2.5 rounds toward zero: 5 columns kept
        {4, 10, 2, 2, 1, 4, 3, 6},   // taller: margins of 3 top and bottom, then halved
        {10, 4, 10, 4, 0, 0, 9, 3},  // same ratio: whole picture
        {10, 4, 20, 8, 0, 0, 9, 3},  // scaled up, point-sampled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.toW << "x" << c.toH);
        const engine::Texture source = coordinatePicture(c.w, c.h);
        auto resized = Extensions::MyResize(&source, c.toW, c.toH);
        ASSERT_TRUE(resized);
        ASSERT_EQ(resized->width(), c.toW);
        ASSERT_EQ(resized->height(), c.toH);
        // Red holds the source column and green the source row, so two bytes name the exact pixel
        // that was sampled.
        EXPECT_EQ(resized->pixels().at(0, 0)[0], c.firstX);
        EXPECT_EQ(resized->pixels().at(0, 0)[1], c.firstY);
        EXPECT_EQ(resized->pixels().at(c.toW - 1, c.toH - 1)[0], c.lastX);
        EXPECT_EQ(resized->pixels().at(c.toW - 1, c.toH - 1)[1], c.lastY);
    }
    // A zero size or a missing picture gives an empty pointer, so callers have to test the result
    // before using it.
    EXPECT_FALSE(Extensions::MyResize(&wide, 0, 4));
    EXPECT_FALSE(Extensions::MyResize(nullptr, 4, 4));
    EXPECT_FALSE(Extensions::CreateReadableTexture(nullptr));
}
