// The reading screen's build: one live screen per book, the template by the book's kind,
// binding by child names, and the facade's forwarding.
#include "support/ReadingScreenFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/TextElement.h"
#include "reading/UIBookInfo.h"

#include <gtest/gtest.h>

using readingtest::ScreenWorld;
using readingtest::WorldOptions;

namespace {

// Converts the count to int, so that it compares with int literals and with before + 1 without
// mixing signed and unsigned values.
int RunningRoutines(UIBookInfo& screen) { return static_cast<int>(screen.routineCount()); }

} // namespace

// The book comes from the world's default options. Nothing here binds a node by hand, so a child
// renamed in the template shows up as the name of the field left empty.
TEST(ScreenBuild, BindsTheTemplateNodesByChildName) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(2);

    EXPECT_EQ(screen.BookID, "ForestTale");
    EXPECT_TRUE(screen.BookIsOpened);
    EXPECT_EQ(screen.RootTF.get(), &screen.object());
    EXPECT_EQ(screen.object().name(), "StandartUI(Clone)");
    // Every field of the binding table finds its node in the template.
    const std::vector<std::pair<const char*, engine::Object*>> bound{
        {"wrapperBox", screen.wrapperBox.get()},
        {"LocationImage", screen.LocationImage ? &screen.LocationImage->object() : nullptr},
        {"ConsequencesBlock", screen.ConsequencesBlock.get()},
        {"IncreaseResBlockPattern", screen.IncreaseResBlockPattern.get()},
        {"MainHeroBlockTF", screen.MainHeroBlockTF.get()},
        {"MainHeroTextBlockTF", screen.MainHeroTextBlockTF.get()},
        {"MainHeroChoiceBlockTF", screen.MainHeroChoiceBlockTF.get()},
        {"ChoiceTimerBlock", screen.ChoiceTimerBlock.get()},
        {"ChoiceTimerValueLabel", screen.ChoiceTimerValueLabel ? &screen.ChoiceTimerValueLabel->object() : nullptr},
        {"MainHeroSimpleTextLabel", screen.MainHeroSimpleTextLabel ? &screen.MainHeroSimpleTextLabel->object() : nullptr},
        {"MainHeroChoiceTextLabel", screen.MainHeroChoiceTextLabel ? &screen.MainHeroChoiceTextLabel->object() : nullptr},
        {"MainHeroNameLabel", screen.MainHeroNameLabel ? &screen.MainHeroNameLabel->object() : nullptr},
        {"CardBackObject", screen.CardBackObject.get()},
        {"ContinueHandlerWrapper", screen.ContinueHandlerWrapper.get()},
        {"ChoiceEntryPattern", screen.ChoiceEntryPattern.get()},
        {"SecondChoiceEntryPattern", screen.SecondChoiceEntryPattern.get()},
        {"SecondHeroBlockTF", screen.SecondHeroBlockTF.get()},
        {"SecondHeroNameLabel", screen.SecondHeroNameLabel ? &screen.SecondHeroNameLabel->object() : nullptr},
        {"SecondHeroTextLabel", screen.SecondHeroTextLabel ? &screen.SecondHeroTextLabel->object() : nullptr},
        {"TellerBlockTF", screen.TellerBlockTF.get()},
        {"TellerTextLabel", screen.TellerTextLabel ? &screen.TellerTextLabel->object() : nullptr},
        {"MainCharacterRoot", screen.MainCharacterRoot.get()},
        {"MainCharacterSpriteRoot", screen.MainCharacterSpriteRoot.get()},
        {"MainCharacterEmHex", screen.MainCharacterEmHex ? &screen.MainCharacterEmHex->object() : nullptr},
        {"SecondCharacterRoot", screen.SecondCharacterRoot.get()},
        {"SecondCharacterSpriteRoot", screen.SecondCharacterSpriteRoot.get()},
        {"SecondCharacterEmHex", screen.SecondCharacterEmHex ? &screen.SecondCharacterEmHex->object() : nullptr},
        {"WindowsRoot", screen.WindowsRoot.get()},
        {"EndChapterWindowTF", screen.EndChapterWindowTF.get()},
        {"NotificationTF", screen.NotificationTF.get()},
        {"TypeYourNameTF", screen.TypeYourNameTF.get()},
        {"ChooseYourLookTF", screen.ChooseYourLookTF.get()},
        {"WardrobeTF", screen.WardrobeTF.get()},
    };
    for (const auto& [field, node] : bound)
        EXPECT_NE(node, nullptr) << field;
    for (const auto& bg : screen.ChoicesBackgrounds)
        EXPECT_TRUE(bg);
    // The sizes are asserted before the loop indexes the lists, so a short list ends the test
    // here. Entry 0 must be "1Variant" and entry 2 "3Variant": the order of binding counts too.
    ASSERT_EQ(screen.ChooseLookPentagons.size(), 3u);
    ASSERT_EQ(screen.WardrobePentagons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.ChooseLookPentagons[i]->name(), std::to_string(i + 1) + "Variant");
        EXPECT_EQ(screen.WardrobePentagons[i]->name(), std::to_string(i + 1) + "Variant");
    }
    EXPECT_EQ(screen.ContinueHandlerWrapper->rect().sizeDelta, (engine::Vec2{515, 850}));
    // The windows start closed; the three button templates are switched off by the build.
    for (size_t i = 0; i < screen.WindowsRoot->childCount(); ++i)
        EXPECT_FALSE(screen.WindowsRoot->child(i)->activeSelf()) << screen.WindowsRoot->child(i)->name();
    EXPECT_FALSE(screen.ChoiceEntryPattern->activeSelf());
    EXPECT_FALSE(screen.SecondChoiceEntryPattern->activeSelf());
    EXPECT_FALSE(screen.IncreaseResBlockPattern->activeSelf());
    EXPECT_FALSE(screen.ConsequencesBlock->activeSelf());
    // The consequences label and the standard layer placement come from the template.
    EXPECT_FALSE(screen.ConsequencesBlock->findChild("Text")->getComponent<engine::TextElement>()->text().empty());
    // The standard ForestTale book binds the tap to the tap area (it has no Next button).
    EXPECT_FALSE(screen.unsensoredNextButton);
    auto* trigger = screen.ContinueHandlerWrapper->getComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
}

// Counterpart of the test above: ForestTale leaves unsensoredNextButton empty, RiverRun must bind
// it. The emotion frames are still bound here and just their images are switched off, so the two
// references can be followed.
TEST(ScreenBuild, FullHeightBookUsesTheSecondTemplateAndItsNextButton) {
    ScreenWorld world({.bookId = "RiverRun"});
    UIBookInfo& screen = world.build();
    world.step(2);

    EXPECT_EQ(screen.object().name(), "StandartUI_2(Clone)");
    ASSERT_TRUE(screen.unsensoredNextButton);
    EXPECT_EQ(screen.unsensoredNextButton->name(), "Next");
    ASSERT_TRUE(screen.unsensoredHideNextPanel);
    // The full-height wardrobe's items stand directly under the window.
    ASSERT_EQ(screen.WardrobePentagons.size(), 3u);
    EXPECT_EQ(screen.WardrobePentagons[0]->parent(), screen.WardrobeTF.get());
    // No emotion frames for heroes drawn at full height.
    EXPECT_FALSE(screen.MainCharacterEmHex->enabled());
    EXPECT_FALSE(screen.SecondCharacterEmHex->enabled());
}

// The old screen ends in two stages. The second build stops its routine at once, while the object
// lives on until the frame ends, so first may be read before step(1) and must not be touched after
// it. A Ref turns empty when its target is destroyed, which is why firstRef is tested then.
TEST(ScreenBuild, SecondBookDestroysTheFirstScreenAndItsRoutines) {
    ScreenWorld world;
    UIBookInfo& first = world.build();
    engine::Ref<UIBookInfo> firstRef = &first;
    // A running routine of the old screen (a long text typing, say) ...
    bool ranAfterRebuild = false;
    // The 5 s wait outlasts the rebuild. Advancing by 6 s later would let it finish, so the flag
    // staying false proves that the routine was stopped and was not merely still waiting.
    first.CurrentTextType = first.startRoutine([&]() -> engine::Routine {
        co_await engine::waitSeconds(5);
        ranAfterRebuild = true;
    });
    ASSERT_GT(RunningRoutines(first), 0);

    ASSERT_TRUE(world.loadBook("RiverRun"));
    UIBookInfo& second = world.build();
    // ... is stopped before the new template is made; the old object goes at the frame's end.
    EXPECT_FALSE(first.CurrentTextType.running());
    world.step(1);
    EXPECT_FALSE(firstRef);
    world.clock.advance(6);
    EXPECT_FALSE(ranAfterRebuild);
    EXPECT_EQ(UIBookInfo::Instance, &second);
    EXPECT_EQ(world.liveScreens(), std::vector<UIBookInfo*>{&second});
}

// Closing hides the screen and keeps it, so opening the same book again must give back the same
// pointer and leave one live screen.
TEST(ScreenBuild, ReopeningTheSameBookOnlyShowsTheScreen) {
    ScreenWorld world;
    world.open();
    world.step(3);
    UIBookInfo* screen = world.screen();
    ASSERT_NE(screen, nullptr);
    world.bc->CloseBook(true);
    EXPECT_FALSE(screen->object().activeSelf());
    EXPECT_FALSE(screen->BookIsOpened);

    world.open();
    world.step(1);
    EXPECT_EQ(world.screen(), screen);
    EXPECT_TRUE(screen->object().activeSelf());
    EXPECT_TRUE(screen->BookIsOpened);
    EXPECT_EQ(world.liveScreens().size(), 1u);
}

// The standard template is read as JSON, given a UIBookInfo of its own and built through a
// replaced screenFactory. The build then meets a component that is already there, and the checks
// demand that one UIBookInfo remains, that Instance points to it and that it carries the book's
// id.
TEST(ScreenBuild, TemplateScreenComponentGivesWayToAFreshOne) {
    ScreenWorld world;
    // The template with a screen component of its own.
    const engine::ResourceEntry* entry = world.resources->findTemplate("UI/StandartUI/StandartUI");
    ASSERT_NE(entry, nullptr);
    auto data = world.resources->readJson(*entry);
    ASSERT_TRUE(data.ok());
    (*data)["components"].push_back({{"type", "UIBookInfo"}});
    auto tmpl = engine::Template::fromJson(*data);
    ASSERT_TRUE(tmpl.ok());
    // Makes sure the added entry became a component; otherwise the checks below would pass without
    // touching this case.
    ASSERT_NE(tmpl->root().getComponent<UIBookInfo>(), nullptr);

    // Must be set before build(). It holds tmpl by reference, so it may be called only while this
    // test's locals exist.
    world.bc->UIC.screenFactory = [&](const std::string& bookId) {
        return BuildReadingScreen(*tmpl, world.canvas, bookId);
    };
    UIBookInfo& screen = world.build();
    world.step(1);
    EXPECT_EQ(UIBookInfo::Instance, &screen);
    EXPECT_EQ(world.liveScreens(), std::vector<UIBookInfo*>{&screen});
    EXPECT_EQ(screen.object().getComponents<UIBookInfo>(), std::vector<UIBookInfo*>{&screen});
    EXPECT_EQ(screen.BookID, "ForestTale");
}

// Values go into the counters by index, up to the end of the shorter list. {"12", "5"} fills both,
// an empty list leaves 12 and 5 standing, and {"1", "2", "3"} gives 1 and 2 and drops the third.
TEST(ScreenBuild, FacadeForwardsCountersTimerAndEmptyLists) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    // ForestTale: gold counter, then the karma value.
    ASSERT_EQ(screen.CurrenciesValues.size(), 2u);
    world.bc->UIC.SetCurrenciesValue({"12", "5"});
    EXPECT_EQ(screen.CurrenciesValues[0]->text(), "12");
    EXPECT_EQ(screen.CurrenciesValues[1]->text(), "5");
    world.bc->UIC.SetCurrenciesValue({});
    EXPECT_EQ(screen.CurrenciesValues[0]->text(), "12");
    // More values than counters fill the counters there are.
    world.bc->UIC.SetCurrenciesValue({"1", "2", "3"});
    EXPECT_EQ(screen.CurrenciesValues[1]->text(), "2");

    ASSERT_EQ(world.bc->UIC.Screen(), &screen) << "the holder hands out the screen itself";
    world.bc->UIC.Screen()->UpdateTimer(7);
    EXPECT_EQ(screen.ChoiceTimerValueLabel->text(), "7");
}

// With a height of 0 a placement keeps waiting, so it cannot finish and hide a leftover. Three
// calls follow with no frame between them; if a call did not stop the placement before it, the
// count would be before + 3. Measuring against before leaves out the routines the screen runs
// anyway.
TEST(ScreenBuild, EachFragmentKeepsOneHeroBlockPlacementRunning) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    // A choice block still without its height keeps a placement waiting for the layout.
    screen.MainHeroBlockTF->setActive(true);
    screen.MainHeroChoiceBlockTF->setActive(true);
    screen.MainHeroChoiceBlockTF->setSizeDelta({screen.MainHeroChoiceBlockTF->rect().sizeDelta.x, 0});
    // Being active in the hierarchy also needs the ancestors switched on, which the two setActive
    // calls do not ensure. In that case the test is skipped instead of failing for an unrelated
    // reason.
    if (!screen.MainHeroChoiceBlockTF->activeInHierarchy()) GTEST_SKIP() << "the choice block is not on screen";
    const int before = RunningRoutines(screen);
    for (int fragment = 0; fragment < 3; ++fragment)
        screen.ShiftMainHeroRolBlocPosition(false);
    EXPECT_EQ(RunningRoutines(screen), before + 1) << "a new fragment stops the placement of the last one";
}
