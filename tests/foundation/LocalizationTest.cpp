// Localisation: the language chosen from the system language, the dictionary, texts by
// key, the plural markup and the composite formatting behind it.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/ui/TextElement.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/LocalizedText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace foundation_test;
using L = LocalizController::Language;

namespace {

// Checks the way from the device's system language to the text a player sees. A test sets the
// system language, Init picks the game language and fills the dictionary from a small table, and
// Localiz then returns texts by key, with placeholders and plural markup filled in. The language
// and dictionary are static state, so tests call Init again whenever they switch language. Further
// tests cover the text components, the update timers, the composite formatter on its own and the
// table file in the resources folder.
LocalizTableData row(std::string id, std::string russian, std::string english, std::string deutsch = "") {
    LocalizTableData data;
    data.id = std::move(id);
    data.russian = std::move(russian);
    data.english = std::move(english);
    // A row without a German text repeats the English one, so German lookups in the small table do
    // not meet an empty text.
    data.deutsch = deutsch.empty() ? data.english : std::move(deutsch);
    return data;
}

// The rows are chosen for their edge cases: "Books" comes twice, "EmptyRu" has no Russian text,
// "Bad" asks for a second argument, and "TwoForms" has only one form in English.
LocalizTable testTable() {
    LocalizTable table;
    table.dataArray = {
        row("Books", "[[0|книга,книги,книг]] прочитано", "[[0|book,books]] read",
            "[[0|Buch,Bücher]] gelesen"),
        row("Books", "дубликат", "duplicate"),
        row("EmptyRu", "", "English only"),
        row("Hello", "Привет, {0}!", "Hello, {0}!"),
        row("Bad", "[[0|a,b]] {1}", "[[0|a,b]] {1}"),
        row("TwoForms", "[[0|a,b]]", "[[0|a]]"),
        row("Greeting", "Привет, NAME! Сегодня NAME и DAY.", "Hi, NAME! Today NAME and DAY."),
    };
    return table;
}

class LocalizationTest : public ::testing::Test {
  protected:
    // The system language has to be set first, because Init derives the current language from it.
    void initWith(int systemLanguage) {
        AppPlatform::SetSystemLanguage(systemLanguage);
        controller.Init(testTable());
    }
    // Declared before the controller, so the pinned clock and platform are in place when the
    // controller is built and outlast it.
    PinnedWorld world;
    LocalizController controller;
};

TEST(LocalizTableFile, NamesEachKeyOnce) {
    // A key given twice reads as its first text only: a screen that added it again would
    // silently show another screen's words.
    auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                  LocalizController::TablePath);
    ASSERT_TRUE(table);
    std::map<std::string, int> seen;
    // A key is added when its count reaches exactly 2, so one that occurs three times is still
    // listed once. Comparing the list with an empty one makes a failure print the keys.
    std::vector<std::string> twice;
    for (const auto& row : table->dataArray)
        if (++seen[row.id] == 2) twice.push_back(row.id);
    EXPECT_EQ(twice, std::vector<std::string>{});
}

} // namespace

TEST_F(LocalizationTest, LanguageFollowsTheSystemLanguage) {
    struct Case {
        int system;
        L language;
        int normalised;
        const char* tag;
        const char* culture;
    };
    // Belarusian and Ukrainian devices get Russian, and a language without texts gets English. The
    // normalised number is that of the chosen language, not of the device: Ukrainian reads as 30,
    // Dutch as 10.
    const Case cases[] = {
        {SystemLanguage::Russian, L::Russian, 30, "ru", "ru-RU"},
        {SystemLanguage::Belarusian, L::Russian, 30, "ru", "ru-RU"},
        {SystemLanguage::Ukrainian, L::Russian, 30, "ru", "ru-RU"},
        {SystemLanguage::English, L::English, 10, "en", "en-US"},
        {SystemLanguage::German, L::Deutsch, 15, "de", "de-DE"},
        {SystemLanguage::French, L::French, 14, "fr", "fr-FR"},
        {SystemLanguage::Spanish, L::Spanish, 34, "es", "es-ES"},
        {SystemLanguage::Polish, L::Polish, 27, "pl", "pl-PL"},
        {SystemLanguage::Portuguese, L::Portuguese, 28, "pt", "pt-BR"},
        {SystemLanguage::Turkish, L::Turkish, 37, "tr", "tr-TR"},
        {SystemLanguage::Japanese, L::Japanese, 22, "ja", "ja-JP"},
        {SystemLanguage::Italian, L::Italian, 21, "it", "it-IT"},
        {SystemLanguage::Indonesian, L::Indonesian, 20, "id", "id-ID"},
        {9, L::English, 10, "en", "en-US"}, // Dutch
        {SystemLanguage::Unknown, L::English, 10, "en", "en-US"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        initWith(c.system);
        EXPECT_EQ(LocalizController::CurrentLanguage, c.language);
        EXPECT_EQ(LocalizController::GetSystemLanguage(), c.normalised);
        EXPECT_EQ(LocalizController::CurrentLanguageTag(), c.tag);
        EXPECT_EQ(LocalizController::CurrentLanguageCulterName(), c.culture);
    }
    // Values outside the enumeration fall back to English instead of failing.
    EXPECT_EQ(LocalizController::LanguageTag(static_cast<L>(11)), "en");
    EXPECT_EQ(LocalizController::LanguageCulture(static_cast<L>(-1)), "en-US");
    EXPECT_EQ(LocalizController::GetLanguageByBridgeCode("ru"), L::Russian);
    // The bridge code "de" gives English, although German is a supported language.
    EXPECT_EQ(LocalizController::GetLanguageByBridgeCode("de"), L::English);
}

TEST_F(LocalizationTest, TextsByKey) {
    // Started before Init, since the warning about the second "Books" row is logged while the
    // dictionary is filled.
    engine::log::Capture capture;
    initWith(SystemLanguage::Ukrainian);
    EXPECT_TRUE(capture.contains(engine::log::Level::Warning, "Key already exist"));
    EXPECT_EQ(Localiz::CurrentLanguage(), "Russian");
    EXPECT_TRUE(LocalizController::IsRussian());
    // Without arguments no formatting takes place, so the placeholder stays in the text.
    EXPECT_EQ(Localiz::G("Hello"), "Привет, {0}!");
    EXPECT_EQ(Localiz::G("Hello", {"Мир"}), "Привет, Мир!");
    EXPECT_EQ(Localiz::G("Missing"), "#Missing");
    // Without arguments an empty text is treated like an absent key and shows the key after a "#".
    EXPECT_EQ(Localiz::G("EmptyRu"), "#EmptyRu");
    EXPECT_EQ(Localiz::G("EmptyRu", {1}), "") << "with arguments an empty text stays empty";
    EXPECT_EQ(controller.GetGeneralDictString("Books"), "[[0|книга,книги,книг]] прочитано")
        << "first row wins";
    // The raw lookup returns an empty string for an absent key; the "#" form is added by
    // Localiz::G.
    EXPECT_EQ(controller.GetGeneralDictString("Missing"), "");

    initWith(SystemLanguage::English);
    EXPECT_EQ(Localiz::G("EmptyRu"), "English only");
    EXPECT_FALSE(LocalizController::IsRussian());
    // The number 1 picks the first key and 2 the second, while 0 picks the third, here an absent
    // one.
    EXPECT_EQ(Localiz::G_withGenre(1, "Hello", "Books", "Missing"), "Hello, {0}!");
    EXPECT_EQ(Localiz::G_withGenre(2, "Hello", "EmptyRu", "Missing"), "English only");
    EXPECT_EQ(Localiz::G_withGenre(0, "Hello", "EmptyRu", "Missing"), "#Missing");
}

TEST_F(LocalizationTest, TextComponentsShowTheirKeysText) {
    initWith(SystemLanguage::English);
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    engine::Object& both = engine.createObject("Both");
    auto& rich = both.addComponent<engine::RichText>();
    auto& plain = both.addComponent<engine::Text>();
    // The key is set after the component is added, which works because the text is filled in on
    // the next frame.
    both.addComponent<LocalizedText>().key = "Hello";
    engine::Object& missing = engine.createObject("Missing");
    auto& missingText = missing.addComponent<engine::Text>();
    missing.addComponent<LocalizedText>().key = "NoSuchKey";
    clock.step(1);
    EXPECT_EQ(rich.text(), "Hello, {0}!");
    EXPECT_EQ(plain.text(), "Hello, {0}!") << "both elements, whichever are present";
    EXPECT_EQ(missingText.text(), "#NoSuchKey");

    struct Case {
        std::vector<std::string> replacements;
        const char* expected;
    };
    // The entries are applied one after another to the whole text. With "NAME;DAY" and then
    // "DAY;Monday" the first step gives "Hi, DAY! Today DAY and DAY." and the second turns all
    // three into Monday.
    const Case cases[] = {
        {{}, "Hi, NAME! Today NAME and DAY."},
        {{"NAME;Anna"}, "Hi, Anna! Today Anna and DAY."},
        {{"NAME;Anna", "DAY;Monday"}, "Hi, Anna! Today Anna and Monday."},
        {{"NAME;DAY", "DAY;Monday"}, "Hi, Monday! Today Monday and Monday."}, // entry by entry
        {{"NAME;Anna;unused"}, "Hi, Anna! Today Anna and DAY."},            // up to the next ";"
        {{"NAME"}, "Hi, NAME! Today NAME and DAY."},                        // nothing to split
        {{";Anna"}, "Hi, NAME! Today NAME and DAY."},                       // nothing to find
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        engine::Object& holder = engine.createObject("Handler");
        auto& label = holder.addComponent<engine::Text>();
        // The holder is off while the key and replacements are set, because the handler writes its
        // text as soon as it becomes active; the check below runs without a frame.
        holder.setActive(false);
        auto& handler = holder.addComponent<TextLocalizeHandler>();
        handler.key = "Greeting";
        handler.valuesToReplace = c.replacements;
        holder.setActive(true);
        EXPECT_EQ(label.text(), c.expected);
    }

    engine::Object& rich2 = engine.createObject("RichFirst");
    auto& richLabel = rich2.addComponent<engine::RichText>();
    auto& plainLabel = rich2.addComponent<engine::Text>();
    plainLabel.setText("kept");
    // The part before the ";" is searched for as plain text, so even the placeholder "{0}" can be
    // replaced this way.
    rich2.addComponent<TextLocalizeHandler>().SetLocalizedText("Hello", {"{0};you"});
    EXPECT_EQ(richLabel.text(), "Hello, you!");
    EXPECT_EQ(plainLabel.text(), "kept") << "the rich element when there is one";
}

TEST_F(LocalizationTest, BookUpdateTimers) {
    initWith(SystemLanguage::English);
    // The current time is passed to the timers as an argument, so the results do not depend on the
    // pinned clock.
    const engine::DateTime now(2024, 3, 10, 8, 0, 0);
    struct Case {
        engine::TimeSpan wait;
        const char* hours;   // without minutes
        const char* minutes; // with minutes
    };
    // Without minutes, leftover seconds round the hour up: 5:20:01 gives 6 h, but 5:20:00 gives 5
    // h. The extra hour is not carried into the days, so 23:59:59 reads 0 d 24 h. With minutes the
    // seconds are simply dropped.
    const Case cases[] = {
        {engine::TimeSpan(2 * 24 + 3, 0, 0), "Chapter in 2 d 3 h", "2 d 3 h 0 m"},
        {engine::TimeSpan(5, 20, 0), "Chapter in 0 d 5 h", "0 d 5 h 20 m"},    // minutes alone add nothing
        {engine::TimeSpan(5, 20, 1), "Chapter in 0 d 6 h", "0 d 5 h 20 m"},    // seconds add an hour
        {engine::TimeSpan(23, 59, 59), "Chapter in 0 d 24 h", "0 d 23 h 59 m"},
    };
    // Short texts take the place of the table's, so the numbers put in for days, hours and minutes
    // can be read off directly.
    Localiz::InitGeneralDict({{"BookUpdateTimer", "Chapter in {0} d {1} h"},
                              {"BookUpdateTimerVariant2", "v2 {0}/{1}"},
                              {"BookUpdateTimerVariantWithMinutes", "{0} d {1} h {2} m"}});
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizController::GetLocalizedBookUpdateTimer(now.add(c.wait), false, now), c.hours);
        EXPECT_EQ(LocalizController::GetLocalizedBookUpdateTimer(now.add(c.wait), true, now), c.minutes);
    }
    // 26 h and 30 s are one day and 2 h, and the seconds add an hour, which gives 1/3.
    EXPECT_EQ(LocalizController::GetLocalizedBookUpdateTimerVariant2(now.add(engine::TimeSpan(26, 0, 30)), now),
              "v2 1/3");
}

TEST(BookStringsTable, ReadsItsRows) {
    BookStrings strings;
    // The two rows spell their field names differently, "locaid" and "LocaId", "text" and "Text",
    // and both spellings must be read.
    ASSERT_TRUE(engine::json::read(R"({"SheetName":"Book","worksheetName":"Ch1",
        "dataArray":[{"locaid":"DFr_1","text":"Hello"},{"LocaId":"DFr_2","Text":"Bye"}]})",
                                   strings)
                    .ok());
    EXPECT_EQ(strings.sheetName, "Book");
    ASSERT_EQ(strings.dataArray.size(), 2u);
    EXPECT_EQ(strings.dataArray[1].locaid, "DFr_2");
    EXPECT_EQ(strings.dataArray[1].text, "Bye");
}

TEST_F(LocalizationTest, PluralMarkup) {
    struct Case {
        int system;
        int64_t number;
        const char* expected;
    };
    // Russian takes the first form for 1 and 21, the second for 2 and 22 and the third for 0, 5
    // and 25. The numbers 11 and 111 end in 1 but also take the third. English uses the first form
    // only for 1. German stays with the first form even for 3.
    const Case cases[] = {
        {SystemLanguage::Russian, 0, "0 книг прочитано"},
        {SystemLanguage::Russian, 1, "1 книга прочитано"},
        {SystemLanguage::Russian, 2, "2 книги прочитано"},
        {SystemLanguage::Russian, 5, "5 книг прочитано"},
        {SystemLanguage::Russian, 11, "11 книг прочитано"},
        {SystemLanguage::Russian, 21, "21 книга прочитано"},
        {SystemLanguage::Russian, 22, "22 книги прочитано"},
        {SystemLanguage::Russian, 25, "25 книг прочитано"},
        {SystemLanguage::Russian, 111, "111 книг прочитано"},
        {SystemLanguage::English, 1, "1 book read"},
        {SystemLanguage::English, 0, "0 books read"},
        {SystemLanguage::English, 2, "2 books read"},
        {SystemLanguage::German, 3, "3 Buch gelesen"},
        {SystemLanguage::German, 1, "1 Buch gelesen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        initWith(c.system);
        EXPECT_EQ(Localiz::G("Books", {c.number}), c.expected);
    }
    initWith(SystemLanguage::English);
    // G_Decl works on a given text instead of a key. The markup becomes the number, a space and
    // the chosen form.
    EXPECT_EQ(Localiz::G_Decl("[[0| one , many ]]!", {3}).value(), "3 many!") << "forms are trimmed";
    EXPECT_EQ(Localiz::G_Decl("[[0|x]] and [[0|x]] again", {1}).value(), "1 x and 1 x again");
    // The number before the bar is the argument's index: 1 selects the value 2, whose English form
    // is the second, "b". Single brackets are ordinary text.
    EXPECT_EQ(Localiz::G_Decl("[[1|a,b]] [0]", {"t", 2}).value(), "2 b [0]");
    EXPECT_EQ(Localiz::G_Decl("[[0|]] no forms", {2}).value(), "[[0|]] no forms") << "not markup";
}

TEST_F(LocalizationTest, MarkupErrorsGiveTheKeyAndALoggedError) {
    struct Case {
        int system;
        const char* key;
        FormatArgs args;
    };
    const Case cases[] = {
        {SystemLanguage::English, "Books", {"five"}}, // a text where an integer belongs
        {SystemLanguage::English, "Books", {2.5}},    // not an integer either
        {SystemLanguage::Russian, "Books", {-1}},     // negative in Russian
        {SystemLanguage::English, "TwoForms", {2}},   // the second form is missing
        {SystemLanguage::English, "Bad", {1}},        // {1} has no argument
        {SystemLanguage::English, "Books", {}},       // markup without its argument
        {SystemLanguage::English, "Missing", {1}},    // absent key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        initWith(c.system);
        // The capture begins after Init, whose duplicate-key warning would otherwise be counted
        // and break the check for exactly one line.
        engine::log::Capture capture;
        EXPECT_EQ(Localiz::G(c.key, c.args), std::string("#") + c.key);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(engine::log::Level::Error, ""));
    }
}

TEST(CompositeFormat, Placeholders) {
    const CultureInfo& invariant = CultureInfo::Invariant();
    const CultureInfo& russian = CultureInfo::Get("ru-RU");
    // Single-digit day, month, hour, minute and second make the padding of the format visible.
    engine::DateTime date(2024, 3, 5, 7, 4, 9, 250);
    struct Case {
        const char* format;
        FormatArgs args;
        const CultureInfo* culture;
        const char* expected;
    };
    // The sign is not counted in the width of D3, so -7 becomes -007. In "0.##" the decimals are
    // optional: 2.0 loses its point and 1.049 rounds to 1.05. A positive alignment pads on the
    // left, a negative one on the right. The culture decides the decimal sign and the month names,
    // with the Russian month in the form used after a day.
    const Case cases[] = {
        {"{0:00}:{1:00}", {5, 7}, &invariant, "05:07"},
        {"{0:D2}.{1:D2} {2:D2}", {5, 3, 2024}, &invariant, "05.03 2024"},
        {"{0:D3}", {-7}, &invariant, "-007"},
        {"{0:0.##}", {1.5}, &invariant, "1.5"},
        {"{0:0.##}", {1.049}, &invariant, "1.05"},
        {"{0:0.##}", {2.0}, &invariant, "2"},
        {"{0:0.##}", {1.5}, &russian, "1,5"},
        {"{0}", {4.5f}, &russian, "4,5"},
        {"{0:F2}", {3}, &invariant, "3.00"},
        {"[{0,4}|{1,-3}]", {12, "a"}, &invariant, "[  12|a  ]"},
        {"{{{0}}}", {1}, &invariant, "{1}"},
        {"{0:HH:mm:ss.fff}", {date}, &invariant, "07:04:09.250"},
        {"{0:d MMMM yyyy}", {date}, &russian, "5 марта 2024"},
        {"{0:MMM}", {date}, &CultureInfo::Get("en-US"), "Mar"},
        {"{0:'at' H'h'}", {date}, &invariant, "at 7h"},
        {"{1} {0}", {"a", "b"}, &invariant, "b a"},
        {"{0}", {true}, &invariant, "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        auto text = FormatComposite(c.format, c.args, *c.culture);
        // A failed result has no text to compare, so the test stops here and shows the error.
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(text.value(), c.expected);
    }
    // Each of these must give an error result: an index without an argument, an unclosed or stray
    // brace, a name or negative number as index, and format strings the formatter does not accept.
    const std::pair<const char*, FormatArg> bad[] = {
        {"{1}", 1},   {"{0", 1},          {"}", 1},    {"{x}", 1},
        {"{0:Q}", 1}, {"{0:0.0.0}", 2.5}, {"{-1}", 1}, {"{0:dddd}", engine::DateTime(2024, 1, 1)},
    };
    for (const auto& [format, arg] : bad)
        EXPECT_FALSE(FormatComposite(format, FormatArgs{arg}, invariant).ok()) << format;
}

TEST_F(LocalizationTest, OtherHelpers) {
    struct Case {
        const char* version;
        const char* expected;
    };
    // The version is cut at the first "p" or "u", whichever comes earlier: "3p1u2" gives 3 and
    // "4u1p2" gives 4.
    const Case versions[] = {{"", ""},     {"1p20", "1"},  {"2u3", "2"},
                             {"12", "12"}, {"3p1u2", "3"}, {"4u1p2", "4"}};
    for (const auto& c : versions)
        EXPECT_EQ(Localiz::OptimizeBinVersionToAnalytics(c.version), c.expected);

    // With no price source set the price is an empty string.
    EXPECT_EQ(Localiz::GetLocalPrice("pack"), "");
    Localiz::priceById = [](const std::string& id) { return id == "pack" ? "150,00 gold" : ""; };
    // The zero decimals are removed with either decimal sign, and the rest of the text stays.
    EXPECT_EQ(Localiz::GetLocalPrice("pack"), "150 gold");
    EXPECT_EQ(Localiz::Price("4.00 or 5,00"), "4 or 5");
    // The price source is static and would otherwise stay set for later tests.
    Localiz::priceById = nullptr;

    initWith(SystemLanguage::Polish);
    // The code is compared without regard to case.
    EXPECT_TRUE(Localiz::IsItCurrentLantuage("PL"));
    EXPECT_FALSE(Localiz::IsItCurrentLantuage("en"));
    initWith(SystemLanguage::Turkish);
    EXPECT_FALSE(Localiz::IsItCurrentLantuage("tr")) << "tr, ja, it and id always give false";

    struct TimeCase {
        float seconds;
        const char* expected;
    };
    // Hours appear only above 3600 seconds, so 3600 itself reads 60:00 and 3661 reads 01:01:01.
    // Halves go to the even second: 90.5 becomes 90, or 01:30, and 61.5 becomes 62, or 01:02.
    const TimeCase times[] = {
        {59, "00:59"}, {90.5f, "01:30"}, {3600, "60:00"}, {3661, "01:01:01"}, {61.5f, "01:02"}};
    for (const auto& c : times)
        EXPECT_EQ(Localiz::Time(c.seconds), c.expected) << c.seconds;
}

TEST_F(LocalizationTest, ThePackedTableReadsAndHasEnglishAndRussianTexts) {
    auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                  LocalizController::TablePath);
    ASSERT_TRUE(table.ok()) << table.error();
    ASSERT_FALSE(table->dataArray.empty());
    // An empty text would reach the screen as "#" and the key, so neither language may have one.
    for (const auto& data : table->dataArray) {
        EXPECT_FALSE(data.english.empty()) << data.id;
        EXPECT_FALSE(data.russian.empty()) << data.id;
    }
    for (int language : {SystemLanguage::English, SystemLanguage::Russian}) {
        AppPlatform::SetSystemLanguage(language);
        controller.Init(*table);
        for (const char* key : {"NoConnectionText", "NoConnectionTitle", "VideoRewardNoVideo", "Warning"})
            EXPECT_NE(Localiz::G(key)[0], '#') << key;
        // An empty log shows that the texts could be formatted with the arguments given. A
        // placeholder beyond them would log an error and return the key.
        engine::log::Capture capture;
        EXPECT_NE(Localiz::G("chat_time_format_min", {5})[0], '#');
        EXPECT_NE(Localiz::G("BookUpdateTimer", {2, 3})[0], '#');
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_FALSE(LocalizController::LoadTableFile("no/such/file.json").ok());
}
