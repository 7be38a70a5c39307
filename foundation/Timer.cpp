/*
 * Runs a countdown by subscribing to the one ticker event that matches the timer's type. Each tick
 * or second lowers the remaining time and passes through check, which either reports the new value
 * or ends the countdown through StopTimer. Starting, pausing and resuming add or remove the
 * subscription, and the listening flag keeps it single.
 */
#include "foundation/Timer.h"

#include "foundation/OwnDebug.h"
#include "foundation/TimeInvoker.h"

// The ticker pointer is declared before the lifetime handle in the class, so it is already set
// when lifetime() is called on it here.
Timer::Timer(TimerType type, TimeInvoker* ticker)
    : timerType_(type), ticker_(ticker ? ticker : &TimeInvoker::Instance()),
      tickerAlive_(ticker_->lifetime()) {}

Timer::Timer(TimerType type, float seconds, TimeInvoker* ticker) : Timer(type, ticker) {
    SetTime(seconds);
}

Timer::~Timer() {
    unsubscribe();
}

void Timer::SetTime(float seconds) {
    reminingSeconds = seconds;
    OnTimerValueChangeEvent.raise(reminingSeconds);
}

void Timer::StartTimer() {
    isPaused = false;
    // A zero start finishes at once and drops any earlier subscription, so no later tick can
    // finish it a second time.
    if (reminingSeconds == 0.0f) {
        OwnDebug::LogWarning("Trying to start timer with remining seconds = 0");
        unsubscribe();
        OnTimerFinishedEvent.raise();
        OnTimerValueChangeEvent.raise(reminingSeconds);
        return;
    }
    subscribe();
    OnTimerValueChangeEvent.raise(reminingSeconds);
}

void Timer::StartTimer(float seconds) {
    SetTime(seconds);
    StartTimer();
}

void Timer::PauseTimer() {
    isPaused = true;
    unsubscribe();
    OnTimerValueChangeEvent.raise(reminingSeconds);
}

void Timer::UnPauseTimer() {
    isPaused = false;
    if (reminingSeconds <= 0.0f) {
        OnTimerValueChangeEvent.raise(reminingSeconds);
        OnTimerFinishedEvent.raise();
        return;
    }
    subscribe();
    OnTimerValueChangeEvent.raise(reminingSeconds);
}

// The time is zeroed and the subscription dropped before the events go out, so a finished handler
// may call StartTimer(5) and nothing after it here undoes the restart.
void Timer::StopTimer() {
    reminingSeconds = 0.0f;
    unsubscribe();
    OnTimerValueChangeEvent.raise(0.0f);
    OnTimerFinishedEvent.raise();
}

void Timer::subscribe() {
    if (listening_ || tickerAlive_.expired()) return;
    listening_ = true;
    switch (timerType_) {
    case TimerType::UpdateTick:
        ticker_->OnUpdateTickEvent.add(this, [this](float dt) { onTick(dt); });
        break;
    case TimerType::UpdateUnScaledTick:
        ticker_->OnUpdateUnscaledTickEvent.add(this, [this](float dt) { onTick(dt); });
        break;
    case TimerType::UpdateOneSecond:
        ticker_->OnUpdateOneSecondEvent.add(this, [this] { onSecond(); });
        break;
    case TimerType::UpdateUnScaledOneSecond:
        ticker_->OnUpdateUnscaledOneSecondEvent.add(this, [this] { onSecond(); });
        break;
    }
}

void Timer::unsubscribe() {
    if (!listening_) return;
    listening_ = false;
    // The ticker pointer may dangle once its lifetime has expired, so only the flag is cleared and
    // the pointer is left untouched.
    if (tickerAlive_.expired()) return;
    ticker_->OnUpdateTickEvent.removeAll(this);
    ticker_->OnUpdateUnscaledTickEvent.removeAll(this);
    ticker_->OnUpdateOneSecondEvent.removeAll(this);
    ticker_->OnUpdateUnscaledOneSecondEvent.removeAll(this);
}

void Timer::onTick(float deltaTime) {
    if (isPaused) return;
    reminingSeconds -= deltaTime;
    check();
}

void Timer::onSecond() {
    if (isPaused) return;
    reminingSeconds -= 1.0f;
    check();
}

// The time may step past zero: 2.5 on a one-second type goes 1.5, 0.5, -0.5, and StopTimer then
// reports 0, on the third second.
void Timer::check() {
    if (reminingSeconds <= 0.0f)
        StopTimer();
    else
        OnTimerValueChangeEvent.raise(reminingSeconds);
}
