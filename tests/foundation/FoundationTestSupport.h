#pragma once
// Shared set-up of the foundation tests: a pinned device clock and zone, a fresh game
// clock, an in-memory settings store, the fixtures folder and a recording cloud seam.
#include "engine/base/DateTime.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/AppPlatform.h"
#include "foundation/GlobalTime.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveSystemLinks.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace foundation_test {

inline std::string fixturePath(const std::string& name) {
    return std::string(STORIES_SOURCE_DIR) + "/tests/foundation/fixtures/" + name;
}

inline std::string readFixture(const std::string& name) {
    std::ifstream in(fixturePath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// What most fixtures' catalogue gives a new player: 10 hearts and 2 tickets.
inline SaveCatalogueValues StartingBalances() {
    SaveCatalogueValues v;
    v.startAmountHearts = 10;
    v.startAmounTickets = 2;
    return v;
}

inline engine::StoredSettings memorySettings() {
    return std::move(engine::StoredSettings::open(":memory:").value());
}

// Device clock 2024-03-10 08:15:30 UTC in a UTC+3 zone, English device, desktop platform,
// the game clock back on device time at 0 s of real time.
class PinnedWorld {
  public:
    explicit PinnedWorld(engine::TimeSpan offset = engine::TimeSpan(3, 0, 0))
        : clock_(engine::DateTime(2024, 3, 10, 8, 15, 30, 0, engine::DateTimeKind::Utc), offset),
          scoped_(clock_) {
        AppPlatform::SetCurrent(RuntimePlatform::Other);
        AppPlatform::SetSystemLanguage(SystemLanguage::English);
        LocalizController::CurrentLanguage = LocalizController::Language::English;
        GlobalTime::toAddSecondsToRewind = 0;
        GlobalTime::realtimeSinceStartup = [this] { return realtime; };
        GlobalTime::Reset();
    }
    ~PinnedWorld() {
        GlobalTime::realtimeSinceStartup = nullptr;
        GlobalTime::Reset();
        AppPlatform::SetCurrent(RuntimePlatform::Other);
    }

    // Moves the device clock and the real time together.
    void advance(double seconds) {
        realtime += seconds;
        clock_.advance(engine::TimeSpan::fromSeconds(seconds));
    }

    engine::ManualTimeSource& clock() { return clock_; }
    double realtime = 0.0;

  private:
    engine::ManualTimeSource clock_;
    engine::ScopedTimeSource scoped_;
};

class RecordingCloud : public ICloudSaveController {
  public:
    CloudLoadStatus load = CloudLoadStatus::finished;
    CloudSaveStatus save = CloudSaveStatus::none;
    struct Sent {
        std::string text;
        engine::TimeSpan playedTime;
    };
    std::vector<Sent> sent;
    bool answerAtOnce = true; // false: the copy stays "in progress" until answered

    CloudLoadStatus loadingStatus() const override { return load; }
    CloudSaveStatus saveStatus() const override { return save; }
    void SaveToCloud(const std::string& text, engine::TimeSpan played) override {
        sent.push_back({text, played});
        save = answerAtOnce ? CloudSaveStatus::finished : CloudSaveStatus::inProccesing;
    }
};

} // namespace foundation_test
