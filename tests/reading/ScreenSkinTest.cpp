// The book skin of the reading screen: counters and karma plate by the book's currencies,
// button faces and plates from its bundle, and the standard dress with its text colours.
#include "support/ReadingScreenFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextOutline.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using readingtest::ScreenWorld;
using readingtest::WorldOptions;

namespace {

// One book's currencies and what the skin must make of them. In the rows below, keys and premium
// get no counter; each later currency adds a counter and a plate picture, and also a face set
// unless it is the karma currency. GoldAndKarma thus gives 2 counters, 2 plates and 1 face set.
struct CurrencyCase {
    const char* name;
    std::vector<std::string> currencies;
    std::string karma;
    size_t counters;    // entries of CurrenciesValues
    bool karmaActive;
    size_t faceSets;    // CurrenciesChoices
    size_t plates;      // IncrResPlateSprites
    bool templateKept;  // the counter template "res_template" still there
};

class ScreenSkinCurrencies : public ::testing::TestWithParam<CurrencyCase> {};

} // namespace

// Meta has to be changed before build(), which dresses the screen from it. The template's panel
// carries both plate types and one of them is removed, so a frame passes before the children are
// looked up.
TEST_P(ScreenSkinCurrencies, CountersKarmaFacesAndPlatesFollowTheBookCurrencies) {
    const CurrencyCase& c = GetParam();
    ScreenWorld world;
    world.bundles->Meta.CurrenciesInOrderOfUI = c.currencies;
    world.bundles->Meta.KarmaCurrency = c.karma;
    UIBookInfo& screen = world.build();
    world.step(1);

    EXPECT_EQ(screen.CurrenciesValues.size(), c.counters);
    EXPECT_EQ(screen.KarmaActive, c.karmaActive);
    EXPECT_EQ(screen.KarmaInfo.has_value(), c.karmaActive);
    EXPECT_EQ(screen.CurrenciesChoices.size(), c.faceSets);
    EXPECT_EQ(screen.IncrResPlateSprites.size(), c.plates);
    // The plate type the book does not use is gone; the other holds the counters.
    engine::Object* panel = screen.wrapperBox->findChild("ResourcePanel");
    EXPECT_EQ(panel->findChild(c.karmaActive ? "ResourcesPlateType1" : "ResourcesPlateType2"), nullptr);
    engine::Object* group = panel->findChild(c.karmaActive ? "ResourcesPlateType2" : "ResourcesPlateType1");
    ASSERT_NE(group, nullptr);
    // res_template serves as the first counter itself, not just as a pattern, so it stays while
    // there is an ordinary counter and goes when there is none.
    EXPECT_EQ(group->findChild("res_template") != nullptr, c.templateKept);
    for (const auto& face : screen.RegularChoice.States)
        EXPECT_TRUE(face) << "the default faces come from every bundle";
}

// The lambda at the end makes each row's name the suffix of its test. GoogleTest needs these
// suffixes unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Books, ScreenSkinCurrencies,
    ::testing::Values(
        // gold counter, then the karma value; faces for gold only; plates for gold and karma
        CurrencyCase{"GoldAndKarma", {"keys", "premium", "gold", "karma"}, "karma", 2, true, 1, 2, true},
        CurrencyCase{"PremiumAndTicketsOnly", {"keys", "premium"}, "-", 0, false, 0, 0, false},
        CurrencyCase{"DashIsNoKarma", {"keys", "premium", "gold"}, "-", 1, false, 1, 1, true},
        CurrencyCase{"EmptyIsNoKarma", {"keys", "premium", "gold", "karma"}, "", 2, false, 2, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// KarmaInfo keeps the variable, the borders and the limit, and GetKarmaIndicator() hands variable
// and limit on, so both are compared with the same values. The karma options take their faces from
// KarmaChoice, which is why CurrenciesChoices holds a single set, the one for gold.
TEST(ScreenSkin, KarmaPlateNamesItsVariableAndTakesTheBookBorders) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    ASSERT_TRUE(screen.KarmaInfo);
    EXPECT_EQ(screen.KarmaInfo->KarmaVariable, "Currency.Karma");
    EXPECT_EQ(screen.KarmaInfo->BadBorder, 3);
    EXPECT_EQ(screen.KarmaInfo->GoodBorder, 7);
    EXPECT_EQ(screen.KarmaInfo->TopLimit, 10);
    ASSERT_TRUE(screen.KarmaInfo->KarmaImg);
    EXPECT_EQ(screen.KarmaInfo->KarmaImg->object().name(), "dynamic");
    for (const auto& state : screen.KarmaInfo->States)
        EXPECT_TRUE(state);
    // Karma's options have faces of their own in the book's art, past the other currencies' sets.
    ASSERT_EQ(screen.CurrenciesChoices.size(), 1u);
    ASSERT_EQ(screen.KarmaChoice.States.size(), 3u);
    for (const auto& face : screen.KarmaChoice.States)
        EXPECT_TRUE(face);
    // The gold counter shows the gold plate; the karma value is the last counter.
    engine::Object* group = screen.wrapperBox->findPath("ResourcePanel/ResourcesPlateType2");
    // Compared by object address: index 0 must be the label inside res_template and index 1 the
    // one under dynamic, because SetCurrenciesValue fills the counters by index.
    EXPECT_EQ(&screen.CurrenciesValues[0]->object(), group->findPath("res_template/value"));
    EXPECT_EQ(&screen.CurrenciesValues[1]->object(), group->findPath("dynamic/value"));
    EXPECT_TRUE(group->findChild("res_template")->getComponent<engine::Image>()->sprite());
    auto indicator = screen.GetKarmaIndicator();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->Variable, "Currency.Karma");
    EXPECT_EQ(indicator->TopLimit, 10);
}

// The book gives colours as 0 to 255 and the components hold fractions: 232 / 255 is 0.91, 120 /
// 255 is 0.47 and 60 / 255 is 0.24.
TEST(ScreenSkin, StandardDressColoursTextsAndSetsPlates) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    // ForestTale overrides the text colour (255, 232, 185) and the name colour.
    auto* teller = screen.TellerTextLabel.get();
    EXPECT_NEAR(teller->color().g, 232.0f / 255.0f, 1e-4);
    auto* name = screen.SecondHeroNameLabel.get();
    EXPECT_NEAR(name->color().b, 120.0f / 255.0f, 1e-4);
    EXPECT_TRUE(screen.TellerBlockTF->findChild("BackgroundHuge")->getComponent<engine::Image>()->sprite());
    EXPECT_TRUE(screen.ConsequencesBlock->findChild("WarnIcon")->getComponent<engine::Image>()->sprite());
    for (const auto& frame : screen.EmotionHexagons)
        EXPECT_TRUE(frame);
    // The outline of the resource plate's value takes the book's outline colour.
    auto* outline = screen.IncreaseResBlockPattern->findChild("Value")->getComponent<engine::TextOutline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_NEAR(outline->effectColor.r, 60.0f / 255.0f, 1e-4);
}

// With alpha 0 the outline component itself must be gone, not merely drawn clear. The previous
// test finds it present on the same label with the book's own colour.
TEST(ScreenSkin, OutlineColourWithAlphaZeroRemovesTheOutlines) {
    ScreenWorld world;
    world.bundles->Meta.UIOutlineColor = {60, 30, 10, 0};
    UIBookInfo& screen = world.build();
    world.step(1);
    EXPECT_EQ(screen.IncreaseResBlockPattern->findChild("Value")->getComponent<engine::TextOutline>(), nullptr);
}

TEST(ScreenSkin, BaseUIBookKeepsTemplatePlatesAndColoursButTakesIconsAndFaces) {
    auto catalogue = nlohmann::json::parse(readingtest::ReadSourceFile("content/catalogue/uncensoredAppData.json"));
    // Puts ForestTale on the list of base-UI books. The assertion on booksBaseUI() confirms that
    // the edit arrived; without it, the empty plates below could have another cause.
    catalogue["bookUIData"]["typeUI"]["listTypesUI"][0]["namesList"] = {"ForestTale"};
    ScreenWorld world({.catalogue = catalogue.dump()});
    UIBookInfo& screen = world.build();
    world.step(1);
    ASSERT_EQ(UIBookInfo::booksBaseUI(), std::vector<std::string>{"ForestTale"});
    EXPECT_FALSE(screen.TellerBlockTF->findChild("BackgroundSmall")->getComponent<engine::Image>()->sprite());
    EXPECT_FALSE(screen.SecondHeroBlockTF->findChild("CharacterNameBlock")->getComponent<engine::Image>()->sprite());
    // The template's own dark text stays.
    EXPECT_LT(screen.TellerTextLabel->color().r, 0.5f);
    EXPECT_TRUE(screen.ConsequencesBlock->findChild("WarnIcon")->getComponent<engine::Image>()->sprite());
    EXPECT_TRUE(screen.RegularChoice.States[0]);
    EXPECT_TRUE(screen.MainHeroChoiceBlockTF->findPath("ChoisesBG/ChoiceWith2Lines")->getComponent<engine::Image>()->sprite());
}

// Lists of one and three entries are completed with 0 and full alpha. A list that is empty, too
// long or holds 300 is dropped whole: the 300 is not clamped to 255, and its valid entries are not
// kept either.
TEST(ScreenSkin, MetaColourListsOfEveryLength) {
    struct Case {
        const char* what;
        std::vector<int> rgba;
        engine::Color expected;
        int warnings; // lines naming the colour, however often the dress is applied
    };
    // This fallback is not the dark text of the screen's template: its red is 1.0, where the
    // base-UI test finds less than 0.5.
    const engine::Color templateColour{1.0f, 232.0f / 255.0f, 185.0f / 255.0f, 1.0f};
    const std::vector<Case> cases = {
        {"four entries", {10, 20, 30, 40}, {10 / 255.f, 20 / 255.f, 30 / 255.f, 40 / 255.f}, 0},
        {"three entries: full alpha", {255, 128, 0}, {1, 128 / 255.f, 0, 1}, 1},
        {"one entry: the rest 0, full alpha", {255}, {1, 0, 0, 1}, 1},
        {"empty: the template's", {}, templateColour, 1},
        {"five entries: the template's", {1, 2, 3, 4, 5}, templateColour, 1},
        {"out of range: the template's", {300, 0, 0, 255}, templateColour, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int warnings = 0;
        // Installed before the world is built, so that warnings from the build are counted. The
        // sink refers to the local warnings and is shared by the process, so the previous one must
        // be put back before this pass ends.
        engine::log::Sink previous = engine::log::setSink([&](engine::log::Level level, std::string_view text) {
            if (level == engine::log::Level::Warning && text.find("UITextColor") != std::string_view::npos) ++warnings;
        });
        ScreenWorld world;
        world.bundles->Meta.UITextColor = c.rgba;
        UIBookInfo& screen = world.build();
        world.step(1);
        // The build has applied the colours once already. Two more calls must add no warning, so a
        // faulty list still counts 1 and not 3.
        screen.InitializeFontsAndTextColors();
        screen.InitializeFontsAndTextColors();
        engine::log::setSink(std::move(previous));
        const engine::Color got = screen.TellerTextLabel->color();
        EXPECT_NEAR(got.r, c.expected.r, 1e-4);
        EXPECT_NEAR(got.g, c.expected.g, 1e-4);
        EXPECT_NEAR(got.b, c.expected.b, 1e-4);
        EXPECT_NEAR(got.a, c.expected.a, 1e-4);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// Same outcome as the PremiumAndTicketsOnly row, but with the full-height template. The plate
// group stays while its res_template goes, so CurrenciesValues is empty and SetCurrenciesValue has
// no counter to fill.
TEST(ScreenSkin, FullHeightBookSetsItsCountersAsEveryBookDoes) {
    // RiverRun shows only tickets and hearts: no counter of the template is left at "0".
    ScreenWorld world({.bookId = "RiverRun"});
    UIBookInfo& screen = world.build();
    world.step(1);
    engine::Object* panel = screen.wrapperBox->findChild("ResourcePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild("ResourcesPlateType2"), nullptr) << "the karma plate type goes";
    engine::Object* group = panel->findChild("ResourcesPlateType1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->findChild("res_template"), nullptr);
    EXPECT_TRUE(screen.CurrenciesValues.empty());
}
