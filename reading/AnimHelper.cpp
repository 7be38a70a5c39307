/*
 * Plays a list of timed steps in order as one routine, feeding each performer its progress and
 * calling the end handler last.
 */
#include "reading/AnimHelper.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace {
float frameTime() {
    engine::Engine* e = engine::Engine::current();
    return e ? float(e->time().deltaTime()) : 0.f;
}
} // namespace

engine::Routine AnimHelper::PlanAnimCombination(std::vector<RT_UIAnimComb> combs, std::function<void()> endHandler) {
    AnimCombinationActive = true;
    // The list is taken by value, so these references stay valid across the waits.
    for (RT_UIAnimComb& step : combs) {
        auto perform = [&step](float progress) {
            if (step.Perfomer) step.Perfomer(progress);
        };
        if (AnimCombSkipState) {
            perform(1);
            continue;
        }
        float elapsed = 0, progress = 0;
        if (step.Delay > 0) co_await engine::waitSeconds(step.Delay);
        while (progress < 1) {
            // The skip flag is read each frame but not during the delay, which runs out first.
            if (AnimCombSkipState) {
                perform(1);
                break;
            }
            // With a duration of 0.25 and frames of 0.1 seconds the performer gets 0.4, 0.8 and 1.
            elapsed += frameTime();
            // A step without duration is done at once.
            progress = step.Duration > 0 ? std::min(elapsed / step.Duration, 1.f) : 1.f;
            perform(progress);
            co_await engine::nextFrame();
        }
    }
    // Cleared before the end handler, so a skip does not carry over to the next combination.
    AnimCombSkipState = false;
    if (endHandler) endHandler();
    AnimCombinationActive = false;
}
