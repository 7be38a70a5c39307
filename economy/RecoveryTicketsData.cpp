/*
 * Refills tickets from a saved start time and a one-second countdown. Check decides whether to
 * hold, begin an interval or resume one; resuming turns the elapsed time into whole tickets plus a
 * remainder, and AddTicket credits them and sets up the next interval. A finished countdown feeds
 * back into AddTicket, so the cycle repeats until the maximum is reached. The saved start and the
 * timer describe the same interval and have to move together.
 */
#include "economy/RecoveryTicketsData.h"

#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "foundation/Extensions.h"
#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"
#include "story/ServerManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const int kListener = 0; // owner key of the countdown's listeners

bool hasStamp(engine::DateTime stamp) {
    return stamp.ticks() != engine::DateTime::minValue().ticks();
}

} // namespace

int RecoveryTicketsData::vipTicketsX() {
    return ServerManager::JsonData.valuesBox.vipTicketsX;
}

// The VIP state is read on each call, so a change takes effect at once: a base of 5 with a factor
// of 2 gives 10. Without save data the base applies.
int RecoveryTicketsData::maxTickets() {
    const SaveLoadData* data = SLS::Data();
    const int base = ServerManager::JsonData.valuesBox.maxAmountTicketToRecovery;
    return data && data->VIPSubscriptionState ? base * vipTicketsX() : base;
}

int RecoveryTicketsData::recoveryTimeInSeconds() {
    return ServerManager::JsonData.valuesBox.oneTicketRecoveryTimeInSeconds;
}

int RecoveryTicketsData::currentTickets() {
    return SaveLoadSystem::Instance ? SaveLoadSystem::Instance->Tickets : 0;
}

void RecoveryTicketsData::setCurrentTickets(int value) {
    if (!SaveLoadSystem::Instance) return;
    SaveLoadSystem::Instance->Tickets = value;
    SLS::Save();
}

engine::DateTime RecoveryTicketsData::lastStartedTicketRecoveryTime() {
    const SaveLoadData* data = SLS::Data();
    return data && data->Currencies ? data->Currencies->LastStartedTicketRecoveryTime : engine::DateTime();
}

void RecoveryTicketsData::setLastStartedTicketRecoveryTime(engine::DateTime value) {
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    // The currencies record may not exist yet in a save, so it is created before the write.
    if (!data->Currencies) data->Currencies.emplace();
    data->Currencies->LastStartedTicketRecoveryTime = value;
    SLS::Save();
}

engine::DateTime RecoveryTicketsData::currentLocalTime() {
    return GlobalTime::CurrentLocalDateTime();
}

void RecoveryTicketsData::Check() {
    if (!SaveLoadSystem::Instance) return;
    if (currentTickets() >= maxTickets() || recoveryTimeInSeconds() <= 0) {
        StopTimer();
        return;
    }
    const engine::DateTime stamp = lastStartedTicketRecoveryTime();
    if (hasStamp(stamp)) {
        // A live countdown inside its interval is left alone, so frequent calls do not restart it.
        // With no timer, as after a launch, the code below rebuilds it from the saved start.
        if (GlobalTime::SecondsSince(stamp) < recoveryTimeInSeconds() && timer) return;
        ResumeRestoringTickets();
        return;
    }
    // A balance between 1 and the maximum with no saved start does not begin a countdown.
    if (currentTickets() == 0) StartRestoringTickets();
}

void RecoveryTicketsData::StartRestoringTickets() {
    setLastStartedTicketRecoveryTime(currentLocalTime());
    StartTimer(recoveryTimeInSeconds());
}

// Needs a positive interval, since it divides by it; Check returns earlier otherwise. With an
// interval of 600 and 1450 seconds elapsed, 2 tickets are due and 350 seconds remain.
void RecoveryTicketsData::ResumeRestoringTickets() {
    const int interval = recoveryTimeInSeconds();
    const double elapsed = GlobalTime::SecondsSince(lastStartedTicketRecoveryTime());
    const int64_t e = static_cast<int64_t>(std::trunc(elapsed));
    const int remaining = interval - static_cast<int>(std::llabs(e % interval));
    // A whole interval that has just ended is credited too, not timed again.
    if (elapsed >= interval)
        AddTicket(static_cast<int>(std::min<int64_t>(e / interval, INT32_MAX)), remaining);
    else
        StartTimer(remaining);
}

void RecoveryTicketsData::AddTicket(int amount, int remainigSeconds) {
    // With a maximum of 5 and a balance of 3, an amount of 4 is cut to 2, which fills the balance
    // and clears the saved start.
    amount = std::min(amount, maxTickets() - currentTickets());
    if (amount <= 0) { // the balance is already at the maximum: hold
        StopTimer();
        return;
    }
    if (currentTickets() + amount == maxTickets()) {
        StopTimer();
        setLastStartedTicketRecoveryTime(engine::DateTime());
    } else {
        const int interval = recoveryTimeInSeconds();
        if (remainigSeconds <= 0) remainigSeconds = interval;
        // The start is dated back by the part already served: 350 seconds left of 600 puts it 250
        // seconds ago, so a later resume computes the same remainder.
        setLastStartedTicketRecoveryTime(GlobalTime::LocalDateTimeFromNow(remainigSeconds - interval));
        StartTimer(remainigSeconds);
    }
    // The credit comes last, so a Check that follows it finds the new start and does not count the
    // same interval again.
    StoreHandler::UseCurrencies(EShopSection::Tickets, amount);
}

void RecoveryTicketsData::CheckIsTimerNull() {
    if (timer) return;
    retired_.reset();
    timer = std::make_unique<Timer>(TimerType::UpdateUnScaledOneSecond);
    timer->OnTimerValueChangeEvent.add(&kListener, [](float seconds) { OnTimerValueChangeEvent(seconds); });
    timer->OnTimerFinishedEvent.add(&kListener, [] { OnTimerFinishedEvent(); });
}

void RecoveryTicketsData::StartTimer(int remainingSeconds) {
    CheckIsTimerNull();
    timer->StartTimer(static_cast<float>(remainingSeconds));
}

void RecoveryTicketsData::StopTimer() {
    if (!timer) return;
    timer->OnTimerValueChangeEvent.removeAll(&kListener);
    timer->OnTimerFinishedEvent.removeAll(&kListener);
    timer->PauseTimer();
    // Detaching the listeners and giving up ownership leaves timer null, which makes the next
    // StartTimer build and wire a fresh countdown.
    retired_ = std::move(timer);
}

void RecoveryTicketsData::OnTimerValueChangeEvent(float remainigSeconds) {
    engine::TextElement* counter = StoreLinks::ticketsCounter ? StoreLinks::ticketsCounter() : nullptr;
    if (!counter) return;
    counter->setText(std::to_string(currentTickets()) + "/" + std::to_string(maxTickets()) + "  " +
                     Extensions::FormatedDateTime(engine::TimeSpan::fromSeconds(remainigSeconds), ":"));
}

void RecoveryTicketsData::OnTimerFinishedEvent() {
    // A remainder of 0 makes AddTicket begin a full interval from now.
    AddTicket(1, 0);
}

void RecoveryTicketsData::ResetForTests() {
    StopTimer();
    retired_.reset();
}
