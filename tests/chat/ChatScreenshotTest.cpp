// The library and the reader rendered headless through the packed chat templates and
// fonts; probes check where things lie and the PNGs are written into the build tree.
#include "ChatUiFixture.h"

#include "chat/ChatScrollView.h"
#include "chat/MyLibrary.h"
#include "chat/StoryChat.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/RectTransform.h"
#include "foundation/PrefabFactory.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>

namespace chat_ui_test {
namespace {

// Draws the chat library and reader into an offscreen 1080 by 1920 picture and checks both the
// live layout and the drawn pixels. SetUp settles the fonts, builds the renderer and the pass on
// top of it, and installs the mode last. Each test fills the save, opens a screen, steps frames
// until it is still and calls shoot, then probes the returned buffer over rectangles taken from
// bounds.
class ChatScreenshot : public ChatUiTest {
  protected:
    engine::FontLibrary fonts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::UiRenderPass> pass;

    void SetUp() override {
        // With no packed fonts registered, DejaVu takes their place; a missing regular face skips
        // the test, while a missing bold one is tolerated.
        if (engine::registerPackedFonts(fonts, units_test::sourceResources()) == 0) {
            if (engine::testing_fonts::latin().empty()) GTEST_SKIP() << "no DejaVu font";
            ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin()));
            if (!engine::testing_fonts::latinBold().empty())
                ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latinBold(),
                                              engine::FontStyle{true, false}));
            fonts.setDefaultFont("DejaVuSans");
        }
        // Layout has to measure text with the same fonts the renderer draws with, or the boxes
        // would not fit their glyphs.
        ui->setTextMeasurer(&fonts);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto made = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
        ASSERT_TRUE(made) << made.error();
        renderer = std::move(*made);
        pass = std::make_unique<engine::UiRenderPass>(*engine, *renderer);
        pass->setClearColor({0, 0, 0, 1});
        install();
    }
    void TearDown() override {
        // The pass goes before the renderer it was built on. The fixture's measurer is put back
        // because fonts is destroyed before the base destructor runs.
        pass.reset();
        ui->setTextMeasurer(&measurer);
    }

    // The sample story's header and its first chapter, from the stand-in's content.
    void loadSampleChapter(StoryModel::ChapterData& chapter) {
        bool loaded = false;
        // The story's header is loaded before its chapter is asked for. A failed assertion here
        // leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        StoryContainer::Main->LoadData(1, [&](const StoryModel::Data&) { loaded = true; });
        ASSERT_TRUE(pump([&] { return loaded; }));
        bool got = false;
        StoryContainer::Main->LoadChapter(1, [&](const StoryModel::ChapterData& c) {
            chapter = c;
            got = true;
        });
        ASSERT_TRUE(pump([&] { return got; }));
    }

    // Two more frames put the latest state into the picture before it is read. A failed read is
    // reported and gives an empty buffer, which callers catch by checking that the width is above
    // 0.
    engine::PixelBuffer shoot(const std::string& name) {
        step(2);
        auto pixels = renderer->readPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + name;
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        EXPECT_TRUE(renderer->saveScreenshot(out));
        return pixels ? std::move(*pixels) : engine::PixelBuffer{};
    }
    // Takes y counted up from the bottom, while buffer rows run down from the top: at height 1920,
    // y 0 reads row 1919. The point must lie inside the picture.
    static std::array<int, 3> at(const engine::PixelBuffer& px, int x, int y) {
        const uint8_t* p = px.at(x, px.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // Counts the pixels with at least one channel more than tol away from rgb. Against white with
    // tol 40, a channel of 215 still matches and 214 does not. The area is clipped to the picture,
    // so one wholly outside gives 0.
    static int differing(const engine::PixelBuffer& px, engine::Rect area, std::array<int, 3> rgb,
                         int tol = 40) {
        int n = 0;
        for (int y = std::max(0, int(area.y)); y < std::min(px.height, int(area.yMax())); ++y)
            for (int x = std::max(0, int(area.x)); x < std::min(px.width, int(area.xMax())); ++x) {
                auto c = at(px, x, y);
                n += std::abs(c[0] - rgb[0]) > tol || std::abs(c[1] - rgb[1]) > tol ||
                     std::abs(c[2] - rgb[2]) > tol;
            }
        return n;
    }
    static engine::Rect bounds(engine::Object& o) { return engine::RectTransform(o).worldBounds(); }
};

TEST_F(ChatScreenshot, LibraryWithGenreRows) {
    // A story already begun must be in the save before the library opens, so that the reading-now
    // block has something to show.
    chat().readingStories.emplace_back(1);
    shell().OpenLibrary();
    ASSERT_TRUE(pump([this] { return shell().Library.get() != nullptr; }));
    settle();
    step(40); // the poster fades
    MyLibrary& library = *shell().Library;
    const auto px = shoot("chat_library.png");
    ASSERT_GT(px.width, 0);

    const engine::Rect header = bounds(*library.object().findPath("Header"));
    EXPECT_NEAR(header.yMax(), 1920, 1);
    EXPECT_GT(differing(px, header, {255, 255, 255}), 1500) << "title and buttons drawn";
    const engine::Rect reading = bounds(library.readableBlock->object());
    const engine::Rect firstGenre = bounds(library.genreRows()[0]->object());
    // With y growing upward, the block's bottom edge must not be below the first genre's top edge,
    // give or take one unit.
    EXPECT_GT(reading.y, firstGenre.yMax() - 1) << "reading-now above the genres";
    StoryPoster& poster = *library.genreRows()[0]->posters().begin()->second;
    const engine::Rect tile = bounds(poster.object());
    EXPECT_GT(tile.y, 0);
    EXPECT_LT(tile.x, 100) << "the first poster starts the row";
    EXPECT_GT(differing(px, bounds(poster.image->object()), {242, 242, 250}), 5000) << "poster picture drawn";
    EXPECT_GT(differing(px, bounds(poster.nameText->object()), {242, 242, 250}), 300) << "story name drawn";
}

TEST_F(ChatScreenshot, ReaderWithLinesOfEveryKind) {
    StoryModel::ChapterData chapter;
    ASSERT_NO_FATAL_FAILURE(loadSampleChapter(chapter));
    ASSERT_GE(chapter.replicas.size(), 3u);
    ChatStories::ReadingStory rs(1);
    // The bookmark is an index, so the last line of a five-line chapter is 4. Placing it there
    // makes the reader show the whole chapter at once, which the size check below relies on.
    rs.bookmark = static_cast<int>(chapter.replicas.size()) - 1;
    chat().readingStories.push_back(rs);
    engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
    StoryChat& reader = *o.getComponent<StoryChat>();
    reader.Init(1, 1, chapter, {}, false);
    settle();
    step(40);
    const auto px = shoot("chat_reader.png");
    ASSERT_GT(px.width, 0);

    ScrollView& view = *reader.scrollView;
    ASSERT_EQ(view.replicasViewList.size(), chapter.replicas.size());
    // The lines sit one under the other and the newest is in view above the end block.
    float lastTop = 1e9f;
    for (auto& line : view.replicasViewList) {
        const engine::Rect r = bounds(line->object());
        // Each line's top may not rise above the bottom of the line before it; the huge starting
        // value lets the first line pass.
        EXPECT_LE(r.yMax(), lastTop + 1) << line->object().name();
        lastTop = r.y;
    }
    // Text bubbles of the main hero are violet plates with white text, at the right.
    for (auto& line : view.replicasViewList) {
        auto* text = dynamic_cast<TextReplicaView*>(line.get());
        if (!text || line->replica().author != 1) continue;
        const engine::Rect bubble = bounds(*line->object().findPath("Column/Bubble"));
        // Pixels can be probed just where the bubble is drawn, so it must lie wholly on screen and
        // clear of the top 160 units.
        if (bubble.y < 0 || bubble.yMax() > 1760) continue;
        EXPECT_GT(bubble.center().x, 540) << "main hero on the right";
        // Eight units in from the left edge at half height hits the plate itself, away from its
        // corners.
        auto c = at(px, int(bubble.x) + 8, int(bubble.center().y));
        EXPECT_NEAR(c[2], 232, 12);
        EXPECT_GT(differing(px, bubble, {107, 92, 232}), 100) << "its text drawn";
        break;
    }
}

TEST_F(ChatScreenshot, ALongChatScrolledToItsMiddleShowsItsLinesOneUnderAnother) {
    StoryModel::ChapterData sample;
    ASSERT_NO_FATAL_FAILURE(loadSampleChapter(sample));
    ASSERT_FALSE(sample.replicas.empty());
    // The sample chapter's lines over and over, every fourth one long enough to wrap.
    StoryModel::ChapterData chapter;
    for (int i = 0; i < 300; ++i) {
        auto line = sample.replicas[static_cast<size_t>(i) % sample.replicas.size()];
        // Repeating the sample repeats its ids, so each copy is numbered anew from 0 to 299.
        line.id = i;
        if (line.type == "text")
            line.text = std::to_string(i) + (i % 4 ? ". Short" : ". " + line.text + " " + line.text);
        chapter.replicas.push_back(line);
    }
    ChatStories::ReadingStory rs(1);
    rs.bookmark = static_cast<int>(chapter.replicas.size()) - 1;
    chat().readingStories.push_back(rs);
    engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
    StoryChat& reader = *o.getComponent<StoryChat>();
    reader.Init(1, 1, chapter, {}, false);
    step(20);
    ScrollView& view = *reader.scrollView;
    view.scrollArea()->setVerticalNormalizedPosition(0.5f);
    step();
    // A finger pulls the lines down a little further.
    auto& input = ui->input();
    input.pointerDown({540, 700});
    step();
    // Ten moves of 60 units take the pointer from 700 to 1300, one per frame, so the scroll area
    // sees a drag and not a single jump.
    for (int i = 1; i <= 10; ++i) {
        input.pointerMove({540, 700 + 60.f * i});
        step();
    }
    input.pointerUp({540, 1300});
    step(30);
    settle();
    const auto px = shoot("chat_reader_long_middle.png");
    ASSERT_GT(px.width, 0);

    const engine::Rect shown = bounds(view.scrollArea()->viewport());
    std::vector<size_t> inView;
    // Slots without a view are skipped but still counted, so inView holds positions in the
    // chapter. A line counts as soon as part of it overlaps the viewport.
    for (size_t i = 0; i < view.replicasViewList.size(); ++i)
        if (auto& line = view.replicasViewList[i]) {
            const engine::Rect r = bounds(line->object());
            if (r.yMax() > shown.y && r.y < shown.yMax()) inView.push_back(i);
        }
    ASSERT_GE(inView.size(), 3u);
    EXPECT_GT(inView.front(), 50u) << "the view is in the middle";
    EXPECT_LT(inView.back(), 250u) << "the view is in the middle";
    // The first and last visible lines must overhang the viewport's edges, which shows that
    // neither end of it is left blank.
    EXPECT_GT(bounds(view.replicasViewList[inView.front()]->object()).yMax(), shown.yMax())
        << "a line reaches past the top of the view";
    EXPECT_LT(bounds(view.replicasViewList[inView.back()]->object()).y, shown.y)
        << "a line reaches past the bottom of the view";
    // Every line between is there, one spacing under the one before.
    for (size_t k = 1; k < inView.size(); ++k) {
        ASSERT_EQ(inView[k], inView[k - 1] + 1) << "no line missing";
        const engine::Rect above = bounds(view.replicasViewList[inView[k - 1]]->object());
        const engine::Rect below = bounds(view.replicasViewList[inView[k]]->object());
        // The gap runs from the upper line's bottom to the lower line's top: with the upper bottom
        // at 900, the lower top must be between 881 and 883.
        EXPECT_NEAR(above.y - below.yMax(), 18, 1) << "line " << inView[k];
    }
    EXPECT_GT(differing(px, shown, {242, 242, 250}), 20000) << "the lines drawn";
}

} // namespace
} // namespace chat_ui_test
