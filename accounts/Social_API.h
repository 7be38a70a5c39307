#pragma once
// The social module's bridge to a social network: at start-up it picks VK for a Russian
// player and the other network otherwise, and forwards sign-in, the group link and the
// membership question to it. Sharing the referral code goes through the device's share
// sheet. A sign-in that gets no answer within the time-out ends as failed.
#include "accounts/ISocialAPI.h"
#include "accounts/IVkPlugin.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

// The configured links and ids of both networks and of the app's store pages.
struct SocialNetworkSettings {
    std::string vkGroupUrl;
    int64_t vkGroupId = 0;
    std::string fbGroupUrl;
    int64_t fbGroupId = 0;
    std::string androidStorePage; // the app's page on each store
    std::string iphoneStorePage;
    std::string postPhoto;             // the post attachment; not read
    std::string postLinkText;          // the game's title; not read
    double authTimeoutSeconds = 30;
};

class Social_API : public engine::Component {
  public:
    engine::Event<const Social_TempSocialApiData&> OnAuth; // subscribable; nothing raises it
    std::shared_ptr<ISocialAPI> socialApi;                  // the chosen network, after Init
    std::string postPhoto;
    std::string postLinkText;
    std::string FB_GROUP_URL, VK_GROUP_URL;
    int64_t FB_GROUP_ID = 0, VK_GROUP_ID = 0;
    std::string groupUrl; // of the chosen network
    int64_t groupId = 0;

    // The game's wiring fills these before Init.
    IVkPlugin* vkPlugin = nullptr;
    void Configure(const SocialNetworkSettings& settings);

    void Init();
    // Signs in: `callback` gets the profile; `failed` (when given) runs when the network
    // refuses, gives no profile, or does not answer within the time-out. At most one of
    // the two runs, once.
    void Auth(ISocialAPI::AuthCallback callback, ISocialAPI::Failure failed = {});
    void GetUserInfo();
    void OpenGroup();
    // Skipped (the callback never runs) once the group bonus has been credited.
    void CheckGroup(std::function<void(bool)> callback);
    // Opens the share sheet with the code and the app's two store pages.
    void SendReferralCode(const std::string& code);

    double authTimeoutSeconds = 30;

  private:
    std::string androidStorePage_;
    std::string iphoneStorePage_;
};

ENGINE_REGISTER_COMPONENT(Social_API, engine::Component, "Social_API");
