// The facade's economy reports: adverts, currency flows, purchases, offers, the slot
// machine and the spend tiers.
#include "accounts/AnalyticsC.h"

#include "foundation/Extensions.h"
#include "foundation/OwnDebug.h"

#include <exception>

const char* AnalyticsC::SectionName(EShopSection section) {
    switch (section) {
    case EShopSection::VIP:
        return "VIP";
    case EShopSection::Hearts:
        return "Hearts";
    case EShopSection::Tickets:
        return "Tickets";
    case EShopSection::MixedPacks:
        return "MixedPacks";
    case EShopSection::Offers:
        return "Offers";
    }
    // Reached only by a value outside the listed cases. SlotMachine uses the result as a parameter
    // name, so a new section needs its own case above.
    return "";
}

namespace {

// Any type other than Rewarded is reported as Interstitial, so a third enum value would need its
// own branch.
const char* adTypeName(AnalyticsC::AdType type) {
    return type == AnalyticsC::AdType::Rewarded ? "Rewarded" : "Interstitial";
}

// The strings go out as event values exactly as spelled; altering one would split its reports
// between two names.
const char* placementName(AnalyticsC::AdPlaycement placement) {
    switch (placement) {
    case AnalyticsC::AdPlaycement::Shop:
        return "Shop";
    case AnalyticsC::AdPlaycement::PremiumChioce:
        return "PremiumChioce";
    case AnalyticsC::AdPlaycement::EndChapter:
        return "EndChapter";
    case AnalyticsC::AdPlaycement::ReSetStory:
        return "ReSetStory";
    case AnalyticsC::AdPlaycement::Calendar:
        return "Calendar";
    case AnalyticsC::AdPlaycement::PremiumChioce4RewardedVidio:
        return "PremiumChioce4RewardedVidio";
    }
    return "";
}

const char* viewingName(AnalyticsC::AdsViewingResult result) {
    switch (result) {
    case AnalyticsC::AdsViewingResult::Skipped:
        return "Skipped";
    case AnalyticsC::AdsViewingResult::Successfully:
        return "Successfully";
    case AnalyticsC::AdsViewingResult::Unavailable:
        return "Unavailable";
    }
    return "";
}

} // namespace

// Unlike most reports here, this one also goes out in debug state, with the DEBUG parameter
// telling the two kinds apart. It does not look at Active either.
void AnalyticsC::VideoAdEvent(AdType type, AdPlaycement placement, AdsViewingResult result,
                              const std::string& bookInfo) {
    SerializableCustomEventParams params;
    params.AddParam("DEBUG", IsDebugState() ? "True" : "False");
    params.AddParam("AdType", adTypeName(type));
    params.AddParam("AdPlaycement", placementName(placement));
    params.AddParam("AdsViewingResult", viewingName(result));
    params.AddParam("BookInfo", bookInfo);
    sendCustom("VideoAdEvent", params);
}

// Needs both gates open: Init must have turned Active on, and the run must not be in debug state.
void AnalyticsC::SendCheckAdvertismentEvent() {
    if (!Active || IsDebugState()) return;
    sendCustom("VideoAdWasRequested");
}

void AnalyticsC::SendNoAdvertismentEvent() {
    if (!Active || IsDebugState()) return;
    sendCustom("VideoAdIsntExist");
}

// The key becomes the parameter's name, so key "Hearts" with amount 5 is reported as Hearts=5.
void AnalyticsC::VideoAdReward(const std::string& key, int amount) {
    SerializableCustomEventParams params;
    params.AddParam(key, amount);
    logAndSendUnlessDebug("VideoAdReward", params);
}

void AnalyticsC::CurrencyAccrural(int amount, const std::string& currency, int accrualType) {
    if (IsDebugState()) return;
    if (services_.analytics) services_.analytics->CurrencyAccrual(amount, currency, accrualType);
}

void AnalyticsC::InAppPurchase(const std::string& spendPlace, const std::string& purchaseType, int quantity,
                               int price, const std::string& currency) {
    if (IsDebugState()) return;
    if (services_.analytics)
        services_.analytics->VirtualPurchase(spendPlace, purchaseType, quantity, price, currency);
}

void AnalyticsC::RealPayment(const std::string& transactionId, double price, const std::string& productId,
                             const std::string& currencyCode, const std::string& /*storeEvent*/) {
    if (IsDebugState()) return;
    // One try block covers both services: if the token service throws, the analytics call is
    // skipped as well. The error is logged, and the named purchase event after the block is still
    // sent.
    try {
        if (services_.tokens)
            services_.tokens->TrackRevenue(settings_.revenueToken, price, currencyCode, transactionId);
        if (services_.analytics)
            services_.analytics->RealPayment(transactionId, price, productId, currencyCode);
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
    sendNamed("af_purchase",
              {{"af_content_id", productId}, {"af_revenue", AnalyticsRealText(price)}, {"af_currency", currencyCode}});
}

// The revenue text is not used; the call only passes the fact of a purchase on to the OnPurchase
// link, which WireAnalytics points at the social module.
void AnalyticsC::SendIAPData(const std::string& /*revenueData*/) {
    if (!Active || IsDebugState()) return;
    if (links_.OnPurchase) links_.OnPurchase();
}

// The parameter type needs the leading "::" because inside the class OfferJournal names this
// method, not the record.
void AnalyticsC::OfferJournal(const ::OfferJournal& entry) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("OfferType", std::string(ToString(entry.offerType)));
    params.AddParam("OfferDuration", Extensions::FormatedDateTime(
                                         engine::TimeSpan::fromSeconds(entry.durationInseconds), ":"));
    // The minimum date marks an offer with no purchase, and PurchaseSpan is then left out.
    // Otherwise it is the time from activation to purchase, not a date.
    if (entry.purchaseDateTime != engine::DateTime::minValue())
        params.AddParam("PurchaseSpan", Extensions::FormatedDateTime(
                                            entry.purchaseDateTime - entry.acctivationDateTime, ":"));
    sendCustom("OffersJournal", params);
}

void AnalyticsC::AdvertisingPurchasingJournal(const InAppData& pack) {
    if (IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("MarketID", pack.marketID);
    sendCustom("SpecialCountryPurchasingJournal", params);
}

// The spin and the winnings are independent, so one event may carry either, both or neither. A
// spin with button 1, Tickets and 50 gives SpeenX5, Tickets and 50; winnings of 10 hearts add
// Hearts=10.
void AnalyticsC::SlotMachine(const std::optional<SlotSpin>& spin,
                             const std::optional<std::map<EShopSection, int>>& won) {
    SerializableCustomEventParams params;
    if (spin) {
        // Only 1 selects SpeenX5; every other number is reported as SpeenX1.
        params.AddParam("SpeenButton", spin->speenButton == 1 ? "SpeenX5" : "SpeenX1");
        params.AddParam("SpeenCurrency", SectionName(spin->currency));
        params.AddParam("SpeenValue", spin->value);
    }
    if (won)
        for (const auto& [section, amount] : *won)
            params.AddParam(SectionName(section), amount);
    logAndSendUnlessDebug("SlotMachine", params);
}

void AnalyticsC::SendOverallUserSpent(float sumUsd) {
    // The tiers are tested against nine tenths of the sum, so they begin at about 3.33, 5.56 and
    // 27.78 of sumUsd. For example, 30 becomes 27 and picks the top tier, 5 becomes 4.5 and picks
    // the low one, and 3 becomes 2.7 and picks none.
    const float sum = 0.9f * sumUsd;
    std::string token;
    // Tested from the highest tier down so that one call sends at most one token; in the opposite
    // order a large sum would stop at the low tier.
    if (sum >= 25.0f)
        token = settings_.spendTierTop;
    else if (sum >= 5.0f)
        token = settings_.spendTierMiddle;
    else if (sum >= 3.0f)
        token = settings_.spendTierLow;
    OwnDebug::Log("SendOverallUserSpent " + token, 0);
    // The token is empty below the lowest tier, and also when the setting for the chosen tier is
    // blank. Nothing is remembered between calls, so a repeated sum sends its token again.
    if (!token.empty()) sendToken(token);
}
