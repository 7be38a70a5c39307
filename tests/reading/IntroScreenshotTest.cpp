// The look chooser and the name window of a sample book's intro, rendered headless with the
// packed fonts: the portraits stand in their frames side by side and the windows sit on
// screen; the PNGs are for a look.
#include "support/ReadingScreenFixture.h"

#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/RectTransform.h"
#include "foundation/LocalizController.h"

#include <cstdlib>
#include <filesystem>

using namespace readingtest;

namespace {

engine::Rect bounds(engine::Object& o) {
    return engine::RectTransform(o).worldBounds();
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.xMax() <= outer.xMax() + 1 &&
           inner.yMax() <= outer.yMax() + 1;
}

// An ASSERT that fails in here returns from this helper only, so the calling test still goes on to
// its next step.
void shoot(ScreenWorld& world, engine::FontLibrary& fonts, const std::string& name) {
    // The last argument 0 keeps a driver already set in the environment. The call comes before the
    // renderer is created because SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto renderer = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
    ASSERT_TRUE(renderer) << renderer.error();
    engine::UiRenderPass pass(*world.engine, **renderer);
    // Runs a frame with the pass in place, so the save below has a picture of the current screen.
    world.step();
    const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + name;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    ASSERT_TRUE((*renderer)->saveScreenshot(out));
}

TEST(IntroScreenshot, LookChooserThenNameWindow) {
    LocalizController localiz;
    auto table = LocalizController::LoadTableFile(std::string(STORIES_SOURCE_DIR) + "/resources/" +
                                                  LocalizController::TablePath);
    ASSERT_TRUE(table.ok()) << table.error();
    localiz.Init(*table);
    ScreenWorld world;
    engine::FontLibrary fonts;
    // The skip leaves the whole test, so without packed fonts the layout checks do not run either.
    if (engine::registerPackedFonts(fonts, *world.resources) == 0) GTEST_SKIP() << "no packed fonts";
    // Set before the screen opens, so its texts are measured with the same fonts that shoot()
    // gives the renderer.
    world.ui->setTextMeasurer(&fonts);
    world.open();
    world.step(3);
    UIBookInfo& s = *world.screen();
    const engine::Rect screen{0, 0, 1080, 1920};

    s.ChooseLookWithN(0);
    s.AcceptChoosingLook(); // the race step: three portraits
    world.step(2);
    ASSERT_EQ(s.ChooseLookMode, ChooseLookModeE::Race);
    // Starts left of the screen, so the first frame passes and each later one must lie to the
    // right of the one before.
    float lastX = -1;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Object& frame = *s.ChooseLookPentagons[i];
        const engine::Rect r = bounds(frame);
        EXPECT_TRUE(inside(r, screen)) << "frame on screen";
        EXPECT_GT(r.center().x, lastX) << "frames left to right";
        lastX = r.center().x;
        engine::Object* portrait = frame.findChild("Character");
        ASSERT_TRUE(portrait && portrait->childCount() > 0);
        const engine::Rect base = bounds(*portrait->child(0));
        EXPECT_GT(base.w, 0);
        // The centres may differ by half the frame's width: for a frame 200 wide, up to 100 either
        // way.
        EXPECT_NEAR(base.center().x, r.center().x, r.w * 0.5f) << "the portrait stands in its frame";
    }
    engine::Object* title = s.ChooseYourLookTF->findPath("TextBlock/Text");
    ASSERT_TRUE(title);
    EXPECT_TRUE(inside(bounds(*title), screen));
    shoot(world, fonts, "intro_look_chooser.png");

    // Race, hair and clothes are left, so three accepts close the chooser. The guard keeps a
    // chooser that never closes from looping for ever; the ASSERT below fails instead.
    for (int guard = 0; guard < 4 && s.ChooseYourLookTF->activeSelf(); ++guard)
        s.AcceptChoosingLook();
    world.step(2);
    ASSERT_TRUE(s.TypeYourNameTF->activeInHierarchy());
    engine::Object* field = s.TypeYourNameTF->findPath("InputParent/InputField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(inside(bounds(*field), screen));
    shoot(world, fonts, "intro_name_window.png");
}

} // namespace
