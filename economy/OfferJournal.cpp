// The offer journal: every offer that was opened, when, for how long and when it was bought.
#include "economy/JournalRecords.h"

#include "accounts/AnalyticsC.h"
#include "economy/OfferController.h"
#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>
#include <cmath>

namespace {

engine::DateTime now() {
    return GlobalTime::CurrentLocalDateTime();
}

// A view into the live save, not a copy: appending to the journal may move the entries, so use it
// before any change. Without save data it is empty, which the searches below read as "no such
// offer".
std::span<const OfferJournal> savedList() {
    const std::vector<OfferJournal>* list = OfferJournal::offerJournalList();
    return list ? std::span<const OfferJournal>(*list) : std::span<const OfferJournal>();
}

} // namespace

// A minimum date as activation means "opened now". The purchase count is a snapshot of the
// shopping journal's size, 0 while there is no save or no statistics.
OfferJournal::OfferJournal(OfferType offer, int duration, engine::DateTime activation)
    : offerType(offer), acctivationDateTime(activation.isMinValue() ? now() : activation),
      durationInseconds(duration) {
    const SaveLoadData* data = SLS::Data();
    purchasesCountAtActivationTime =
        data && data->Stats ? static_cast<int>(data->Stats->shoppingJournalList.size()) : 0;
}

// The end is exclusive: an offer of 3600 seconds is active at 3599 elapsed and over at 3600, and
// one of duration 0 is never active from its opening on.
bool OfferJournal::IsActiveAt(engine::DateTime at) const {
    return !IsBought() && GlobalTime::SecondsBetween(acctivationDateTime, at) < durationInseconds;
}

// Whole seconds, rounded down and never negative: with 0.5 seconds left this answers 0 while
// IsActiveAt still answers true. A purchase does not shorten the result.
int OfferJournal::TimeLeftAt(engine::DateTime at) const {
    const double left = durationInseconds - GlobalTime::SecondsBetween(acctivationDateTime, at);
    return std::max(0, static_cast<int>(std::trunc(left)));
}

std::vector<OfferJournal>* OfferJournal::offerJournalList() {
    SaveLoadData* data = SLS::Data();
    if (!data) return nullptr;
    // Statistics are created on first use, so null means only that no save data is loaded.
    if (!data->Stats) data->Stats.emplace();
    return &data->Stats->offerJournalList;
}

std::vector<OfferJournal> OfferJournal::GetAllActiveOffers(std::span<const OfferJournal> list,
                                                           engine::DateTime at) {
    std::vector<OfferJournal> out;
    for (const OfferJournal& entry : list)
        if (entry.IsActiveAt(at)) out.push_back(entry);
    return out;
}

std::vector<OfferJournal> OfferJournal::GetAllActiveOffers() {
    return GetAllActiveOffers(savedList(), now());
}

// One kind can be journalled several times; entries are appended, so the search from the back
// finds the latest opening. The answer is a copy, and changing it leaves the journal as it was.
std::optional<OfferJournal> OfferJournal::GetLastOffer(OfferType ofer) {
    const std::span<const OfferJournal> list = savedList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->offerType == ofer) return *it;
    return std::nullopt;
}

std::optional<OfferJournal> OfferJournal::GetLastOffer(const InAppData& inAppData) {
    if (!inAppData.saleItemSet) return std::nullopt;
    return GetLastOffer(static_cast<OfferType>(inAppData.saleItemSet->offerTypeInt));
}

std::optional<OfferJournal> OfferJournal::GetLastOffer(const std::string& offerTypeString) {
    // A text that names no kind turns into None, so the search is then for entries of kind None.
    return GetLastOffer(OfferTypeFromString(offerTypeString));
}

std::optional<OfferJournal> OfferJournal::GetFirstOffer(OfferType ofer) {
    for (const OfferJournal& entry : savedList())
        if (entry.offerType == ofer) return entry;
    return std::nullopt;
}

int OfferJournal::GetTimeLeft(OfferType ofer) {
    const std::optional<OfferJournal> last = GetLastOffer(ofer);
    return last ? last->TimeLeftAt(now()) : 0;
}

void OfferJournal::SetIntoList(OfferType ofer) {
    // The duration is fixed in the entry at opening; a later change in the catalogue does not move
    // the end of an offer already running.
    OfferJournal entry(ofer, OfferController::GetOfferDurationInSecond(ofer));
    if (std::vector<OfferJournal>* list = offerJournalList()) list->push_back(entry);
    SLS::Save();
}

void OfferJournal::SetCurrentPurchaseDateTime(const InAppData& inAppData) {
    std::vector<OfferJournal>* list = offerJournalList();
    if (!list || !inAppData.saleItemSet) return;
    const auto kind = static_cast<OfferType>(inAppData.saleItemSet->offerTypeInt);
    // Only the latest opening of the kind is marked as bought. If the kind was never journalled,
    // nothing is reported or saved and the strip stays as it is.
    auto last = std::find_if(list->rbegin(), list->rend(), [kind](const OfferJournal& e) { return e.offerType == kind; });
    if (last == list->rend()) return;
    // Stamped before the report, the save and the rebuild of the strip, since all three work from
    // the updated entry.
    last->purchaseDateTime = now();
    if (AnalyticsC* analytics = AnalyticsC::Instance()) analytics->OfferJournal(*last);
    SLS::Save();
    // A bought offer is no longer on sale: its banner leaves the strip now.
    OfferController::ToCheckAndShowOfferBanner();
}
