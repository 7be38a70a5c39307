// Frame: update, layout and offscreen render of a busy menu screen at 1080x1920 (the SDL
// software renderer stands in for the phone's GPU), the same without rasterising, and the
// layout step alone when nothing changed.
#include "bench/support/BusyMenu.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Output = benchdata::BusyMenu::Output;

std::unique_ptr<benchdata::BusyMenu> makeMenu(benchmark::State& state, Output output = Output::Software) {
    try {
        return std::make_unique<benchdata::BusyMenu>(output);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void runFrames(benchmark::State& state, Output output) {
    benchdata::QuietLog quiet;
    auto menu = makeMenu(state, output);
    if (!menu) return;
    benchdata::resetPeakMemory();
    for (auto _ : state)
        menu->frame();
    state.counters["draws"] = static_cast<double>(menu->drawCount());
    if (engine::SdlRenderer* software = menu->softwareRenderer())
        state.counters["raster_threads"] = software->rasterThreads();
    benchdata::reportPeakMemory(state);
}

void BusyMenuFrame(benchmark::State& state) {
    runFrames(state, Output::Software);
}

// For information: the same frames with the draw calls counted instead of rasterised, the
// part of the frame that stays on the CPU when a GPU draws.
void BusyMenuFrameCounted(benchmark::State& state) {
    runFrames(state, Output::CountOnly);
}

void LayoutUnchanged(benchmark::State& state) {
    benchdata::QuietLog quiet;
    auto menu = makeMenu(state);
    if (!menu) return;
    menu->frame();
    menu->layoutStep(); // settles what the frame marked
    benchdata::resetPeakMemory();
    for (auto _ : state)
        menu->layoutStep();
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(BusyMenuFrame)->Name("frame/busy_menu")->Unit(benchmark::kMillisecond);
BENCHMARK(BusyMenuFrameCounted)->Name("frame/busy_menu_draw_calls_only")->Unit(benchmark::kMillisecond);
BENCHMARK(LayoutUnchanged)->Name("frame/layout_unchanged")->Unit(benchmark::kMicrosecond);
