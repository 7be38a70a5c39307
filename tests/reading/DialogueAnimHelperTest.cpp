// Animation combinations: the timing of their steps, their end and their stop.
#include "engine/core/Engine.h"
#include "reading/AnimHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// Routines are started on a component, so the tests need one that does nothing itself.
struct Host : Component {};

// Each test starts a combination on the host, steps a manual clock and then compares the recorded
// calls. A call keeps its step, the engine frame and the progress it was given, and endFrame stays
// -1 until the end callback runs. Frame numbers are compared rather than times, which keeps the
// checks free of rounding.
class AnimCombination : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 30;
    ManualClock clock;
    Engine engine{&clock};
    Host* host = nullptr;

    struct Call {
        int step;
        int64_t frame;
        float progress;
    };
    std::vector<Call> calls;
    int64_t endFrame = -1;

    void SetUp() override {
        engine.setTargetFrameRate(30);
        host = &engine.createObject("Host").addComponent<Host>();
        // Both flags are static and outlive a test. The stop test below leaves
        // AnimCombinationActive set, so without this reset the next test would begin with it.
        AnimHelper::AnimCombinationActive = AnimHelper::AnimCombSkipState = false;
        // One frame passes first so that a routine started now sees a frame time other than zero.
        clock.step(1, kFrame);
    }
    int64_t frame() const { return engine.time().frameCount(); }
    RT_UIAnimComb recording(int step, float delay, float duration) {
        return RT_UIAnimComb([this, step](float p) { calls.push_back({step, frame(), p}); }, delay, duration);
    }
    RoutineHandle start(std::vector<RT_UIAnimComb> steps) {
        return host->startRoutine(AnimHelper::PlanAnimCombination(std::move(steps), [this] { endFrame = frame(); }));
    }
    std::vector<Call> callsOf(int step) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.step == step) out.push_back(c);
        return out;
    }
};

TEST_F(AnimCombination, OneStepRunsFrameByFrameToOneThenEndsAFrameLater) {
    const int64_t started = frame();
    start({recording(0, 0, 0.3f)});
    clock.step(20, kFrame);

    // 0.3 s at 30 frames a second is 9 frames, but the sum of rounded frame times may fall just
    // short of the duration and need a tenth.
    ASSERT_GE(calls.size(), 9u);
    ASSERT_LE(calls.size(), 10u);
    EXPECT_EQ(calls.front().frame, started) << "the first call is in the frame the step starts";
    // One frame of 1/30 s out of 0.3 s gives a progress of about 0.111 in the first call.
    EXPECT_NEAR(calls.front().progress, float(kFrame / 0.3), 1e-4) << "with that frame's time counted";
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GT(calls[i].progress, calls[i - 1].progress);
        EXPECT_EQ(calls[i].frame, calls[i - 1].frame + 1);
    }
    EXPECT_EQ(calls.back().progress, 1.f);
    EXPECT_EQ(endFrame, calls.back().frame + 1);
    EXPECT_FALSE(AnimHelper::AnimCombinationActive);
}

TEST_F(AnimCombination, ADelayedStepStartsItsDelayAfterThePreviousStepEnded) {
    start({recording(0, 0, 0.1f), recording(1, 0.5f, 0.1f)});
    clock.step(40, kFrame);
    auto first = callsOf(0), second = callsOf(1);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // A step counts as ended one frame after its last call, and the delay of the next step runs
    // from there.
    const int64_t firstEnded = first.back().frame + 1;
    EXPECT_EQ(second.front().frame - firstEnded, 15) << "0.5 s at 30 frames a second";
    EXPECT_EQ(second.back().progress, 1.f);
    EXPECT_EQ(endFrame, second.back().frame + 1);
}

TEST_F(AnimCombination, StoppedCombinationRunsNothingMoreAndStaysActive) {
    RoutineHandle h = start({recording(0, 0, 0.3f), recording(1, 0, 0.3f)});
    clock.step(3, kFrame);
    h.stop();
    const size_t before = calls.size();
    clock.step(30, kFrame);
    EXPECT_EQ(calls.size(), before);
    EXPECT_EQ(endFrame, -1);
    // The flag is cleared at the natural end of a combination. Stopping the routine skips that
    // end, so whoever stops it must clear the flag as well.
    EXPECT_TRUE(AnimHelper::AnimCombinationActive);
}

TEST_F(AnimCombination, EmptyListOrSkipStateEndsInTheStartingFrame) {
    const int64_t started = frame();
    start({});
    EXPECT_EQ(endFrame, started);

    endFrame = -1;
    AnimHelper::AnimCombSkipState = true;
    // Played normally these steps would take 2.5 s. With the skip state set, each gets a single
    // call with progress 1, and no clock step is needed for the end callback to run.
    start({recording(0, 0.5f, 1), recording(1, 0, 1)});
    EXPECT_EQ(endFrame, started);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].progress, 1.f);
    EXPECT_EQ(calls[1].progress, 1.f);
    EXPECT_FALSE(AnimHelper::AnimCombSkipState) << "the skip is used up by one combination";
}

} // namespace
