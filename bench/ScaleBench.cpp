// Scale: a catalogue of 1,000 books on 25 shelves, made here from the sample catalogue's
// first book. Its parse into the catalogue record and the readable books; a returning
// player's launch with it served by the backend stand-in, to the home with every shelf
// built and drawn once (CPU of the loading work, as startup/to_home counts it); and a frame
// of the home scrolled by a finger, drawn at 1080x1920.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "home/BookModulesHandler.h"
#include "story/CatalogueReader.h"
#include "story/ServerStoriesJSONData.h"
#include "tests/e2e/GameHarness.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kBooks = 1000, kShelves = 25;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The sample catalogue with its books replaced by kBooks copies of its first one, each of
// its own id, on kShelves shelves of kBooks / kShelves.
const std::string& largeCatalogue() {
    static const std::string text = [] {
        nlohmann::ordered_json catalogue =
            nlohmann::ordered_json::parse(readFile(std::string(STORIES_SOURCE_DIR) + "/content/catalogue/uncensoredAppData.json"));
        const nlohmann::ordered_json model = catalogue["Books"][0];
        nlohmann::ordered_json books = nlohmann::ordered_json::array(), shelves = nlohmann::ordered_json::array();
        for (int i = 0; i < kBooks; ++i) {
            nlohmann::ordered_json book = model;
            book["UniqueID"] = "Scale" + std::to_string(i);
            books.push_back(std::move(book));
        }
        for (int s = 0; s < kShelves; ++s) {
            nlohmann::ordered_json ids = nlohmann::ordered_json::array();
            for (int i = s; i < kBooks; i += kShelves)
                ids.push_back("Scale" + std::to_string(i));
            shelves.push_back({{"ID", "Shelf" + std::to_string(s)}, {"Books", std::move(ids)}});
        }
        catalogue["Books"] = std::move(books);
        catalogue["Genres"] = std::move(shelves);
        return catalogue.dump();
    }();
    return text;
}

void CatalogueParse(benchmark::State& state) {
    benchdata::QuietLog quiet;
    const std::string& text = largeCatalogue();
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

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A world whose backend serves the large catalogue, with a player made by a first launch.
struct LargeWorld {
    e2e::GameWorld world;
    bool ready = false;
    LargeWorld() {
        for (const char* path : {"/json/uncensoredAppData.json", "/json/debugUncensoredAppData.json"})
            world.backend().script(path, {200, largeCatalogue()});
        world.storeConsent();
        e2e::GameRun first(world, world.defaults());
        ready = first.runUntil([&] { return first.openBook().has_value(); }, 120);
    }
    static LargeWorld& get() {
        static LargeWorld* made = new LargeWorld(); // for the process, its servers with it
        return *made;
    }
};

size_t shelvesBuilt(e2e::GameRun& run) {
    size_t n = 0;
    run.engine().visitAll([&](engine::Object& o) {
        if (!o.activeInHierarchy()) return false;
        n += o.getComponent<BookModulesHandler>() != nullptr && !o.isTemplate();
        return true;
    });
    return n;
}

void HomeFirstFrame(benchmark::State& state) {
    benchdata::QuietLog quiet;
    LargeWorld& large = LargeWorld::get();
    if (!large.ready) {
        state.SkipWithError("the first launch did not open the start book");
        return;
    }
    double frames = 0;
    size_t shelves = 0;
    for (auto _ : state) {
        const double begin = cpuSeconds();
        e2e::GameRun run(large.world, large.world.defaults());
        run.drawFrames(true);
        if (!run.runUntil([&] { return run.atHome() && shelvesBuilt(run) >= kShelves; }, 120)) {
            state.SkipWithError("the home did not show every shelf");
            return;
        }
        const double atHome = cpuSeconds();
        frames = static_cast<double>(run.engine().time().frameCount());
        run.step(30);
        const double perFrame = (cpuSeconds() - atHome) / 30.0;
        const double loading = (atHome - begin) - frames * perFrame;
        state.SetIterationTime(loading > 0 ? loading : atHome - begin);
        shelves = shelvesBuilt(run);
    }
    state.counters["frames_to_home"] = frames;
    state.counters["shelves"] = static_cast<double>(shelves);
    benchdata::reportPeakMemory(state);
}

void HomeScrollFrame(benchmark::State& state) {
    benchdata::QuietLog quiet;
    LargeWorld& large = LargeWorld::get();
    if (!large.ready) {
        state.SkipWithError("the first launch did not open the start book");
        return;
    }
    static e2e::GameRun* run = nullptr;
    if (!run) {
        run = new e2e::GameRun(large.world, large.world.defaults());
        run->runUntil([&] { return run->atHome() && shelvesBuilt(*run) >= kShelves; }, 120);
        run->dismissStartPopUps();
        run->run(2);
        run->drawFrames(true);
    }
    auto& input = run->ui().input();
    const engine::Vec2 top{540, 500}, bottom{540, 1500};
    bool down = true;
    int step = 0;
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        // A finger goes down and up the shelves, a few hundred pixels a frame.
        if (step == 0) {
            state.PauseTiming();
            input.pointerDown(down ? bottom : top);
            run->step();
            state.ResumeTiming();
        }
        const float t = static_cast<float>(++step) / 10.0f;
        input.pointerMove(down ? bottom + (top - bottom) * t : top + (bottom - top) * t);
        run->step();
        if (step == 10) {
            state.PauseTiming();
            input.pointerUp(down ? top : bottom);
            run->step();
            step = 0;
            down = !down;
            state.ResumeTiming();
        }
    }
    state.counters["shelves"] = static_cast<double>(shelvesBuilt(*run));
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(CatalogueParse)->Name("scale/catalogue_parse")->Unit(benchmark::kMillisecond);
BENCHMARK(HomeFirstFrame)
    ->Name("scale/catalogue_home_first_frame")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(HomeScrollFrame)->Name("scale/catalogue_scroll_frame")->Unit(benchmark::kMillisecond);
