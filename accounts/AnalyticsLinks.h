#pragma once
// What the analytics facade reads of its settings and of the rest of the game.
#include "engine/storage/StoredSettings.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Keys, ids and tokens of the three services; their values belong to the services.
struct AnalyticsSettings {
    std::string appToken;               // token attribution: 12 lowercase letters and digits
    std::string devKey;                 // named-event attribution: 22 letters and digits
    std::string androidAppId;           // handed to the named-event service on every platform
    std::string iosAppId;               // kept, unused
    std::string finishedStoryTokens[3]; // 1st, 2nd, 3rd finished book
    std::string revenueToken;
    std::string spendTierLow, spendTierMiddle, spendTierTop; // 3, 5 and 25 US dollars
};

// A catalogue book as the finished-book counts see it.
struct AnalyticsCatalogueBook {
    bool isDate = false;
    std::vector<std::string> restrictedLanguages; // language tags the book is hidden for
};

struct AnalyticsLinks {
    engine::StoredSettings* settings = nullptr; // device-local counters
    std::function<bool()> IsItSeparateVersion;
    std::function<bool()> IsDBGModeActive;
    std::function<bool(const std::string& bookId)> IsDate;
    std::function<std::vector<AnalyticsCatalogueBook>()> CatalogueBooks;
    std::function<void()> OnPurchase;           // the social module's purchase hook
    std::function<int64_t()> DeviceUnixSeconds; // device clock, whole seconds since 1970 UTC
    std::function<std::string()> ApplicationIdentifier;

    template <class V> void hooks(V& v) const {
        v("settings", "accounts", settings);
        v("IsItSeparateVersion", "accounts", IsItSeparateVersion);
        v("IsDBGModeActive", "accounts", IsDBGModeActive);
        v("IsDate", "accounts", IsDate);
        v("CatalogueBooks", "accounts", CatalogueBooks);
        v("OnPurchase", "accounts", OnPurchase);
        v("DeviceUnixSeconds", "accounts", DeviceUnixSeconds);
        v("ApplicationIdentifier", "accounts", ApplicationIdentifier);
    }
};
