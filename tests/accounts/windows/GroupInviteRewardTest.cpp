// The group window (join, the membership checked when the player comes back, the bonus
// credited once), the invite window (code, rewards, copy, share, the panel after a share)
// and the reward window's texts by kind.
#include "SocialWindowsFixture.h"

#include "accounts/windows/Social_GroupUI.h"
#include "accounts/windows/Social_InviteUI.h"
#include "accounts/windows/Social_RewardUI.h"

namespace social_windows_test {
namespace {

// Fixture for the group window. The callback given to ShowGroupUI counts closings, so a test can
// tell a window that closed and reported it from one that merely vanished.
class GroupWindow : public SocialWindowsRussianTest {
  protected:
    int closed = 0;
    Social_GroupUI* window = nullptr;
    // The window is looked up after one step. A failed ASSERT here leaves only this helper and not
    // the test that called it.
    void openWindow() {
        module->UIController().ShowGroupUI([this] { ++closed; });
        step();
        window = open<Social_GroupUI>();
        ASSERT_NE(window, nullptr);
    }
};

TEST_F(GroupWindow, AGroupBonusWithoutHeartsHidesTheRewardElement) {
    // The first amount is hearts and the second tickets, so {0, 4, 0} still holds four tickets.
    // The element depends on the hearts alone and stays hidden.
    module->Data->rewardData.groupBonus = {0, 4, 0};
    openWindow();
    EXPECT_FALSE(shown(window->reward));
    // The first window has to be gone before the second opens, so that the lookup by type finds
    // the new one.
    engine->destroy(window->object());
    step();
    module->Data->rewardData.groupBonus = {15, 4, 0};
    openWindow();
    EXPECT_TRUE(shown(window->reward));
    EXPECT_EQ(textOf(window->reward->countText), "15");
}

TEST_F(GroupWindow, ComingBackAfterJoiningCreditsTheBonusOnceAndOffersToGoOn) {
    openWindow();
    // Taken before joining, so the checks compare differences and do not depend on what the player
    // starts with.
    const int hearts0 = hearts(), tickets0 = tickets();
    ASSERT_TRUE(tap(window->joinButton));
    // Joining begins with a sign-in. The membership question is not asked at this point, which is
    // why "Auth" is the sole call recorded.
    EXPECT_EQ(network->calls, std::vector<std::string>{"Auth"});
    EXPECT_TRUE(shown(window->loadingImage));
    EXPECT_TRUE(shown(window->middleButton));
    EXPECT_FALSE(shown(window->joinButton));

    // Leaving and returning is played through the device's focus. The answer then comes through
    // the network double, and with it the bonus: 15 hearts and 4 tickets.
    engine::Device::instance().setFocused(false); // the player leaves for the network
    engine::Device::instance().setFocused(true);  // and comes back
    network->answerMember(true);
    EXPECT_EQ(hearts() - hearts0, 15);
    EXPECT_EQ(tickets() - tickets0, 4);
    EXPECT_TRUE(user().groupBonusAdded);
    EXPECT_TRUE(shown(window->reward));
    EXPECT_FALSE(shown(window->laterButton));
    EXPECT_EQ(textOf(window->middleButton->buttonText), "Продолжить");

    // The recorded calls are cleared so that a new membership check would show. Both ways to a
    // second credit are tried, an answer from the network and a message to the receiver, and the
    // hearts must stay at 15 above the start.
    network->calls.clear();
    engine::Device::instance().setFocused(false);
    network->answerMember(true);
    receiver->groupInfoCallback.invoke(true); // a late message from the network
    EXPECT_EQ(hearts() - hearts0, 15) << "credited once";
    EXPECT_TRUE(network->calls.empty()) << "no check once the bonus is credited";

    // The middle button was shown while waiting and now carries the text for going on, so tapping
    // it closes the window and reports it once.
    ASSERT_TRUE(tap(window->middleButton));
    step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(GroupWindow, NotAMemberCanTryAgainAndLaterCloses) {
    openWindow();
    ASSERT_TRUE(tap(window->joinButton));
    // The answer comes as a native message here, not through the network double. A "no" brings
    // back the join button with an error and leaves the bonus uncredited, so the player may try
    // again.
    receiver->groupInfoCallback.invoke(false);
    EXPECT_TRUE(shown(window->joinButton));
    EXPECT_TRUE(shown(window->laterButton));
    EXPECT_TRUE(shown(window->errorText));
    EXPECT_FALSE(user().groupBonusAdded);
    ASSERT_TRUE(tap(window->laterButton));
    step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(area->childCount(), 0u);
    // Measured after closing. The "yes" that follows would have credited the bonus in an open
    // window, so an unchanged count shows that the window no longer listens.
    const int hearts0 = hearts();
    receiver->groupInfoCallback.invoke(true);
    engine::Device::instance().setFocused(false);
    EXPECT_EQ(hearts(), hearts0) << "a closed window hears nothing";
}

TEST_F(SocialWindowsTest, AnInviteWindowShowsTheCodeAndOnlyTheRewardsAboveZero) {
    user().referralCode = "QWE123";
    // One bonus without amounts, one with hearts only and one with tickets only, so that a swapped
    // row or a swapped element shows.
    module->Data->rewardData.registrationBonus = {0, 0, 0};
    module->Data->rewardData.storyPassBonus = {5, 0, 0};
    module->Data->rewardData.firstBuyBonus = {0, 3, 0};
    module->UIController().ShowInviteUI();
    step();
    auto* window = open<Social_InviteUI>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window->codeText), "QWE123");
    EXPECT_EQ(textOf(window->titleText), "Free hearts");
    // The elements are read as pairs, tickets before hearts. Registration {0, 0} gives false,
    // false; the story bonus {5, 0} gives false, true; the purchase bonus {0, 3} gives true,
    // false.
    std::vector<bool> visible;
    for (const auto* r : {&window->reward1_t, &window->reward1_d, &window->reward2_t, &window->reward2_d,
                          &window->reward3_t, &window->reward3_d})
        visible.push_back(shown(*r));
    EXPECT_EQ(visible, (std::vector<bool>{false, false, false, true, true, false}));

    // Default amounts must hide all six elements. The old window is destroyed first, so the new
    // one is built from these values.
    module->Data->rewardData = Social_RewardsData();
    engine->destroy(window->object());
    step();
    controller->ShowInviteUI();
    step();
    window = open<Social_InviteUI>();
    int any = 0;
    for (const auto* r : {&window->reward1_t, &window->reward1_d, &window->reward2_t, &window->reward2_d,
                          &window->reward3_t, &window->reward3_d})
        any += shown(*r);
    EXPECT_EQ(any, 0);
}

TEST_F(SocialWindowsTest, TheInviteWindowCopiesSharesAndAfterAShareGivesWayToThePanel) {
    user().referralCode = "QWE123";
    controller->ShowInviteUI();
    step();
    auto* window = open<Social_InviteUI>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tap(window->copyButton));
    EXPECT_EQ(engine::Device::instance().clipboardText(), "QWE123");
    ASSERT_TRUE(tap(window->shareButton));
    EXPECT_EQ(engine::Device::instance().log().count(engine::DeviceCallKind::Share), 1);
    // Sharing has completed once already; this second report must not open a second panel, and the
    // count below has to be exactly one.
    receiver->shareCallback.invoke(); // the completion reported twice
    step();
    EXPECT_EQ(open<Social_InviteUI>(), nullptr);
    ASSERT_EQ(count<Social_InviteUI_RewardInfo>(), 1);
    auto* panel = open<Social_InviteUI_RewardInfo>();
    EXPECT_EQ(textOf(panel->mainTiex), "Thank you! Your rewards come as soon as your friends play.");
    EXPECT_EQ(engine::RectTransform(panel->object()).offsetMax(), engine::Vec2(0, 0));
    ASSERT_TRUE(tap(panel->continueButton));
    step();
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(SocialWindowsTest, LaterClosesTheInviteWindow) {
    controller->ShowInviteUI();
    step();
    auto* window = open<Social_InviteUI>();
    ASSERT_TRUE(tap(window->laterButton));
    step();
    EXPECT_EQ(area->childCount(), 0u);
    // Sharing was never started from this window. The report comes after it closed and must not
    // bring up the panel.
    receiver->shareCallback.invoke();
    step();
    EXPECT_EQ(area->childCount(), 0u) << "no panel for a closed window";
}

class RewardTexts : public SocialWindowsRussianTest {
  protected:
    // Shows one reward of the given kind with 5 hearts and 2 tickets. Two frames are stepped
    // because the window does part of its layout one frame after opening.
    Social_RewardUI* show(const std::string& type, Social_ReferralsData friendData = {}) {
        ReciveRewardData reward;
        reward.id = 8;
        reward.rewardType = type;
        reward.data = {5, 2, 0};
        reward.referralData = friendData;
        controller->ShowRewards({reward});
        step(2);
        return open<Social_RewardUI>();
    }
};

TEST_F(RewardTexts, EachKindHasItsTextsAndLayout) {
    // Two friends with the same id but different genders. The verb endings in the expected texts
    // follow the gender: "зарегистрировалась" for one, "прошёл" for the other.
    const Social_ReferralsData anna{7, "Анна", "Соколова", "http://127.0.0.1:9/a.png", "female", false, false};
    const Social_ReferralsData oleg{7, "Олег", "Петров", "http://127.0.0.1:9/o.png", "male", false, false};
    // The last three flags say whether the third text, the friend's photo and the reward layout
    // are shown. Without the reward layout the compensation one takes its place, and part1 and
    // part2 are not compared.
    struct Case {
        std::string type;
        Social_ReferralsData who;
        std::string part1, part2;
        bool part3, photo, layout;
    };
    // The kinds ending in "_self" speak to the player and take no friend, so no photo is expected.
    // An empty second text for the first purchase is a real expectation, since that row uses the
    // reward layout.
    const std::vector<Case> cases = {
        {"referral_registration", anna, "Анна Соколова зарегистрировалась по вашему коду",
         "Спасибо, что пригласили друга!", true, true, true},
        {"referral_pass_storie", oleg, "Олег Петров прошёл первую историю", "Спасибо, что пригласили друга!", true,
         true, true},
        {"referral_first_buy", anna, "Анна Соколова сделала первую покупку", "", true, true, true},
        {"referral_pass_storie_self", {}, "Вы прошли первую историю!", "Вот ваша награда за приглашение.", false,
         false, true},
        {"referral_registration_self", {}, "Код друга принят!", "Вот ваша награда за приглашение.", true, false,
         true},
        {"competition_reward", {}, "", "", false, false, false},
        {"compensation", {}, "", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Social_RewardUI* window = show(c.type, c.who);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(shown(window->RewardGO), c.layout);
        EXPECT_EQ(shown(window->CompGO), !c.layout);
        EXPECT_EQ(shown(window->imageGO), c.photo);
        EXPECT_EQ(shown(window->mainTextPart3), c.part3);
        if (c.layout) {
            EXPECT_EQ(textOf(window->mainTextPart1), c.part1);
            EXPECT_EQ(textOf(window->mainTextPart2), c.part2);
            EXPECT_EQ(textOf(window->rewardTitleText), "Награда");
        } else {
            EXPECT_TRUE(shown(window->mainTextPart4));
            EXPECT_FALSE(shown(window->mainTextPart1));
        }
        // The amounts are checked for both layouts: hearts and tickets use the same two elements
        // whatever the kind.
        EXPECT_EQ(textOf(window->reward_D->countText), "5");
        EXPECT_EQ(textOf(window->reward_T2->countText), "2");
        // Removed before the next row, so that show() returns the window of that row and not an
        // old one.
        engine->destroy(window->object());
        step();
    }
    // The title is not a column of the table, so the compensation window is opened once more to
    // check it.
    ASSERT_NE(show("compensation"), nullptr);
    EXPECT_EQ(textOf(open<Social_RewardUI>()->titleText), "Компенсация");
}

TEST_F(RewardTexts, AFriendWithoutAPhotoIsThePlayerNumberWithTheMasculineText) {
    // The record has a full name and the female gender, but an empty photo address. That alone
    // replaces the name by "Игрок 7", made from the id, and the feminine verb by the masculine
    // one.
    Social_RewardUI* window = show("referral_pass_storie", {7, "Анна", "Соколова", "", "female", false, false});
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window->mainTextPart1), "Игрок 7 прошёл первую историю");
}

TEST_F(RewardTexts, AnUnknownKindKeepsTheTemplateTextsButShowsAndCreditsTheAmounts) {
    ReciveRewardData reward;
    reward.id = 3;
    reward.rewardType = "season_gift";
    reward.data = {5, 2, 0};
    controller->ShowRewards({reward});
    step();
    auto* window = open<Social_RewardUI>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window->mainTextPart1), "") << "as the template has it";
    EXPECT_EQ(textOf(window->reward_D->countText), "5");
    // Read while the window is already open, so the 5 hearts and 2 tickets are shown to come from
    // the tap on the take button.
    const int hearts0 = hearts(), tickets0 = tickets();
    ASSERT_TRUE(tap(window->takeButton));
    EXPECT_EQ(hearts() - hearts0, 5);
    EXPECT_EQ(tickets() - tickets0, 2);
}

TEST_F(RewardTexts, TakenInTheFrameItOpensItLeavesNothingBehind) {
    ReciveRewardData reward;
    reward.rewardType = "referral_registration_self";
    reward.data = {1, 0, 0};
    controller->ShowRewards({reward});
    // No step runs between showing and taking, so the layout step is still due when the window
    // closes. The three frames that follow give it the chance to run, and it must neither crash
    // nor leave an element in the area.
    open<Social_RewardUI>()->OnTake(); // before its one-frame layout step ran
    step(3);
    EXPECT_EQ(area->childCount(), 0u);
}

} // namespace
} // namespace social_windows_test
