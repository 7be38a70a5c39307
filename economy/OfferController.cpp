// The offer controller: opening offers and the home's strip of offer banners.
#include "economy/OfferController.h"

#include "accounts/AnalyticsC.h"
#include "economy/JournalRecords.h"
#include "economy/OfferBannerHandler.h"
#include "economy/OfferLinks.h"
#include "economy/OfferPopUpHandler.h"
#include "economy/OfferSituation.h"
#include "economy/Purchaser.h"
#include "engine/core/Engine.h"
#include "foundation/EngagementController.h"
#include "foundation/GlobalTime.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>
#include <cmath>

bool OfferController::TryActivateOffer(const std::vector<OfferType>& offers) {
    // While activation is off nothing happens at all, not even the redraw of the strip, so false
    // does not tell whether the strip was refreshed.
    if (!activationEnabled) return false;
    std::optional<InAppData> upcoming = ToGetUpcomingOffer(offers);
    if (!upcoming) {
        // Offers opened in an earlier session still run: their banners come back.
        ToCheckAndShowOfferBanner();
        return false;
    }
    // ShowOffer redraws the strip itself, so both outcomes end with up-to-date banners.
    ActivateUpcomingOffer(upcoming);
    return true;
}

namespace {

std::optional<InAppData> firstThatMayOpen(const std::vector<InAppData>& candidates) {
    // One snapshot of the situation serves all candidates, so they are judged against the same
    // state. The first match wins, which makes the order of the list the order of priority.
    const OfferSituation situation = OfferSituation::Current();
    for (const InAppData& offer : candidates)
        if (offer.saleItemSet && OffersCondition::IsTimeToActivate(*offer.saleItemSet, situation)) return offer;
    return std::nullopt;
}

} // namespace

std::optional<InAppData> OfferController::ToGetUpcomingOffer(const std::vector<OfferType>& offers) {
    return firstThatMayOpen(Purchaser::GetTheOffers(offers));
}

std::optional<InAppData> OfferController::ToGetUpcomingOffer() {
    // Without a list of kinds the whole Offers section competes, in the order the purchaser
    // returns it.
    return firstThatMayOpen(Purchaser::GetProguctList(EShopSection::Offers));
}

void OfferController::ActivateUpcomingOffer(const std::optional<InAppData>& offerToActivate) {
    if (offerToActivate && offerToActivate->saleItemSet)
        ShowOffer(static_cast<OfferType>(offerToActivate->saleItemSet->offerTypeInt));
}

void OfferController::ShowOffer(OfferType offer) {
    // The journal entry comes first: the analytics report reads it back as the kind's last entry,
    // and the strip is rebuilt from the active entries, so the new offer would be missing from
    // both otherwise.
    OfferJournal::SetIntoList(offer);
    CreateOfferPopUpAndShow(offer);
    if (AnalyticsC* analytics = AnalyticsC::Instance())
        if (std::optional<OfferJournal> last = OfferJournal::GetLastOffer(offer)) analytics->OfferJournal(*last);
    ToCheckAndShowOfferBanner();
}

OfferPopUpHandler* OfferController::CreateOfferPopUpAndShow(const InAppData& inAppData) {
    OfferPopUpHandler* popUp = OfferPopUpHandler::CreateOfferPopUpHandler();
    // The pop-up is filled before it is shown. The banner's press comes in here directly, so
    // reopening a pop-up adds no journal entry.
    popUp->SetValues(inAppData);
    popUp->Show();
    return popUp;
}

OfferPopUpHandler* OfferController::CreateOfferPopUpAndShow(OfferType offer) {
    const InAppData* product = GetInAppDataOffer(offer);
    return product ? CreateOfferPopUpAndShow(*product) : nullptr;
}

OfferBannerHandler* OfferController::CreateOfferBannerAndShow(OfferType offer) {
    // Null comes back when the catalogue has no product of this kind or when there is no strip to
    // hold the banner.
    const InAppData* product = GetInAppDataOffer(offer);
    if (!product) return nullptr;
    OfferBannerHandler* banner = OfferBannerHandler::CreateOfferBaner();
    if (!banner) return nullptr;
    banner->SetValues(*product);
    banner->Show();
    return banner;
}

const InAppData* OfferController::GetInAppDataOffer(OfferType offer) {
    return Purchaser::GetOfferInAppData(offer);
}

void OfferController::CashLinks() {
    // Each link may end up null, and the users of the layout group and the fitter then skip that
    // step. A strip that was not found is looked for again at the next use, even though wasLinked
    // is set.
    offerBannersParent = OfferLinks::OfferBannersParent();
    engine::ScrollView* strip = offerBannersParent.get();
    contentRT = strip ? strip->content() : nullptr;
    engine::Object* content = contentRT.get();
    contentHLG = content ? content->getComponent<engine::HorizontalLayoutGroup>() : nullptr;
    contentFitter = content ? content->getComponent<engine::ContentSizeFitter>() : nullptr;
    wasLinked = true;
}

// Rebuilds the strip from the journal instead of patching it: the old banners go, then each active
// entry gets a new one.
void OfferController::ToCheckAndShowOfferBanner() {
    // Looked up once; again only when the strip of a former run is gone.
    if (!wasLinked || !offerBannersParent) CashLinks();
    engine::ScrollView* strip = offerBannersParent.get();
    engine::Object* content = contentRT.get();
    if (!strip || !content) return;
    engine::RectTransform(*content).setSizeDelta({0, 0});
    for (size_t i = 0; i < content->childCount(); ++i)
        if (engine::Object* old = content->child(i)) {
            // Hidden as well as destroyed, so an old banner no longer counts as active when
            // OfferBannerHandler::OnTimerFinishedEvent looks for remaining ones.
            old->setActive(false);
            engine::destroy(*old);
        }
    // Layout and fitting stay off while banners are added and come back once all are in place.
    if (engine::HorizontalLayoutGroup* layout = contentHLG.get()) layout->setEnabled(false);
    if (engine::ContentSizeFitter* fitter = contentFitter.get()) fitter->setEnabled(false);

    const std::vector<OfferJournal> active = OfferJournal::GetAllActiveOffers();
    strip->object().setActive(!active.empty());
    // With no active offer the strip is hidden and the layout parts stay off until a later rebuild
    // finds one.
    if (active.empty()) return;
    // There is one banner for each active entry, not for each kind; an entry whose product is not
    // in the catalogue is passed over.
    for (const OfferJournal& entry : active)
        CreateOfferBannerAndShow(entry.offerType);

    if (engine::HorizontalLayoutGroup* layout = contentHLG.get()) layout->setEnabled(true);
    if (engine::ContentSizeFitter* fitter = contentFitter.get()) fitter->setEnabled(true);
    engine::RectTransform(*content).setSizeDelta({0, 0});
}

int OfferController::CountActiveOffers() {
    return static_cast<int>(OfferJournal::GetAllActiveOffers().size());
}

void OfferController::SetStateForOfferBannersParent(int offerCount) {
    if (!wasLinked || !offerBannersParent) CashLinks();
    // This only ever opens the strip; a count of 0 leaves it as it is.
    if (offerCount > 0)
        if (engine::ScrollView* strip = offerBannersParent.get()) strip->object().setActive(true);
}

int OfferController::GetOfferDurationInSecond(OfferType ofer) {
    const InAppData* offer = GetInAppDataOffer(ofer);
    if (!offer || !offer->saleItemSet) return 0;
    // A calendar window takes precedence over the fixed duration, so the record's
    // offerDurationInSeconds is not used when days are given.
    if (!offer->saleItemSet->offersCondition.daysFromTo.empty()) return CalculateOfferDuration(*offer);
    return offer->saleItemSet->offerDurationInSeconds;
}

// Gives the seconds from now to the end of the window's last day. For month 12 and days 24 to 26,
// noon on the 25th leaves 35 h 59 min 59 s, which is 129599; on the 27th the answer is 0.
int OfferController::CalculateOfferDuration(const InAppData& inAppData) {
    if (!inAppData.saleItemSet) return 0;
    const OffersCondition& rule = inAppData.saleItemSet->offersCondition;
    // A window needs its first and its last day.
    if (rule.daysFromTo.size() < 2) return 0;
    const int month = rule.monthNumber, from = rule.daysFromTo[0], to = rule.daysFromTo[1];
    const engine::DateTime now = GlobalTime::CurrentLocalDateTime();
    // Both days are inclusive and share one month, so a window cannot run over a month's end.
    if (now.month() != month || now.day() < from || now.day() > to) return 0;
    // The window's year is the device's; a last day past the month's end means its last day.
    const int year = engine::DateTime::now().year();
    // Days 20 to 31 in month 2 end on the 28th, or on the 29th in a leap year; the raw 31 would
    // not be a valid date.
    const int last = std::min(to, engine::DateTime::daysInMonth(year, month));
    if (last < 1) return 0;
    const engine::DateTime end(year, month, last, 23, 59, 59, 0, engine::DateTimeKind::Local);
    // The game clock and the device can disagree on the year; an end that falls before the game's
    // now gives 0 instead of a negative duration.
    return std::max(0, static_cast<int>(std::trunc(GlobalTime::SecondsBetween(now, end))));
}

// Tries the one kind in offerTypeTest by the usual opening rule, but without asking
// activationEnabled.
void OfferController::TestCheckOffer() {
    const InAppData* offer = GetInAppDataOffer(offerTypeTest);
    if (offer && offer->saleItemSet && OffersCondition::IsTimeToActivate(*offer->saleItemSet))
        ShowOffer(static_cast<OfferType>(offer->saleItemSet->offerTypeInt));
}

void OfferController::ToCleanShoppingList() {
    // Clears the list in memory only; no save is requested here.
    if (SaveLoadData* data = SLS::Data(); data && data->Stats) data->Stats->shoppingJournalList.clear();
}

void OfferController::ToCleanOffersList() {
    if (std::vector<OfferJournal>* list = OfferJournal::offerJournalList()) list->clear();
}

void OfferController::ToCleanSessionList() {
    if (SaveLoadData* data = SLS::Data(); data && data->Stats) data->Stats->SessionJournalList.clear();
    // The session list is emptied first, then a new session is added with no earlier sessions
    // passed on.
    EngagementController::ToAddNewSession(nullptr);
}

void OfferController::ToAddSession() {
    const std::vector<SessionData>* live = EngagementController::GetUpdatedSessionsData();
    const SaveLoadData* data = SLS::Data();
    // The live session list is preferred, then the saved one; without either, null is passed, as
    // after a clean-up.
    EngagementController::ToAddNewSession(live ? live : data && data->Stats ? &data->Stats->SessionJournalList : nullptr);
}

void OfferController::ToCleanAll() {
    // Sessions go last, since that step also starts a new session.
    ToCleanShoppingList();
    ToCleanOffersList();
    ToCleanSessionList();
}

void OfferController::ToAddSecondsForGlobalTime() {
    GlobalTime::toAddSecondsToRewind = toAddSeconds;
}

void OfferController::ToAddSecondsForRewind() {
    // The offset has to be set before the countdowns restart, so that they start with the new
    // value. At most one banner and one pop-up are found and restarted.
    ToAddSecondsForGlobalTime();
    if (OfferBannerHandler* banner = engine().findComponent<OfferBannerHandler>()) banner->StartTimer();
    if (OfferPopUpHandler* popUp = engine().findComponent<OfferPopUpHandler>()) popUp->StartTimer();
}

void OfferController::ResetForTests() {
    offerBannersParent = nullptr;
    contentRT = nullptr;
    contentHLG = nullptr;
    contentFitter = nullptr;
    wasLinked = false;
    // Activation goes back to off, so a test must switch it on before TryActivateOffer can open
    // anything.
    activationEnabled = false;
}
