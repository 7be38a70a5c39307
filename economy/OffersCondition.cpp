// The offer rules: whether an offer of the catalogue may open now, from the journals, the
// balances and the screen. They hold no state.
#include "economy/SaleItemSet.h"

#include "economy/OfferLinks.h"
#include "economy/OfferSituation.h"
#include "economy/Purchaser.h"
#include "foundation/EngagementController.h"
#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>
#include <cmath>

namespace {

// `at` has come by `now` (UTC instants, so a change of the zone's offset moves nothing).
bool reached(const std::optional<engine::DateTime>& at, engine::DateTime now) {
    // The optional date carries three answers: none means the awaited event has not happened, so
    // the rule fails; the minimum date means there is nothing to wait for; any other is an
    // instant, and reaching it exactly is enough.
    if (!at) return false;
    if (at->isMinValue()) return true;
    return GlobalTime::SecondsBetween(*at, now) >= 0;
}

OfferType kindOf(const SaleItemSet& s) {
    return static_cast<OfferType>(s.offerTypeInt);
}

// Conversion kinds are those the first filter bars as soon as the shopping journal holds any
// purchase.
bool isConversion(OfferType kind) {
    const auto& list = OffersCondition::conversionOffers;
    return std::find(list.begin(), list.end(), kind) != list.end();
}

} // namespace

OfferSituation OfferSituation::Current() {
    OfferSituation s;
    s.now = GlobalTime::CurrentLocalDateTime();
    if (const SaveLoadData* data = SLS::Data(); data && data->Stats) {
        // The spans refer to the save's own vectors, so nothing is copied; without save data they
        // stay empty and the rules see a player with no history.
        s.sessions = data->Stats->SessionJournalList;
        s.shoppings = data->Stats->shoppingJournalList;
        s.ads = data->Stats->adJournalList;
        s.offers = data->Stats->offerJournalList;
    }
    // The session under way is counted before the save has copied it in.
    if (const std::vector<SessionData>* live = EngagementController::GetUpdatedSessionsData()) s.sessions = *live;
    if (const SaveLoadSystem* save = SaveLoadSystem::Instance) {
        s.heartsCount = save->Hearts;
        s.ticketsCount = save->Tickets;
    }
    s.readingState = OfferLinks::IsReadingState();
    s.openPages = OfferLinks::OpenPageKinds();
    return s;
}

bool OfferSituation::IsPageOpen(UIUnitsNames kind) const {
    return std::find(openPages.begin(), openPages.end(), kind) != openPages.end();
}

// The pointer leads into the viewed journal and lives no longer than the view does.
const OfferJournal* OfferSituation::LastOffer(OfferType kind) const {
    for (auto it = offers.rbegin(); it != offers.rend(); ++it)
        if (it->offerType == kind) return &*it;
    return nullptr;
}

// A duration function set by hand replaces the product catalogue, so a rule can be worked out
// without a loaded store.
int OfferSituation::OfferDuration(OfferType kind) const {
    return offerDuration ? offerDuration(kind) : OffersCondition::GetOfferDuration(kind);
}

int OffersCondition::GetOfferDuration(OfferType offerType) {
    const InAppData* offer = Purchaser::GetOfferInAppData(offerType);
    return offer && offer->saleItemSet ? offer->saleItemSet->offerDurationInSeconds : 0;
}

// Searches the whole shopping journal, not the offer journal, so a purchase still counts after the
// opened offers have been cleared.
bool OffersCondition::WasOfferPurchased(OfferType offerEnum, const OfferSituation& s) {
    return std::any_of(s.shoppings.begin(), s.shoppings.end(), [offerEnum](const ShoppingJournal& record) {
        return record.inAppData && record.inAppData->saleItemSet &&
               record.inAppData->saleItemSet->offerTypeInt == static_cast<int>(offerEnum);
    });
}

// Finds when the offer this one must follow came to an end. With no such offer the answer is the
// minimum date; if it was bought, the purchase date; if only opened, its activation plus its
// duration, which may still lie ahead; if it was neither opened nor bought, none.
std::optional<engine::DateTime> OffersCondition::GetEndTimeAffectingOffer(const SaleItemSet& saleItemSet,
                                                                          const OfferSituation& s) {
    const auto affecting = static_cast<OfferType>(saleItemSet.offersCondition.affectingOfferInt);
    if (affecting == OfferType::None) return engine::DateTime::minValue();
    const OfferJournal* last = s.LastOffer(affecting);
    if (last && last->IsBought()) return last->purchaseDateTime;
    // The length is looked up from the catalogue by kind; the duration stored in the journal entry
    // is not used here.
    if (last) return last->acctivationDateTime.addSeconds(s.OfferDuration(affecting));
    // Bought, but the offer journal was cleared while the shopping journal was not: the wait
    // runs from the purchase itself.
    for (auto it = s.shoppings.rbegin(); it != s.shoppings.rend(); ++it)
        if (it->inAppData && it->inAppData->saleItemSet &&
            it->inAppData->saleItemSet->offerTypeInt == static_cast<int>(affecting))
            return it->dateTime;
    return std::nullopt;
}

// Adds the pause between the two offers. If the affecting offer opened at 12:00, lasts 3600
// seconds and the pause is 7200, it ends at 13:00 and this one may open from 15:00.
std::optional<engine::DateTime> OffersCondition::GetActivationTimeWithAffectingOffer(const SaleItemSet& saleItemSet,
                                                                                     const OfferSituation& s) {
    std::optional<engine::DateTime> end = GetEndTimeAffectingOffer(saleItemSet, s);
    // None and the minimum date pass through unchanged, because reached() gives both a special
    // meaning.
    if (!end || end->isMinValue()) return end;
    return end->addSeconds(saleItemSet.offersCondition.timeBetweenOffersInSeconds);
}

// Until the offer has opened once, the affecting offer decides. After that only its own last
// opening counts: opened at 10:00 for 3600 seconds with an interval of 86400, it may return at
// 11:00 the next day.
std::optional<engine::DateTime> OffersCondition::GetActivationTimeForRepeatingOffer(const SaleItemSet& saleItemSet,
                                                                                    const OfferSituation& s) {
    const OfferJournal* last = s.LastOffer(kindOf(saleItemSet));
    if (!last) return GetActivationTimeWithAffectingOffer(saleItemSet, s);
    return last->acctivationDateTime.addSeconds(
        static_cast<double>(saleItemSet.offerDurationInSeconds) +
        saleItemSet.offersCondition.repeatingOfferIntervalInSeconds);
}

// Counts advert views that were not refused and are no older than the span, its edge included.
// With 3 views wanted in 600 seconds, ages of 100, 500 and 700 give only 2 and the rule fails.
bool OffersCondition::GetStateForAdsOffer(int minCountAds, int minSpanInSeconds, const OfferSituation& s) {
    const int views = static_cast<int>(std::count_if(s.ads.begin(), s.ads.end(), [&](const AdJournal& record) {
        return !record.refused && GlobalTime::SecondsBetween(record.date, s.now) <= minSpanInSeconds;
    }));
    return views >= minCountAds;
}

bool OffersCondition::CanPassFirstFilter(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    // One offer at a time: an active offer of any kind blocks all the others. The situation's own
    // journal and clock are passed in, so a situation written by hand is judged by its own data
    // and not by the live save.
    if (!OfferJournal::GetAllActiveOffers(s.offers, s.now).empty()) return false;
    if (isConversion(kindOf(saleItemSet)) && !s.shoppings.empty()) return false;
    return !saleItemSet.toExcludePackFromStore;
}

// The wait runs from the affecting offer alone, even if this kind has been open before; what ends
// it for good is a purchase of the same kind.
bool OffersCondition::GetHornsState(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    return static_cast<int>(s.sessions.size()) >= saleItemSet.offersCondition.minLaunchesNumber &&
           reached(GetActivationTimeWithAffectingOffer(saleItemSet, s), s.now) &&
           !WasOfferPurchased(kindOf(saleItemSet), s);
}

// Comes back after each interval until it has been bought once.
bool OffersCondition::GetSmilesState(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    return reached(GetActivationTimeForRepeatingOffer(saleItemSet, s), s.now) &&
           !WasOfferPurchased(kindOf(saleItemSet), s);
}

// Needs the store page open and enough recent views. A purchase of this kind does not end it; it
// goes on returning at its interval.
bool OffersCondition::GetAdsConditionOffersState(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    const AdCriteria& ads = saleItemSet.offersCondition.adCriteria;
    return s.IsPageOpen(UIUnitsNames::Store) && GetStateForAdsOffer(ads.adCount, ads.timeLimitInSeconds, s) &&
           reached(GetActivationTimeForRepeatingOffer(saleItemSet, s), s.now);
}

// The flags choose which balance is tested, and the criteria act as upper limits: with
// minHeartsCount 20, a balance of 20 passes and 21 fails. A balance whose flag is off is ignored.
bool OffersCondition::GetCurrensyConditionOffersdState(const SaleItemSet& saleItemSet, bool isHeartsMin,
                                                       bool isTicketsMin, const OfferSituation& s) {
    const CurrencyCriteria& c = saleItemSet.offersCondition.currencyCriteria;
    if (isHeartsMin && s.heartsCount > c.minHeartsCount) return false;
    if (isTicketsMin && s.ticketsCount > c.minTicketsCount) return false;
    return reached(GetActivationTimeForRepeatingOffer(saleItemSet, s), s.now);
}

// Opens only while reading, and not on top of the end-of-chapter page.
bool OffersCondition::GetForPremiumChoices(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    return s.readingState && !s.IsPageOpen(UIUnitsNames::EndChapterPage) &&
           reached(GetActivationTimeForRepeatingOffer(saleItemSet, s), s.now);
}

// Measures the gap between the starts of the two latest sessions, so the session under way must
// already be in the list, as Current() arranges. At least three sessions are required, which also
// keeps both indexes in range.
bool OffersCondition::GetWelcomeBackState(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    if (s.sessions.size() < 3) return false;
    const engine::DateTime last = s.sessions[s.sessions.size() - 1].StartDateTime;
    const engine::DateTime before = s.sessions[s.sessions.size() - 2].StartDateTime;
    // Only whole days count: a gap of 2 days and 23 hours is 2, which fails a condition of 3.
    const double days = std::trunc(GlobalTime::SecondsBetween(before, last) / 86400.0);
    return days >= saleItemSet.offersCondition.daysSinceLastLogin;
}

bool OffersCondition::GetMerryXmassState(const SaleItemSet& saleItemSet,
                                         const std::vector<OfferJournal>& activeOffersList,
                                         const OfferSituation& s) {
    const OfferType kind = kindOf(saleItemSet);
    if (std::any_of(activeOffersList.begin(), activeOffersList.end(),
                    [kind](const OfferJournal& e) { return e.offerType == kind; }))
        return false;
    const OffersCondition& c = saleItemSet.offersCondition;
    // A range needs both its ends and lies within a single month. Both days are included: from 20
    // to 27, the 27th still passes and the 28th does not.
    if (c.daysFromTo.size() < 2 || s.now.month() != c.monthNumber) return false;
    return s.now.day() >= c.daysFromTo[0] && s.now.day() <= c.daysFromTo[1];
}

// The common filter runs first, so each case below only adds what is special to its kind. Kinds
// that share a case differ only through the numbers in their catalogue records.
bool OffersCondition::IsTimeToActivate(const SaleItemSet& saleItemSet, const OfferSituation& s) {
    if (!CanPassFirstFilter(saleItemSet, s)) return false;
    const OfferType kind = kindOf(saleItemSet);
    switch (kind) {
    case OfferType::FirstEntry:
        // Opens once: any journal entry of this kind, running or long over, rules it out.
        return !s.sessions.empty() && !s.LastOffer(kind);
    case OfferType::FirstPurchase:
        // Exactly one purchase is required, so the chance passes with the second one even if the
        // offer never opened.
        return s.shoppings.size() == 1 && !s.LastOffer(kind);
    case OfferType::Horn:
    case OfferType::HornPoor:
        return GetHornsState(saleItemSet, s);
    case OfferType::Smile:
    case OfferType::SmilePoor:
        return GetSmilesState(saleItemSet, s);
    case OfferType::LuckyDay:
    case OfferType::LuckyDayPoor:
    case OfferType::SecretOffer:
        return GetAdsConditionOffersState(saleItemSet, s);
    case OfferType::AdventureRoad:
    case OfferType::FabulousChance:
        // The flags select hearts here and tickets in the next case.
        return GetCurrensyConditionOffersdState(saleItemSet, true, false, s);
    case OfferType::HappyTickets:
    case OfferType::EndlessJourney:
        return GetCurrensyConditionOffersdState(saleItemSet, false, true, s);
    case OfferType::UnlimitedChoice:
    case OfferType::HappyHours:
        return GetForPremiumChoices(saleItemSet, s);
    case OfferType::WelcomeBack:
        return GetWelcomeBackState(saleItemSet, s);
    // These kinds never open through this check, whatever their records say.
    case OfferType::None:
    case OfferType::MerryXmas:
    case OfferType::HelpingHand:
        return false;
    }
    // Reached when the catalogue's number matches no listed kind; such an offer does not open.
    return false;
}

bool OffersCondition::IsTimeToActivate(const SaleItemSet& saleItemSet) {
    // Gathers a new situation on every call; to test many offers against one and the same moment,
    // build it once and use the other overload.
    return IsTimeToActivate(saleItemSet, OfferSituation::Current());
}
