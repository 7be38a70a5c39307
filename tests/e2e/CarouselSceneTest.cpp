// The banner carousel in its own scene, as the app's --scene option loads it, on the manual
// clock and driven only through its template's bindings: the launch button, and presses,
// drags and releases at the screen position of its plates.
#include "GameHarness.h"

#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "home/MainDynamicSlider.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

class CarouselScene : public ::testing::Test {
  protected:
    void SetUp() override {
        run = std::make_unique<GameRun>(world, world.defaults(), "carousel");
        ASSERT_TRUE(run->runUntil([&] { return Slider() != nullptr; }, 5));
        ASSERT_TRUE(run->tap("LaunchButton"));
        Frames(1);
        ASSERT_TRUE(Slider()->IsActive);
    }

    MainDynamicSlider* Slider() {
        engine::Object* o = run->find("MainDynamicSlider");
        return o ? o->getComponent<MainDynamicSlider>() : nullptr;
    }
    void Frames(int n) { run->run(n / 30.0 - 1e-6); }

    engine::Vec2 PlatesCentre() {
        auto corners = engine::RectTransform(*run->find("Viewport")).worldCorners();
        return (corners[0] + corners[2]) * 0.5f;
    }
    // A press at the plates' centre, a move of `dx` screen pixels over `frames` frames, and the
    // release where the move ended.
    void Swipe(float dx, int frames) {
        engine::UiInput& input = run->ui().input();
        const engine::Vec2 from = PlatesCentre();
        input.pointerDown(from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            input.pointerMove({from.x + dx * static_cast<float>(i) / static_cast<float>(frames), from.y});
            Frames(1);
        }
        // One still frame, so the last position is measured before the release.
        Frames(1);
        input.pointerUp({from.x + dx, from.y});
    }
    // The middle plate shows the current plate's banner.
    void ExpectCentreShowsCurrent() {
        MainDynamicSlider* s = Slider();
        ASSERT_EQ(s->GeneratedPlates.size(), 3u);
        engine::Image* centre = s->GeneratedPlates[1].get();
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->spriteRef().path, s->PlatesSprites[static_cast<size_t>(s->CurrentPlateIndex)].path);
        EXPECT_NEAR(engine::RectTransform(centre->object()).anchoredPosition().x, 0, 0.01);
    }

    GameWorld world;
    std::unique_ptr<GameRun> run;
};

TEST_F(CarouselScene, SlideshowStepsThroughEveryPlateAndWrapsAfterTwoAndAHalfSecondsOfRest) {
    std::vector<int> seen;
    std::vector<double> at;
    int last = Slider()->CurrentPlateIndex;
    EXPECT_EQ(last, 0);
    const double start = run->engine().time().time();
    for (int frame = 0; frame < 13 * 30; ++frame) {
        Frames(1);
        if (Slider()->CurrentPlateIndex != last) {
            last = Slider()->CurrentPlateIndex;
            seen.push_back(last);
            at.push_back(run->engine().time().time() - start);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    ASSERT_EQ(at.size(), 4u);
    // 2.5 s of rest before the first slide; each later one follows a 0.5 s slide and 2.5 s of rest.
    EXPECT_NEAR(at[0], 2.5, 0.1);
    for (size_t i = 1; i < at.size(); ++i)
        EXPECT_NEAR(at[i] - at[i - 1], 3.0, 0.1) << "step " << i;
    Frames(20); // the last slide ends
    ExpectCentreShowsCurrent();
}

TEST_F(CarouselScene, SwipePastATenthOfAPlateSnapsToTheNeighbourAndAShorterOneSpringsBack) {
    const float screen = run->ui().screenSize().x;
    const float plate = Slider()->PlateWidth();
    // The displacement is the plate width times the share of the screen the finger crossed.
    struct Case {
        const char* name;
        float share; // of the screen width, negative to the left
        int index;   // afterwards, from plate 0
    } cases[] = {
        {"left past the threshold: the next plate", -0.2f, 1},
        {"right past the threshold: the previous plate, wrapping", 0.2f, 3},
        {"left short of the threshold: back to rest", -0.06f, 0},
        {"right short of the threshold: back to rest", 0.06f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run->tap("LaunchButton")); // back to plate 0, at rest
        Frames(2);
        ASSERT_EQ(Slider()->CurrentPlateIndex, 0);
        Swipe(c.share * screen, 6);
        // Each frame measures the finger where it was the frame before: five sixths of the way.
        EXPECT_NEAR(Slider()->ForcedOffset, plate * c.share * 5 / 6, 0.5) << "the plates follow the finger";
        Frames(1);
        EXPECT_TRUE(Slider()->IsSliding());
        Frames(20);
        EXPECT_FALSE(Slider()->IsSliding());
        EXPECT_EQ(Slider()->CurrentPlateIndex, c.index);
        EXPECT_EQ(Slider()->ForcedOffset, 0);
        ExpectCentreShowsCurrent();
    }
}

TEST_F(CarouselScene, PageDotsSitAroundTheTemplateAndTheWhiteDotFollowsTheCurrentPlate) {
    MainDynamicSlider* s = Slider();
    const float templateX = engine::RectTransform(*s->BlackPointPatternTF).anchoredPosition().x;
    const std::vector<float> expected = {-15.75f, -5.25f, 5.25f, 15.75f};
    ASSERT_EQ(s->DuplicatedBlackPoints.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_FLOAT_EQ(engine::RectTransform(*s->DuplicatedBlackPoints[k]).anchoredPosition().x - templateX,
                        expected[k]);
    EXPECT_FALSE(s->BlackPointPatternTF->activeSelf()) << "the dot template is hidden again";
    auto white = [&] { return engine::RectTransform(*s->WhitePointTF).anchoredPosition().x - templateX; };
    EXPECT_FLOAT_EQ(white(), expected[0]);
    Frames(86); // the first slide has passed its middle
    EXPECT_EQ(s->CurrentPlateIndex, 1);
    EXPECT_FLOAT_EQ(white(), expected[1]);
}

TEST_F(CarouselScene, AClickDuringADragDoesNothingAndAPlainTapClicks) {
    engine::log::Capture log;
    // A drag: the release starts a slide, and the click that follows it is ignored.
    Swipe(-0.2f * run->ui().screenSize().x, 6);
    Frames(1);
    EXPECT_TRUE(Slider()->IsSliding());
    EXPECT_FALSE(log.contains("FingerClick"));
    // A press while the plates slide only marks it; its click is ignored too.
    run->ui().input().pointerDown(PlatesCentre());
    Frames(8);
    run->ui().input().pointerUp(PlatesCentre());
    Frames(1);
    EXPECT_FALSE(log.contains("FingerClick"));
    Frames(30);
    ASSERT_FALSE(Slider()->IsSliding());
    // A tap at rest is a click.
    run->ui().input().pointerDown(PlatesCentre());
    run->ui().input().pointerUp(PlatesCentre());
    Frames(2);
    EXPECT_TRUE(log.contains("FingerClick"));
}

TEST_F(CarouselScene, StopHaltsTheSlideshowAndLaunchStartsItAfresh) {
    ASSERT_TRUE(run->tap("StopButton"));
    Frames(1);
    run->run(6);
    EXPECT_EQ(Slider()->CurrentPlateIndex, 0);
    ASSERT_TRUE(run->tap("LaunchButton"));
    Frames(1);
    EXPECT_TRUE(Slider()->IsActive);
    EXPECT_EQ(Slider()->GeneratedPlates.size(), 3u);
    EXPECT_EQ(Slider()->DuplicatedBlackPoints.size(), 4u) << "a launch rebuilds the dots";
    run->run(3);
    EXPECT_EQ(Slider()->CurrentPlateIndex, 1);
}

} // namespace
} // namespace e2e
