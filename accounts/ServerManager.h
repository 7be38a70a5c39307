#pragma once
// The client of the older game server and the player id. The id is made once per device
// and kept in stored settings under "userID" (not in the save, not in the cloud copy).
// The bonus, statistics, login and leaderboard calls are safe to make at any time: their
// routines end at once and send nothing. The save report is the one request it sends.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

namespace Quillon::Server {

class SocialManager;
class SocialData;

class ServerManager : public engine::Component {
  public:
    static constexpr const char* UserIdKey = "userID";
    static ServerManager* Instance;

    std::string protocol = "https";
    std::string host; // a setting
    std::string apiUrl = "api/index.php";
    std::string avatarUrl = "images/avatar";
    std::string actionsUrl = "images/actions";

    // Where "userID" lives; set before use.
    engine::StoredSettings* settings = nullptr;
    // The device's network reachability; the interface probe when not set.
    std::function<bool()> isConnection;
    // The platform game-services player id, when the platform has one.
    std::function<std::string()> localPlayerId;
    // The client the save report goes through.
    engine::HttpClient* http = nullptr;
    // Shows the report's acknowledgement; unset: a message pop-up over the home screen.
    std::function<void(const std::string& message)> showInfo;

    ~ServerManager() override;

    std::string GetUserID();
    void GenerateUserID();
    static std::string GetPlatform();
    bool IsConnection() const;
    // Device clock in UTC, whole seconds since 1970-01-01.
    static int64_t CurrentDate();

    SocialManager* SM() const;

    void GetBonus(const std::string& userId);
    void SetStatistics(const std::string& bookName, int chapter, int book, int date, int card);
    void Login();
    // Never calls the handler: no leaderboard is fetched.
    void GetLeaderboard(bool region, bool friends, std::function<void(const std::vector<SocialData>&)> handler);
    // Sends the save with a message and the version to the game server; the player sees the
    // report's acknowledgement unless the server gave an empty answer.
    void SetSave(const std::string& userId, const std::string& save, const std::string& message,
                 const std::string& version);
    // The form field "data" of a save report.
    static std::string SaveReportData(const std::string& userId, const std::string& platform,
                                      const std::string& save, const std::string& message,
                                      const std::string& version, const std::string& language);

    // The id for a seed hash: "a_" on iPhone, else "g_", then the first 20 characters of
    // the absolute hash written three times.
    static std::string UserIdFromHash(int32_t hash, const std::string& platform);
    // A stable 32-bit hash of a text (FNV-1a).
    static int32_t Hash32(const std::string& text);

    static void ResetForTests() { Instance = nullptr; }

  protected:
    void awake() override;
    void start() override;

  private:
    engine::Routine StartRoutine();
    engine::Routine EmptyRoutine();
    engine::Routine SaveReport(std::string userId, std::string save, std::string message, std::string version);
};

} // namespace Quillon::Server

ENGINE_REGISTER_COMPONENT(Quillon::Server::ServerManager, engine::Component, "Quillon.Server.ServerManager");
