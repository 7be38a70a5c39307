// The end-of-chapter page as the reading session opens it over the real reading screen of
// a sample book: the page covers the screen, names the finished chapter, offers the next
// one, and the PNG is written for a look.
#include "tests/reading/support/ReadingScreenFixture.h"

#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/UnitLinks.h"
#include "reading/EndChapterHandler.h"
#include "story/FullBookInfo.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Runs a chapter end through the session itself, not by filling the page directly, so it covers
// the path from EndCurrentChapter to a visible page. The texts are checked first, then a picture
// is rendered, then the parts are compared by their world bounds.
TEST(EndChapterOverScreen, TheSessionsChapterEndCoversTheReadingScreenWithThePage) {
    // Declared first, so it is destroyed last, after the world and the localisation. It also runs
    // when a failed assertion or the skip returns early, and the global links must not keep a
    // lambda that refers to a local object of this test.
    struct Cleanup {
        ~Cleanup() {
            UnitLinks::Reset();
            Localiz::InitGeneralDict({});
        }
    } cleanup;
    // The library is declared before the world because the world's UI keeps a pointer to it as
    // text measurer.
    engine::FontLibrary fonts;
    readingtest::ScreenWorld world;
    // Without packed fonts a DejaVu file is the fallback. With neither there is nothing to measure
    // text with, so the layout checks would mean nothing and the test is skipped.
    if (engine::registerPackedFonts(fonts, *world.resources) == 0) {
        if (engine::testing_fonts::latin().empty()) GTEST_SKIP() << "no DejaVu font";
        ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin()));
        fonts.setDefaultFont("DejaVuSans");
    }
    world.ui->setTextMeasurer(&fonts);
    auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                  LocalizController::TablePath);
    ASSERT_TRUE(table.ok()) << table.error();
    LocalizController localiz;
    AppPlatform::SetSystemLanguage(SystemLanguage::English);
    localiz.Init(*table);
    // Chapter descriptions come from the book's preview texts.
    localiz.bookDescriptionLookup = FullBookInfo::GetPreviewText;

    // The home canvas with its pop-up parent, drawn after the reading screen's canvas.
    engine::Object& home = world.engine->createObject("MainCanvas");
    home.addComponent<engine::Canvas>().scaler().mode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // The reference size equals the size of the offscreen renderer below, and the later checks
    // against 1080 and 540 use the same scale.
    home.getComponent<engine::Canvas>()->scaler().referenceResolution = {1080, 1920};
    home.getComponent<engine::Canvas>()->refresh();
    engine::Object& popUps = world.engine->createObject("PopUps", &home);
    popUps.setRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, {1, 1, 1}});
    UnitLinks::popUpParent = [&popUps] { return &popUps; };

    world.open();
    world.bc->FinishIntroMode();
    world.step(90);
    world.bc->EndCurrentChapter();
    // The entrance runs over frames, so positions are read only after the panels have had time to
    // slide in.
    world.step(60);

    auto* page = popUps.getComponentInChildren<EndChapterHandler>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleEndTMP->text(), "Chapter 1 completed!");
    EXPECT_EQ(page->discriptionTMP->text(), "Chapter 2. The Wolf and the Painting");
    EXPECT_TRUE(page->continueButton->object().activeInHierarchy());
    EXPECT_TRUE(page->buttonsPage->object().activeInHierarchy());
    // The session has already moved on to chapter 2, while the title still names chapter 1, the
    // one just finished.
    EXPECT_EQ(world.bc->GetCurrentChapterN(), 2);

    // The last argument 0 keeps a video driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto renderer = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
    ASSERT_TRUE(renderer) << renderer.error();
    engine::UiRenderPass pass(*world.engine, **renderer);
    pass.setClearColor({0, 0, 0, 1});
    // The pass was created after the earlier steps, so one more frame has to run before the
    // picture is saved.
    world.step();
    const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/end_chapter_over_screen.png";
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    ASSERT_TRUE((*renderer)->saveScreenshot(out));

    // Where the layout put the parts, in screen pixels (y up).
    auto bounds = [](engine::Object& o) { return engine::RectTransform(o).worldBounds(); };
    const engine::Rect cover = bounds(*page->coverImage->object().parent());
    const engine::Rect title = bounds(page->titleEndTMP->object());
    const engine::Rect description = bounds(page->discriptionPage->object());
    const engine::Rect next = bounds(page->continueButton->object());
    const engine::Rect exit = bounds(page->exitButton->object());
    for (const engine::Rect& r : {title, description, next, exit}) {
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.xMax(), 1080);
    }
    // With y up, y is a part's lower edge and yMax its upper one. One pixel of overlap is
    // tolerated: a title ending at 900 allows a cover starting at 899, but not at 898.
    EXPECT_GE(cover.y, title.yMax() - 1) << "cover above the title";
    EXPECT_GE(title.y, description.yMax() - 1) << "title above the description";
    // No tolerance here: a description that merely touches the button fails.
    EXPECT_GT(description.y, next.yMax()) << "description above the buttons";
    EXPECT_GT(next.y, exit.yMax()) << "continue above exit";
    EXPECT_NEAR(next.center().x, 540, 1);
    EXPECT_GE(exit.y, 60) << "clear of the screen's bottom edge";
}

} // namespace
