// The wardrobe window on a screen made in code: frames, price plates, portraits, the pick,
// and the two-outfit layout of books drawn with full-height heroes.
#include "tests/reading/ChoicesFixture.h"

namespace choicestest {
namespace {

// These tests build the wardrobe for a book with one hero, whose outfits 0 to 2 and two faces have
// sprites, and read the result back from the objects on the screen. A WardrobeEntry holds the
// outfit number, the price and the paid flag. An outfit of -1 stands for what the hero wears now,
// and a price of -1 for a free item. The chosen variant is a position in that list, not an outfit
// number.
class WardrobeTest : public ChoicesTest {
  protected:
    void SetUp() override {
        AJMetaCharacterData hero = character("Main");
        bundles->Meta.Characters = {hero};
        bundles->Meta.WardrobeEnabled = true;
        haveSprites({"FT_Main_Base", "FT_Main_Emotions_Standart", "FT_Main_Emotions_Happy", "FT_Main_0",
                     "FT_Main_1", "FT_Main_2"});
    }
    // The frames are there whether they are shown or not, so a test may ask for frame 2 of a
    // two-item list.
    Object* frame(int i) { return screen->WardrobePentagons[size_t(i)].get(); }
    // Names of the live portrait layers under a root.
    static std::vector<std::string> layers(Object* root) {
        std::vector<std::string> out;
        // Layers of an earlier build stay as children until the end of the frame, so they are
        // skipped here; counting them would mix the old outfit with the new one. A null root gives
        // an empty list.
        for (size_t i = 0; root && i < root->childCount(); ++i)
            if (!root->child(i)->isPendingDestroy()) out.push_back(root->child(i)->name());
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(WardrobeTest, TwoItemsShowTwoFramesWithTheFirstPicked) {
    screen->BuildWardrobe({WardrobeEntry{1, -1, false}, WardrobeEntry{2, 5, false}});
    EXPECT_TRUE(on(screen->WardrobeTF));
    EXPECT_TRUE(on(frame(0)));
    EXPECT_TRUE(on(frame(1)));
    EXPECT_FALSE(on(frame(2)));
    EXPECT_EQ(screen->WardrobeChosenVariant, 0);
    // The picked frame has scale 0.71 and the others 0.45. The x scale is negative, which mirrors
    // the frame, so its size is the absolute value.
    EXPECT_FLOAT_EQ(frame(0)->rect().localScale.x, -0.71f);
    EXPECT_FLOAT_EQ(frame(0)->rect().localScale.y, 0.71f);
    EXPECT_FLOAT_EQ(frame(1)->rect().localScale.x, -0.45f);

    // The free item: no plate, standard face, outfit 1; the priced one: plate with the price.
    EXPECT_FALSE(on(frame(0)->findChild("WardrobePricePlate")));
    EXPECT_TRUE(on(frame(1)->findChild("WardrobePricePlate")));
    EXPECT_EQ(at<TextElement>(frame(1), "WardrobePricePlate/Value")->text(), "5");
    auto free = layers(frame(0)->findChild("Character"));
    auto paidFor = layers(frame(1)->findChild("Character"));
    EXPECT_TRUE(has(free, "FT_Main_Emotions_Standart") && has(free, "FT_Main_1"));
    EXPECT_TRUE(has(paidFor, "FT_Main_Emotions_Happy") && has(paidFor, "FT_Main_2"));

    screen->WardrobeChoose(1);
    EXPECT_EQ(screen->WardrobeChosenVariant, 1);
    EXPECT_FLOAT_EQ(frame(0)->rect().localScale.x, -0.45f);
    EXPECT_FLOAT_EQ(frame(1)->rect().localScale.x, -0.71f);
    // A pick also rescales a frame that has no item and is switched off.
    EXPECT_FLOAT_EQ(frame(2)->rect().localScale.x, -0.45f);
}

TEST_F(WardrobeTest, APaidItemKeepsThePricedLookWithoutItsPlate) {
    // The paid flag takes the plate away, but the price of 5 still decides the face, so the
    // portrait stays Happy.
    screen->BuildWardrobe({WardrobeEntry{2, 5, true}});
    EXPECT_FALSE(on(frame(0)->findChild("WardrobePricePlate")));
    EXPECT_TRUE(has(layers(frame(0)->findChild("Character")), "FT_Main_Emotions_Happy"));
}

TEST_F(WardrobeTest, CurrentOutfitItemWearsWhatTheStoryVariableHolds) {
    // Without the hero's clothes variable the hero wears outfit 0.
    screen->BuildWardrobe({WardrobeEntry{-1, -1, false}});
    EXPECT_TRUE(has(layers(frame(0)->findChild("Character")), "FT_Main_0"));
}

TEST_F(WardrobeTest, CloseSwitchesTheWindowAndItsChildrenOff) {
    screen->BuildWardrobe({WardrobeEntry{1, -1, false}});
    screen->WardrobeClose();
    EXPECT_FALSE(on(screen->WardrobeTF));
    // The button's own switch is read here, because once the window is off the button would count
    // as inactive in the hierarchy whatever its own state.
    EXPECT_FALSE(screen->WardrobeTF->findChild("AcceptButton")->activeSelf());
}

// This layout leaves the frames off and uses two outfit objects with a left and a right toggle.
// The outfit shown, the accept button's face and its price all follow the chosen variant, so a
// change to the pick has to keep the three in step.
TEST_F(WardrobeTest, FullHeightLayoutTogglesTwoOutfitsAndTheAcceptFace) {
    bundles->Meta.FullGrowthHeroes = true;
    screen->BookID = "RiverRun"; // a base-UI book: plain face "Normal", premium face hearts10
    buildWardrobe(true);
    std::vector<WardrobeEntry> items{WardrobeEntry{0, -1, false}, WardrobeEntry{1, 3, false}};
    book->BuildedWardrobe = items;
    screen->BuildWardrobe(items);

    Object* window = screen->WardrobeTF.get();
    auto* accept = at<Image>(window, "AcceptButton");
    auto* price = at<TextElement>(window, "AcceptButton/PremiumValue");
    EXPECT_FALSE(on(frame(0)));
    // Outfit 1 at once: priced and unpaid.
    EXPECT_EQ(screen->WardrobeChosenVariant, 1);
    EXPECT_FALSE(on(window->findChild("Clothes_0")));
    EXPECT_TRUE(on(window->findChild("Clothes_1")));
    EXPECT_EQ(spriteName(accept->sprite()), "hearts10");
    EXPECT_EQ(price->text(), "3");
    EXPECT_TRUE(on(&price->object()));
    EXPECT_EQ(spriteName(at<Image>(window, "TextBlock")->sprite()), "small_text_plate");

    // Opened again, then the left toggle picks the free outfit 0.
    screen->BuildWardrobe(items);
    // The pick comes from the toggle's own change handler here; the test does not call
    // WardrobeChoose.
    at<Toggle>(window, "SelectionPanel/Left")->setIsOn(true);
    EXPECT_EQ(screen->WardrobeChosenVariant, 0);
    EXPECT_TRUE(on(window->findChild("Clothes_0")));
    EXPECT_FALSE(on(window->findChild("Clothes_1")));
    EXPECT_EQ(spriteName(accept->sprite()), "Normal");
    EXPECT_FALSE(on(&price->object()));

    at<Toggle>(window, "SelectionPanel/Left")->setIsOn(false); // turning off does nothing
    EXPECT_EQ(screen->WardrobeChosenVariant, 0);
    at<Toggle>(window, "SelectionPanel/Right")->setIsOn(true);
    EXPECT_EQ(screen->WardrobeChosenVariant, 1);
    EXPECT_EQ(spriteName(accept->sprite()), "hearts10");
}

TEST_F(WardrobeTest, APaidPricedOutfitShowsThePlainFace) {
    bundles->Meta.FullGrowthHeroes = true;
    buildWardrobe(true);
    // The paid flag on the second entry is what separates this from the priced case above: the 3
    // gives way to an empty text and the premium face to the plain one. BookID is not RiverRun
    // here, and the plain face is then named "default idle" instead of "Normal".
    std::vector<WardrobeEntry> items{WardrobeEntry{0, -1, false}, WardrobeEntry{1, 3, true}};
    book->BuildedWardrobe = items;
    screen->BuildWardrobe(items);
    Object* window = screen->WardrobeTF.get();
    EXPECT_EQ(at<TextElement>(window, "AcceptButton/PremiumValue")->text(), "");
    EXPECT_EQ(spriteName(at<Image>(window, "AcceptButton")->sprite()), "default idle");
}

} // namespace
} // namespace choicestest
