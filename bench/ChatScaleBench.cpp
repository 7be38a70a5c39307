// Scale of a chat story: 5,000 lines made here, its chapter opened at a bookmark on its
// last line (every line shown at once, as a reader who has read it all comes back), and a
// frame of its chat scrolled by a finger, drawn at 1080x1920, on the chat mode's own reader
// template in the chat mode's test world.
#include "bench/support/PeakMemory.h"
#include "bench/support/QuietLog.h"
#include "chat/ChatScrollView.h"
#include "chat/StoryChat.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "foundation/PrefabFactory.h"
#include "tests/chat/ChatUiFixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kChatLines = 5000;

// The chat mode on its test world (the chat stand-in, a save, the packed templates), with
// the packed fonts measuring and an offscreen renderer drawing every frame.
struct ChatWorld : chat_ui_test::ChatUiTest {
    using Replica = StoryModel::ChapterData::Replica;
    engine::FontLibrary fonts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::UiRenderPass> pass;
    StoryModel::ChapterData chapter;
    StoryChat* reader = nullptr;

    void TestBody() override {}
    ChatWorld() {
        engine::registerPackedFonts(fonts, units_test::sourceResources());
        ui->setTextMeasurer(&fonts);
        install();
        StoryModel::Data header;
        header.id = 1;
        header.heroes = {{0, "", ""}, {1, "Mia", ""}, {2, "Leo", ""}};
        StoryContainer::Main->Data() = header;
        chat().readingStories.emplace_back(1);
        const char* words[] = {"Are you there?", "I heard the door.", "Don't open it, whatever happens tonight.",
                               "Too late.", "Who is it?", "Nobody. Just the wind, I think, or the old cat again."};
        for (int i = 0; i < kChatLines; ++i) {
            Replica r;
            r.id = i;
            r.author = i % 3;
            r.type = "text";
            r.text = words[i % 6];
            chapter.replicas.push_back(std::move(r));
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (auto made = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts)) {
            renderer = std::move(*made);
            pass = std::make_unique<engine::UiRenderPass>(*engine, *renderer);
        }
    }
    // Opens the chapter at a bookmark on its last line and steps its first frame.
    void open() {
        if (reader) engine::destroy(reader->object());
        chat().GetRsById(1)->bookmark = kChatLines - 1;
        engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
        o.setActive(true);
        reader = o.getComponent<StoryChat>();
        reader->Init(1, 1, chapter, [] {}, false);
        step();
    }
    size_t shown() const { return reader ? reader->scrollView->replicasViewList.size() : 0; }
    static ChatWorld& get() {
        static ChatWorld* made = new ChatWorld(); // for the process, its server with it
        return *made;
    }
};

void ChatOpen(benchmark::State& state) {
    benchdata::QuietLog quiet;
    ChatWorld& world = ChatWorld::get();
    if (!world.pass) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        world.open();
        if (world.shown() != kChatLines) {
            state.SkipWithError("the chapter did not show every line");
            return;
        }
        state.PauseTiming();
        engine::destroy(world.reader->object()); // gone before the next opening is timed
        world.reader = nullptr;
        world.step();
        state.ResumeTiming();
    }
    state.counters["lines"] = kChatLines;
    benchdata::reportPeakMemory(state);
}

void ChatScrollFrame(benchmark::State& state) {
    benchdata::QuietLog quiet;
    ChatWorld& world = ChatWorld::get();
    if (!world.pass) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    if (!world.reader) world.open();
    world.step(10);
    auto& input = world.ui->input();
    const engine::Vec2 top{540, 600}, bottom{540, 1400};
    bool up = true; // the view opens at its bottom: the finger first pulls the lines down
    int step = 0;
    benchdata::resetPeakMemory();
    for (auto _ : state) {
        if (step == 0) {
            state.PauseTiming();
            input.pointerDown(up ? top : bottom);
            world.step();
            state.ResumeTiming();
        }
        const float t = static_cast<float>(++step) / 10.0f;
        input.pointerMove(up ? top + (bottom - top) * t : bottom + (top - bottom) * t);
        world.step();
        if (step == 10) {
            state.PauseTiming();
            input.pointerUp(up ? bottom : top);
            world.step();
            step = 0;
            up = !up;
            state.ResumeTiming();
        }
    }
    state.counters["lines"] = static_cast<double>(world.shown());
    benchdata::reportPeakMemory(state);
}

} // namespace

BENCHMARK(ChatOpen)->Name("scale/chat_open")->Unit(benchmark::kMillisecond);
BENCHMARK(ChatScrollFrame)->Name("scale/chat_scroll_frame")->Unit(benchmark::kMillisecond);
