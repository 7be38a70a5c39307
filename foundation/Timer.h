#pragma once
// A countdown timer: counts seconds down to zero on one of the ticker's events, raising
// the remaining seconds as it goes and a finished event at zero. A timer listens at most
// once, however often it is started or un-paused, and starting one at 0 finishes it once
// without leaving it running.
#include "foundation/HandlerList.h"

#include <memory>

class TimeInvoker;

enum class TimerType : int {
    UpdateTick = 0,              // subtracts the scaled frame time
    UpdateUnScaledTick = 1,      // subtracts the unscaled frame time
    UpdateOneSecond = 2,         // subtracts 1 on each whole second of scaled time
    UpdateUnScaledOneSecond = 3, // subtracts 1 on each whole second of unscaled time
};

class Timer {
  public:
    // Without a ticker: TimeInvoker::Instance().
    explicit Timer(TimerType type, TimeInvoker* ticker = nullptr);
    Timer(TimerType type, float reminingSeconds, TimeInvoker* ticker = nullptr);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    TimerType timerType() const { return timerType_; }
    float reminingSeconds = 0.0f;
    bool isPaused = false;

    HandlerList<float> OnTimerValueChangeEvent;
    HandlerList<> OnTimerFinishedEvent;

    void SetTime(float seconds);
    void StartTimer();
    void StartTimer(float seconds);
    void PauseTimer();
    void UnPauseTimer();
    void StopTimer();

    bool IsListening() const { return listening_; }

  private:
    void subscribe();
    void unsubscribe();
    void onTick(float deltaTime);
    void onSecond();
    void check();

    TimerType timerType_;
    TimeInvoker* ticker_;
    std::weak_ptr<void> tickerAlive_;
    bool listening_ = false;
};
