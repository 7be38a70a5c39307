#pragma once
// The one process-wide ticker that drives every countdown timer: each frame it raises the
// scaled and unscaled frame-time events and, on each whole second of scaled and unscaled
// time, the one-second events (at most one of each kind per frame; missed seconds come one
// per following frame).
#include "foundation/HandlerList.h"

class TimeInvoker {
  public:
    // The ticker; created on first use and kept for the rest of the process.
    static TimeInvoker& Instance();

    HandlerList<float> OnUpdateTickEvent;
    HandlerList<float> OnUpdateUnscaledTickEvent;
    HandlerList<> OnUpdateOneSecondEvent;
    HandlerList<> OnUpdateUnscaledOneSecondEvent;

    float oneSecTimer = 0.0f;
    float oneSecUnscaledTimer = 0.0f;

    // One frame: scaled and unscaled frame times.
    void Update(float deltaTime, float unscaledDeltaTime);
};
