#pragma once
// Timed UI animation steps run one after the other by a routine, then an end handler:
// each step's performer gets a progress from 0 to 1 once a frame.
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

// One step of an animation combination.
struct RT_UIAnimComb {
    std::function<void(float)> Perfomer;
    float Duration = 0;
    float Delay = 0;

    RT_UIAnimComb(std::function<void(float)> performer, float delay, float duration)
        : Perfomer(std::move(performer)), Duration(duration), Delay(delay) {}
};

class AnimHelper {
  public:
    // True while a combination runs (a stopped one leaves it set).
    static inline bool AnimCombinationActive = false;
    // While set, every step still to run is applied at progress 1 at once.
    static inline bool AnimCombSkipState = false;

    // The caller starts the routine on one of its components; stopping it skips the
    // remaining steps and the end handler.
    static engine::Routine PlanAnimCombination(std::vector<RT_UIAnimComb> combs, std::function<void()> endHandler);
};
