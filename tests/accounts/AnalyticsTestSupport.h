#pragma once
// The analytics facade wired to a recording fake, an in-memory settings store, a save
// system holding a fresh record, and a small catalogue the test fills.
#include "AccountsTestSupport.h"

#include "accounts/AnalyticsC.h"
#include "accounts/AnalyticsRecorder.h"
#include "foundation/AppPlatform.h"
#include "foundation/SaveLoadSystem.h"

#include <set>
#include <string>
#include <vector>

namespace accounts_test {

inline engine::StoredSettings memorySettings() {
    return std::move(engine::StoredSettings::open(":memory:").value());
}

class AnalyticsWorld : public EngineWorld {
  public:
    AnalyticsWorld() : settings(memorySettings()), save(settings, SaveSystemLinks{}) {
        AppPlatform::SetCurrent(RuntimePlatform::Android);
        save.Data.Stats = UserStats{};
        values.appToken = "abcdefabcdef";
        values.devKey = "KEYKEYKEYKEYKEYKEYKEY1";
        values.androidAppId = "com.example.stories";
        values.finishedStoryTokens[0] = "tok001";
        values.finishedStoryTokens[1] = "tok002";
        values.finishedStoryTokens[2] = "tok003";
        values.revenueToken = "rev001";
        values.spendTierLow = "low003";
        values.spendTierMiddle = "mid005";
        values.spendTierTop = "top025";
        analytics = makeFacade();
    }
    ~AnalyticsWorld() {
        AnalyticsC::ResetForTests();
        AppPlatform::SetCurrent(RuntimePlatform::Other);
    }

    // A new facade on the same settings and save (another run of the game when Init follows).
    AnalyticsC* makeFacade() {
        auto& object = engine().createObject("Analytics");
        AnalyticsC* a = &object.addComponent<AnalyticsC>();
        AnalyticsLinks links;
        links.settings = &settings;
        links.IsItSeparateVersion = [this] { return separateEdition; };
        links.IsDBGModeActive = [this] { return debugMode; };
        links.IsDate = [this](const std::string& id) { return datingBooks.count(id) > 0; };
        links.CatalogueBooks = [this] { return catalogue; };
        links.OnPurchase = [this] { ++purchasesReported; };
        links.DeviceUnixSeconds = [] { return int64_t{1710058530}; };
        links.ApplicationIdentifier = [] { return std::string("com.example.stories.app"); };
        a->Configure(recorder.services(), values, links);
        return a;
    }

    // Custom events as [name, params] pairs, params in the recorder's JSON form.
    std::vector<nlohmann::ordered_json> customEvents() const {
        return recorder.calls("analytics", "CustomEvent");
    }

    engine::StoredSettings settings;
    SaveLoadSystem save;
    AnalyticsRecorder recorder;
    AnalyticsSettings values;
    AnalyticsC* analytics = nullptr;
    bool separateEdition = false;
    bool debugMode = false;
    std::set<std::string> datingBooks;
    std::vector<AnalyticsCatalogueBook> catalogue;
    int purchasesReported = 0;
};

} // namespace accounts_test
