// The social module's start-up step: switches from the catalogue, the first-entry step
// with the referral window, the consent step when the module is off.
#include "AnalyticsTestSupport.h"

#include "accounts/Social_Module.h"
#include "engine/base/Log.h"

using namespace accounts_test;

namespace {

// Drives the module through its start-up call and its story, chapter and purchase hooks, with
// windows replaced by callbacks. A test fills the player's data and the catalogue's switches,
// calls Init with both, and reads the outcome through `module->Data`. Where the module has to wait
// for a window, its continuation is captured, and calling it plays the player leaving that window.
// The current platform is set outside the module, so a test that depends on it sets it before
// Init.
class SocialModule : public ::testing::Test, public AnalyticsWorld {
  protected:
    SocialModule() {
        module = &engine().createObject("Social").addComponent<Social_Module>();
        // The continuation is kept and not run, so a test can see the module waiting before it
        // leaves the window.
        module->uiController.ShowWelcomUICode = [this](std::function<void()> done) { welcome = std::move(done); };
        // Consent is answered at once, so start-up goes on within the same Init call and only the
        // number of requests is kept.
        module->hooks.OpenGDPRWindow = [this](std::function<void()> done) {
            ++consentAsked;
            done();
        };
        // Reads the flag when asked, so a row can change the edition after set-up.
        module->hooks.IsItProVersion = [this] { return pro; };
    }
    ~SocialModule() override { Social_Module::ResetForTests(); }

    Social_Module* module = nullptr;
    std::function<void()> welcome;
    int consentAsked = 0;
    bool pro = false;
};

} // namespace

TEST_F(SocialModule, EnabledFollowsThePlatformSwitch) {
    struct Case {
        RuntimePlatform platform;
        bool ios, android, editor, enabled;
    };
    // iPhone and Android each follow their own switch, and the rows turn the other one on to catch
    // a mix-up. The editors follow `enableInEditor` whatever the catalogue says, and any other
    // platform stays off even with all three on.
    const Case cases[] = {
        {RuntimePlatform::IPhonePlayer, false, true, false, false},
        {RuntimePlatform::IPhonePlayer, true, false, false, true},
        {RuntimePlatform::Android, true, false, false, false},
        {RuntimePlatform::Android, false, true, false, true},
        {RuntimePlatform::WindowsEditor, true, true, false, false},
        {RuntimePlatform::OSXEditor, false, false, true, true},
        {RuntimePlatform::Other, true, true, true, false},
    };
    for (const auto& c : cases) {
        AppPlatform::SetCurrent(c.platform);
        Social_Data data;
        // With the first entry already made, the code window stays out of this test.
        data.firstEntryMade = true;
        Social_JsonServerData server;
        server.iosEnabled = c.ios;
        server.androidEnabled = c.android;
        module->enableInEditor = c.editor;
        module->Init(data, server, [] {});
        EXPECT_EQ(module->Enabled(), c.enabled) << static_cast<int>(c.platform);
    }
}

TEST_F(SocialModule, InitCopiesTheCatalogueAndRunsTheStartUpStep) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool androidOn, iosOn, referral, firstEntryMade, pro;
        bool waitsForWindow; // the callback runs only when the window is left
        int consent;
    };
    // The code window opens for an enabled module on Android, with referrals on and no first entry
    // yet. The next three rows each change one of these conditions, and the callback then runs
    // within Init.
    const Case cases[] = {
        {"first entry with the code window", RuntimePlatform::Android, true, false, true, false, false, true,
         0},
        {"first entry on iPhone: no window", RuntimePlatform::IPhonePlayer, false, true, true, false, false,
         false, 0},
        {"first entry without referrals", RuntimePlatform::Android, true, false, false, false, false, false,
         0},
        {"later start", RuntimePlatform::Android, true, false, true, true, false, false, 0},
        {"module off: consent step", RuntimePlatform::Android, false, true, true, false, false, false, 1},
        {"module off, pro edition", RuntimePlatform::Android, false, false, true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppPlatform::SetCurrent(c.platform);
        // The rows share one module and fixture; a window left over from an earlier row would fail
        // the no-window check.
        welcome = nullptr;
        consentAsked = 0;
        pro = c.pro;
        module->refferalSystemEnabled = c.referral;
        Social_Data data;
        data.firstEntryMade = c.firstEntryMade;
        Social_JsonServerData server;
        server.androidEnabled = c.androidOn;
        server.iosEnabled = c.iosOn;
        server.rewardsData.storyPassBonus.diamonds = 15;
        int calls = 0;
        module->Init(data, server, [&] { ++calls; });

        // Init writes the catalogue's switches and rewards into the caller's data as well: the 15
        // diamonds must be found both there and through the module.
        EXPECT_EQ(data.androidEnabled, c.androidOn);
        EXPECT_EQ(data.rewardData.storyPassBonus.diamonds, 15);
        EXPECT_EQ(module->Data->rewardData.storyPassBonus.diamonds, 15);
        EXPECT_EQ(consentAsked, c.consent);
        if (c.waitsForWindow) {
            EXPECT_EQ(calls, 0);
            ASSERT_TRUE(welcome);
            // The first entry is not recorded while the window is open; the check after the branch
            // finds it set once `welcome` has run.
            EXPECT_FALSE(module->Data->firstEntryMade);
            welcome();
        } else {
            EXPECT_FALSE(welcome);
        }
        EXPECT_EQ(calls, 1);
        const bool enabled = module->Enabled();
        // A module that is off leaves the flag as it came in: both such rows start false and stay
        // false, while the enabled rows end true.
        EXPECT_EQ(module->Data->firstEntryMade, enabled || c.firstEntryMade);
    }
}

TEST_F(SocialModule, PassedStoriesAreCountedAlsoWhileOff) {
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    Social_Data data;
    data.firstEntryMade = true;
    module->Init(data, Social_JsonServerData{}, [] {});
    module->OnPassStory();
    module->OnPassStory();
    EXPECT_EQ(module->Data->userData.storiesPass, 2);
    module->OnPurchase(); // off: the first purchase is still to be reported
    EXPECT_FALSE(module->Data->firstPurchaseMade);
}

TEST_F(SocialModule, ChapterHookOpensTheGroupThenTheInviteWindowOnce) {
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    int groupWindows = 0, inviteWindows = 0;
    std::function<void()> groupClosed;
    // Holds the closing callback, so the test can check that nothing continues while the group
    // window is open.
    module->uiController.ShowGroupUI = [&](std::function<void()> onClose) {
        ++groupWindows;
        groupClosed = std::move(onClose);
    };
    module->uiController.ShowInviteUI = [&] { ++inviteWindows; };
    struct Case {
        const char* name;
        bool on, referral;
        int count;
        int group, invite;
        bool callbackAtOnce;
    };
    // The count passed in picks the window: 2 opens none, 3 the group window, 4 the invite window.
    // With referrals off even 3 opens nothing, and the callback runs straight away.
    const Case cases[] = {
        {"referrals off: callback at once", true, false, 3, 0, 0, true},
        {"module off", false, true, 3, 0, 0, false},
        {"second chapter", true, true, 2, 0, 0, false},
        {"third chapter: group window", true, true, 3, 1, 0, false},
        {"fourth chapter: invite window", true, true, 4, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        groupWindows = inviteWindows = 0;
        groupClosed = nullptr;
        module->refferalSystemEnabled = c.referral;
        Social_Data data;
        data.firstEntryMade = true;
        Social_JsonServerData server;
        server.androidEnabled = c.on;
        module->Init(data, server, [] {});
        int calls = 0;
        module->OnPassChapter(c.count, [&] { ++calls; });
        // Goes up by one for the call, whatever count was passed in, and also with the module or
        // referrals off.
        EXPECT_EQ(module->Data->userData.chaptersPass, 1);
        EXPECT_EQ(groupWindows, c.group);
        EXPECT_EQ(inviteWindows, c.invite);
        EXPECT_EQ(calls, c.callbackAtOnce ? 1 : 0);
        if (c.group) {
            groupClosed();
            EXPECT_EQ(calls, 1); // the window's closing continues
        }
        EXPECT_EQ(module->Data->userData.playerHasSeenInviteWindow, c.invite > 0);
        if (c.invite) {
            // The seen flag was set by the fourth chapter, so a later one must leave the window
            // count at 1.
            module->OnPassChapter(5, [] {});
            EXPECT_EQ(inviteWindows, 1) << "shown once";
        }
    }
}

TEST_F(SocialModule, PolicyStepWaitsForTheConsentWindowOnlyBeforeTheFirstEntry) {
    std::function<void()> accept;
    module->uiController.ShowWelcomUIPolicy = [&](std::function<void()> onAccept) { accept = std::move(onAccept); };
    int calls = 0;
    // With true the step calls back within the call and opens no window. With false the count
    // stays at 1 until `accept` runs and makes it 2.
    module->ShowPolicy(true, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(accept);
    module->ShowPolicy(false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(accept);
    accept();
    EXPECT_EQ(calls, 2);
}

TEST_F(SocialModule, FirstStoryOfAReferredPlayerReportsAndShowsItsReward) {
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    auto& server = engine().createObject("Referral server").addComponent<Social_ServerAPI>();
    // Has to be set before Init, whose start-up step connects it.
    module->serverApi = &server;
    module->refferalSystemEnabled = true;
    std::vector<std::vector<ReciveRewardData>> queues;
    // Each showing is kept as its own queue, so the test can tell one window with one reward from
    // two windows.
    module->uiController.ShowRewards = [&](const std::vector<ReciveRewardData>& rewards) { queues.push_back(rewards); };
    Social_Data data;
    data.firstEntryMade = true;
    data.userData.referralRegistered = true;
    Social_JsonServerData catalogue;
    catalogue.androidEnabled = true;
    // The first two values are diamonds and tickets: 7 and 2 come back in the reward shown below.
    catalogue.rewardsData.storyPassBonus = {7, 2, 0};
    module->Init(data, catalogue, [] {});
    EXPECT_TRUE(server.IsInited()) << "connected by the start-up step";

    engine::log::Capture capture;
    module->OnPassStory();
    module->OnPassStory(); // only the first
    ASSERT_EQ(queues.size(), 1u);
    ASSERT_EQ(queues[0].size(), 1u);
    EXPECT_EQ(queues[0][0].rewardType, std::optional<std::string>("referral_pass_storie_self"));
    EXPECT_EQ(queues[0][0].data.diamonds, 7);
    EXPECT_EQ(queues[0][0].data.tickets, 2);
    EXPECT_EQ(queues[0][0].referralData.id, 0);
    EXPECT_TRUE(capture.contains("SendEndStorie"));

    module->OnPurchase();
    module->OnPurchase(); // a second purchase reports nothing
    EXPECT_TRUE(module->Data->firstPurchaseMade);
    int firstBuys = 0;
    // Counts the matching lines, because `contains` could not tell one report from two.
    for (const auto& line : capture.lines()) firstBuys += line.text.find("SendFirstBuy") != std::string::npos;
    EXPECT_EQ(firstBuys, 1);
    Social_ServerAPI::ResetForTests();
}
