#include "accounts/ServerManager.h"

#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/net/Reachability.h"
#include "foundation/AppPlatform.h"
#include "foundation/SaveLoadSystem.h"

#include <cstdlib>
#include <random>

namespace Quillon::Server {

ServerManager* ServerManager::Instance = nullptr;

ServerManager::~ServerManager() {
    if (Instance == this) Instance = nullptr;
}

void ServerManager::awake() {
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
}

engine::Routine ServerManager::EmptyRoutine() {
    co_return;
}

std::string ServerManager::GetUserID() {
    if (!settings) return "";
    std::string stored = settings->getString(UserIdKey, "");
    if (!stored.empty()) return stored;
    if (localPlayerId) {
        std::string platformId = localPlayerId();
        if (!platformId.empty() && platformId != "0") {
            settings->setString(UserIdKey, platformId);
            return platformId;
        }
    }
    GenerateUserID();
    return settings->getString(UserIdKey, "");
}

int32_t ServerManager::Hash32(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::string ServerManager::UserIdFromHash(int32_t hash, const std::string& platform) {
    // 64-bit so that the lowest hash has an absolute value too.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(hash)));
    const std::string text = digits + digits + digits;
    return (platform == "ios" ? "a_" : "g_") + text.substr(0, 20);
}

void ServerManager::GenerateUserID() {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> number(0, 99999);
    const std::string seed = std::to_string(CurrentDate()) + std::to_string(number(random));
    const std::string id = UserIdFromHash(Hash32(seed), GetPlatform());
    if (settings) settings->setString(UserIdKey, id);
}

std::string ServerManager::GetPlatform() {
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

int ServerManager::CurrentDate() {
    return static_cast<int>(engine::DateTime::utcNow().toUnixSeconds());
}

void ServerManager::GetBonus(const std::string& userId) {
    std::string id = userId.empty() ? GetUserID() : userId;
    (void)id;
    if (IsConnection()) startRoutine(EmptyRoutine());
}

void ServerManager::SetStatistics(const std::string& bookName, int /*chapter*/, int /*book*/, int /*date*/,
                                  int /*card*/) {
    if (!IsConnection()) return;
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

} // namespace Quillon::Server
