// Memory: the game's own executable run headless as the shell runs it (timed tool runs),
// against the backend stand-in of this process: a returning player's launch to the home
// screen, and a reading session of the start book (ForestTale) read to its end by taps on
// the game's own reading screen. The peak is the game process's high-water mark of resident
// memory (wait4's ru_maxrss), the time the run's wall time.
#include "bench/support/QuietLog.h"
#include "tests/e2e/GameHarness.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Outcome {
    bool ok = false;
    double peakMegabytes = 0;
    double seconds = 0;
};

// Runs the game with the arguments, its output dropped; its exit status and peak.
Outcome runGame(e2e::GameWorld& world, const std::filesystem::path& data, std::vector<std::string> args) {
    std::string base = world.backend().baseUrl();
    std::vector<std::string> all = {std::string(STORIES_BINARY_DIR) + "/app/game",
                                    "--headless",
                                    "--backend",
                                    base,
                                    "--data-dir",
                                    data.string(),
                                    "--set",
                                    "chatContentPort=" + std::to_string(world.chat().port()),
                                    "--set",
                                    "chatApiUrl=" + world.chat().apiUrl()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Outcome out;
    if (child < 0) return out;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    out.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return out;
}

void report(benchmark::State& state, const Outcome& outcome) {
    state.SetIterationTime(outcome.seconds);
    state.counters["peak_MB"] = outcome.peakMegabytes;
}

// The first launch makes the player (and reads the start book's first lines); the measured
// one returns to the home screen and stays there a few seconds.
void ToHome(benchmark::State& state) {
    benchdata::QuietLog quiet;
    e2e::GameWorld world;
    const auto data = world.folder() / "game-data";
    if (!runGame(world, data, {"--accept-terms", "--frames", "900", "--fixed-dt", "0.0333"}).ok) {
        state.SkipWithError("the first launch failed");
        return;
    }
    for (auto _ : state) {
        const Outcome outcome = runGame(world, data, {"--frames", "900", "--fixed-dt", "0.0333"});
        if (!outcome.ok) {
            state.SkipWithError("the launch to the home failed");
            return;
        }
        report(state, outcome);
    }
}

void ReadingSession(benchmark::State& state) {
    benchdata::QuietLog quiet;
    e2e::GameWorld world;
    for (auto _ : state) {
        const Outcome outcome = runGame(world, world.folder() / "reading-data", {"--auto-read", "ForestTale", "--on-screen"});
        if (!outcome.ok) {
            state.SkipWithError("the reading session failed");
            return;
        }
        report(state, outcome);
    }
}

} // namespace

BENCHMARK(ToHome)->Name("memory/to_home")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(ReadingSession)->Name("memory/reading_session")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
