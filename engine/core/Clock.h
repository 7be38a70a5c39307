#pragma once
// Where the frame loop reads time from: the real monotonic clock in the app, a manual one in
// tests. The manual clock also drives frames (step, advance, runUntil), so a test steps a
// 10-second wait as 300 frames of 1/30 s in milliseconds.
#include <cstdint>
#include <functional>

namespace engine {

class Engine;

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double now() const = 0;
    // Frame pacing: wait until `now() >= t`.
    virtual void sleepUntil(double t) = 0;
};

class RealClock : public Clock {
  public:
    double now() const override;
    void sleepUntil(double t) override;
};

class ManualClock : public Clock {
  public:
    double now() const override { return now_; }
    // Pacing never waits: the test decides when time passes.
    void sleepUntil(double) override {}

    // Time passing with no frame (the app in the background, a slow outside call).
    void passTime(double seconds) { now_ += seconds; }

    // The engine this clock drives (set by the Engine that is built on it).
    void attach(Engine* engine) { engine_ = engine; }

    // Runs `frames` frames of `dt` seconds each (default: the engine's target frame time).
    void step(int frames = 1, double dt = 0);
    // Runs frames of `dt` until at least `seconds` have passed on this clock.
    void advance(double seconds, double dt = 0);
    // Runs frames until `done()` holds after a frame; false if it still fails after
    // `maxFrames` frames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 10000, double dt = 0);

  private:
    double frameDt(double dt) const;
    double now_ = 0;
    Engine* engine_ = nullptr;
};

} // namespace engine
