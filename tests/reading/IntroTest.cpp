// The start of a book never read before, on the real screen and the sample books: the look
// chooser's steps, the name window with its default name, and the fade into the first
// chapter. ForestTale has genders, races, hair and clothes and the default names
// "Alex,Alice"; RiverRun has none of the four and a blank default name.
#include "support/ReadingScreenFixture.h"

#include "engine/ui/InputField.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace readingtest;

namespace {

WorldOptions bookOptions(const std::string& bookId) {
    WorldOptions options;
    options.bookId = bookId;
    return options;
}

// GoogleTest builds a new fixture object for each test, so each one loads the string table into
// its own controller. If the ASSERT in SetUp fails, the test body is not run.
class IntroTest : public ::testing::Test {
  protected:
    LocalizController localiz;

    void SetUp() override {
        auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                      LocalizController::TablePath);
        ASSERT_TRUE(table.ok()) << table.error();
        localiz.Init(*table);
    }

    // A null reference counts as off, and so does an object that is active itself but sits under a
    // hidden parent.
    static bool on(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }
    // A null root, a path that leads nowhere and a node without a text element all give the same
    // marker with the path in it, so a failed comparison names the node instead of crashing.
    static std::string textAt(engine::Object* root, const std::string& path) {
        engine::Object* o = root ? root->findPath(path) : nullptr;
        engine::TextElement* t = o ? o->getComponent<engine::TextElement>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    }
    static std::string placeholder(UIBookInfo& s) {
        return textAt(s.TypeYourNameTF.get(), "InputParent/InputField/Placeholder");
    }
    // The lookups are dereferenced unchecked, so the name window must exist with its input field
    // in place.
    static engine::InputField& nameField(UIBookInfo& s) {
        return *s.TypeYourNameTF->findPath("InputParent/InputField")->getComponent<engine::InputField>();
    }
    // Returns a copy of the x scales in box order, so call it again after each pick. The sign
    // shows the mirroring and the size tells the picked frame (0.71) from the others (0.45).
    static std::vector<float> frameScales(UIBookInfo& s) {
        std::vector<float> out;
        for (auto& frame : s.ChooseLookPentagons)
            out.push_back(frame->rect().localScale.x);
        return out;
    }
    static bool portraitFilled(UIBookInfo& s, size_t i) {
        engine::Object* c = s.ChooseLookPentagons[i]->findChild("Character");
        return c && c->childCount() > 0;
    }
    // Taps through the chooser's steps up to the name window, picking `gender` in the
    // gender step and `other` in the rest.
    static void acceptAllSteps(UIBookInfo& s, int gender, int other) {
        // Four rounds are just enough for gender, race, hair and clothes. With no look steps the
        // chooser is inactive and the body never runs. The mode is read afresh each round, because
        // accepting moves it on.
        for (int guard = 0; guard < 4 && s.ChooseYourLookTF->activeSelf(); ++guard) {
            s.ChooseLookWithN(s.ChooseLookMode == ChooseLookModeE::Gender ? gender : other);
            s.AcceptChoosingLook();
        }
    }
};

TEST_F(IntroTest, EachStepOffersItsPortraitsAndStoresThePick) {
    ScreenWorld world;
    world.open();
    world.step(2);
    UIBookInfo& s = *world.screen();
    ASSERT_TRUE(on(s.ChooseYourLookTF));
    EXPECT_TRUE(s.LockEscapeHandlerState()) << "the back key stays locked through the intro";
    EXPECT_FALSE(s.wrapperBox->findChild("Root")->activeSelf()) << "no text area during the intro";
    EXPECT_FALSE(world.node("TopAndCharacter/Root/MainHeroRolBlock")->activeSelf());
    EXPECT_TRUE(s.LocationImage->sprite()) << "the intro location is shown";

    struct Step {
        ChooseLookModeE mode;
        const char* titleKey;
        bool thirdBox;
    };
    // The order matters: the loop accepts one step per entry, and the ASSERT on the mode stops the
    // test at the first step out of turn. Gender has two portraits, so its third box stays hidden.
    const std::vector<Step> steps = {{ChooseLookModeE::Gender, "InBookChooseGenderTitle", false},
                                     {ChooseLookModeE::Race, "InBookChooseRaceTitle", true},
                                     {ChooseLookModeE::Hair, "InBookChooseHairTitle", true},
                                     {ChooseLookModeE::Clothes, "InBookChooseClothesTitle", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.titleKey);
        ASSERT_EQ(s.ChooseLookMode, step.mode);
        EXPECT_EQ(textAt(s.ChooseYourLookTF.get(), "TextBlock/Text"), Localiz::G(step.titleKey));
        EXPECT_EQ(textAt(s.ChooseYourLookTF.get(), "AcceptButton/Text"),
                  Localiz::G("InBookChooseLookAcceptButton"));
        EXPECT_EQ(on(s.ChooseLookPentagons[2]), step.thirdBox);
        EXPECT_TRUE(portraitFilled(s, 0));
        EXPECT_TRUE(portraitFilled(s, 1));
        // The comparison is exact, so the screen has to set these very float values.
        EXPECT_EQ(frameScales(s)[0], -0.71f) << "variant 0 is picked at first";
        EXPECT_EQ(frameScales(s)[1], -0.45f);

        // Picks the variant that was not preselected, so the values of 1 checked after the loop
        // can only come from this pick.
        s.ChooseLookWithN(1);
        EXPECT_EQ(frameScales(s)[0], -0.45f);
        EXPECT_EQ(frameScales(s)[1], -0.71f);
        EXPECT_EQ(s.ChooseLookPentagons[1]->rect().localScale.y, 0.71f) << "mirrored in x only";
        s.AcceptChoosingLook();
    }
    EXPECT_EQ(s.LookChoosedGender, 1);
    EXPECT_EQ(s.LookChoosedRace, 1);
    EXPECT_EQ(s.LookChoosedHair, 1);
    EXPECT_EQ(s.LookChoosedClothes, 1);
    // The gender pick also has to reach the story's variables, not just the screen's own field.
    EXPECT_EQ(world.bc->FlowPlayer.GetVariableValueByName("General.Gender"), 1);
    EXPECT_FALSE(on(s.ChooseYourLookTF));
    EXPECT_TRUE(on(s.TypeYourNameTF));
    EXPECT_EQ(textAt(s.TypeYourNameTF.get(), "InputParent/TypeNameLabel"), Localiz::G("InBookTypeNameTitle"));
}

TEST_F(IntroTest, BookWithoutLookStepsGoesStraightToTheNameWindowWithTheFixedName) {
    ScreenWorld world(bookOptions("RiverRun"));
    world.open();
    world.step(2);
    UIBookInfo& s = *world.screen();
    EXPECT_FALSE(on(s.ChooseYourLookTF));
    ASSERT_TRUE(on(s.TypeYourNameTF));
    EXPECT_EQ(placeholder(s), "Hero") << "a blank default name";
    // Nothing was typed, so accepting saves the name shown as the placeholder.
    s.AcceptNameHandler();
    EXPECT_EQ(world.bc->PlayerName, "Hero");
}

TEST_F(IntroTest, DefaultNameFollowsTheChosenGender) {
    struct Case {
        const char* bookText; // null: the sample book's own "Alex,Alice"
        int gender;
        const char* name;
    };
    // A single name serves either gender. In " Kim , Lee " gender 1 takes the second part, " Lee
    // ", and trims it to "Lee". Gender 2 is past the two names of "Kim,Lee", so the whole text is
    // used as it stands.
    const std::vector<Case> cases = {
        {nullptr, 0, "Alex"}, {nullptr, 1, "Alice"},     {"Sam", 1, "Sam"},
        {"  ", 0, "Hero"},    {" Kim , Lee ", 1, "Lee"}, {"Kim,Lee", 2, "Kim,Lee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bookText ? c.bookText : "(book)") + " gender " + std::to_string(c.gender));
        // Set before the world is built, so the screen finds it from the start. The lambda ignores
        // its key and answers every book string with this text; null clears the previous case's
        // lambda and brings back the book's own names.
        if (c.bookText)
            localiz.bookStringLookup = [text = std::string(c.bookText)](const std::string&) { return text; };
        else
            localiz.bookStringLookup = nullptr;
        ScreenWorld world;
        world.open();
        world.step(2);
        UIBookInfo& s = *world.screen();
        acceptAllSteps(s, c.gender, 0);
        ASSERT_TRUE(on(s.TypeYourNameTF));
        EXPECT_EQ(placeholder(s), c.name);
        s.AcceptNameHandler();
        EXPECT_EQ(world.bc->PlayerName, c.name) << "saved when nothing is typed";
    }
    localiz.bookStringLookup = nullptr;
}

TEST_F(IntroTest, TypedNameIsSavedAsTypedAndTheFadeEndsTheIntro) {
    ScreenWorld world;
    world.open();
    world.step(2);
    UIBookInfo& s = *world.screen();
    acceptAllSteps(s, 1, 1);
    EXPECT_EQ(placeholder(s), "Alice");
    // The spaces must survive: a typed name is kept as it is, unlike a default name, which is
    // trimmed.
    nameField(s).setText(" Robin ");
    s.AcceptNameHandler();
    EXPECT_EQ(world.bc->PlayerName, " Robin ");
    EXPECT_FALSE(on(s.TypeYourNameTF));
    EXPECT_TRUE(s.LockEscapeHandlerState()) << "locked until the fade is over";
    EXPECT_EQ(s.ChooseLookMode, ChooseLookModeE::Clothes) << "the intro ends at full black, not before";

    // Three seconds take the fade through full black and on to its end, where the back key is
    // released.
    world.clock.advance(3);
    EXPECT_EQ(s.ChooseLookMode, ChooseLookModeE::None);
    EXPECT_FALSE(s.LockEscapeHandlerState());
    EXPECT_TRUE(s.wrapperBox->findChild("Root")->activeSelf());
    EXPECT_TRUE(world.node("TopAndCharacter/Root")->activeInHierarchy());
    // The saved data is checked only after the fade, while PlayerName was already set on
    // accepting.
    const BookLoadData& saved = world.bc->LoadData;
    EXPECT_EQ(saved.PlayerName, " Robin ");
    EXPECT_EQ(std::vector<int>({saved.PlayerHairChoice, saved.PlayerClothesChoice, saved.PlayerRaceChoice,
                                saved.PlayerGenderChoice}),
              std::vector<int>({1, 1, 1, 1}));
    EXPECT_TRUE(world.bc->isIntroModeFinished) << "the first chapter has started";
    // Passes when at least one of the three labels has text, whichever of them the first line
    // uses.
    EXPECT_FALSE(world.screen()->MainHeroSimpleTextLabel->text().empty() &&
                 world.screen()->TellerTextLabel->text().empty() &&
                 world.screen()->SecondHeroTextLabel->text().empty())
        << "its first line is on screen";
}

TEST_F(IntroTest, SavedChoicesSetTheGenderVariableOnlyForBooksWithGenders) {
    struct Case {
        const char* book;
        int expectedGender;
    };
    // Both books get the same choices. RiverRun has no genders, so its variable stays 0 even
    // though the screen still stores gender 1.
    for (const Case& c : {Case{"ForestTale", 1}, Case{"RiverRun", 0}}) {
        SCOPED_TRACE(c.book);
        ScreenWorld world(bookOptions(c.book));
        world.open();
        world.step(2);
        UIBookInfo& s = *world.screen();
        // The arguments go in the order hair, clothes, race, gender; the unlike values 2 and 0
        // would show a swap of the first two.
        s.SetCustmizationChoices(2, 0, 1, 1);
        EXPECT_EQ(std::vector<int>(
                      {s.LookChoosedHair, s.LookChoosedClothes, s.LookChoosedRace, s.LookChoosedGender}),
                  std::vector<int>({2, 0, 1, 1}));
        EXPECT_EQ(world.bc->FlowPlayer.GetVariableValueByName("General.Gender"), c.expectedGender);
    }
}

} // namespace
