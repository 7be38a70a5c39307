// A rewarded-ad tile: watching a pack's advert, counting the view and paying the reward,
// and the cool-down until the next view counts.
#include "economy/StorePacksHandler.h"

#include "economy/AdController.h"
#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "engine/base/TextUtil.h"
#include "foundation/Extensions.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

namespace {

// Handles a pack that is paid for by watching adverts. A click asks AdController for a rewarded
// advert, whose answer reaches OnAdvertWatched; that method journals the view, pays the reward
// when it is due and refreshes the tile. StartTimer blocks the button and shows a countdown in
// place of the price until OnFinishedTimer restores both. timer is set only while a countdown
// exists, and a stopped one moves to retiredTimer_.
std::string cycleText(int calculated, int days) {
    return " " + Localiz::G("Days") + ": " + std::to_string(calculated) + " / " + std::to_string(days);
}

} // namespace

void StorePacksHandler::OnClickedBonusPack() {
    // The answer may come when the tile is already gone, so the callback holds a Ref and tests it
    // instead of keeping this.
    engine::Ref<StorePacksHandler> self = this;
    AdController::CheckAdAndShowAdType(AdController::AdType::Rewarded, AdController::AdPlaycement::Shop,
                                       [self](bool success) {
                                           if (StorePacksHandler* tile = self.get())
                                               tile->OnAdvertWatched(success);
                                       });
}

void StorePacksHandler::OnAdvertWatched(bool success) {
    if (!success || !inAppData || !adJournal) return;
    // The limits are checked again here, not only by the button's state: a view that comes
    // within the cool-down or past the day's limit (another tile of the pack, a late answer)
    // is journalled as refused and pays nothing.
    const bool refused = timeLeft() > 0;
    if (SaveLoadData* data = SLS::Data()) {
        if (!data->Stats) data->Stats.emplace();
        data->Stats->adJournalList.emplace_back(inAppData->marketID, GlobalTime::CurrentLocalDateTime())
            .refused = refused;
    }
    SLS::Save();
    if (refused) {
        OwnDebug::LogWarning("An advert view of " + inAppData->marketID + " past its limits was not counted");
        StartTimer(timeLeft());
        return;
    }
    // The counts are read after the new entry was stored, so the order of these steps must stay.
    countedTodayViewedAds = adJournal->GetCountTodayViewedAds();
    if (isAdPack()) {
        calculatedDays = adJournal->GetCalculatedDays();
        // A pack without a record gives 0, which switches off the first condition below.
        const int toReward =
            inAppData->saleItemSet ? inAppData->saleItemSet->adBonusLimits.timesToGetReward : 0;
        // There are two ways to earn the reward. With timesToGetReward at 3, the third view of a
        // day qualifies and the second does not. Otherwise it takes the full cycle: with 4 views a
        // day over 5 days, the fourth view of day 5.
        isStateToGiveReward = (toReward > 0 && countedTodayViewedAds >= toReward) ||
                              (calculatedDays == days() && countedTodayViewedAds == timesADay());
        if (engine::TextElement* crossed = crossedPriceValueTMP.get())
            crossed->setText(cycleText(calculatedDays, days()));
        if (isStateToGiveReward) {
            PayRewadAndShowPopUp();
        } else {
            std::string text = Localiz::G("ViewedAdWasCounted");
            text = engine::text::replaceAll(text, "{0}", std::to_string(adJournal->GetcountTotalAdsViewed()));
            text = engine::text::replaceAll(text, "{1}", std::to_string(timesADay() * days()));
            // The callback captures nothing, so it stays valid even if the tile is destroyed while
            // the pop-up is open.
            InfoConfig config(text, std::string(), [] { StoreLinks::TryActivateOffer(tryActivateOffers); });
            if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp()) popUp->SetValues(config);
        }
    } else {
        // Other packs have no cycle: one counted view pays at once.
        PayRewadAndShowPopUp();
    }
    // Asked again, because the view just journalled may have started a cool-down.
    const int left = timeLeft();
    if (left <= 0 || timer)
        SetPriseValueForBonusPack();
    else
        StartTimer(left);
    SetScrollBarValue();
    OnClickedPopUpStorePack.invoke();
}

void StorePacksHandler::PayRewadAndShowPopUp() {
    const SaleItemSet* record = inAppData->saleItemSet.get();
    // Tickets come first in this overload. A pack without a record asks for 0 and 0, and a refused
    // change stays out of the shopping journal.
    if (!StoreHandler::UseCurrencies(record ? record->ticketsAmount : 0, record ? record->heartsAmount : 0)) {
        OwnDebug::LogError("The reward of " + inAppData->marketID + " was refused");
        return;
    }
    ShoppingJournal::AddIntoShoppingJournalList(*inAppData);
}

void StorePacksHandler::ShowInfoPopUp(const std::string& message) {
    if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp()) popUp->SetValues(InfoConfig(message));
}

void StorePacksHandler::UpdateAdsPackInfo() {
    if (!inAppData) return;
    for (const engine::Ref<StorePacksHandler>& ref : StoreHandler::allPacksList) {
        StorePacksHandler* other = ref.get();
        if (!other || !other->inAppData || other->inAppData->marketID != inAppData->marketID) continue;
        if (engine::TextElement* crossed = other->crossedPriceValueTMP.get())
            crossed->setText(cycleText(calculatedDays, days()));
        if (other->timeLeft() <= 0 || other->timer)
            other->SetPriseValueForBonusPack();
        else
            StartTimer(other->timeLeft());
        return;
    }
}

void StorePacksHandler::StartTimer(int sec) {
    setPressable(false);
    // An earlier timer is detached first, so two countdowns never write to the same price text.
    StopTimer();
    timer = std::make_unique<Timer>(TimerType::UpdateUnScaledOneSecond);
    timer->OnTimerValueChangeEvent.add(this, [this](float seconds) { OnTimerValueChanged(seconds); });
    timer->OnTimerFinishedEvent.add(this, [this] { OnFinishedTimer(); });
    timer->StartTimer(static_cast<float>(sec));
}

void StorePacksHandler::StopTimer() {
    if (!timer) return;
    // Detached first: stopping a timer raises its finished event.
    timer->OnTimerValueChangeEvent.removeAll(this);
    timer->OnTimerFinishedEvent.removeAll(this);
    timer->PauseTimer();
    // Kept alive, not destroyed: OnFinishedTimer calls this from within the timer's own event, and
    // deleting the timer there would free an object that is still running. The move also leaves
    // timer null.
    retiredTimer_ = std::move(timer);
}

void StorePacksHandler::PauseTimer() {
    if (timer) timer->PauseTimer();
}

void StorePacksHandler::UnpauseTimer() {
    if (!timer) return;
    // Time went on during the pause, so the countdown restarts from a fresh timeLeft(), not from
    // where it stopped.
    const int left = timeLeft();
    if (left <= 0) {
        // The cool-down ran out during the pause, and the paused timer did not report it, so the
        // finish is run directly.
        OnFinishedTimer();
        return;
    }
    timer->StartTimer(static_cast<float>(left));
}

void StorePacksHandler::OnTimerValueChanged(float sec) {
    if (engine::TextElement* price = priceValueTMP.get())
        price->setText(Extensions::FormatedDateTime(engine::TimeSpan::fromSeconds(sec), ":"));
}

void StorePacksHandler::OnFinishedTimer() {
    setPressable(true);
    StopTimer();
    SetPriseValueForBonusPack();
}

void StorePacksHandler::onApplicationPause(bool paused) {
    if (paused)
        PauseTimer();
    else
        UnpauseTimer();
}

void StorePacksHandler::onDestroy() {
    StopTimer();
    // StopTimer only moved the timer into retiredTimer_, so this must come second to free it.
    retiredTimer_.reset();
}
