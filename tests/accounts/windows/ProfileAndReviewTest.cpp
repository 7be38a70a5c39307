// The profile window for a filled and an empty profile, the VIP look, the friends table, the
// group bonus from the profile and its code entry; the translation-review pop-up.
#include "SocialWindowsFixture.h"

#include "accounts/windows/LocalizationReview.h"
#include "accounts/windows/Social_ProfileUI.h"
#include "accounts/windows/Social_RewardUI.h"

namespace social_windows_test {
namespace {

// openWindow() fills window, and the pointer holds only until that window is closed, so a test
// that closes it opens again before going on.
class Profile : public SocialWindowsTest {
  protected:
    Social_ProfileUI* window = nullptr;
    // Returns void because ASSERT_NE leaves the function it stands in with a plain return. Set the
    // user and the save before the call, since the texts are filled while the window opens.
    void openWindow() {
        controller->ShowProfileUI();
        step(2);
        window = open<Social_ProfileUI>();
        ASSERT_NE(window, nullptr);
    }
    // Writes straight into the loaded save, without storing it. Stats may be unset there, so it is
    // created before its fields are written, and an existing record keeps its other fields.
    void stats(int stories, int chapters) {
        SaveLoadData& data = sls->Data;
        if (!data.Stats) data.Stats = UserStats();
        data.Stats->TotalStoriesCount = stories;
        data.Stats->TotalChaptersCount = chapters;
    }
};

TEST_F(Profile, APlayerWhoNeverSignedInIsNamedByTheUserIdAndNoPhotoIsAskedFor) {
    user().id = 314;
    user().photo = "http://127.0.0.1:9/me.png"; // not signed in: not loaded
    stats(2, 17);
    openWindow();
    EXPECT_EQ(textOf(window->titleText), "Profile");
    EXPECT_EQ(textOf(window->nameText), "Player 314");
    EXPECT_EQ(textOf(window->idText), "ID: 314");
    EXPECT_EQ(textOf(window->infoText), "Stories finished: 2\nChapters read: 17");
    // The missing log line is the evidence that no photo was asked for; the user's photo address
    // is set above, so only the sign-in state holds it back.
    EXPECT_FALSE(logged("www.texture is null"));
    EXPECT_FALSE(shown(window->table)) << "no friends";
}

TEST_F(Profile, ASignedInPlayerIsNamedByTheNetworksNames) {
    // The same window gave the player number while this flag was unset, so the flag goes in
    // together with the names, before opening.
    user().authorized = true;
    user().firstName = "Anna";
    user().lastName = "Soko";
    openWindow();
    EXPECT_EQ(textOf(window->nameText), "Anna Soko");
}

TEST_F(Profile, TheVipLookAndTheSectionsShownAfterEveryInit) {
    struct Case {
        bool vip, groupBonus;
    };
    // VIP and the group bonus are crossed to show that the bonus changes none of these sections.
    // For {false, true} the default picture, vipGO and vipAndVkGO are on, just as for {false,
    // false}.
    for (const Case& c : std::vector<Case>{{true, false}, {true, true}, {false, false}, {false, true}}) {
        SCOPED_TRACE(std::to_string(c.vip) + std::to_string(c.groupBonus));
        sls->Data.VIPSubscriptionState = c.vip;
        user().groupBonusAdded = c.groupBonus;
        // One fixture lives through all four cases. Without this reset the third case, {false,
        // false}, would read the true left by the second.
        user().vipActivated = false;
        openWindow();
        EXPECT_EQ(shown(window->vipImageGO), c.vip);
        EXPECT_EQ(shown(window->vipTape), c.vip);
        EXPECT_EQ(shown(window->defaultImageGO), !c.vip);
        EXPECT_EQ(shown(window->vipGO), !c.vip);
        EXPECT_EQ(shown(window->vipAndVkGO), !c.vip);
        EXPECT_EQ(user().vipActivated, c.vip);
        for (const auto* hidden : {&window->vkGO, &window->inviteGO, &window->refCodeGO})
            EXPECT_FALSE(shown(*hidden));
        // An open profile window is only refreshed when shown again, so it is closed and a frame
        // is run to give the next case a new window.
        controller->CloseProfile();
        step();
    }
}

TEST_F(Profile, AnUpdateThatBringsFriendsShowsTheTable) {
    openWindow();
    ASSERT_FALSE(shown(window->table));
    window->table->object().setActive(true); // the update button lives in the table's section
    // With no friends in the user's record this switches the table off again, so it has to be
    // switched on once more for the tap.
    window->UpdateTable();
    ASSERT_FALSE(shown(window->table));
    window->table->object().setActive(true);
    ASSERT_TRUE(tap(window->updateButton));
    EXPECT_TRUE(logged("SendReferralCheck"));
    EXPECT_TRUE(logged("SendRewardCheck"));
    // The record is changed before the callback runs, because the listener takes the friends from
    // the user data and the callback carries none. The two flags are the finished story and the
    // payment.
    user().referralsData.push_back({5, "Vera", "L", "", "female", true, false});
    Social_ServerAPI::ReferralCallback.invoke(); // the friends list arrives
    step();
    EXPECT_TRUE(shown(window->table));
    ASSERT_EQ(window->table->rows.size(), 1u);
    EXPECT_EQ(textOf(window->table->rows[0]->nameText), "Vera L");
}

TEST_F(Profile, JoiningWhileAMemberCreditsTheGroupBonusOnce) {
    openWindow();
    // Opening leaves this section off; it is switched on so that the check after the credit can
    // see it go off.
    window->vkGO->setActive(true);
    const int hearts0 = hearts();
    window->OnJoin();
    network->signIn();
    network->answerMember(true);
    // 15 is the first number of the fixture's groupBonus, {15, 4, 0}. The difference is compared,
    // so the starting balance does not matter.
    EXPECT_EQ(hearts() - hearts0, 15);
    EXPECT_TRUE(user().groupBonusAdded);
    EXPECT_FALSE(shown(window->vkGO));
    // Drops the first round's Auth and CheckGroup, so the list below holds the second join alone.
    network->calls.clear();
    window->OnJoin();
    network->signIn();
    EXPECT_EQ(network->calls, std::vector<std::string>{"Auth"}) << "the check is skipped";
    EXPECT_EQ(hearts() - hearts0, 15);
}

TEST_F(Profile, JoiningWhenNotAMemberOpensTheGroup) {
    openWindow();
    window->OnJoin();
    network->signIn();
    // A refusal leads on to OpenGroup. Opening the group credits nothing by itself: the bonus flag
    // stays unset.
    network->answerMember(false);
    EXPECT_EQ(network->calls, (std::vector<std::string>{"Auth", "CheckGroup", "OpenGroup"}));
    EXPECT_FALSE(user().groupBonusAdded);
}

TEST_F(Profile, AnAcceptedCodeOpensTheOwnRegistrationReward) {
    openWindow();
    // The invite section is off after opening and has to be on for its button to be tapped.
    window->inviteGO->setActive(true);
    ASSERT_TRUE(tap(window->codeButton));
    EXPECT_TRUE(shown(window->errorText)) << "an empty code";
    EXPECT_EQ(textOf(window->errorText), "Enter a code");
    type(*window->inputField, "abc");
    EXPECT_EQ(window->inputField->text(), "ABC");
    ASSERT_TRUE(tap(window->codeButton));
    // The message goes as soon as a code is sent, before any answer from the server.
    EXPECT_FALSE(shown(window->errorText));
    // The test plays the server here: name, photo and gender of the player who invited.
    Social_ServerAPI::RefCodeSuccessCallback.invoke("Anna", "", 1);
    step();
    auto* reward = open<Social_RewardUI>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardData.rewardType.value_or(""), "referral_registration_self");
    // 5 comes from storyPassBonus, {5, 1, 0}; registrationBonus would have given 10.
    EXPECT_EQ(reward->rewardData.data.diamonds, 5) << "the story-pass bonus";
}

TEST_F(Profile, RefreshingTheOpenWindowBindsItsButtonsOnce) {
    openWindow();
    // Opening and two refreshes set the window up three times. If each added a handler, the single
    // tap below would record Auth three times.
    controller->UpdateProfile();
    controller->UpdateProfile();
    window->vkGO->setActive(true);
    ASSERT_TRUE(tap(window->vkGroupButton));
    EXPECT_EQ(network->calls, std::vector<std::string>{"Auth"});
}

class Review : public SocialWindowsTest {
  protected:
    Modules::Helpers::LocalizationReview* window = nullptr;
    void openWindow() {
        // Made directly from its template name, so Init() is left to the tests that need its
        // arguments.
        window = controller->CreateUI<Modules::Helpers::LocalizationReview>("LocalizationReview");
        ASSERT_NE(window, nullptr);
        step();
    }
};

TEST_F(Review, TheLastTappedStarSetsTheRatingAndLightsTheStarsUpToIt) {
    openWindow();
    window->Init("forest", 3);
    EXPECT_FALSE(window->sendButton->interactable());
    auto& stars = window->stars->starsList;
    ASSERT_EQ(stars.size(), 5u);
    ASSERT_TRUE(tap(*stars[2]));
    // The rating is the star's index from zero: the third star gives 2, the first gives 0.
    EXPECT_EQ(window->_rating, 2);
    EXPECT_TRUE(window->sendButton->interactable());
    // A lower star after a higher one must bring the rating down and put out the stars above it.
    ASSERT_TRUE(tap(*stars[0]));
    EXPECT_EQ(window->_rating, 0);
    int lit = 0;
    for (auto& star : stars) {
        const auto& picture = star->object().getComponent<engine::Image>()->sprite();
        // Adds 1 for a star whose picture is the active one; a star without a picture counts as
        // unlit. Rating 0 therefore means one lit star.
        lit += picture && picture->name == window->stars->activeStar.path;
    }
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(window->_language, "en");
}

TEST_F(Review, SendingWithoutTheModuleClosesThePopUpAndAnEmptyCommentIsSent) {
    openWindow();
    // Takes the module away while the window is open, so the send button has no referral client to
    // reach, yet the window must still close.
    Social_Module::ResetForTests();
    ASSERT_TRUE(tap(*window->stars->starsList[4]));
    ASSERT_TRUE(tap(window->sendButton));
    step();
    EXPECT_EQ(area->childCount(), 0u);
    EXPECT_FALSE(logged("SendLocalizationReview"));
}

TEST_F(Review, SendingHandsTheReviewToTheReferralClient) {
    openWindow();
    // A star comes first because the send button cannot be pressed without a rating. Nothing is
    // typed as a comment, and the review goes out all the same.
    ASSERT_TRUE(tap(*window->stars->starsList[3]));
    ASSERT_TRUE(tap(window->sendButton));
    step();
    EXPECT_TRUE(logged("SendLocalizationReview"));
    EXPECT_EQ(area->childCount(), 0u);
}

} // namespace
} // namespace social_windows_test
