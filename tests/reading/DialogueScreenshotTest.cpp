// A dialogue line on the real screen of a sample book, rendered headless with the packed
// fonts: the text sits on its plate and the portrait in its frame; the PNG is for a look.
#include "support/ReadingScreenFixture.h"

#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>

using namespace readingtest;

namespace {

// World bounds make rectangles under different parents comparable.
engine::Rect bounds(engine::Object& o) {
    return engine::RectTransform(o).worldBounds();
}

// Returns the first active child whose name starts with the prefix, or null when there is none or
// the parent is null.
engine::Object* activeChild(engine::Object* parent, const std::string& prefix) {
    for (size_t i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->activeSelf() && parent->child(i)->name().starts_with(prefix)) return parent->child(i);
    return nullptr;
}

// The ASSERT macros return from this function alone, so the calling test goes on after a failure
// here and is still marked as failed.
void shoot(ScreenWorld& world, engine::FontLibrary& fonts, const std::string& name) {
    // The last argument 0 keeps a driver already set in the environment. The variable has to be
    // set before the renderer is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto renderer = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
    ASSERT_TRUE(renderer) << renderer.error();
    engine::UiRenderPass pass(*world.engine, **renderer);
    // The pass is created before this step so that a frame is drawn with it before the picture is
    // saved.
    world.step();
    const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + name;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    ASSERT_TRUE((*renderer)->saveScreenshot(out));
}

TEST(DialogueScreenshot, SecondCharacterLineOnItsPlateBesideHerPortrait) {
    ScreenWorld world;
    engine::FontLibrary fonts;
    if (engine::registerPackedFonts(fonts, *world.resources) == 0) GTEST_SKIP() << "no packed fonts";
    // The real font metrics are set before the screen is built, so that text is measured with the
    // same fonts it is drawn with.
    world.ui->setTextMeasurer(&fonts);
    UIBookInfo& s = world.build();
    world.step(2);
    // This points into Meta.Characters, so that list must not change while the pointer is in use.
    const AJMetaCharacterData* anna = nullptr;
    for (const AJMetaCharacterData& c : world.bundles->Meta.Characters)
        if (c.BaseNameInAtlas == "Anna") anna = &c;
    ASSERT_TRUE(anna);
    s.ShowDialogueFragment("Anna", *anna, EChEmotion::Happy,
                           "The moon-lilies only open at night. If we wait here, you will see them glow.", false);
    // The wait covers the pause before a new speaker's text and then the typing. The line has
    // fewer than 80 characters, and at about 150 a second it is typed in roughly half a second.
    world.clock.advance(1.5);

    ASSERT_TRUE(s.SecondHeroBlockTF->activeInHierarchy());
    engine::Object* plates = s.SecondHeroBlockTF->findChild("Backgrounds");
    engine::Object* plate = activeChild(plates, "Background");
    ASSERT_TRUE(plate);
    const engine::Rect text = bounds(s.SecondHeroTextLabel->object());
    const engine::Rect onPlate = bounds(*plate);
    // One unit of tolerance on both edges absorbs rounding in the layout.
    EXPECT_GE(text.y, onPlate.y - 1);
    EXPECT_LE(text.yMax(), onPlate.yMax() + 1);
    // While typing goes on, the untyped rest is wrapped in this transparent colour tag, so its
    // absence means the line is complete.
    EXPECT_EQ(s.SecondHeroTextLabel->text().find("<color=#00000000>"), std::string::npos) << "typed out";

    engine::Object& character = *s.SecondCharacterSpriteRoot;
    ASSERT_GE(character.childCount(), 3u) << "base, face and clothes";
    const engine::Rect frame = bounds(*character.parent());
    const engine::Rect base = bounds(*character.child(0));
    EXPECT_GT(base.w, 0);
    // The centres may differ by up to half the frame's width, which catches a misplaced portrait
    // without fixing its exact offset.
    EXPECT_NEAR(base.center().x, frame.center().x, frame.w * 0.5f) << "the portrait is inside its frame";
    shoot(world, fonts, "dialogue_second_character.png");
}

} // namespace
