/*
 * Signs the player in through the plug-in and keeps the profile in the saved record. Auth answers
 * from that record when it is already authorized; otherwise it stores the callbacks, logs in if
 * needed, and GetUserInfo requests the profile. TakeProfile stores the reply and calls onAuth,
 * while a refused login or unusable reply ends in Fail. Plug-in handlers hold only weak
 * references, so the object must be owned by a shared_ptr for them to reach it.
 */
#include "accounts/VKApi.h"

#include "accounts/SocialMessages.h"
#include "accounts/Social_Module.h"
#include "accounts/Social_SharePlugin.h"
#include "engine/json/Json.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

namespace {

// Null until the module exists and has its data; the pointer refers to the module's own record, so
// writes through it change what gets saved.
Social_Data* SavedSocialData() {
    Social_Module* module = Social_Module::Instance;
    return module && module->Data ? &*module->Data : nullptr;
}

} // namespace

void VKApi::Init() {
    vkApi = plugin_;
}

void VKApi::Unsubscribe() {
    if (!vkApi) return;
    vkApi->onSignedIn = nullptr;
    vkApi->onSignInFailed = nullptr;
}

// The handler is moved out and the member cleared before the call, so a handler that starts a new
// Auth keeps the callbacks it has just stored.
void VKApi::Fail() {
    onAuth = nullptr;
    Failure failed = std::move(onFailed);
    onFailed = nullptr;
    if (failed) failed();
}

// Drops the login handlers and both callbacks. A profile request already sent is not withdrawn:
// its reply still updates the saved record, but no caller hears of it.
void VKApi::CancelAuth() {
    Unsubscribe();
    onAuth = nullptr;
    onFailed = nullptr;
}

void VKApi::Auth(AuthCallback callback, Failure failed) {
    // The plug-in's user id is the player's social id: it is not logged.
    OwnDebug::Log("VKApi Auth", 0);
    // A saved profile answers at once, before the function returns, without touching the plug-in
    // or any pending sign-in.
    if (Social_Data* data = SavedSocialData(); data && data->userData.authorized) {
        const Social_UserData& user = data->userData;
        if (callback) callback(Social_TempSocialApiData{user.socialId, user.firstName, user.lastName, user.photo});
        return;
    }
    onAuth = std::move(callback);
    onFailed = std::move(failed);
    // Covers an Auth made before Init.
    if (!vkApi) vkApi = plugin_;
    if (!vkApi) {
        OwnDebug::LogError("VKApi Auth: no plug-in");
        Fail();
        return;
    }
    if (!vkApi->IsLoggedIn()) vkApi->Logout();
    if (vkApi->IsLoggedIn()) {
        GetUserInfo();
        return;
    }
    // A weak reference lets the plug-in keep the handlers without keeping this object alive; once
    // the object is gone they do nothing.
    std::weak_ptr<VKApi> self = weak_from_this();
    vkApi->onSignedIn = [self] {
        if (auto api = self.lock()) {
            api->Unsubscribe();
            api->GetUserInfo();
        }
    };
    vkApi->onSignInFailed = [self] {
        if (auto api = self.lock()) {
            api->Unsubscribe();
            OwnDebug::LogWarning("VKApi Auth: the sign-in was refused");
            api->Fail();
        }
    };
    vkApi->Login();
}

void VKApi::GetUserInfo() {
    OwnDebug::Log("GetUserInfo UserRequest", 0);
    if (!vkApi) return;
    std::weak_ptr<VKApi> self = weak_from_this();
    vkApi->Request("users.get?user_ids=" + std::to_string(vkApi->CurrentUserId()) + "&fields=photo_100",
                   [self](const std::optional<std::string>& reply) {
                       auto api = self.lock();
                       if (!api) return;
                       VkUsersResponse users;
                       // A missing reply, unreadable JSON and an empty user list all count as a
                       // failed sign-in.
                       if (!reply || !engine::json::read(*reply, users) || users.response.empty()) {
                           OwnDebug::LogWarning("GetUserInfo: no profile in the reply");
                           api->Fail();
                           return;
                       }
                       for (const VkUser& user : users.response)
                           api->TakeProfile(user);
                   });
}

void VKApi::TakeProfile(const VkUser& user) {
    if (Social_Module* module = Social_Module::Instance; module && module->Data) {
        Social_UserData& saved = module->Data->userData;
        saved.socialId = user.id;
        saved.firstName = user.first_name;
        saved.lastName = user.last_name;
        saved.photo = user.photo_100;
        // From here on Auth answers from the record, so the id, names and photo are filled in
        // first.
        saved.authorized = true;
        if (module->uiController.UpdateProfile) module->uiController.UpdateProfile();
        SLS::Save();
        if (Social_ServerAPI* server = module->ServerApi()) server->SendVkId(user.id, user.photo_100);
    }
    // The sign-in has succeeded, so its failure handler must not be run by a later Fail.
    onFailed = nullptr;
    if (onAuth) onAuth(Social_TempSocialApiData{user.id, user.first_name, user.last_name, user.photo_100});
}

void VKApi::SendReferralCode(const std::string& text, const std::string& link) {
    Social_SharePlugin().Share(text, link);
}

void VKApi::CheckGroup(int64_t groupId, std::function<void(bool)> callback) {
    OwnDebug::Log("CheckGroup", 2);
    if (!vkApi) return;
    vkApi->Request("execute.inGroup?groupId=" + std::to_string(groupId),
                   [groupId, callback](const std::optional<std::string>& reply) {
                       if (!reply) {
                           OwnDebug::LogWarning("CheckGroup: no reply");
                           return;
                       }
                       OwnDebug::Log(*reply, 2);
                       InGroupResponse answer;
                       // Only a readable reply of exactly 1 means member; an unreadable one
                       // reports false. With no reply at all the callback is not called.
                       const bool member = engine::json::read(*reply, answer) && answer.response == 1;
                       if (callback) callback(member);
                       OwnDebug::LogFormat("User is in group {0}: {1}", {groupId, member});
                   });
}
