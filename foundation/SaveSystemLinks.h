#pragma once
// What the save system reaches of other subsystems, named for the operations it calls.
// Each hook may be left empty; an empty hook is skipped. Each subsystem's wiring fills its
// own (see `hooks`).
#include "accounts/SocialData.h"
#include "engine/base/DateTime.h"
#include "foundation/SaveRecords.h"

#include <functional>
#include <string>
#include <vector>

enum class CloudLoadStatus : int { none = 0, finished = 1, canceled = 2 };
enum class CloudSaveStatus : int { none = 0, inProccesing = 1, finished = 2, canceled = 3 };

// The cloud save component as the save system sees it.
class ICloudSaveController {
  public:
    virtual ~ICloudSaveController() = default;
    virtual CloudLoadStatus loadingStatus() const = 0;
    virtual CloudSaveStatus saveStatus() const = 0;
    virtual void SaveToCloud(const std::string& saveText, engine::TimeSpan playedTime) = 0;
};

// Catalogue values the save reads: start balances, the balance limit, broken bin versions.
struct SaveCatalogueValues {
    struct CorruptedBook {
        std::string UniqueID;
        std::vector<std::string> CorruptedBundle;
    };
    int startAmountHearts = 0;
    int startAmounTickets = 0;
    int maxLimitCurrency = 0; // 0: no limit
    std::vector<CorruptedBook> books;
};

// Build and edition switches of the game controller.
struct SaveEdition {
    bool separateBookEdition = false;                // keeps no cloud copy
    bool BuildForTesters = false;                    // keeps per-chapter snapshots
    bool SeparateVersion_WithoutTicketsMode = false; // stores no book progress
};

struct SaveSystemLinks {
    ICloudSaveController* cloudSaveController = nullptr;
    std::function<SaveCatalogueValues()> catalogue;
    SaveEdition edition;

    // The social module's data, copied into the save at every save (none when absent).
    std::function<const Social_Data*()> socialModuleData;
    // The session journal's list once it is bound (EngagementController::GetUpdatedSessionsData).
    std::function<const std::vector<SessionData>*()> GetUpdatedSessionsData;

    // Analytics facade.
    std::function<void(int amount, const std::string& currency, int accrualKind)> CurrencyAccrural;
    std::function<void(const std::string& spendPlace, const std::string& purchaseType, int quantity,
                       int price, const std::string& currency)>
        InAppPurchase;

    std::function<void()> UpdateCurrencyInfo;                 // home screen counters
    std::function<void()> SyncCurrenciesValues;               // the open book's flow variables
    std::function<std::string()> CurrentBookNameAndChapter;   // "<book id>_<chapter number>"
    std::function<void(int hearts, int tickets)> SendBalance; // social server interface

    std::function<void()> RestoreCards; // card controller: older card states into the save
    std::function<void()> LoadCards;    // card controller: fetch missing pictures
    std::function<void()> GetBonus;     // older game-server client (makes no request)
    std::function<void(int frameRate)> SetTargetFrameRate;

    template <class V> void hooks(V& v) const {
        v("cloudSaveController", "accounts", cloudSaveController);
        v("catalogue", "story", catalogue);
        v("socialModuleData", "accounts", socialModuleData);
        v("GetUpdatedSessionsData", "foundation", GetUpdatedSessionsData);
        v("CurrencyAccrural", "accounts", CurrencyAccrural);
        v("InAppPurchase", "accounts", InAppPurchase);
        v("UpdateCurrencyInfo", "home", UpdateCurrencyInfo);
        v("SyncCurrenciesValues", "story", SyncCurrenciesValues);
        v("CurrentBookNameAndChapter", "story", CurrentBookNameAndChapter);
        v("SendBalance", "accounts", SendBalance);
        v("RestoreCards", "economy", RestoreCards);
        v("LoadCards", "economy", LoadCards);
        v("GetBonus", "accounts", GetBonus);
        v("SetTargetFrameRate", "foundation", SetTargetFrameRate);
    }
};
