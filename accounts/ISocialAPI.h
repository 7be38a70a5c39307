#pragma once
// The operations of one social network as the social module uses them.
#include "accounts/Social_TempSocialApiData.h"

#include <cstdint>
#include <functional>
#include <string>

class ISocialAPI {
  public:
    using AuthCallback = std::function<void(const Social_TempSocialApiData&)>;
    using Failure = std::function<void()>;

    virtual ~ISocialAPI() = default;
    virtual void Init() = 0;
    // Signs in; `callback` receives the profile. `failed` runs when the network refuses
    // the sign-in or gives no profile; a network that never answers runs neither.
    virtual void Auth(AuthCallback callback, Failure failed) = 0;
    // Reads the signed-in user's profile into the saved record.
    virtual void GetUserInfo() = 0;
    virtual void SendReferralCode(const std::string& text, const std::string& link) = 0;
    virtual void OpenGroup(const std::string& groupUrl) = 0;
    // Whether the signed-in user is a member of the group.
    virtual void CheckGroup(int64_t groupId, std::function<void(bool)> callback) = 0;
    // Forgets a sign-in still waiting for its answer (its callbacks never run).
    virtual void CancelAuth() = 0;
};
