#pragma once
// One store pack or offer of the server catalogue. The shopping journal stores it whole
// inside each product record, so the save carries these keys too.
#include <string>
#include <vector>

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
