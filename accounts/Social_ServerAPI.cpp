/*
 * Builds the JSON bodies for the referral server and returns them to the caller. Connect runs Init
 * once, which creates the token helper; before that, the requests that carry auth data return no
 * body. OnConnection then chooses between registering a new player and checking rewards and
 * referrals for a known one. The player's identity is read from Social_Module for each body, so a
 * changed id or token shows up in the next one. Listeners for referral answers are registered
 * along with the request that concerns them.
 */
#include "accounts/Social_ServerAPI.h"

#include "accounts/Social_Module.h"
#include "engine/device/Device.h"
#include "foundation/AppPlatform.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <random>

using nlohmann::ordered_json;

Social_ServerAPI::~Social_ServerAPI() = default;

void Social_ServerAPI::ResetForTests() {
    // Clears the callbacks only; _token, _inited and _isOpen stay as they are.
    RegestrationCallback = nullptr;
    ReferralCallback.removeAll();
    RefCodeErrCallback.removeAll();
    RefCodeSuccessCallback.removeAll();
    OnInit.removeAll();
}

std::string Social_ServerAPI::PlatformName() {
    switch (AppPlatform::Current()) {
    case RuntimePlatform::IPhonePlayer:
        return "ios";
    case RuntimePlatform::Android:
        return "android";
    case RuntimePlatform::WindowsEditor:
        return "WindowsEditor";
    case RuntimePlatform::OSXEditor:
        return "OSXEditor";
    // Leaves the switch to ask the device for its name; "Other" is the answer when that is empty.
    case RuntimePlatform::Other:
        break;
    }
    const std::string& name = engine::Device::instance().platformName();
    return name.empty() ? "Other" : name;
}

ordered_json Social_ServerAPI::AuthData(const Social_UserData& user, Token& token) {
    // The ordered type writes the keys in the order they are added here.
    ordered_json auth = ordered_json::object();
    auth["id"] = user.id;
    auth["sub_id"] = user.subId;
    auth["open_token"] = token.GenerateSecretToken(user.id);
    // The saved secret goes into the body as it is, so a body built from this must not be logged.
    auth["secret_token"] = user.token;
    return auth;
}

Social_UserData Social_ServerAPI::User() const {
    Social_Module* module = Social_Module::Instance;
    // Returns a copy. Without a module or its data it is a default record with id -1, which
    // OnConnection takes for an unregistered player.
    return module && module->Data ? module->Data->userData : Social_UserData{};
}

Social_ServerAPI::Body Social_ServerAPI::WithAuth(ordered_json fields) {
    ordered_json body = ordered_json::object();
    // Needs _token to be set: it is dereferenced unchecked, so a new caller must test it first, as
    // the request methods do.
    body["auth_data"] = AuthData(User(), *_token);
    // The extra fields follow the auth data. One named "auth_data" would replace it.
    for (auto& [key, value] : fields.items())
        body[key] = std::move(value);
    return body;
}

void Social_ServerAPI::Connect() {
    OwnDebug::Log("Connect to the server", 1);
    // Further calls do nothing once Init has run.
    if (!_inited) Init();
}

void Social_ServerAPI::Init() {
    OwnDebug::Log("Social_ServerAPI Init", 1);
    // Created before OnInit is raised, so a listener can already build requests.
    _token = std::make_unique<Token>();
    // Calling Init again reopens the way for OnConnection, which ignores repeats while this is
    // true.
    _isOpen = false;
    _inited = true;
    if (OnInit.hasListeners()) OnInit.invoke();
}

void Social_ServerAPI::OnConnection() {
    OwnDebug::Log("OnConnection", 1);
    if (_isOpen) return;
    _isOpen = true;
    const Social_UserData user = User();
    OwnDebug::Log("Connection made", 1);
    OwnDebug::Log("Social_Module.Instance.Social_Data.userData.id", 1);
    OwnDebug::Log(std::to_string(user.id), 1);
    // -1 is the id's default, meaning none has been stored yet.
    if (user.id == -1) {
        SendConnectionData();
    } else {
        SendRewardCheck();
        SendReferralCheck();
    }
    SaveLoadSystem* save = SaveLoadSystem::Instance;
    // Runs for new and known players alike, with zeros when there is no save system.
    SendBalance(save ? save->Hearts : 0, save ? save->Tickets : 0);
}

Social_ServerAPI::Body Social_ServerAPI::SendConnectionData() {
    OwnDebug::Log("SendConnectionData", 1);
    OwnDebug::Log("before rnd ", 1);
    // Static, so it is seeded once and successive calls continue the same sequence.
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are included, so the number always has six digits.
    const int tokenId = std::uniform_int_distribution<int>(100000, 999999)(random);
    // The analytics service gives no device id on this platform.
    const std::string pushId = "undefined DeviceId";
    OwnDebug::Log("pushId = " + pushId, 0);
    OwnDebug::Log("tokenId", 1); // the number proves the request: not logged
    // A local helper, so this request works without _token and needs no Init.
    Token token;
    ordered_json body = ordered_json::object();
    body["platform"] = PlatformName();
    body["push_id"] = pushId;
    body["language"] = Localiz::CurrentLanguage();
    // There is no user id yet, so the token is made from the random number, and the same number
    // goes out as "token_id". This body has no "auth_data".
    body["open_token"] = token.GenerateSecretToken(tokenId);
    body["token_id"] = tokenId;
    return body;
}

Social_ServerAPI::Body Social_ServerAPI::SendRewardCheck() {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendRewardCheck(" + std::to_string(User().id) + ")", 1);
    return WithAuth();
}

namespace {

template <class E, class F> void Listen(E& event, F fn, const engine::Entity* owner) {
    // An empty callback leaves the listeners already registered untouched.
    if (!fn) return;
    if (!owner) {
        event.add(std::move(fn));
        return;
    }
    // Replaces the owner's earlier listener: two calls from one window leave one listener, while
    // two calls without an owner leave two.
    event.removeOwner(*owner);
    event.add(*owner, std::move(fn));
}

} // namespace

Social_ServerAPI::Body Social_ServerAPI::SendReferralCheck(std::function<void()> callback,
                                                          const engine::Entity* owner) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendReferralCheck", 1);
    // Registered only after the token check, so a call that returns no body adds no listener
    // either.
    Listen(ReferralCallback, std::move(callback), owner);
    return WithAuth();
}

Social_ServerAPI::Body Social_ServerAPI::GetReferralList() {
    if (!_token) return std::nullopt;
    OwnDebug::Log("GetReferralList", 1);
    return WithAuth();
}

Social_ServerAPI::Body
Social_ServerAPI::SendRefferralEnter(const std::string& code, std::function<void(const std::string&)> onError,
                                     std::function<void(const std::string&, const std::string&, int)> onSuccess,
                                     const engine::Entity* owner) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendRefferralEnter", 1);
    // Both outcomes share one owner but sit in separate events, so replacing one does not remove
    // the other.
    Listen(RefCodeErrCallback, std::move(onError), owner);
    Listen(RefCodeSuccessCallback, std::move(onSuccess), owner);
    return WithAuth({{"referral_code", code}});
}

Social_ServerAPI::Body Social_ServerAPI::SendRewardReceive(const std::vector<int>& rewardIds) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendRewardReceive", 1);
    // The ids go out as one JSON array; an empty list gives an empty array.
    return WithAuth({{"reward_ids", rewardIds}});
}

Social_ServerAPI::Body Social_ServerAPI::SendVkId(int64_t id, const std::string& photoUrl) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendVkId", 1);
    // The id is sent as text: 42 becomes "42".
    return WithAuth({{"vk_id", std::to_string(id)}, {"photo_url", photoUrl}});
}

Social_ServerAPI::Body Social_ServerAPI::SendFbId(int64_t id, const std::string& photoUrl) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendFbId", 1);
    return WithAuth({{"fb_id", std::to_string(id)}, {"photo_url", photoUrl}});
}

Social_ServerAPI::Body Social_ServerAPI::SendEndStorie() {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendEndStorie", 1);
    // Carries the auth data with no field naming the event, as SendFirstBuy does, so the body
    // alone does not tell the two apart.
    return WithAuth();
}

Social_ServerAPI::Body Social_ServerAPI::SendFirstBuy() {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendFirstBuy", 1);
    return WithAuth();
}

Social_ServerAPI::Body Social_ServerAPI::SendPushToken(const std::string& pushToken) {
    if (!_token) return std::nullopt;
    OwnDebug::Log("SendPushToken", 1);
    Body body = WithAuth({{"push_token", pushToken}});
    // The log marks the step only; the push token stays out of it.
    OwnDebug::Log("SendPushToken send", 1);
    return body;
}

bool Social_ServerAPI::SendBalance(int /*diamonds*/, int /*tickets*/) {
    if (!_token) return false;
    OwnDebug::Log("SendBalance", 0);
    // True says only that Init has created the token helper.
    return true;
}

bool Social_ServerAPI::SendLocalizationReview(const std::string& /*language*/, const std::string& /*bookId*/,
                                              int /*chapterN*/, int /*rating*/, const std::string& /*comment*/) {
    if (!_token) return false;
    OwnDebug::Log("SendLocalizationReview", 0);
    return true;
}

void Social_ServerAPI::SetRegestrationCallback(std::function<void()> callback) {
    // Holds a single callback, unlike the event lists: a new one replaces the old, and an empty
    // one clears it.
    RegestrationCallback = std::move(callback);
}
