#pragma once
// The dormant trusted-time service: the UTC time from public NTP servers tried in order,
// with the game server's time page as fallback, and differences against it. Nothing in the
// game calls it; it lives from its creation to the end of the process.
#include "engine/base/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Asks a named NTP server for the time: calls back once with milliseconds since
// 1900-01-01 00:00 UTC, or with -1 when it fails.
class INtpClient {
  public:
    virtual ~INtpClient() = default;
    virtual void SetPlainRequestMode() {}
    virtual void RequestTime(const std::string& server, std::function<void(int64_t)> done) = 0;
};

// The desktop form: no NTP traffic is made, so every request fails.
class NoNtpClient : public INtpClient {
  public:
    void RequestTime(const std::string&, std::function<void(int64_t)> done) override {
        if (done) done(-1);
    }
};

class TimersController : public engine::Component {
  public:
    static constexpr int64_t MaxDiffDays = 1000;
    static constexpr double InternetCheckSeconds = 4.0;

    static TimersController* Instance() { return instance; }

    // The NTP client; the desktop form when not set.
    std::shared_ptr<INtpClient> ntpClient;
    std::vector<std::string> NTPServers;
    std::string timePageUrl; // the game server's "time.php"
    int NTPCounter = 0;
    bool NTPCheckIsRunning = false;
    int INTPCounter = 0;
    bool INTPCheckIsRunning = false;
    float CheckInternetTimer = 0;
    std::function<void(bool)> CheckInternetHandler;
    int64_t UTC_LocalServer_Offset = 0;
    std::vector<std::function<void(int64_t)>> NeedUTCTimeHandlers;
    float CheckTimer = 10;
    // The device's clock (UTC and local); the system clock when not set.
    std::function<engine::DateTime()> deviceUtcNow;
    std::function<engine::DateTime()> deviceLocalNow;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void GetRealUTCTime(std::function<void(int64_t)> handler);
    void GetFinalTime(int seconds, std::function<void(int64_t)> handler);
    int GetLocalDiffInSeconds(int64_t cticks, bool with_time_zonew, bool with_negative) const;
    void GetRealDiffInSeconds(int64_t cticks, std::function<void(bool, int)> handler, bool with_time_zonew,
                              bool with_negative);
    void GetLocalServerUTCOffset();
    void CheckInternet(std::function<void(bool)> handler);

    static engine::DateTime ConvertNTPTimeToUTC_DT(int64_t ms);
    static engine::DateTime ConvertTicksToUTC_DT(int64_t ticks) {
        return engine::DateTime(ticks, engine::DateTimeKind::Utc);
    }
    // The difference rule on given instants.
    static int DiffSeconds(int64_t targetTicks, int64_t nowUtcTicks, int64_t localMinusUtcTicks,
                           bool with_time_zonew, bool with_negative);

    static void ResetForTests() { instance = nullptr; }

  private:
    void GetNTPTimeHandler(int64_t ms);
    void Fallback();
    void SendUTCTicksToAllNeededHandlers(int64_t ticks);
    void AskNextInternetServer();
    INtpClient& client();
    engine::DateTime utcNow() const;
    engine::DateTime localNow() const;

    static inline TimersController* instance = nullptr;
};

ENGINE_REGISTER_COMPONENT(TimersController, engine::Component, "TimersController");
