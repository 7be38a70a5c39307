#pragma once
// The other social network: no sign-in, profile or group check is performed here, so their
// callbacks never run; sharing goes to the device's share operation.
#include "accounts/ISocialAPI.h"

class FBApi : public ISocialAPI {
  public:
    void Init() override {}
    void Auth(AuthCallback, Failure) override {}
    void GetUserInfo() override {}
    void SendReferralCode(const std::string& text, const std::string& link) override;
    void OpenGroup(const std::string&) override {}
    void CheckGroup(int64_t, std::function<void(bool)>) override {}
    void CancelAuth() override {}

    AuthCallback onAuth; // subscribable; nothing raises it
    bool inited = false;
};
