/*
 * Keeps one instance across loads, gives the device a player id and posts save reports to the game
 * server. Some time after start it makes sure an id is stored, then initialises the SocialManager
 * once there is one. A save report is JSON inside JSON, sent as one form field; the reply is read
 * as key and value pairs for the log, and the player then sees an acknowledgement.
 */
#include "accounts/ServerManager.h"

#include "accounts/SocialManager.h"
#include "engine/net/UrlEncoding.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/InfoConfig.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"

#include <nlohmann/json.hpp>

#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/net/Reachability.h"
#include "foundation/AppPlatform.h"
#include "foundation/SaveLoadSystem.h"

#include <cstdlib>
#include <map>
#include <random>

namespace Quillon::Server {

ServerManager* ServerManager::Instance = nullptr;

ServerManager::~ServerManager() {
    if (Instance == this) Instance = nullptr;
}

void ServerManager::awake() {
    // A second instance destroys its own object and leaves Instance alone. start() and the
    // destructor make the same comparison, so the duplicate neither starts the routine nor clears
    // the pointer.
    if (Instance && Instance != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    object().setKeepAcrossLoads(true);
}

void ServerManager::start() {
    if (Instance == this) startRoutine(StartRoutine());
}

engine::Routine ServerManager::StartRoutine() {
    co_await engine::waitSeconds(10.0);
    GetUserID();
    // Init() needs the instance, so this waits for as long as the pointer stays null.
    co_await engine::waitUntil([] { return SocialManager::Instance != nullptr; });
    SocialManager::Instance->Init();
}

SocialManager* ServerManager::SM() const {
    return SocialManager::Instance;
}

engine::Routine ServerManager::EmptyRoutine() {
    co_return;
}

// The stored id wins, then the platform's, then a generated one. Without settings the result is
// empty and nothing is generated.
std::string ServerManager::GetUserID() {
    if (!settings) return "";
    std::string stored = settings->getString(UserIdKey, "");
    if (!stored.empty()) return stored;
    if (localPlayerId) {
        std::string platformId = localPlayerId();
        // A platform id of "0" counts as none. An accepted one is stored, so later calls return it
        // without asking the platform again.
        if (!platformId.empty() && platformId != "0") {
            settings->setString(UserIdKey, platformId);
            return platformId;
        }
    }
    // The new id is only written to the settings, so it is read back from there.
    GenerateUserID();
    return settings->getString(UserIdKey, "");
}

int32_t ServerManager::Hash32(const std::string& text) {
    // Unsigned arithmetic makes the multiplication wrap modulo 2^32, where signed overflow would
    // be undefined. An empty text gives 2166136261, returned as -2128831035.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps those above 127 from being sign-extended into the upper
    // bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::string ServerManager::UserIdFromHash(int32_t hash, const std::string& platform) {
    // 64-bit so that the lowest hash has an absolute value too.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(hash)));
    // Hash -2128831035 gives ten digits, so the thirty are cut to "21288310352128831035". A short
    // hash gives a shorter id: 7 on Android becomes "g_777". Hashes that differ only in sign share
    // an id.
    const std::string text = digits + digits + digits;
    return (platform == "ios" ? "a_" : "g_") + text.substr(0, 20);
}

void ServerManager::GenerateUserID() {
    // The generator is seeded once per process; its number tells apart ids made within the same
    // second.
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> number(0, 99999);
    const std::string seed = std::to_string(CurrentDate()) + std::to_string(number(random));
    const std::string id = UserIdFromHash(Hash32(seed), GetPlatform());
    // This replaces any id already stored, so GetUserID calls it only after finding none.
    if (settings) settings->setString(UserIdKey, id);
}

std::string ServerManager::GetPlatform() {
    // The editors count as the phone platform they stand beside here; anything else gives an empty
    // text, which UserIdFromHash turns into the "g_" prefix.
    switch (AppPlatform::Current()) {
    case RuntimePlatform::IPhonePlayer:
    case RuntimePlatform::OSXEditor:
        return "ios";
    case RuntimePlatform::Android:
    case RuntimePlatform::WindowsEditor:
        return "android";
    default:
        return "";
    }
}

bool ServerManager::IsConnection() const {
    if (isConnection) return isConnection();
    return engine::probeNetworkInterfaces() == engine::Reachability::Any;
}

int64_t ServerManager::CurrentDate() {
    return engine::DateTime::utcNow().toUnixSeconds();
}

void ServerManager::GetBonus(const std::string& userId) {
    std::string id = userId.empty() ? GetUserID() : userId;
    (void)id;
    if (IsConnection()) startRoutine(EmptyRoutine());
}

void ServerManager::SetStatistics(const std::string& bookName, int /*chapter*/, int /*book*/, int /*date*/,
                                  int /*card*/) {
    if (!IsConnection()) return;
    // Called for its side effect: an id is stored if there was none.
    GetUserID();
    if (!bookName.empty()) {
        startRoutine(EmptyRoutine());
        return;
    }
    // One statistics routine per saved book; none of them sends anything.
    if (SaveLoadData* data = SLS::Data())
        for (size_t i = 0; i < data->Books.size(); ++i)
            startRoutine(EmptyRoutine());
}

void ServerManager::Login() {
    if (IsConnection()) startRoutine(EmptyRoutine());
}

void ServerManager::GetLeaderboard(bool /*region*/, bool /*friends*/,
                                   std::function<void(const std::vector<SocialData>&)> /*handler*/) {
    if (!IsConnection()) return;
    GetUserID();
    startRoutine(EmptyRoutine());
}

namespace {

// Form encoding of the text's UTF-8 bytes: unreserved characters kept, spaces as "+".
std::string FormEscape(const std::string& text) {
    std::string out;
    // Each byte is encoded by itself, so a multi-byte UTF-8 character becomes a run of escapes,
    // while "a b" becomes "a+b".
    for (char c : text) {
        if (c == ' ')
            out += '+';
        else
            out += engine::percentEncode(std::string_view(&c, 1));
    }
    return out;
}

} // namespace

std::string ServerManager::SaveReportData(const std::string& userId, const std::string& platform,
                                          const std::string& save, const std::string& message,
                                          const std::string& version, const std::string& language) {
    // The ordered type keeps the keys as written here, where plain nlohmann::json would sort them.
    // dump() throws on invalid UTF-8, so the message must be valid; the save is already escaped.
    nlohmann::ordered_json content = {
        {"save", FormEscape(save)}, {"message", message}, {"ver", version}, {"language", language}};
    // The content goes in as a string holding JSON, so the receiver has to parse it a second time.
    nlohmann::ordered_json data = {{"method", "save"},
                                   {"user_id", userId},
                                   {"platform", platform},
                                   {"content", content.dump()}};
    return data.dump();
}

void ServerManager::SetSave(const std::string& userId, const std::string& save, const std::string& message,
                            const std::string& version) {
    std::string id = userId.empty() ? GetUserID() : userId;
    if (IsConnection()) startRoutine(SaveReport(std::move(id), save, message, version));
}

// The texts are taken by value so that they outlive the caller's strings while the routine waits.
engine::Routine ServerManager::SaveReport(std::string userId, std::string save, std::string message,
                                          std::string version) {
    if (!http) co_return;
    const std::string data =
        SaveReportData(userId, GetPlatform(), save, message, version, Localiz::CurrentLanguage());
    engine::HttpRequest request;
    request.method = "POST";
    request.url = protocol + "://" + host + "/" + apiUrl;
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    // The save, already escaped inside the JSON, is encoded again here with the whole field, so it
    // takes two decodings to read it back.
    request.body = engine::formEncode({{"data", data}});
    engine::HttpCall call(*http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    // A failed reply is logged but does not end the routine; the body alone decides what follows.
    if (!reply.ok())
        OwnDebug::LogError("^^^ServerManager^^^ Error on the game server! (method: save) - " + reply.error);
    const std::string text = reply.body;
    if (text.empty()) {
        OwnDebug::Log("^^^ServerManager^^^ Incorrect data for sending to the game server! (method: save).", 0);
        co_return;
    }
    if (text == "block") {
        OwnDebug::Log("^^^ServerManager^^^ User banned!", 0);
    } else {
        // Parts of a key, "=" and a value; a part without "=" and a repeated key are skipped.
        std::map<std::string, std::string> answer;
        // "result=success&id=5" has 19 characters: the first part ends at 14, the next starts at
        // 15 and ends at 19, and start becomes 20, which ends the loop. A trailing "&" gives one
        // empty part, which has no "=" and is skipped.
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('&', start);
            if (end == std::string::npos) end = text.size();
            const std::string part = text.substr(start, end - start);
            if (size_t eq = part.find('='); eq != std::string::npos)
                answer.emplace(part.substr(0, eq), part.substr(eq + 1));
            start = end + 1;
        }
        if (auto result = answer.find("result"); result != answer.end() && result->second == "success")
            OwnDebug::Log("^^^ServerManager^^^ Data upload success!", 0);
    }
    // Any non-empty answer leads here, "block" included, so the player sees the same text whatever
    // the server decided.
    const std::string acknowledgement = Localiz::G("Report_Sent_Description");
    if (showInfo)
        showInfo(acknowledgement);
    else if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(PrefabFactory::parentPopUp()))
        popUp->SetValues(InfoConfig(acknowledgement));
}

} // namespace Quillon::Server
