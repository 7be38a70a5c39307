/*
 * Splits a native message into kind and body, then either stores a signed-in profile or raises the
 * event for that kind. Deliver finds the receiver by its object's name, which awake sets, so
 * messages arrive only after awake has run. Share completions take the same path as native
 * messages. The profile branch writes to the record held by Social_Module, saves it, and then
 * calls the server client.
 */
#include "accounts/Social_Receiver.h"

#include "accounts/Social_Module.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/json/Json.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <optional>

namespace {

// The first profile of a message body, or none (logged) when the body holds none.
std::optional<AuthInfo> FirstProfile(const std::string& body) {
    AuthInfoResponse info;
    // An unreadable body and an empty list are treated alike; of several profiles only the first
    // is used.
    if (!engine::json::read(body, info) || info.response.empty()) {
        OwnDebug::LogWarning("ReciveData: no profile in the message");
        return std::nullopt;
    }
    return info.response.front();
}

} // namespace

void Social_Receiver::awake() {
    // Overwrites whatever name the scene gave the object, since Deliver searches for this one.
    object().setName(ObjectName);
}

bool Social_Receiver::Deliver(engine::Engine& engine, const std::string& message) {
    engine::Object* object = engine.findObject(ObjectName);
    Social_Receiver* receiver = object ? object->getComponent<Social_Receiver>() : nullptr;
    if (!receiver) return false;
    receiver->ReciveData(message);
    return true;
}

void Social_Receiver::ShareCompleted() {
    // Without a running engine the completion is dropped.
    if (engine::Engine* engine = engine::Engine::current()) Deliver(*engine, std::string(SHARE_CALLBACK) + "|true");
}

void Social_Receiver::ReciveData(const std::string& message) {
    const size_t bar = message.find('|');
    // The body carries the social id and the photo address: only the kind is logged.
    OwnDebug::Log("ReciveData:\n" + message.substr(0, bar), 0);
    if (bar == std::string::npos) return;
    const std::string kind = message.substr(0, bar);
    // Only the first bar separates, so bars inside the JSON survive. For example,
    // groupInfo|{"response":1} gives the kind "groupInfo" and the body {"response":1}, which is
    // reported as true.
    const std::string body = message.substr(bar + 1);

    if (kind == AUTH_INFO) {
        const std::optional<AuthInfo> user = FirstProfile(body);
        if (!user) return;
        Social_Module* module = Social_Module::Instance;
        // With no record to update, the profile is neither saved nor passed to the server client.
        if (!module || !module->Data) return;
        Social_UserData& saved = module->Data->userData;
        saved.firstName = user->first_name;
        saved.lastName = user->last_name;
        saved.photo = user->photo_100;
        saved.authorized = true;
        SLS::Save();
        if (Social_ServerAPI* server = module->ServerApi()) server->SendVkId(user->id, user->photo_100);
    } else if (kind == RETURN_DATA) {
        if (const std::optional<AuthInfo> user = FirstProfile(body)) getDataCallback.invoke(*user);
    } else if (kind == GROUP_INFO) {
        InGroupResponse answer;
        if (!engine::json::read(body, answer)) {
            OwnDebug::LogWarning("ReciveData: unreadable group answer");
            return;
        }
        // Only 1 means a member; another number is reported as false.
        groupInfoCallback.invoke(answer.response == 1);
    } else if (kind == SHARE_CALLBACK) {
        // The text after the bar is not read for this kind.
        shareCallback.invoke();
    }
}
