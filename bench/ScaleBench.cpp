// Scale: a catalogue of 1,000 books on 25 shelves, made from the sample catalogue's first
// book: parsed into the catalogue record and the readable books; the game launched on it (a
// returning player, headless on the manual clock against the backend stand-in) up to the
// home's first full frame; and a frame of the home scrolled by a finger, drawn at 1080x1920.
#include "bench/support/LargeCatalogue.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "bench/support/ThreadCpu.h"
#include "engine/ui/RectTransform.h"
#include "home/BookModulesHandler.h"
#include "home/CoverBookHandler.h"
#include "story/CatalogueReader.h"
#include "story/ServerManager.h"
#include "story/ServerStoriesJSONData.h"
#include "tests/e2e/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

void CatalogueParse(benchmark::State& state) {
    benchdata::QuietLog quiet;
    const std::string& text = benchdata::largeCatalogue();
    benchdata::resetPeakMemory();
    size_t readable = 0;
    for (auto _ : state) {
        auto record = ReadServerStoriesJSONData(text);
        if (!record) {
            state.SkipWithError(record.error().c_str());
            return;
        }
        readable = BuildAvailableBooks(*record, "en").size();
    }
    state.counters["readable_books"] = static_cast<double>(readable);
    state.counters["catalogue_MB"] = static_cast<double>(text.size()) / 1e6;
    benchdata::reportPeakMemory(state);
}

engine::Rect screenRect(engine::Object& o) {
    return engine::RectTransform(o).worldBounds();
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The home is on screen and its view is full: every shelf it shows has slid into place with
// the picture of every cover it shows, and the shelves reach past the view's bottom edge (or
// every shelf is there).
bool homeViewFull(e2e::GameRun& run) {
    if (!run.atHome()) return false;
    ScrollRectEx* view = BookModulesHandler::scroll.get();
    engine::Object* shelves = view ? view->content() : nullptr;
    if (!shelves || !view->object().activeInHierarchy()) return false;
    const engine::Rect seen = screenRect(view->viewport());
    size_t placed = 0;
    bool pastTheEdge = false;
    for (size_t i = 0; i < shelves->childCount(); ++i) {
        engine::Object& box = *shelves->child(i);
        auto* shelf = box.childCount() > 0 ? box.child(0)->getComponent<BookModulesHandler>() : nullptr;
        if (!shelf || !box.activeInHierarchy()) continue;
        ++placed;
        const engine::Rect at = screenRect(box);
        pastTheEdge = pastTheEdge || at.y < seen.y; // screen y grows upwards
        if (!overlaps(at, seen)) continue;
        if (shelf->animationHandle().running()) return false;
        engine::Object* row = shelf->scrollRectEx ? shelf->scrollRectEx->content() : nullptr;
        for (size_t c = 0; row && c < row->childCount(); ++c) {
            engine::Object& unit = *row->child(c);
            auto* cover = unit.getComponent<CoverBookHandler>();
            if (!cover || !overlaps(screenRect(unit), seen)) continue;
            engine::Image* picture = cover->coverBoookImage.get();
            if (!picture || !picture->sprite()) return false;
        }
    }
    return pastTheEdge || (placed > 0 && placed == ServerManager::JsonData.Genres.size());
}

// The large catalogue's world, made once for the process (its servers with it); the first
// launch makes the player, so the measured ones are a returning player's.
e2e::GameWorld* catalogueWorld() {
    static e2e::GameWorld* world = [] {
        auto* made = new e2e::GameWorld(benchdata::largeCatalogueContent(STORIES_BINARY_DIR));
        made->storeConsent();
        e2e::GameRun first(*made, made->defaults());
        if (!first.runUntil([&] { return first.openBook().has_value(); }, 120)) return static_cast<e2e::GameWorld*>(nullptr);
        return made;
    }();
    return world;
}

// The launch's own waits (the loading bar, the cloud load, the shelves sliding in one after
// another) are frames that cost what a frame of the launch costs when nothing is left to do:
// the launch's median frame. The loading work is the launch's CPU time less that many median
// frames. The time is the game thread's, less the harness's own checks after each frame.
void CatalogueHomeFirstFrame(benchmark::State& state) {
    benchdata::QuietLog quiet;
    e2e::GameWorld* world = catalogueWorld();
    if (!world) {
        state.SkipWithError("the first launch did not open the start book");
        return;
    }
    benchdata::resetPeakMemory();
    double frames = 0, launchCpu = 0, medianFrame = 0;
    for (auto _ : state) {
        const double begin = benchdata::threadCpuSeconds();
        e2e::GameRun run(*world, world->defaults());
        std::vector<double> frameCpu;
        double checking = 0, last = benchdata::threadCpuSeconds();
        if (!run.runUntil(
                [&] {
                    const double start = benchdata::threadCpuSeconds();
                    frameCpu.push_back(start - last);
                    const bool full = homeViewFull(run);
                    last = benchdata::threadCpuSeconds();
                    checking += last - start;
                    return full;
                },
                120)) {
            state.SkipWithError("the launch did not reach a full home screen");
            return;
        }
        launchCpu = benchdata::threadCpuSeconds() - begin - checking;
        frames = static_cast<double>(frameCpu.size());
        std::nth_element(frameCpu.begin(), frameCpu.begin() + frameCpu.size() / 2, frameCpu.end());
        medianFrame = frameCpu[frameCpu.size() / 2];
        state.SetIterationTime(launchCpu - frames * medianFrame);
    }
    state.counters["books"] = benchdata::kCatalogueBooks;
    state.counters["frames_to_home"] = frames;
    state.counters["launch_cpu_ms"] = launchCpu * 1e3;
    state.counters["median_frame_cpu_ms"] = medianFrame * 1e3;
    benchdata::reportPeakMemory(state);
}

// The home at rest with every shelf placed, drawn every frame; a finger drags the shelves
// up and down over the middle of the screen, ten frames a stroke, and each moving frame is
// timed.
void CatalogueScrollFrame(benchmark::State& state) {
    benchdata::QuietLog quiet;
    e2e::GameWorld* world = catalogueWorld();
    if (!world) {
        state.SkipWithError("the first launch did not open the start book");
        return;
    }
    e2e::GameRun run(*world, world->defaults());
    if (!run.runUntil([&] { return homeViewFull(run); }, 120)) {
        state.SkipWithError("the launch did not reach a full home screen");
        return;
    }
    run.dismissStartPopUps();
    run.run(20); // every shelf slides in, then the view goes back to the top
    if (!run.drawFrames(true)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    run.step(10);
    auto& input = run.ui().input();
    const engine::Vec2 low{540, 500}, high{540, 1500}; // screen y grows upwards
    bool up = true; // the view rests at its top: the finger first pushes the shelves up
    int step = 0;
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        if (step == 0) {
            state.PauseTiming();
            input.pointerDown(up ? low : high);
            run.step();
            state.ResumeTiming();
        }
        const float t = static_cast<float>(++step) / 10.0f;
        input.pointerMove(up ? low + (high - low) * t : high + (low - high) * t);
        run.step();
        if (step == 10) {
            state.PauseTiming();
            input.pointerUp(up ? high : low);
            run.step();
            step = 0;
            up = !up;
            state.ResumeTiming();
        }
    }
    double covers = 0;
    for (const auto& cover : CoverBookHandler::AllCoverBooks)
        covers += cover.get() != nullptr;
    state.counters["covers_made"] = covers;
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(CatalogueParse)->Name("scale/catalogue_parse")->Unit(benchmark::kMillisecond);
BENCHMARK(CatalogueHomeFirstFrame)
    ->Name("scale/catalogue_home_first_frame")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(CatalogueScrollFrame)->Name("scale/catalogue_scroll_frame")->Unit(benchmark::kMillisecond);
