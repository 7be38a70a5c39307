#pragma once
// Saved state of the hard-offer module. Both records start with every field at its type's
// default; the save system fills in the defaults of a new player (SetHardOfferDefaults).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StartOfferData {
    bool FirstSpendingIsPassed = false;
    int PhrasesCount = 0; // -1: the first spending is not being counted
    std::vector<bool> IsStartOfferChecked;

    template <class V> void Fields(V& v) {
        v("FirstSpendingIsPassed", FirstSpendingIsPassed);
        v("PhrasesCount", PhrasesCount);
        v("IsStartOfferChecked", IsStartOfferChecked);
    }
};

struct HardOffers_Data {
    std::string CondifID;
    bool IsPaying = false;
    int ExstraProfit = 0;
    int MaxCostLevel = 0;
    float MaxPrice = 0.0f;
    float PriceSum = 0.0f;
    int ProfitLevel = 0;
    int CostLevel = 0;
    bool ReadyToOffer = false;
    int BuyedCount = 0;
    bool IsOfferActive = false;
    bool StartOfferShowed = false;
    std::string CurrentOffer; // "startOffer" for the start offer
    std::string CurrentIapId;
    float CurrentProfit = 0.0f;
    int64_t EndTime = 0;
    std::vector<int64_t> OpenShopTimes;
    std::optional<::StartOfferData> StartOfferData;
    int CurrentBgNumber = 0;

    template <class V> void Fields(V& v) {
        v("CondifID", CondifID);
        v("IsPaying", IsPaying);
        v("ExstraProfit", ExstraProfit);
        v("MaxCostLevel", MaxCostLevel);
        v("MaxPrice", MaxPrice);
        v("PriceSum", PriceSum);
        v("ProfitLevel", ProfitLevel);
        v("CostLevel", CostLevel);
        v("ReadyToOffer", ReadyToOffer);
        v("BuyedCount", BuyedCount);
        v("IsOfferActive", IsOfferActive);
        v("StartOfferShowed", StartOfferShowed);
        v("CurrentOffer", CurrentOffer);
        v("CurrentIapId", CurrentIapId);
        v("CurrentProfit", CurrentProfit);
        v("EndTime", EndTime);
        v("OpenShopTimes", OpenShopTimes);
        v("StartOfferData", StartOfferData);
        v("CurrentBgNumber", CurrentBgNumber);
    }
};
