#pragma once
// Frame time as the game reads it: scaled and unscaled delta and time, the time scale
// (0 allowed), the frame count and the time since the active scene loaded. Values are
// sampled once per frame at step 1; live clock readings are on the Engine
// (realtimeSinceStartup, stopwatchMs).
#include <cstdint>

namespace engine {

class Time {
  public:
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Sums of the scaled / unscaled deltas of every frame so far.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double timeScale() const { return timeScale_; }
    // Negative values read as 0.
    void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
    // Scaled time since the active scene was loaded.
    double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    int64_t frameCount() const { return frameCount_; }
    // A cap on the unscaled delta of one frame; 0 (the default) means no cap.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(double d) { maximumDeltaTime_ = d < 0 ? 0 : d; }

  private:
    friend class Engine;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double timeScale_ = 1;
    double sceneLoadTime_ = 0;
    double maximumDeltaTime_ = 0;
    int64_t frameCount_ = 0;
};

} // namespace engine
