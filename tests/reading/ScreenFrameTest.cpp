// The reading screen's own frame work: the location tilt, base positions once the text area
// is measured, the portrait frames' fit to the screen and the tap that skips the pause after
// a location change; and the layout fixes that size its canvases.
#include "support/ReadingScreenFixture.h"

#include "engine/device/Device.h"
#include "foundation/AppPlatform.h"

#include <gtest/gtest.h>

using readingtest::ScreenWorld;
using readingtest::WorldOptions;

// LocationRTF is left unbound here, so the offset and the picture's position must both hold for
// ten frames although a direction was requested.
TEST(ScreenFrame, TiltChangesNothingWhileNoLocationRectIsBound) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    const engine::Vec2 before = screen.LocationImage->object().rect().anchoredPosition;
    screen.SetDynamicLocationBaseOffset(false);
    world.step(10);
    EXPECT_EQ(screen.DL_BaseOffsetCur, (engine::Vec2{0, 0}));
    EXPECT_EQ(screen.LocationImage->object().rect().anchoredPosition, before);
}

// At 8 per second, a quarter of a second allows a move of 2, so the offset stops at its target of
// -1. The picture then stands at -25, a quarter of the 100 in DL_OffsetSize.
TEST(ScreenFrame, BoundTiltSwingsWithTheSpeakerAndIgnoresSmallDeviceTilts) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(1);
    engine::Object& location = screen.LocationImage->object();
    screen.LocationRTF = &location;
    screen.DL_BasePos = {0, 0};
    screen.DL_OffsetSize = {100, 40};
    screen.SetDynamicLocationBaseOffset(true);
    // 8 per second: -1 is reached within a quarter second.
    world.clock.advance(0.25);
    EXPECT_EQ(screen.DL_BaseOffsetCur, (engine::Vec2{-1, 0}));
    EXPECT_NEAR(location.rect().anchoredPosition.x, -25, 1e-3);

    struct Case {
        engine::Vec3 accel;
        bool moves;
    };
    // Platform and device are shared by the whole process, so both are set back at the end;
    // otherwise later tests would run as Android with a tilt. The loop uses EXPECT, which does not
    // leave the test before that.
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    // A tilt of 0.05 must be ignored, while 0.5 on x pulls toward -1.4 * 0.5 = -0.7. One frame
    // need not get there, so just the sign is checked.
    for (const Case& c : {Case{{0.05f, 0.05f, 0}, false}, Case{{0.5f, 0, 0}, true}}) {
        screen.DL_AccelOffset = {0, 0};
        engine::Device::instance().setAcceleration(c.accel);
        world.step(1);
        EXPECT_EQ(screen.DL_AccelOffset != (engine::Vec2{0, 0}), c.moves) << c.accel.x;
        if (c.moves) EXPECT_LT(screen.DL_AccelOffset.x, 0); // toward -1.4 x
    }
    engine::Device::instance().setAcceleration({0, 0, 0});
    AppPlatform::SetCurrent(RuntimePlatform::Other);
}

// With a text area 960 high, ForestTale puts the heroes at 96 and the teller at 48, and RiverRun
// puts all three at 76.8. Portraits stand at 0.6 of the height, 576, except in the full-height
// book, where 410 does not depend on the area.
TEST(ScreenFrame, BasePositionsUseTheBookEntryOrTheStandardFactor) {
    struct Case {
        const char* book;
        float hero, teller; // factors of the text-area height
        bool fullGrowth;
    };
    // ForestTale has its own entry (0.1, 0.05); RiverRun none (0.08), drawn at full height.
    for (const Case& c : {Case{"ForestTale", 0.1f, 0.05f, false}, Case{"RiverRun", 0.08f, 0.08f, true}}) {
        ScreenWorld world({.bookId = c.book});
        UIBookInfo& screen = world.build();
        world.step(3);
        const float h = WorldCanvasData::WrapperBoxHeight;
        // A height of 0 would make the expected positions 0 as well, and the comparisons would
        // prove little.
        ASSERT_GT(h, 0) << c.book;
        EXPECT_NEAR(screen.MainHeroBlockTF->rect().anchoredPosition.y, h * c.hero, 1e-3) << c.book;
        EXPECT_NEAR(screen.SecondHeroBlockTF->rect().anchoredPosition.y, h * c.hero, 1e-3) << c.book;
        EXPECT_NEAR(screen.TellerBlockTF->rect().anchoredPosition.y, h * c.teller, 1e-3) << c.book;
        const float portraitY = c.fullGrowth ? 410 : h * 0.6f;
        EXPECT_NEAR(screen.MainCharacterRoot->rect().anchoredPosition.y, portraitY, 1e-3) << c.book;
        EXPECT_NEAR(screen.SecondCharacterRoot->rect().anchoredPosition.y, portraitY, 1e-3) << c.book;
        EXPECT_NEAR(screen.baseTextAndChoisesPosition.y, h * c.hero, 1e-3) << c.book;
    }
}

// The -1 marks a position the routine has not written yet. A height of 0 holds the routine back
// for 30 frames; once it reads 1000, the next frame places the block at 1000 * 0.1 = 100, by
// ForestTale's factor.
TEST(ScreenFrame, BasePositionRoutineWaitsForAMeasuredTextArea) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(3);
    WorldCanvasData::WrapperBoxHeight = 0;
    screen.MainHeroBlockTF->setAnchoredPosition({0, -1});
    screen.startRoutine(screen.SetBasePosition());
    world.step(30);
    EXPECT_EQ(screen.MainHeroBlockTF->rect().anchoredPosition.y, -1);
    WorldCanvasData::WrapperBoxHeight = 1000;
    world.step(1);
    EXPECT_NEAR(screen.MainHeroBlockTF->rect().anchoredPosition.y, 100, 1e-3);
}

// The second screen has a width to height ratio of 0.45. Divided by 0.5625, the ratio of 1080 by
// 1920, this gives 0.8.
TEST(ScreenFrame, PortraitFramesFitTheScreenProportions) {
    struct Case {
        engine::Vec2 screen;
        float scale;
    };
    for (const Case& c : {Case{{1080, 1920}, 1.0f}, Case{{1080, 2400}, 0.8f}}) {
        ScreenWorld world({.screen = c.screen});
        UIBookInfo& screen = world.build();
        world.step(1);
        for (engine::Object* root : {screen.MainCharacterRoot.get(), screen.SecondCharacterRoot.get()})
            EXPECT_NEAR(root->findChild("5Agnle")->rect().localScale.x, c.scale, 1e-4) << c.screen.y;
    }
}

// No delayed routine is started here, so the tap has to run the action. It must also end the timer
// and empty the field, or the same step could run again.
TEST(ScreenFrame, TapDuringTheLocationPauseRunsTheWaitingStepAtOnce) {
    ScreenWorld world;
    UIBookInfo& screen = world.build();
    world.step(3);
    int ran = 0;
    screen.ChangeLocationTimer = 1.5f;
    screen.ChangeLocationWaitingAct = [&] { ++ran; };
    world.step(3);
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(world.ui->tap(*screen.ContinueHandlerWrapper));
    world.step(2);
    EXPECT_EQ(ran, 1);
    EXPECT_LE(screen.ChangeLocationTimer, 0);
    EXPECT_FALSE(screen.ChangeLocationWaitingAct);
}

// At 1080 by 2340 the box is 960 * 1080 / 2340 = 443.1 wide, less than 500, so the panel is 50
// narrower, 393.1, and the background scale is 1.21875 + 0.0125 = 1.23125. At 720 by 1920 the
// results are 360, 310 and 1.5125. The text canvas stays 960 units high in each case, and its
// scale makes up the difference to the screen.
TEST(ScreenLayoutFixes, CanvasesFillTheScreenAndPanelsAreCentredColumns) {
    struct Case {
        engine::Vec2 screen;
        float boxWidth, panelWidth, backgroundScale;
    };
    // 9:16 keeps the background; taller screens zoom it by 0.5625 / a + 0.0125 and narrow
    // the column below 450 once the box is less than 500 wide.
    for (const Case& c : {Case{{1080, 1920}, 540, 450, 1.0f},
                          Case{{1080, 2340}, 960.0f * 1080 / 2340, 960.0f * 1080 / 2340 - 50,
                               0.5625f / (1080.0f / 2340) + 0.0125f},
                          Case{{720, 1920}, 360, 310, 0.5625f / 0.375f + 0.0125f}}) {
        ScreenWorld world({.screen = c.screen});
        UIBookInfo& screen = world.build();
        world.step(1);
        engine::Object* text = screen.object().findChild("TextAndChoices");
        EXPECT_NEAR(engine::RectTransform(*text).width(), c.boxWidth, 0.05) << c.screen.y;
        EXPECT_NEAR(engine::RectTransform(*text).height(), 960, 1e-3);
        EXPECT_NEAR(engine::RectTransform(*screen.wrapperBox->findChild("Root")).width(), c.panelWidth, 0.05);
        EXPECT_NEAR(engine::RectTransform(*screen.WindowsRoot).width(), c.panelWidth, 0.05);
        EXPECT_NEAR(screen.LocationImage->object().rect().localScale.x, c.backgroundScale, 1e-3);
        // The scaled canvas covers the screen's height.
        EXPECT_NEAR(text->rect().localScale.y * 960, engine::RectTransform(screen.object()).height(), 0.5);
        EXPECT_NEAR(WorldCanvasData::WrapperBoxHeight, 960, 1e-3);
    }
}

// booksOwnSubstrates is static, so it is filled before the world is built and emptied at the end
// for later tests. Moving the plate to (5, 5) by hand shows whether the fix is applied again: a
// second pass would bring back (0, 24).
TEST(ScreenLayoutFixes, NamePlateMovesOnceInListedBooksOnly) {
    struct Case {
        std::vector<std::string> listed;
        bool moves;
    };
    for (const Case& c : {Case{{}, false}, Case{{"ForestTale"}, true}}) {
        CheckAndFix::booksOwnSubstrates = c.listed;
        ScreenWorld world;
        UIBookInfo& screen = world.build();
        world.step(2);
        engine::Object* plate = screen.SecondHeroBlockTF->findChild("CharacterNameBlock");
        EXPECT_EQ(plate->rect().anchoredPosition == (engine::Vec2{0, 24}), c.moves);
        plate->setAnchoredPosition({5, 5});
        world.step(2);
        EXPECT_EQ(plate->rect().anchoredPosition, (engine::Vec2{5, 5})) << "fixed once only";
    }
    CheckAndFix::booksOwnSubstrates.clear();
}
