#pragma once
// One store pack or offer of the server catalogue. The shopping journal stores it whole
// inside each product record, so the save carries these keys too.
#include "economy/OfferType.h"
#include "engine/base/DateTime.h"

#include <optional>
#include <string>
#include <vector>

struct SaleItemSet;
struct OfferJournal;
struct OfferSituation;

struct AdBonusLimits {
    int timesADay = 0;
    int days = 0;
    int intervalInSeconds = 0;
    int timesToGetReward = 0;

    template <class V> void Fields(V& v) {
        v("timesADay", timesADay);
        v("days", days);
        v("intervalInSeconds", intervalInSeconds);
        v("timesToGetReward", timesToGetReward);
    }
};

struct AdCriteria {
    int adCount = 0;
    int timeLimitInSeconds = 0;

    template <class V> void Fields(V& v) {
        v("adCount", adCount);
        v("timeLimitInSeconds", timeLimitInSeconds);
    }
};

struct CurrencyCriteria {
    int minHeartsCount = 0;
    int minTicketsCount = 0;

    template <class V> void Fields(V& v) {
        v("minHeartsCount", minHeartsCount);
        v("minTicketsCount", minTicketsCount);
    }
};

// The rule record of one offer; its statics are the offer rules (OffersCondition.cpp),
// which answer from the situation given or, without one, from the current one.
struct OffersCondition {
    int affectingOfferInt = 0;
    int timeBetweenOffersInSeconds = 0;
    int minLaunchesNumber = 0;
    int repeatingOfferIntervalInSeconds = 0;
    AdCriteria adCriteria;
    CurrencyCriteria currencyCriteria;
    int deathLimitCount = 0;
    int daysSinceLastLogin = 0;
    int monthNumber = 0;
    std::vector<int> daysFromTo;

    template <class V> void Fields(V& v) {
        v("affectingOfferInt", affectingOfferInt);
        v("timeBetweenOffersInSeconds", timeBetweenOffersInSeconds);
        v("minLaunchesNumber", minLaunchesNumber);
        v("repeatingOfferIntervalInSeconds", repeatingOfferIntervalInSeconds);
        v("adCriteria", adCriteria);
        v("currencyCriteria", currencyCriteria);
        v("deathLimitCount", deathLimitCount);
        v("daysSinceLastLogin", daysSinceLastLogin);
        v("monthNumber", monthNumber);
        v("daysFromTo", daysFromTo);
    }

    // The offers meant for players who have bought nothing yet.
    static inline const std::vector<OfferType> conversionOffers = {
        OfferType::FirstEntry,    OfferType::HornPoor,        OfferType::SmilePoor,    OfferType::LuckyDayPoor,
        OfferType::AdventureRoad, OfferType::UnlimitedChoice, OfferType::HappyTickets, OfferType::SecretOffer};

    // Whether the offer may open now: no offer active, a conversion offer only for a player
    // who has bought nothing, a record not excluded from the store, and the rule of its kind.
    static bool IsTimeToActivate(const SaleItemSet& saleItemSet);
    static bool IsTimeToActivate(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    static bool CanPassFirstFilter(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    // The rules of the kinds.
    static bool GetHornsState(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    static bool GetSmilesState(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    static bool GetAdsConditionOffersState(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    static bool GetCurrensyConditionOffersdState(const SaleItemSet& saleItemSet, bool isHeartsMin,
                                                 bool isTicketsMin, const OfferSituation& situation);
    static bool GetForPremiumChoices(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    static bool GetWelcomeBackState(const SaleItemSet& saleItemSet, const OfferSituation& situation);
    // No rule uses it: no entry of the offer's kind in the list and the game clock's date
    // inside the record's window.
    static bool GetMerryXmassState(const SaleItemSet& saleItemSet, const std::vector<OfferJournal>& activeOffersList,
                                   const OfferSituation& situation);
    // Moments of the rules; none: never.
    static std::optional<engine::DateTime> GetActivationTimeWithAffectingOffer(const SaleItemSet& saleItemSet,
                                                                               const OfferSituation& situation);
    static std::optional<engine::DateTime> GetActivationTimeForRepeatingOffer(const SaleItemSet& saleItemSet,
                                                                              const OfferSituation& situation);
    static std::optional<engine::DateTime> GetEndTimeAffectingOffer(const SaleItemSet& saleItemSet,
                                                                    const OfferSituation& situation);
    // Some shopping record's product is an offer of that kind.
    static bool WasOfferPurchased(OfferType offerEnum, const OfferSituation& situation);
    // At least minCountAds counted advert views, of any pack, within the last minSpanInSeconds.
    static bool GetStateForAdsOffer(int minCountAds, int minSpanInSeconds, const OfferSituation& situation);
    // The catalogue offer's own duration; 0 when the catalogue has no offer of that kind.
    static int GetOfferDuration(OfferType offerType);
};

struct SaleItemSet {
    std::string marketID;
    std::string offerTypeEnum;
    bool toExcludePackFromStore = false;
    bool toEnableForAdStore = false;
    int heartsAmount = 0;
    int crossedOutHeartsAmount = 0;
    int ticketsAmount = 0;
    int crossedOutTicketsAmount = 0;
    int profitValue = 0;
    bool isNoAds = false;
    bool isTheBest = false;
    bool isAdBonus = false;
    float priceInGBP = 0.0f;
    int offerTypeInt = 0;
    int offerDurationInSeconds = 0;
    AdBonusLimits adBonusLimits;
    OffersCondition offersCondition;

    template <class V> void Fields(V& v) {
        v("marketID", marketID);
        v("offerTypeEnum", offerTypeEnum);
        v("toExcludePackFromStore", toExcludePackFromStore);
        v("toEnableForAdStore", toEnableForAdStore);
        v("heartsAmount", heartsAmount);
        v("crossedOutHeartsAmount", crossedOutHeartsAmount);
        v("ticketsAmount", ticketsAmount);
        v("crossedOutTicketsAmount", crossedOutTicketsAmount);
        v("profitValue", profitValue);
        v("isNoAds", isNoAds);
        v("isTheBest", isTheBest);
        v("isAdBonus", isAdBonus);
        v("priceInGBP", priceInGBP);
        v("offerTypeInt", offerTypeInt);
        v("offerDurationInSeconds", offerDurationInSeconds);
        v("adBonusLimits", adBonusLimits);
        v("offersCondition", offersCondition);
    }
};
