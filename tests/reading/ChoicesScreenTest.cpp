// A real choice and a real wardrobe of a sample book on the real screen template: the
// player taps through the first lines of "RiverRun", taps a choice button, and the story
// moves on to the branch and then to the two-outfit wardrobe.
#include "engine/render/UiAssets.h"
#include "engine/ui/Toggle.h"
#include "reading/ChoiceUIData.h"
#include "tests/reading/support/ReadingScreenFixture.h"

namespace {

using readingtest::ScreenWorld;

std::string textOf(engine::TextElement* t) {
    return t ? t->text() : "";
}

class ChoicesScreenTest : public ::testing::Test {
  protected:
    ChangePicture pictures; // the release scene's faces
    void SetUp() override {
        for (int i = 0; i < 12; ++i)
            pictures.withHearts.push_back(
                {"sprite", "QuorelleLoveStoriesSprites/ChosesButtons/Hearts/hearts_" + std::to_string(i)});
        ChangePicture::instance = &pictures;
    }
    void TearDown() override { ChangePicture::instance = nullptr; }

    // Moves the story on as a tap does, until `done` holds; false after `taps` taps.
    static bool tapUntil(ScreenWorld& world, const std::function<bool()>& done, int taps = 30) {
        for (int i = 0; i < taps && !done(); ++i) {
            world.screen()->ContinueNext();
            world.step(15);
        }
        return done();
    }
};

TEST_F(ChoicesScreenTest, TappingAChoiceButtonMovesTheStoryOnToItsBranchAndTheWardrobe) {
    ScreenWorld world({.bookId = "RiverRun", .screen = {1080, 1920}, .catalogue = std::nullopt});
    engine::UiAssets assets(&*world.resources); // resolves the scene's face list
    assets.install(*world.engine);
    world.open();
    world.step(2);
    UIBookInfo& s = *world.screen();
    s.AcceptNameHandler();
    world.clock.advance(3);

    auto shown = [&] { return s.ChoiceUIStruct && !s.ChoiceUIStruct->Entries.empty(); };
    ASSERT_TRUE(tapUntil(world, shown)) << "the first choice of the chapter";
    world.step(5);
    ASSERT_EQ(s.ChoiceUIStruct->Entries.size(), 2u);
    engine::Object* second = s.ChoiceUIStruct->Entries[1].RootGO.get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "1");
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(textOf(second->findPath("Background/PhraseText")->getComponent<engine::TextElement>()),
              "Only if your orders make sense.");
    // A base-UI book: the app's plain face.
    auto* face = second->findPath("Background")->getComponent<engine::Image>();
    ASSERT_TRUE(face->sprite());
    EXPECT_EQ(face->sprite()->name, "Normal");

    ASSERT_TRUE(world.ui->tap(*second));
    world.step(30);
    EXPECT_FALSE(s.ChoiceUIStruct) << "the choice left the screen";
    EXPECT_FALSE(world.bc->CurrentChoice);
    auto branchLine = [&] {
        return textOf(s.SecondHeroTextLabel.get()).find("nothing makes sense") != std::string::npos;
    };
    EXPECT_TRUE(tapUntil(world, branchLine, 3)) << "Mira answers the second option";

    // On to the wardrobe: two outfits side by side, outfit 1 priced and unpaid.
    auto wardrobe = [&] { return s.WardrobeTF && s.WardrobeTF->activeInHierarchy(); };
    ASSERT_TRUE(tapUntil(world, wardrobe, 5));
    engine::Object* window = s.WardrobeTF.get();
    EXPECT_EQ(s.WardrobeChosenVariant, 1);
    EXPECT_TRUE(window->findChild("Clothes_1")->activeInHierarchy());
    EXPECT_FALSE(window->findChild("Clothes_0")->activeInHierarchy());
    auto* accept = window->findChild("AcceptButton")->getComponent<engine::Image>();
    ASSERT_TRUE(accept->sprite());
    EXPECT_NE(accept->sprite()->name.find("hearts_10"), std::string::npos) << accept->sprite()->name;
    EXPECT_EQ(textOf(window->findPath("AcceptButton/PremiumValue")->getComponent<engine::TextElement>()),
              "3");

    // The free outfit, accepted: the window closes and the story goes on.
    window->findPath("SelectionPanel/Left")->getComponent<engine::Toggle>()->setIsOn(true);
    EXPECT_EQ(s.WardrobeChosenVariant, 0);
    s.WardrobeAccept();
    world.step(5);
    EXPECT_FALSE(wardrobe());
    EXPECT_FALSE(world.bc->BuildedWardrobe);
}

} // namespace
