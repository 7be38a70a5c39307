#pragma once
// The countdown of an offer's banner or pop-up: one-second unscaled ticks from the offer
// journal's time left of its kind to zero. Paused while the app is paused; on resuming it
// starts again from the journal's time left on the game clock, so time spent away counts.
#include "economy/OfferType.h"
#include "foundation/Timer.h"

#include <functional>
#include <memory>

class OfferCountdown {
  public:
    // Remaining whole seconds, and the end.
    std::function<void(float reminingSeconds)> onTick;
    std::function<void()> onFinished;

    // From the journal's time left; at 0 or less it ends at once, without a timer.
    void Start(OfferType offer);
    // Detaches the listeners and drops the timer.
    void Stop();
    void Pause();
    void Unpause();
    bool Running() const { return timer_ != nullptr; }

  private:
    void finish();
    OfferType offer_ = OfferType::None;
    std::unique_ptr<Timer> timer_;
    // A stopped timer lives on until the next one: it may be stopping from its own event.
    std::unique_ptr<Timer> retired_;
};
