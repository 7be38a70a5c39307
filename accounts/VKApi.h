#pragma once
// The VK network: signs the player in through the VK plug-in, reads the name and photo into
// the saved profile, and asks whether the player is a member of the game's group.
#include "accounts/ISocialAPI.h"
#include "accounts/IVkPlugin.h"

#include <memory>

class VKApi : public ISocialAPI, public std::enable_shared_from_this<VKApi> {
  public:
    // `plugin` is taken by Init; it must outlive this.
    explicit VKApi(IVkPlugin* plugin) : plugin_(plugin) {}

    void Init() override;
    void Auth(AuthCallback callback, Failure failed) override;
    void GetUserInfo() override;
    void SendReferralCode(const std::string& text, const std::string& link) override;
    void OpenGroup(const std::string&) override {}
    void CheckGroup(int64_t groupId, std::function<void(bool)> callback) override;
    void CancelAuth() override;

  private:
    void TakeProfile(const struct VkUser& user);
    void Unsubscribe();
    void Fail();

    IVkPlugin* plugin_;
    IVkPlugin* vkApi = nullptr; // the plug-in's instance once taken
    AuthCallback onAuth;        // at most one pending sign-in; a new Auth replaces it
    Failure onFailed;
};
