/*
 * Plain records for the hard-offer module's saved state and its configuration, with no logic
 * beyond listing their members. Each record's Fields passes its members to a visitor together with
 * a name, so reading and writing can share one list. The records nest: the saved state may hold a
 * start-offer record, and the configuration holds variants, which in turn hold table rows. A new
 * member has to be added to its record's Fields too, or no visitor will see it.
 */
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

    // The strings are what a visitor gets as names. Renaming a C++ member leaves them as they are,
    // while changing a string changes the name the data goes by.
    template <class V> void Fields(V& v) {
        v("FirstSpendingIsPassed", FirstSpendingIsPassed);
        v("PhrasesCount", PhrasesCount);
        v("IsStartOfferChecked", IsStartOfferChecked);
    }
};

// The whole state that HardOffers_SaveData writes and reads as one file, and that
// HardOffers_Module answers its questions from.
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
    // Empty means that no offer is current; any text other than the start offer's name counts as a
    // special offer.
    std::string CurrentOffer; // "startOffer" for the start offer
    std::string CurrentIapId;
    float CurrentProfit = 0.0f;
    // This and the entries of OpenShopTimes are 64-bit, so they must not be passed through an int.
    int64_t EndTime = 0;
    std::vector<int64_t> OpenShopTimes;
    // The leading :: is needed because the member has the same name as its type. While it is
    // empty, both FirstSpending checks of the module answer false; a fresh record with a
    // PhrasesCount of 0 already counts as registering.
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

// The module's configuration, read only by its file loaders.
struct HardOffers_OfferArray {
    // The wrapper gives each row of AB_Configuration::Table a named list, so a row is a record
    // with Offers in it and not a bare list.
    std::vector<std::string> Offers;
    template <class V> void Fields(V& v) { v("Offers", Offers); }
};

// One offer of the list. It is read in two shapes: as a bare list by LoadOfferData, and under
// Offers inside HardOffers_ABData.
struct HardOffers_Offer {
    std::string OfferId;
    std::string IAPId;
    int CostLevel = 0;
    int ProfitLevel = 0;
    int DiamondsCount = 0;
    int TicketsCount = 0;

    template <class V> void Fields(V& v) {
        v("OfferId", OfferId);
        v("IAPId", IAPId);
        v("CostLevel", CostLevel);
        v("ProfitLevel", ProfitLevel);
        v("DiamondsCount", DiamondsCount);
        v("TicketsCount", TicketsCount);
    }
};

// One variant of the configuration. Numbers start at 0 and lists empty, so a variant nobody filled
// in has no start offers and no table rows.
struct AB_Configuration {
    std::string ID;
    int SpecialOfferTimer = 0;
    int StartOffersTimer = 0;
    int OffersDelayTimer = 0;
    int MaxOffersDelayTimer = 0;
    std::vector<std::string> StartOffers;
    int StartOfferBonus = 0;
    int StartOffersPhrasesCount = 0;
    int OfferNotificationTime = 0;
    int OpenShopTime = 0;
    float OneDiamondCost = 0.0f;
    float OneTicketCost = 0.0f;
    std::vector<float> ProfitValues;
    std::vector<HardOffers_OfferArray> Table;

    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("SpecialOfferTimer", SpecialOfferTimer);
        v("StartOffersTimer", StartOffersTimer);
        v("OffersDelayTimer", OffersDelayTimer);
        v("MaxOffersDelayTimer", MaxOffersDelayTimer);
        v("StartOffers", StartOffers);
        v("StartOfferBonus", StartOfferBonus);
        v("StartOffersPhrasesCount", StartOffersPhrasesCount);
        v("OfferNotificationTime", OfferNotificationTime);
        v("OpenShopTime", OpenShopTime);
        v("OneDiamondCost", OneDiamondCost);
        v("OneTicketCost", OneTicketCost);
        v("ProfitValues", ProfitValues);
        v("Table", Table);
    }
};

// The root record that LoadABData reads: the switch, the mode, the variants and the offers
// together.
struct HardOffers_ABData {
    bool Enabled = false;
    std::string AB_Mode;
    std::vector<AB_Configuration> AB_Variants;
    std::vector<HardOffers_Offer> Offers;

    template <class V> void Fields(V& v) {
        v("Enabled", Enabled);
        v("AB_Mode", AB_Mode);
        v("AB_Variants", AB_Variants);
        v("Offers", Offers);
    }
};
