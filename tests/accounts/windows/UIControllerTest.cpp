// The window controller and the shared elements: windows stretched over the area, the one
// profile window, the reward queue one window after another, reward amounts, the spinner,
// friend rows and the friends table.
#include "SocialWindowsFixture.h"

#include "engine/json/Json.h"

#include "accounts/windows/LocalizationReview.h"
#include "accounts/windows/Social_ProfileUI.h"
#include "accounts/windows/Social_ProfileUI_Table.h"
#include "accounts/windows/Social_RewardUI.h"
#include "accounts/windows/Social_UIElements.h"

namespace social_windows_test {
namespace {

// Builds a queue entry as the server would send it: the id names it, the amounts are hearts and
// tickets, and the third amount stays zero.
ReciveRewardData Reward(int id, int hearts, int tickets, std::string type = "referral_pass_storie_self") {
    ReciveRewardData r;
    r.id = id;
    r.rewardType = std::move(type);
    r.data = {hearts, tickets, 0};
    return r;
}

TEST_F(SocialWindowsTest, AnEmptyRewardListOpensNothing) {
    controller->ShowRewards({});
    step();
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(SocialWindowsTest, RewardsComeOneWindowAfterAnotherEachAfterThePreviousTake) {
    // Goes through the module, so it also shows that the wiring handed the module this controller.
    module->UIController().ShowRewards({Reward(1, 5, 2), Reward(2, 7, 0), Reward(3, 0, 4)});
    step();
    const int hearts0 = hearts(), tickets0 = tickets();
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(count<Social_RewardUI>(), 1) << "one at a time";
        // Looked up again on every turn, because the window of the previous reward has been
        // destroyed.
        auto* window = open<Social_RewardUI>();
        seen.push_back(std::to_string(window->rewardData.id));
        ASSERT_TRUE(tap(window->takeButton));
        // tap() already ran a frame for the handler; this one lets the old window go and the next
        // one settle before the count.
        step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(count<Social_RewardUI>(), 0);
    EXPECT_EQ(area->childCount(), 0u);
    // Hearts 5 + 7 + 0 = 12 and tickets 2 + 0 + 4 = 6, so every reward was credited exactly once.
    EXPECT_EQ(hearts() - hearts0, 12);
    EXPECT_EQ(tickets() - tickets0, 6);
}

TEST_F(SocialWindowsTest, ANewRewardListReplacesTheQueue) {
    controller->ShowRewards({Reward(1, 1, 0), Reward(2, 1, 0)});
    step();
    // Replacing the queue drops reward 2, which had not opened yet, while reward 9 opens at once
    // beside the window of reward 1.
    controller->ShowRewards({Reward(9, 1, 0)});
    step();
    ASSERT_EQ(count<Social_RewardUI>(), 2) << "the first queue's window stays until taken";
    // The bound keeps the loop from running for ever if windows went on appearing.
    for (int taps = 0; taps < 5 && open<Social_RewardUI>(); ++taps) {
        ASSERT_TRUE(tap(open<Social_RewardUI>()->takeButton));
        step();
    }
    EXPECT_EQ(count<Social_RewardUI>(), 0) << "the replaced queue's second reward never opens";
}

TEST_F(SocialWindowsTest, ARewardIsTakenOnceEvenOnADoubleTapAndSavedAtOnce) {
    controller->ShowRewards({Reward(41, 5, 2)});
    step();
    auto* window = open<Social_RewardUI>();
    ASSERT_NE(window, nullptr);
    const int hearts0 = hearts(), tickets0 = tickets();
    // Both taps go in before a frame is run. The fixture's tap() would run one in between and the
    // window could be gone before the second.
    ui->tap(window->takeButton->object());
    ui->tap(window->takeButton->object());
    step(2);
    // A second credit would give 10 hearts and 4 tickets here.
    EXPECT_EQ(hearts() - hearts0, 5);
    EXPECT_EQ(tickets() - tickets0, 2);
    EXPECT_TRUE(logged("SendRewardReceive"));
    SaveLoadData stored;
    // Reads the stored text back from the settings, not the save in memory. The test asks for no
    // save itself, so taking the reward has to store it.
    ASSERT_TRUE(engine::json::read(settings.getString(SaveLoadSystem::PrefsName), stored));
    ASSERT_TRUE(stored.Currencies.has_value());
    EXPECT_EQ(stored.Currencies->Hearts, hearts()) << "the credit is in the stored save";
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(SocialWindowsTest, TheProfileWindowIsOneAndRefreshedWhenAskedAgain) {
    // Has to be set before the window is made, as it moves the top edge: 120 puts the edge 120
    // units below the top of the area.
    controller->offset = 120;
    controller->ShowProfileUI();
    step();
    auto* first = open<Social_ProfileUI>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::RectTransform(first->object()).offsetMax().y, -120);
    // Changed while the window is open; the second ShowProfileUI() must read the user again
    // without making another window.
    user().firstName = "Anna";
    user().lastName = "Soko";
    user().authorized = true;
    controller->ShowProfileUI();
    step();
    EXPECT_EQ(count<Social_ProfileUI>(), 1);
    // The same address proves that the window was kept, not closed and made anew.
    EXPECT_EQ(open<Social_ProfileUI>(), first);
    EXPECT_EQ(textOf(first->nameText), "Anna Soko");
    // The controller must not go on using the closed window, or the next show would refresh
    // something already destroyed.
    controller->CloseProfile();
    step();
    EXPECT_EQ(area->childCount(), 0u);
    controller->ShowProfileUI();
    step();
    EXPECT_EQ(count<Social_ProfileUI>(), 1) << "a closed one counts as none";
}

TEST_F(SocialWindowsTest, TheBackKeyIsTheFrontWindowsWayBack) {
    EXPECT_FALSE(controller->OnBackKey()) << "no window: the key is not taken";
    int continued = 0, closed = 0;
    // The order matters: the window shown last lies in front and gets the key first. Each has its
    // own counter, so the test sees which callback ran.
    controller->ShowGroupUI([&] { ++closed; });
    controller->ShowWelcomUICode([&] { ++continued; });
    step();
    EXPECT_TRUE(controller->OnBackKey());
    step();
    EXPECT_EQ(continued, 1) << "the front one first";
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(controller->OnBackKey());
    step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(area->childCount(), 0u);

    // Each window must be gone before the next turn, which is why the child count is checked every
    // time. Inside the loop the name open is the string and hides the fixture's open().
    for (const char* open : {"profile", "invite", "review"}) {
        SCOPED_TRACE(open);
        if (std::string(open) == "profile") controller->ShowProfileUI();
        if (std::string(open) == "invite") controller->ShowInviteUI();
        if (std::string(open) == "review") controller->CreateUI<Modules::Helpers::LocalizationReview>("LocalizationReview");
        step();
        EXPECT_TRUE(controller->OnBackKey());
        step();
        EXPECT_EQ(area->childCount(), 0u);
    }

    int accepted = 0;
    controller->ShowWelcomUIPolicy([&] { ++accepted; });
    step();
    // True means the key was taken, so nothing behind the window reacts to it, but the key neither
    // accepts nor closes: the player has to choose a button.
    EXPECT_TRUE(controller->OnBackKey()) << "the consent window keeps the key";
    step();
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(area->childCount(), 1u);
}

TEST_F(SocialWindowsTest, AMissingTemplateOpensNothingAndTheStartUpIsNotHeld) {
    // With no window to tap, the controller has to run the callback itself, or whatever waits for
    // it would wait for ever.
    controller->welcomeUICodePrefab = "NoSuchWindow";
    bool continued = false;
    controller->ShowWelcomUICode([&] { continued = true; });
    step();
    EXPECT_TRUE(continued);
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(SocialWindowsTest, ARewardAmountIsShownOnlyAboveZero) {
    engine::Object& o = engine->createObject("Reward", canvas);
    auto& element = o.addComponent<Social_UIElement_Reward>();
    // The element is built by hand without a template, so its text has to be linked before Init()
    // writes the amount.
    element.countText = &engine->createObject("Count", &o).addComponent<engine::TextElement>();
    element.Init(0);
    EXPECT_FALSE(o.activeSelf());
    // The amount before switched the object off, so this also checks that a positive one switches
    // it on again.
    element.Init(12);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(element.countText->text(), "12");
}

TEST_F(SocialWindowsTest, TheSpinnerTurnsFortyFiveDegreesClockwiseInOneStepEveryFifthOfASecond) {
    engine::Object& o = engine->createObject("Spinner", canvas);
    o.addComponent<Social_UIElement_LoadingImage>();
    std::vector<float> angles;
    for (int frame = 0; frame < 8; ++frame) { // 1/32 s each: the seventh passes 0.2 s
        step();
        // Recorded every frame, so a smooth turn would show up as angles between 0 and -45.
        angles.push_back(o.rect().rotationZ);
    }
    // Six frames make 0.1875 s, still under 0.2; the seventh makes 0.21875 and turns it. Clockwise
    // is negative.
    EXPECT_EQ(angles, (std::vector<float>{0, 0, 0, 0, 0, 0, -45, -45}));
}

TEST_F(SocialWindowsTest, AFriendIsNamedByBothNamesOrElseByThePlayerNumber) {
    struct Case {
        std::string first, last, name;
    };
    for (const Case& c : std::vector<Case>{{"Anna", "Soko", "Anna Soko"}, {"Anna", "", "Player 12"},
                                           {"", "Soko", "Player 12"}, {"", "", "Player 12"}}) {
        Social_ReferralsData friendData(12, c.first, c.last, "", "", false, false);
        // Name() is static and works on the record alone, so no row or window is needed.
        EXPECT_EQ(Social_UIElement_TableRow::Name(friendData), c.name) << c.first << "|" << c.last;
    }
}

TEST_F(SocialWindowsTest, TheFriendsTableKeepsItsRowsAndMakesOrRemovesOnlyTheDifference) {
    // The last two values are the finished story and the payment: friends 0, 2 and 4 have the
    // first, friend 1 alone the second.
    for (int i = 0; i < 5; ++i)
        user().referralsData.push_back({100 + i, "F" + std::to_string(i), "L", "", "", i % 2 == 0, i == 1});
    controller->ShowProfileUI();
    step();
    auto* profile = open<Social_ProfileUI>();
    ASSERT_NE(profile, nullptr);
    Social_ProfileUI_Table* table = profile->table.get();
    ASSERT_TRUE(shown(profile->table));
    ASSERT_EQ(table->rows.size(), 5u);
    // Kept to compare addresses after the update; the pointer stays good only because the first
    // row is reused.
    Social_UIElement_TableRow* kept = table->rows[0].get();
    EXPECT_TRUE(kept->storieCheck->activeSelf());
    EXPECT_FALSE(kept->payCheck->activeSelf());
    EXPECT_TRUE(table->rows[1]->payCheck->activeSelf());

    // From five friends to two: the update has to remove three rows and keep two.
    user().referralsData.resize(2);
    // A changed name shows that a reused row is filled again and does not keep its old text.
    user().referralsData[0].first_name = "Vera";
    profile->UpdateTable();
    step();
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0].get(), kept) << "reused, not made again";
    EXPECT_EQ(textOf(kept->nameText), "Vera L");
    // Counts the container's real children, which rows.size() would not show if removed rows
    // stayed behind in the tree.
    EXPECT_EQ(table->rowContainer->childCount(), 3u) << "two rows beside the switched-off template";
}

} // namespace
} // namespace social_windows_test
