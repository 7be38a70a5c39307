/*
 * Forwards sign-in and group requests to the one network client that Init picks by the player's
 * localization. Configure must come before Init, because Init copies the chosen network's group
 * link and id from the configured fields. Until Init has run, Auth fails at once and the group
 * calls do nothing. Auth shares one attempt record between the network's answer, its failure and a
 * timer, so a single outcome reaches the caller.
 */
#include "accounts/Social_API.h"

#include "accounts/FBApi.h"
#include "accounts/Social_Module.h"
#include "accounts/Social_Receiver.h"
#include "accounts/VKApi.h"
#include "engine/device/Device.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"

namespace {

// One sign-in attempt: whichever of answer, failure and time-out comes first wins.
struct AuthAttempt {
    ISocialAPI::AuthCallback callback;
    ISocialAPI::Failure failed;
    // Set before either callback runs, so a callback that leads back here cannot end the attempt
    // twice.
    bool over = false;
};

} // namespace

void Social_API::Configure(const SocialNetworkSettings& settings) {
    VK_GROUP_URL = settings.vkGroupUrl;
    VK_GROUP_ID = settings.vkGroupId;
    FB_GROUP_URL = settings.fbGroupUrl;
    FB_GROUP_ID = settings.fbGroupId;
    postPhoto = settings.postPhoto;
    postLinkText = settings.postLinkText;
    androidStorePage_ = settings.androidStorePage;
    iphoneStorePage_ = settings.iphoneStorePage;
    authTimeoutSeconds = settings.authTimeoutSeconds;
}

void Social_API::Init() {
    OwnDebug::Log("Init Social_API", 2);
    if (LocalizController::ShowVk()) {
        socialApi = std::make_shared<VKApi>(vkPlugin);
        groupUrl = VK_GROUP_URL;
        groupId = VK_GROUP_ID;
    } else {
        socialApi = std::make_shared<FBApi>();
        groupUrl = FB_GROUP_URL;
        groupId = FB_GROUP_ID;
    }
    socialApi->Init();
}

void Social_API::Auth(ISocialAPI::AuthCallback callback, ISocialAPI::Failure failed) {
    OwnDebug::Log("API Auth", 2);
    // Shared ownership, since the network's callbacks and the timer can outlive this call.
    auto attempt = std::make_shared<AuthAttempt>(AuthAttempt{std::move(callback), std::move(failed)});
    auto fail = [attempt] {
        if (attempt->over) return;
        attempt->over = true;
        if (attempt->failed) attempt->failed();
    };
    if (!socialApi) {
        OwnDebug::LogWarning("API Auth before the network was chosen");
        fail();
        return;
    }
    // A weak pointer, so a waiting timer does not keep a replaced network client alive.
    std::weak_ptr<ISocialAPI> network = socialApi;
    socialApi->Auth(
        [attempt](const Social_TempSocialApiData& profile) {
            if (attempt->over) return;
            attempt->over = true;
            if (attempt->callback) attempt->callback(profile);
        },
        fail);
    // The network may have answered inside the call; then no timer is started.
    if (attempt->over) return;
    const double timeout = authTimeoutSeconds;
    startRoutine([attempt, fail, network, timeout]() -> engine::Routine {
        co_await engine::waitRealSeconds(timeout);
        if (attempt->over) co_return;
        OwnDebug::LogWarning("API Auth: no answer from the network");
        // The network is told to cancel first. If that itself reports a failure, `over` is set and
        // the fail() below does nothing.
        if (auto api = network.lock()) api->CancelAuth();
        fail();
    });
}

void Social_API::GetUserInfo() {
    OwnDebug::Log("API GetUserInfo", 2);
    if (socialApi) socialApi->GetUserInfo();
}

void Social_API::OpenGroup() {
    OwnDebug::Log("API OpenGroup", 2);
    if (socialApi) socialApi->OpenGroup(groupUrl);
}

void Social_API::CheckGroup(std::function<void(bool)> callback) {
    OwnDebug::Log("API CheckGroup", 2);
    Social_Module* module = Social_Module::Instance;
    const bool credited = module && module->Data && module->Data->userData.groupBonusAdded;
    // Without a module or its data the bonus counts as not credited, and the question is still
    // asked.
    if (credited || !socialApi) return;
    socialApi->CheckGroup(groupId, std::move(callback));
}

void Social_API::SendReferralCode(const std::string& code) {
    OwnDebug::Log("API SendReferralCode", 2);
    const std::string text = Localiz::G("social_share_text_new", {code, androidStorePage_, iphoneStorePage_});
    engine::Device::instance().share("", text);
    // Raised as soon as share() returns, and delivered through the receiver like a native message.
    Social_Receiver::ShareCompleted();
}
