#include "accounts/Social_Module.h"

#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

Social_Module* Social_Module::Instance = nullptr;

void Social_ServerAPI::SendBalance(int /*hearts*/, int /*tickets*/) {
    const Social_Data* d = data ? data() : nullptr;
    if (d && !d->userData.token.empty()) OwnDebug::Log("SendBalance", 1);
}

Social_Module::Social_Module() {
    if (!Instance) Instance = this;
    serverApi.data = [this]() -> const Social_Data* { return Data ? &*Data : nullptr; };
}

Social_Module::~Social_Module() {
    if (Instance == this) Instance = nullptr;
}

bool Social_Module::Enabled() const {
    switch (AppPlatform::Current()) {
    case RuntimePlatform::IPhonePlayer:
        return Data && Data->iosEnabled;
    case RuntimePlatform::Android:
        return Data && Data->androidEnabled;
    case RuntimePlatform::WindowsEditor:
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
    Data = data;

    auto done = [callback] {
        if (callback) callback();
    };
    if (Enabled()) {
        if (hooks.ApiInit) hooks.ApiInit();
        if (hooks.ServerApiConnect) hooks.ServerApiConnect();
        if (!Data->firstEntryMade) {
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
        if (std::find(platforms.begin(), platforms.end(), AppPlatform::Current()) != platforms.end() &&
            hooks.ShowWelcomUICode) {
            hooks.ShowWelcomUICode(std::move(callback));
            return;
        }
    }
    callback();
}

void Social_Module::OnPassStory() {
    if (!Data) return;
    Data->userData.storiesPass += 1;
    if (!refferalSystemEnabled || !Enabled()) return;
    OwnDebug::Log("Social_Module OnPassStory", 1);
    if (!Data->userData.referralRegistered || Data->userData.storiesPass != 1) return;
    if (hooks.SendEndStorie) hooks.SendEndStorie();
    if (hooks.ShowStoryPassReward) hooks.ShowStoryPassReward();
}

void Social_Module::OnPurchase() {
    if (!Data || !Enabled()) return;
    OwnDebug::Log("Social_Module OnPurchase", 1);
    if (Data->firstPurchaseMade) return;
    Data->firstPurchaseMade = true;
    SLS::Save();
    if (refferalSystemEnabled && hooks.SendFirstBuy) hooks.SendFirstBuy();
}
