// The first-entry windows: the referral-code window (capitals as typed, a typed code sent
// by Continue, the start-up let go by the next one), the welcome window's policy link, the
// consent window and the tracking-permission explanation.
#include "SocialWindowsFixture.h"

#include "accounts/windows/Social_WelcomeUI.h"
#include "accounts/windows/Social_WelcomeUI_Policy.h"
#include "foundation/Localiz.h"

namespace social_windows_test {
namespace {

// Counts the runs of the continue callback, so a test can tell not yet from once and from twice.
// The count carries on when a window is opened again in the same test.
class CodeWindow : public SocialWindowsTest {
  protected:
    int continued = 0;
    Social_WelcomeUI_Code* window = nullptr;

    void openWindow() {
        // Opened through the module, the way the game's own code gets at the controller. The
        // callback writes to the fixture, which outlives the window.
        module->UIController().ShowWelcomUICode([this] { ++continued; });
        step();
        window = open<Social_WelcomeUI_Code>();
        ASSERT_NE(window, nullptr);
    }
};

TEST_F(CodeWindow, FillsItsTextsAndCoversTheArea) {
    openWindow();
    EXPECT_EQ(textOf(window->titleText), "Welcome!");
    EXPECT_EQ(textOf(window->codeTitleText), "Have an invite code?");
    EXPECT_EQ(textOf(window->continueButton->buttonText), "Continue");
    EXPECT_EQ(textOf(window->submitButton->buttonText), "Send");
    engine::RectTransform rect(window->object());
    // Zero offsets on both corners mean the window's edges lie on its anchors; the width check
    // below confirms that these span the whole area.
    EXPECT_EQ(rect.offsetMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rect.offsetMax(), engine::Vec2(0, 0));
    EXPECT_EQ(rect.rect().w, engine::RectTransform(*area).rect().w);
}

TEST_F(CodeWindow, TypedLettersBecomeCapitals) {
    openWindow();
    // The entry is rewritten after every character: A, AB, AB1, AB1C. The digit passes through
    // unchanged.
    type(*window->inputField, "ab1c");
    EXPECT_EQ(window->inputField->text(), "AB1C");
}

TEST_F(CodeWindow, ContinueWithACodeSendsItAndStaysThenTheNextOneLetsTheStartUpGoOn) {
    openWindow();
    type(*window->inputField, "frnd42");
    // With a code typed, Continue only sends it and empties the entry. The window stays and the
    // callback waits.
    ASSERT_TRUE(tap(window->continueButton));
    EXPECT_TRUE(logged("SendRefferralEnter"));
    EXPECT_EQ(window->inputField->text(), "");
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(shown(window->loadingImage)) << "waiting for the referral server";
    EXPECT_NE(open<Social_WelcomeUI_Code>(), nullptr);

    // The entry is now empty, so this Continue closes the window. The server has given no answer
    // in between: the start-up does not depend on one.
    ASSERT_TRUE(tap(window->continueButton));
    step();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(open<Social_WelcomeUI_Code>(), nullptr);
    EXPECT_EQ(area->childCount(), 0u) << "nothing of the window is left";
}

TEST_F(CodeWindow, ContinueWithAnEmptyEntryClosesAtOnceAndRunsTheActionOnceOnADoubleTap) {
    openWindow();
    // Two taps before one frame, so both can reach the button while the window still exists; the
    // callback must run only for the first.
    ui->tap(window->continueButton->object());
    ui->tap(window->continueButton->object());
    step(2);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(CodeWindow, SubmitWithAnEmptyEntryShowsTheMessageAndSendsNothing) {
    openWindow();
    // The empty entry is caught in the window itself, so the message comes without a request to
    // the server.
    ASSERT_TRUE(tap(window->submitButton));
    EXPECT_TRUE(shown(window->errorText));
    EXPECT_EQ(textOf(window->errorText), "Enter a code");
    EXPECT_FALSE(logged("SendRefferralEnter"));
}

TEST_F(CodeWindow, ARegisteredPlayerSeesTheEntryAtOnceAnUnregisteredOneWaitsForTheRegistration) {
    openWindow(); // user id -1
    // The opened window has put its handler into this static slot because the user has no
    // registered id yet.
    ASSERT_TRUE(static_cast<bool>(Social_ServerAPI::RegestrationCallback));
    // A template that waits for the registration: the spinner, no entry.
    window->loadingImage2->object().setActive(true);
    window->inputFieldGo->setActive(false);
    // The test plays the server's registration answer, which must swap the spinner for the entry.
    Social_ServerAPI::RegestrationCallback();
    EXPECT_TRUE(shown(window->inputFieldGo));
    EXPECT_FALSE(shown(window->loadingImage2));
    // Destroyed directly, without the window's own way of closing, so that a second one can be
    // opened in this test.
    engine->destroy(window->object());
    step();

    // Emptied so that the check after the second opening sees only what that window puts there.
    Social_ServerAPI::RegestrationCallback = nullptr;
    // Set before opening, because the window decides then whether it has to wait.
    user().id = 77;
    openWindow();
    EXPECT_FALSE(static_cast<bool>(Social_ServerAPI::RegestrationCallback)) << "nothing to wait for";
    EXPECT_TRUE(shown(window->inputFieldGo));
    EXPECT_TRUE(shown(window->codeTitleText));
    EXPECT_TRUE(shown(window->infoText));
    EXPECT_FALSE(shown(window->loadingImage2));
}

TEST_F(CodeWindow, ARefusedCodeShowsTheServersMessageAndTheWindowStaysUsable) {
    openWindow();
    type(*window->inputField, "BAD");
    ASSERT_TRUE(tap(window->submitButton));
    // The server answers with a key of the text table, not with a finished text; the window looks
    // it up and shows "Enter a code".
    Social_ServerAPI::RefCodeErrCallback.invoke("profile_empty_code");
    EXPECT_FALSE(shown(window->loadingImage));
    EXPECT_TRUE(shown(window->errorText));
    EXPECT_EQ(textOf(window->errorText), "Enter a code");
    // The entry stays, so the player can correct the code and send it again.
    EXPECT_TRUE(shown(window->inputFieldGo));
}

// An accepted code: the reward, who invited the player and the next reward.
TEST_F(CodeWindow, AnAcceptedCodeShowsTheRewardTheFriendAndTheNextReward) {
    struct Case {
        std::string name, photo;
        int gender;
        std::string invite, shownName;
    };
    // Gender picks the verb form: 1 gives the feminine one, while 0 and 2 both give the masculine
    // one.
    for (const Case& c : std::vector<Case>{{"Anna", "", 1, "Вас пригласила", "Игрок Anna"},
                                           {"Oleg", "http://127.0.0.1:9/p.png", 0, "Вас пригласил", "Oleg"},
                                           {"Ira", "http://127.0.0.1:9/p.png", 2, "Вас пригласил", "Ira"}}) {
        SCOPED_TRACE(c.name);
        // The fixture starts in English, so the language is changed before the window fills its
        // texts.
        useLanguage(engine::SystemLanguage::Russian);
        openWindow();
        type(*window->inputField, "CODE");
        ASSERT_TRUE(tap(window->submitButton));
        Social_ServerAPI::RefCodeSuccessCallback.invoke(c.name, c.photo, c.gender);
        EXPECT_FALSE(shown(window->inputFieldGo));
        EXPECT_FALSE(shown(window->loadingImage));
        EXPECT_TRUE(shown(window->reward));
        // 10 is the first number of registrationBonus, {10, 2, 0}. The next reward below, 5 and 1,
        // is storyPassBonus, {5, 1, 0}.
        EXPECT_EQ(textOf(window->reward->countText), "10");
        EXPECT_EQ(textOf(window->inviteTitleText), c.invite);
        EXPECT_EQ(textOf(window->inviteNameText), c.shownName);
        EXPECT_TRUE(shown(window->userImageGo));
        EXPECT_EQ(textOf(window->nextRewardDiamondsText), "5");
        EXPECT_EQ(textOf(window->nextRewardTicketsText), "1");
        EXPECT_EQ(window->inputField->text(), "");
        // An accepted code leaves the window open, so it is removed here. Otherwise open() could
        // find this one instead of the next case's window.
        engine->destroy(window->object());
        step();
    }
}

TEST_F(CodeWindow, AClosedWindowHearsNoLaterAnswer) {
    openWindow();
    type(*window->inputField, "CODE");
    ASSERT_TRUE(tap(window->continueButton));
    // The first tap sent the code and emptied the entry; this one closes the window while the
    // answer is still outstanding.
    ASSERT_TRUE(tap(window->continueButton));
    step();
    ASSERT_EQ(open<Social_WelcomeUI_Code>(), nullptr);
    // The callback lists are static and outlive the window, so the window has to take its handlers
    // out when it closes. A handler left behind would work on a destroyed window.
    Social_ServerAPI::RefCodeSuccessCallback.invoke("Anna", "", 1);
    Social_ServerAPI::RefCodeErrCallback.invoke("x");
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(CodeWindow, ClosedWhileItsSpinnerTurnsItLeavesNoObjectBehind) {
    openWindow();
    type(*window->inputField, "CODE");
    // Submit leaves the code in the entry, so it takes two Continue taps to close the window.
    ASSERT_TRUE(tap(window->submitButton));
    step(3); // the spinner turning
    ASSERT_TRUE(tap(window->continueButton)); // sends again, clears
    ASSERT_TRUE(tap(window->continueButton));
    step();
    // Counts everything under the area, so an object left over from the running spinner would show
    // up here.
    EXPECT_EQ(area->childCount(), 0u);
    EXPECT_EQ(continued, 1);
}

TEST_F(SocialWindowsTest, TheWelcomeWindowsPolicyButtonOpensThePolicyPage) {
    bool accepted = false;
    controller->ShowWelcomUI([&] { accepted = true; });
    step();
    auto* window = open<Social_WelcomeUI>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(tap(window->policyButton));
    // The device in test mode records the link, so the test can count it. Reading the policy must
    // not count as accepting it.
    EXPECT_EQ(engine::Device::instance().log().count(engine::DeviceCallKind::OpenLink), 1);
    EXPECT_FALSE(accepted);
    ASSERT_TRUE(tap(window->continueButton));
    EXPECT_TRUE(accepted);
}

TEST_F(SocialWindowsTest, TheConsentWindowsContinueRunsTheActionAndQuitEndsTheGameWithoutIt) {
    int accepted = 0;
    module->UIController().ShowWelcomUIPolicy([&] { ++accepted; });
    step();
    auto* window = open<Social_WelcomeUI_Policy>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(textOf(window->urlPolicyText), "Privacy policy");
    // The quit button shares its text with the "no" button of the question windows, through the
    // same table key.
    EXPECT_EQ(textOf(window->quitButton->buttonText), Localiz::G("AskWindowNoButton"));
    ASSERT_TRUE(tap(window->quitButton));
    // The device only notes the request here, so the test runs on and can use the same window for
    // the policy and for Continue.
    EXPECT_TRUE(engine::Device::instance().quitRequested());
    EXPECT_EQ(accepted, 0);
    // Checked first, so that the panel seen afterwards is surely the work of the link.
    ASSERT_FALSE(shown(window->privacyPanel));
    ASSERT_TRUE(tap(window->policyButton));
    EXPECT_TRUE(shown(window->privacyPanel)) << "the template binds the link to the document";
    ASSERT_TRUE(tap(window->continueButton));
    step();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(area->childCount(), 0u);
}

TEST_F(SocialWindowsTest, TheTrackingExplanationContinuesAndCloses) {
    int continued = 0;
    auto* window = controller->CreateUI<Social_WelcomeUI_ATT_iOS>("Social_WelcomeUI_ATT_iOS");
    ASSERT_NE(window, nullptr);
    // This window has no show method in use here, so the test sets the callback itself, before the
    // first frame and the tap.
    window->continueCallback = [&] { ++continued; };
    step();
    EXPECT_EQ(textOf(window->titleText), "Your data, your choice");
    ASSERT_TRUE(tap(window->continueButton));
    step();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(area->childCount(), 0u);
}

} // namespace
} // namespace social_windows_test
