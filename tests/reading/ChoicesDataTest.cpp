// The choice view's data without a screen: pointer states of the buttons, the currency
// table, and the app's button pictures.
#include "engine/content/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/UiAssets.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Getter.h"
#include "reading/ChangePicture.h"
#include "reading/ChoiceUIData.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using State = ChoiceEntryUIState;

// Buttons "0", "1" and "2" make up the choice, and each handler records its own index, so chosen
// shows which button was released and how often. Nothing is drawn: the tests read the scale and
// ActiveChoice straight from the data.
class ChoicesDataTest : public ::testing::Test {
  protected:
    // Declared before eng, which is given its address, so that it is destroyed after the engine.
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<ChoiceUIData> data = std::make_shared<ChoiceUIData>();
    std::vector<int> chosen;

    void SetUp() override {
        eng = std::make_unique<engine::Engine>(&clock);
        for (int n = 0; n < 3; ++n) {
            ChoiceUIEntry e;
            e.RootGO = &eng->createObject(std::to_string(n));
            // n is captured by value; a reference would point at the loop variable after the loop
            // has ended.
            e.Handler = [this, n] { chosen.push_back(n); };
            data->AddChoice(std::move(e));
        }
    }

    float scaleOf(int n) { return data->Entries[static_cast<size_t>(n)].RootGO->rect().localScale.x; }
};

// Pressed shrinks a button to 0.98, Released grows it to 1.02 and runs its handler, and Idle puts
// it back to 1 and drops the hold. In the slide case button 2 ends at 0.98 with ActiveChoice 2,
// and chosen stays empty because no release has come yet.
TEST_F(ChoicesDataTest, PointerStatesScaleTheButtonAndReleaseChoosesThePressedOne) {
    struct Step {
        int id;
        State state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int active;
        std::vector<float> scales;
        std::vector<int> chosen;
    };
    const std::vector<Case> cases = {
        {"press", {{1, State::Pressed}}, 1, {1, 0.98f, 1}, {}},
        {"press and release over it", {{1, State::Pressed}, {1, State::Released}}, -1, {1, 1.02f, 1}, {1}},
        {"press and leave", {{1, State::Pressed}, {1, State::Idle}}, -1, {1, 1, 1}, {}},
        // Held down on 0, slid onto 2: the release chooses 2.
        {"slide to another",
         {{0, State::Pressed}, {0, State::Idle}, {2, State::Pressed}},
         2,
         {1, 1, 0.98f},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scales are not reset here, so they carry over and the order of the table matters:
        // the release case leaves button 1 at 1.02, and the leave case after it brings it back to
        // 1, which the slide case expects.
        data->ActiveChoice = -1;
        chosen.clear();
        for (const Step& s : c.steps)
            data->SetState(s.id, s.state);
        EXPECT_EQ(data->ActiveChoice, c.active);
        for (int n = 0; n < 3; ++n)
            EXPECT_FLOAT_EQ(scaleOf(n), c.scales[static_cast<size_t>(n)]) << "button " << n;
        EXPECT_EQ(chosen, c.chosen);
    }
}

// Choose acts as a release of the button that ActiveChoice names, and with -1 it runs no handler.
// After 0 is pressed and left and 2 is pressed, ActiveChoice is 2, so handler 2 runs and the index
// returns to -1.
TEST_F(ChoicesDataTest, ChooseReleasesTheButtonHeldLastAndNothingWhenNoneIsHeld) {
    data->Choose();
    EXPECT_TRUE(chosen.empty());

    data->SetState(0, State::Pressed);
    data->SetState(0, State::Idle);
    data->SetState(2, State::Pressed);
    data->Choose();
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(data->ActiveChoice, -1);
    EXPECT_FLOAT_EQ(scaleOf(2), 1.02f);
}

TEST_F(ChoicesDataTest, AHandlerThatClearsTheChoiceDoesNotPullTheDataAwayUnderItself) {
    // The reading session clears the shown choice inside the handler.
    std::shared_ptr<ChoiceUIData> shown = data;
    // The handler drops both shown and data and then still writes to chosen, so its own captures
    // have to outlive the Destroy call it makes.
    data->Entries[1].Handler = [&] {
        shown->Destroy();
        shown.reset();
        data.reset();
        chosen.push_back(1);
    };
    // Holds the data through the call: the handler empties the other two pointers, and
    // ActiveChoice is still read afterwards.
    std::shared_ptr<ChoiceUIData> keep = shown;
    keep->SetState(1, State::Pressed);
    keep->Choose();
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(keep->ActiveChoice, -1);
}

// LinkedObjects is indexed after Destroy, so the list has to keep its element while the handle in
// it turns empty.
TEST_F(ChoicesDataTest, DestroyRemovesButtonsAndLinkedObjects) {
    engine::Object& linked = eng->createObject("linked");
    data->AddLinkedObj(&linked);
    data->Destroy();
    // The handles are checked after a step of the clock, so removal may finish later than Destroy
    // itself.
    clock.step(1);
    for (const ChoiceUIEntry& e : data->Entries)
        EXPECT_FALSE(e.RootGO);
    EXPECT_FALSE(data->LinkedObjects[0]);
}

// The place in the list decides the result, with letter case ignored: place 0 gives -2, place 1
// gives -1, and from place 2 on it is the place minus one, so gold at 2 gives 1 and Karma at 3
// gives 2. A currency outside the list, such as coins, gets -2 like the keys slot.
TEST(ChoiceCurrencyPositionTest, FollowsTheBookCurrencyOrder) {
    const std::vector<std::string> order = {"keys", "premium", "gold", "Karma"};
    struct Case {
        const char* currency;
        int position;
    };
    const std::vector<Case> cases = {
        {"keys", -2}, {"Keys", -2}, {"premium", -1}, {"PREMIUM", -1},
        {"gold", 1},  {"karma", 2}, {"coins", -2},   {"", -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoiceCurrencyPosition(order, c.currency), c.position) << c.currency;
    // A book whose list starts elsewhere: place 0 is still the keys slot.
    EXPECT_EQ(ChoiceCurrencyPosition({"premium", "keys", "coins"}, "premium"), -2);
    EXPECT_EQ(ChoiceCurrencyPosition({"premium", "keys", "coins"}, "coins"), 1);
}

// ---- app pictures

const engine::Resources& packed() {
    // Loaded on the first call and kept for the rest of the run, so the tests share one copy and
    // pointers to it stay valid from one test to the next.
    static std::optional<engine::Resources> resources;
    if (!resources) {
        auto loaded = engine::Resources::load(std::string(STORIES_SOURCE_DIR) + "/resources");
        // EXPECT is used because ASSERT leaves with a bare return, which a function returning a
        // reference cannot have.
        EXPECT_TRUE(loaded);
        if (loaded) resources.emplace(std::move(*loaded));
    }
    return *resources;
}

// The book lists and the resource pointer are process-wide, so TearDown restores the lists and
// clears the pointer; otherwise later tests would see this fixture's values.
class ChangePictureTest : public ::testing::Test {
  protected:
    engine::ManualClock clock;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::UiAssets> assets;
    std::vector<StoriesNames> savedTypes;
    ChangePicture pictures;

    void SetUp() override {
        engine::registerUiComponents();
        eng = std::make_unique<engine::Engine>(&clock);
        assets = std::make_unique<engine::UiAssets>(&packed());
        assets->install(*eng);
        UIResourceFolders::resources = &packed();
        savedTypes = ServerManager::JsonData.bookUIData.typeUI.listTypesUI;
        // A book's UI type is the index of the list that names it: RiverRun is 0, Zozizoze_Mini is
        // 1, and ForestTale, in neither, is -1.
        ServerManager::JsonData.bookUIData.typeUI.listTypesUI = {StoriesNames{{"RiverRun"}},
                                                                 StoriesNames{{"Zozizoze_Mini"}}};
    }
    void TearDown() override {
        ServerManager::JsonData.bookUIData.typeUI.listTypesUI = savedTypes;
        UIResourceFolders::resources = nullptr;
        assets.reset();
        eng.reset();
    }

    // Faces named "face<i>", made in code.
    void faces(int count) {
        // Lets a test call this again with a smaller count, since the length of the list is what
        // the lookup depends on.
        pictures.withHearts.clear();
        for (int i = 0; i < count; ++i) {
            const std::string name = "face" + std::to_string(i);
            assets->addSprite(name, engine::Sprite::fromTexture(
                                        assets->texture("QuorelleLoveStoriesSprites/heart_icon0"), name));
            pictures.withHearts.push_back({"sprite", name});
        }
    }
    static std::string nameOf(const SpritePtr& s) { return s ? s->name : "none"; }
};

// The face index is 10 plus the UI type: -1 gives 9, 0 gives 10 and 1 gives 11. With nine faces
// the last index is 8, so index 9 yields null, which nameOf shows as "none".
TEST_F(ChangePictureTest, HeartsFaceIsPickedByTheBooksUIType) {
    faces(12);
    EXPECT_EQ(ChangePicture::UITypeOf("RiverRun"), 0);
    EXPECT_EQ(ChangePicture::UITypeOf("ForestTale"), -1);
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("ForestTale")), "face9");
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("RiverRun")), "face10");
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("Zozizoze_Mini")), "face11");

    faces(9); // too few for a book in no list
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("ForestTale")), "none");
}

// A missing currency gives the plain Normal button, while a name without a packed picture, such as
// rubies, gives null instead of falling back to Normal.
TEST_F(ChangePictureTest, BaseUIPicturesComeFromThePackedButtons) {
    EXPECT_EQ(nameOf(ChangePicture::GetSpriteForBookBaseUI(std::nullopt)), "Normal");
    for (const char* currency : {"keys", "gold", "karma", "coins"})
        EXPECT_EQ(nameOf(ChangePicture::GetSpriteForBookBaseUI(std::string(currency))), currency);
    EXPECT_EQ(nameOf(ChangePicture::GetSpriteForBookBaseUI(std::string("rubies"))), "none");
}

// The same index rule on references by resource path: withHearts starts empty in a new fixture, so
// entry i is hearts_i and the two books land on 9 and 10.
TEST_F(ChangePictureTest, TheSceneListOfTwelveFacesResolves) {
    // The game controller's list in the release scene.
    for (int i = 0; i < 12; ++i)
        pictures.withHearts.push_back(
            {"sprite", "QuorelleLoveStoriesSprites/ChosesButtons/Hearts/hearts_" + std::to_string(i)});
    // Sprites resolved from the scene are named by their path.
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("ForestTale")),
              "QuorelleLoveStoriesSprites/ChosesButtons/Hearts/hearts_9");
    EXPECT_EQ(nameOf(pictures.GetSpriteWithHearts("RiverRun")),
              "QuorelleLoveStoriesSprites/ChosesButtons/Hearts/hearts_10");
}

} // namespace
