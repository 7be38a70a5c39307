/*
 * Runs one Timer on the journal's remaining seconds and passes its ticks and its end on through
 * the two callbacks. A start with nothing left and the timer's own end both go through finish,
 * which detaches and retires the timer before calling out.
 */
#include "economy/OfferCountdown.h"

#include "economy/JournalRecords.h"

void OfferCountdown::Start(OfferType offer) {
    offer_ = offer;
    const int left = OfferJournal::GetTimeLeft(offer);
    if (left <= 0) {
        finish();
        return;
    }
    if (!timer_) {
        timer_ = std::make_unique<Timer>(TimerType::UpdateUnScaledOneSecond);
        timer_->OnTimerValueChangeEvent.add(this, [this](float seconds) {
            if (onTick) onTick(seconds);
        });
        timer_->OnTimerFinishedEvent.add(this, [this] { finish(); });
    }
    timer_->StartTimer(static_cast<float>(left));
}

void OfferCountdown::Stop() {
    if (!timer_) return;
    // Detached first: stopping a timer raises its finished event.
    timer_->OnTimerValueChangeEvent.removeAll(this);
    timer_->OnTimerFinishedEvent.removeAll(this);
    timer_->StopTimer();
    retired_ = std::move(timer_);
}

void OfferCountdown::Pause() {
    if (timer_) timer_->PauseTimer();
}

void OfferCountdown::Unpause() {
    // Only a live timer is restarted; a countdown already stopped stays stopped.
    if (timer_) Start(offer_);
}

void OfferCountdown::finish() {
    Stop();
    if (onFinished) onFinished();
}
