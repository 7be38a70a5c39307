// Start-up: a returning player's launch, from the start-up scene to the home screen,
// headless on the manual clock against the backend stand-in (in process, on loopback).
// The CPU time of the loading work is reported apart from the frames the start-up's own
// waits take: a frame once the home is shown costs what each waiting frame costs, so the
// loading work is the launch's CPU time less that many idle frames. The time is the game
// thread's (the stand-in serves from threads of its own), less the harness's own checks
// after each frame.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "bench/support/ThreadCpu.h"
#include "tests/e2e/GameHarness.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

void StartupToHome(benchmark::State& state) {
    benchdata::QuietLog quiet;
    e2e::GameWorld world;
    world.storeConsent();
    { // the first launch makes the player; the measured ones return to the home screen
        e2e::GameRun first(world, world.defaults());
        if (!first.runUntil([&] { return first.openBook().has_value(); }, 120)) {
            state.SkipWithError("the first launch did not open the start book");
            return;
        }
    }
    benchdata::resetPeakMemory();
    double frames = 0, idleFrameCpu = 0, launchCpu = 0;
    for (auto _ : state) {
        const double begin = benchdata::threadCpuSeconds();
        e2e::GameRun run(world, world.defaults());
        double checking = 0;
        if (!run.runUntil(
                [&] {
                    const double start = benchdata::threadCpuSeconds();
                    const bool home = run.atHome();
                    checking += benchdata::threadCpuSeconds() - start;
                    return home;
                },
                120)) {
            state.SkipWithError("the launch did not reach the home screen");
            return;
        }
        const double atHome = benchdata::threadCpuSeconds();
        frames = static_cast<double>(run.engine().time().frameCount());
        run.run(10.0); // 300 frames with nothing left to load
        const double perFrame = (benchdata::threadCpuSeconds() - atHome) / 300.0;
        launchCpu = atHome - begin - checking;
        idleFrameCpu = perFrame;
        // The home's own animations can make an idle frame there dearer than a waiting frame
        // of the launch; then the whole launch's CPU time stands as an upper bound.
        const double loading = launchCpu - frames * perFrame;
        state.SetIterationTime(loading > 0 ? loading : launchCpu);
    }
    state.counters["frames_to_home"] = frames;
    state.counters["launch_cpu_ms"] = launchCpu * 1e3;
    state.counters["idle_frame_cpu_ms"] = idleFrameCpu * 1e3;
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(StartupToHome)->Name("startup/to_home")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
