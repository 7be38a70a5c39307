// The facade's reports of the store, the VIP panel, book offers and the hard-offer module.
#include "accounts/AnalyticsC.h"

#include "foundation/OwnDebug.h"

namespace {

// Builds the custom analytics events for the store, the VIP panel, book offers and the hard-offer
// module. A report copies its arguments or a visit record into named parameters and passes them on
// under a fixed event name. The store, VIP and book-offer reports return at once while Active is
// false. The two close reports also work out PlayerIdle and write it back into the caller's record
// before sending. Most reports leave the debug check to logAndSendUnlessDebug, while the
// book-offer ones and HOM_StartOffer_Showed test IsDebugState() themselves and then call
// sendCustom. Booleans go out as 1 or 0 through flag.
int flag(bool b) {
    return b ? 1 : 0;
}

} // namespace

// Reads a snapshot the caller has already filled in. Nothing is computed here, so counters such as
// TotalShopOpenings must be up to date before the call.
void AnalyticsC::SendOpenShopPanelEvent(const OpenShopUserStats& stats) {
    if (!Active) return;
    SerializableCustomEventParams params;
    params.AddParam("LastOpenedChapter", stats.LastOpenedChapter);
    params.AddParam("LastOpenedStory", stats.LastOpenedStory);
    params.AddParam("LastPhraseTechID", stats.LastPhraseTechID);
    params.AddParam("OpenedFromMenu", stats.OpenedFromMenu);
    params.AddParam("TotalChaptersCount", stats.TotalChaptersCount);
    params.AddParam("TotalShopOpenings", stats.TotalShopOpenings);
    params.AddParam("TicketsCount", stats.TicketsCount);
    params.AddParam("HeartsCount", stats.HeartsCount);
    logAndSendUnlessDebug("OpenShop", params);
}

// The record is taken by non-const reference because PlayerIdle is an output: whatever the caller
// stored there is replaced. While Active is false the record stays as it was, so PlayerIdle can be
// relied on only after an active call.
void AnalyticsC::SendClosedShopEvent(WhatUserDidInTheShop& record) {
    if (!Active) return;
    // What was bought does not count: a visit without any other action is idle.
    const bool triedNothing = !record.PlayerTriedToBuyItem || record.PlayerTriedToBuyItem->empty();
    // One action is enough to clear the flag. A visit with no scroll, no video, no VIP panel and
    // an item id of "" gives true and is sent as 1; the same visit with PlayerScrolled set gives
    // false and is sent as 0. This has to run before the parameters are filled, since PlayerIdle
    // is the first of them.
    record.PlayerIdle = !record.PlayerScrolled && !record.PlayerWatchedVideoAd && triedNothing &&
                        !record.PlayerOpenedVipPanel;
    SerializableCustomEventParams params;
    params.AddParam("PlayerIdle", flag(record.PlayerIdle));
    params.AddParam("PlayerScrolled", flag(record.PlayerScrolled));
    params.AddParam("PlayerWatchedVideoAd", flag(record.PlayerWatchedVideoAd));
    // The optional is passed on unopened, so an absent item and an empty one reach AddParam as
    // different values, although the idle test above treats them alike.
    params.AddParam("PlayerTriedToBuyItem", record.PlayerTriedToBuyItem);
    params.AddParam("PlayerBuyedItem", record.PlayerBuyedItem);
    params.AddParam("PlayerOpenedVipPanel", flag(record.PlayerOpenedVipPanel));
    logAndSendUnlessDebug("CloseShop", params);
}

void AnalyticsC::SendReduceWaitingTryEvent(int dayCount) {
    if (!Active) return;
    SerializableCustomEventParams params;
    params.AddParam("DayCount", dayCount);
    logAndSendUnlessDebug("TryReduceTicketsWaiting", params);
}

// Like the shop report, this overwrites PlayerIdle in the caller's record.
void AnalyticsC::SendClosedVIPEvent(WhatUserDidInTheVipPanel& record) {
    if (!Active) return;
    // Acceptance is left out of the test: a record with only PlayerAcceptedOffer set still counts
    // as idle, so a caller that sets it should set PlayerTriedToAccept too.
    record.PlayerIdle = !record.PlayerScrolled && !record.PlayerTriedToAccept;
    SerializableCustomEventParams params;
    params.AddParam("PlayerIdle", flag(record.PlayerIdle));
    params.AddParam("PlayerScrolled", flag(record.PlayerScrolled));
    params.AddParam("PlayerTriedToAccept", flag(record.PlayerTriedToAccept));
    params.AddParam("PlayerAcceptedOffer", flag(record.PlayerAcceptedOffer));
    logAndSendUnlessDebug("CloseVIP", params);
}

void AnalyticsC::SendBookOfferActivatedEvent(const std::string& bookId, int chapterN,
                                             const std::string& lastTechId, const std::string& offerId,
                                             const std::string& systemName) {
    // The debug state is tested before anything is built, so a debug run does not reach
    // PrintParams either. That early exit is what allows the direct sendCustom call at the end.
    if (!Active || IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.AddParam("LastTechID", lastTechId);
    params.AddParam("OfferID", offerId);
    params.AddParam("SystemName", systemName);
    params.PrintParams();
    sendCustom("BO_OfferWasActivated", params);
}

// Carries the time since activation in place of the last tech id. The caller measures those
// seconds; no activation time is kept here.
void AnalyticsC::SendBookOfferBoughtEvent(const std::string& bookId, int chapterN, const std::string& offerId,
                                          const std::string& systemName, int secondsSinceActivation) {
    if (!Active || IsDebugState()) return;
    SerializableCustomEventParams params;
    params.AddParam("BookID", bookId);
    params.AddParam("ChapterN", chapterN);
    params.AddParam("OfferID", offerId);
    params.AddParam("SystemName", systemName);
    params.AddParam("TimeAfterActivation", secondsSinceActivation);
    params.PrintParams();
    sendCustom("BO_OfferWasBought", params);
}

// The log line is written in a debug run too; only the send is held back. The event has no
// parameters, so it uses the sendCustom form that takes just a name.
void AnalyticsC::HOM_StartOffer_Showed() {
    OwnDebug::Log("HOM_StartOffer_Showed", 0);
    if (!IsDebugState()) sendCustom("HOM_StartOffer_Showed");
}

void AnalyticsC::HOM_StartOffer_Buyed(const std::string& configName, int offerN, int timeToPurchase,
                                      int buyedCount) {
    // The placeholders are positional, so the value list must keep the order of the signature:
    // "cfg", 2, 30 and 1 are logged as HOM_StartOffer_Buyed(cfg, 2, 30, 1).
    OwnDebug::LogFormat("HOM_StartOffer_Buyed({0}, {1}, {2}, {3})",
                        {configName, offerN, timeToPurchase, buyedCount});
    SerializableCustomEventParams params;
    params.AddParam("ConfigName", configName);
    params.AddParam("OfferN", offerN);
    params.AddParam("TimeToPurchase", timeToPurchase);
    params.AddParam("BuyedCount", buyedCount);
    logAndSendUnlessDebug("HOM_StartOffer_Buyedd", params);
}

// Shares ConfigName, OfferID and ProfitMode with the purchase report below, so a showing and a
// purchase of one offer can be matched by these keys.
void AnalyticsC::HOM_SpecialOffer_Showed(const std::string& configName, const std::string& offerId,
                                         int profitMode) {
    OwnDebug::LogFormat("HOM_SpecialOffer_Showed({0}, {1}, {2})", {configName, offerId, profitMode});
    SerializableCustomEventParams params;
    params.AddParam("ConfigName", configName);
    params.AddParam("OfferID", offerId);
    params.AddParam("ProfitMode", profitMode);
    logAndSendUnlessDebug("HOM_SpecialOffer_Showed", params);
}

void AnalyticsC::HOM_SpecialOffer_Buyed(const std::string& configName, const std::string& offerId, double price,
                                        double profit, int profitMode, int timeToPurchase, int buyedCount) {
    // Seven values fill {0} to {6}. A new argument needs a placeholder here as well as its own
    // AddParam, because the log text and the event are built separately.
    OwnDebug::LogFormat("HOM_SpecialOffer_Buyed({0}, {1}, {2}, {3}, {4}, {5}, {6})",
                        {configName, offerId, price, profit, profitMode, timeToPurchase, buyedCount});
    SerializableCustomEventParams params;
    params.AddParam("ConfigName", configName);
    params.AddParam("OfferID", offerId);
    params.AddParam("Price", price);
    params.AddParam("Profit", profit);
    params.AddParam("ProfitMode", profitMode);
    params.AddParam("TimeToPurchase", timeToPurchase);
    params.AddParam("BuyedCount", buyedCount);
    logAndSendUnlessDebug("HOM_SpecialOffer_Buyed", params);
}

// Takes no offer id: the configuration name and the offer number together tell which offer was
// bought.
void AnalyticsC::HOM_NonPayedUser_Purchase(const std::string& configName, int offerN, int timeToPurchase) {
    OwnDebug::LogFormat("HOM_NonPayedUser_Purchase({0}, {1}, {2})", {configName, offerN, timeToPurchase});
    SerializableCustomEventParams params;
    params.AddParam("ConfigName", configName);
    params.AddParam("OfferN", offerN);
    params.AddParam("TimeToPurchase", timeToPurchase);
    logAndSendUnlessDebug("HOM_NonPayedUser_Purchase", params);
}
