/*
 * Takes the catalogue's switches and rewards into the social record, then routes start-up and game
 * events by whether the module is enabled on this platform. Init fills Data first, as Enabled and
 * the event hooks read it. It then sets up the network facade and the server client before the
 * first-entry step, whose continuation resumes start-up. The hooks update counters and flags in
 * Data and pass on to the server client or the window controller.
 */
#include "accounts/Social_Module.h"

#include "engine/core/Object.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

Social_Module* Social_Module::Instance = nullptr;

Social_Module::Social_Module() {
    // The first module constructed holds Instance; a later one does not take it over.
    if (!Instance) Instance = this;
}

Social_Module::~Social_Module() {
    if (Instance == this) Instance = nullptr;
}

void Social_Module::awake() {
    if (!API) API = object().getComponent<Social_API>();
}

bool Social_Module::Enabled() const {
    switch (AppPlatform::Current()) {
    case RuntimePlatform::IPhonePlayer:
        return Data && Data->iosEnabled;
    case RuntimePlatform::Android:
        return Data && Data->androidEnabled;
    case RuntimePlatform::WindowsEditor:
    // In the editor the inspector flag decides alone, so the module can be enabled while Data is
    // still empty.
    case RuntimePlatform::OSXEditor:
        return enableInEditor;
    default:
        return false;
    }
}

void Social_Module::Init(Social_Data& data, const Social_JsonServerData& serverData,
                         std::function<void()> callback) {
    OwnDebug::Log("Social_Module Init", 1);
    data.rewardData = serverData.rewardsData;
    data.iosEnabled = serverData.iosEnabled;
    data.androidEnabled = serverData.androidEnabled;
    // Data is a copy, taken after the catalogue's values are in. Later changes go to Data and do
    // not reach the caller's `data`. Enabled below needs it set on a device.
    Data = data;

    auto done = [callback] {
        if (callback) callback();
    };
    if (Enabled()) {
        if (!API) API = object().getComponent<Social_API>();
        if (Social_API* api = API.get()) api->Init();
        if (Social_ServerAPI* server = ServerApi()) server->Connect();
        if (!Data->firstEntryMade) {
            // The flag is set only when the first-entry step continues, so a welcome window that
            // never continues leaves the first entry open.
            OnFirstEntry([this, done] {
                if (Data) Data->firstEntryMade = true;
                done();
            });
            return;
        }
        done();
        return;
    }
    OwnDebug::Log("social data disabled", 1);
    // An unset edition hook counts as not pro.
    const bool pro = hooks.IsItProVersion && hooks.IsItProVersion();
    if (!pro && hooks.OpenGDPRWindow)
        hooks.OpenGDPRWindow(done);
    else
        done();
}

void Social_Module::OnFirstEntry(std::function<void()> callback) {
    if (refferalSystemEnabled) {
        OwnDebug::Log("Social_Module OnFirstEntry", 1);
        SLS::Save();
        const auto& platforms = refCodeEnablePlatforms;
        // By default iPhone is not in this list, so there the first entry goes straight to the
        // callback. The same happens when the window hook is unset.
        if (std::find(platforms.begin(), platforms.end(), AppPlatform::Current()) != platforms.end() &&
            uiController.ShowWelcomUICode) {
            uiController.ShowWelcomUICode(std::move(callback));
            return;
        }
    }
    callback();
}

void Social_Module::OnPassStory() {
    if (!Data) return;
    // Counted before the switches are checked, so books finished while the module is off still
    // count.
    Data->userData.storiesPass += 1;
    if (!refferalSystemEnabled || !Enabled()) return;
    OwnDebug::Log("Social_Module OnPassStory", 1);
    // The self reward belongs to the first book of a player who registered with a code: the count
    // going from 0 to 1 passes, 1 to 2 returns here.
    if (!Data->userData.referralRegistered || Data->userData.storiesPass != 1) return;
    if (Social_ServerAPI* server = ServerApi()) server->SendEndStorie();
    ReciveRewardData reward;
    reward.rewardType = "referral_pass_storie_self";
    reward.data = Data->rewardData.storyPassBonus;
    if (uiController.ShowRewards) uiController.ShowRewards({reward});
}

void Social_Module::OnPurchase() {
    if (!Data || !Enabled()) return;
    OwnDebug::Log("Social_Module OnPurchase", 1);
    if (Data->firstPurchaseMade) return;
    // Marked and saved before the server client is called, so a repeated purchase does not report
    // a first buy again. The mark is kept even when the referral system is off.
    Data->firstPurchaseMade = true;
    SLS::Save();
    if (refferalSystemEnabled)
        if (Social_ServerAPI* server = ServerApi()) server->SendFirstBuy();
}

void Social_Module::OnPassChapter(int totalChaptersCount, std::function<void()> callback) {
    if (!Data) return;
    Data->userData.chaptersPass += 1;
    if (!refferalSystemEnabled) {
        if (callback) callback();
        return;
    }
    if (!Enabled()) return;
    OwnDebug::Log("Social_Module OnPassChapter(" + std::to_string(totalChaptersCount) + ")", 1);
    // The group window belongs to exactly 3 chapters and takes over the callback. At 4 the invite
    // window is due, and once its flag is set, 5 and later show neither.
    if (totalChaptersCount == 3) {
        if (uiController.ShowGroupUI) uiController.ShowGroupUI(std::move(callback));
    } else if (totalChaptersCount > 3 && !Data->userData.playerHasSeenInviteWindow) {
        if (uiController.ShowInviteUI) uiController.ShowInviteUI();
        Data->userData.playerHasSeenInviteWindow = true;
    }
}

void Social_Module::ShowPolicy(bool firstEntryMade, std::function<void()> callback) {
    if (firstEntryMade) {
        if (callback) callback();
        return;
    }
    // The callback is handed over to the window, which runs it on accept.
    if (uiController.ShowWelcomUIPolicy) uiController.ShowWelcomUIPolicy(std::move(callback));
}
