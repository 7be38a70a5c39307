#pragma once
// Ticket regeneration: once the tickets balance has fallen to 0, one ticket comes back per
// interval of the catalogue until the balance is back at the maximum (more with VIP), and
// the countdown to the next ticket replaces the number on the home's tickets counter. The
// start of the running interval is saved, so time spent with the game closed counts; the
// countdown keeps running while the app is paused. Driven by Check, which runs after every
// refresh of the currency display.
#include "engine/base/DateTime.h"
#include "foundation/Timer.h"

#include <memory>

class RecoveryTicketsData {
  public:
    static int maxTickets();
    // An interval of 0 or less switches regeneration off.
    static int recoveryTimeInSeconds();
    static int vipTicketsX();
    static int currentTickets();
    static void setCurrentTickets(int value);
    // The saved start of the running interval; the minimal value: none.
    static engine::DateTime lastStartedTicketRecoveryTime();
    static void setLastStartedTicketRecoveryTime(engine::DateTime value);
    static engine::DateTime currentLocalTime();

    // The countdown; none while regeneration is not counting.
    static inline std::unique_ptr<Timer> timer;

    static void Check();
    static void StartRestoringTickets();
    static void ResumeRestoringTickets();
    static void AddTicket(int amount, int remainigSeconds);
    static void StartTimer(int remainingSeconds);
    static void CheckIsTimerNull();
    static void StopTimer();
    static void OnTimerValueChangeEvent(float remainigSeconds);
    static void OnTimerFinishedEvent();

    static void ResetForTests();

  private:
    // A stopped countdown stays alive until the next one is made: it may be stopping from
    // inside its own finished event.
    static inline std::unique_ptr<Timer> retired_;
};
