#pragma once
// The one process-wide ticker that drives every countdown timer: each frame it raises the
// scaled and unscaled frame-time events and, on each whole second of scaled and unscaled
// time, the one-second events (at most one of each kind per frame; missed seconds come one
// per following frame).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/HandlerList.h"

#include <memory>

class TimeInvoker : public engine::Component {
  public:
    // The ticker: the remembered one, else a new object carrying a new ticker, kept across
    // scene loads. Outside a running engine (or while it quits) a process-wide ticker that
    // no frame steps.
    static TimeInvoker& Instance();

    HandlerList<float> OnUpdateTickEvent;
    HandlerList<float> OnUpdateUnscaledTickEvent;
    HandlerList<> OnUpdateOneSecondEvent;
    HandlerList<> OnUpdateUnscaledOneSecondEvent;

    float oneSecTimer = 0.0f;
    float oneSecUnscaledTimer = 0.0f;

    // One frame: scaled and unscaled frame times.
    void Update(float deltaTime, float unscaledDeltaTime);
    void update() override;

    // Expires with the ticker, so a timer never reaches a ticker that is gone.
    std::weak_ptr<void> lifetime() const { return alive_; }

  private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
ENGINE_REGISTER_COMPONENT(TimeInvoker, engine::Component, "TimeInvoker");
