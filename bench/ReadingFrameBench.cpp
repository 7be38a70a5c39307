// Reading frame: the game's own reading screen of the start book (ForestTale), launched and
// read by taps as a player does, then one frame (update, layout and the offscreen render at
// 1080x1920) measured at two moments: a line of the hero being typed over the location
// beside the hero's layered portrait (the screen shows the speaker's portrait alone), and
// the four-option choice menu. Each with the raster's default
// threads and with one thread. BENCH_SHOTS=folder writes a PNG of each measured screen.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "reading/ChoiceUIData.h"
#include "reading/UIBookInfo.h"
#include "story/BookController.h"
#include "tests/e2e/GameHarness.h"
#include "tests/e2e/GamePlayer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

enum class Scene { TypingLine, ChoiceMenu };

bool layered(const engine::Ref<engine::Object>& root) {
    engine::Object* o = root.get();
    return o && o->activeInHierarchy() && o->childCount() >= 2;
}

// The reading session of a fresh player, read on to each scene in turn (the typing line
// comes first in the book).
struct Reading {
    e2e::GameWorld world;
    std::unique_ptr<e2e::GameRun> run;
    std::unique_ptr<e2e::Player> player;
    std::string error;
    Scene at = Scene::TypingLine;

    Reading() {
        world.storeConsent();
        run = std::make_unique<e2e::GameRun>(world, world.defaults());
        player = std::make_unique<e2e::Player>(*run, "bench");
        if (!run->runUntil([&] { return run->openBook().has_value(); }, 120))
            error = "the first launch did not open the start book";
    }

    // False (with the error set) when the book does not get there.
    bool readTo(Scene scene) {
        if (!error.empty()) return false;
        if (scene == Scene::TypingLine && at == Scene::TypingLine && !heroPortrait()) {
            player->readUntil([&] { return heroPortrait(); });
            if (!heroPortrait()) error = "no line of the hero in the start book";
        }
        if (scene == Scene::ChoiceMenu && choices() != 4) {
            player->readUntil([&] { return choices() == 4; });
            run->run(1.0); // the menu has come in
            if (choices() != 4) error = "no four-option choice in the start book";
        }
        at = scene;
        return error.empty();
    }

    UIBookInfo* screen() const { return UIBookInfo::Instance; }
    bool heroPortrait() const {
        UIBookInfo* s = screen();
        return s && layered(s->MainCharacterSpriteRoot);
    }
    size_t choices() const {
        UIBookInfo* s = screen();
        return s && s->ChoiceUIStruct ? s->ChoiceUIStruct->Entries.size() : 0;
    }
    // The line on screen typed again from its start.
    void retype() {
        if (BookController* bc = run->live<BookController>()) bc->FlowPlayer.ReplayCurrentObj();
    }
};

// One session for every repetition: a launch and the taps up to a scene take seconds. It
// lasts as long as the process (its servers' threads with it).
Reading& session() {
    static Reading* made = new Reading();
    return *made;
}

void ReadingFrame(benchmark::State& state, Scene scene, int rasterThreads) {
    benchdata::QuietLog quiet;
    Reading& reading = session();
    if (!reading.readTo(scene)) {
        state.SkipWithError(reading.error.c_str());
        return;
    }
    if (!reading.run->drawFrames(true, rasterThreads)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    if (scene == Scene::TypingLine) reading.retype();
    reading.run->step();
    if (const char* shots = std::getenv("BENCH_SHOTS"))
        reading.run->screenshot(std::string(shots) + "/reading_frame_" +
                                (scene == Scene::TypingLine ? "typing" : "choices") + ".png");
    benchdata::resetPeakMemory();
    int frames = 0;
    for (auto _ : state) {
        // A line types for about a second: it starts again before it is done, outside the
        // measured time, so every measured frame types.
        if (scene == Scene::TypingLine && ++frames % 12 == 0) {
            state.PauseTiming();
            reading.retype();
            state.ResumeTiming();
        }
        reading.run->step();
    }
    if (scene == Scene::TypingLine && !reading.heroPortrait()) state.SkipWithError("the portrait left the screen");
    if (scene == Scene::ChoiceMenu && reading.choices() != 4) state.SkipWithError("the choice menu left the screen");
    if (engine::SdlRenderer* renderer = reading.run->renderer()) state.counters["raster_threads"] = renderer->rasterThreads();
    benchdata::reportPeakMemory(state);
}

void TypingLine(benchmark::State& state) {
    ReadingFrame(state, Scene::TypingLine, 0);
}
void TypingLineOneThread(benchmark::State& state) {
    ReadingFrame(state, Scene::TypingLine, 1);
}
void ChoiceMenu(benchmark::State& state) {
    ReadingFrame(state, Scene::ChoiceMenu, 0);
}
void ChoiceMenuOneThread(benchmark::State& state) {
    ReadingFrame(state, Scene::ChoiceMenu, 1);
}

} // namespace

BENCHMARK(TypingLine)->Name("reading_frame/typing_line")->Unit(benchmark::kMillisecond);
BENCHMARK(TypingLineOneThread)->Name("reading_frame/typing_line_one_thread")->Unit(benchmark::kMillisecond);
BENCHMARK(ChoiceMenu)->Name("reading_frame/choice_menu")->Unit(benchmark::kMillisecond);
BENCHMARK(ChoiceMenuOneThread)->Name("reading_frame/choice_menu_one_thread")->Unit(benchmark::kMillisecond);
