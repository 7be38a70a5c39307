// Entry and exit animations of a page, stepped frame by frame on the manual clock.
#include "UnitsFixture.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/AnimationHelper.h"
#include "tests/engine/audio/AudioBytes.h"

#include <functional>

namespace units_test {
namespace {

using engine::Vec2;

// What an animation moves, read back as one number per frame.
float slideX(Page& p) {
    return p.object().rect().anchoredPosition.x;
}
float scale(Page& p) {
    return p.object().rect().localScale.x;
}
float alpha(Page& p) {
    return p.opacityGroup()->alpha();
}

// One entry mode with the speed Show must choose for it, the number of frames to its end, and the
// value that read returns at the start and the end.
struct EntryCase {
    const char* name;
    EntryMode mode;
    float speed;
    // At speed 7, four frames give 0.875 and five give 1.09, so the slide takes 5. At speed 3, ten
    // frames give 0.94 and eleven give 1.03, so zoom and fade take 11.
    int framesToEnd; // at 1/32 s a frame: t = frames * speed / 32 reaches 1
    std::function<float(Page&)> read;
    float start, end;
    // googletest finds this by name and prints the case's name instead of its raw bytes.
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

class PageEntry : public UnitTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PageEntry, RunsAtItsSpeedAndRaisesPostShowOnlyAtTheEnd) {
    const EntryCase& c = GetParam();
    Page& p = page("Page");
    p.EntryMode = c.mode;
    p.EntryDirection = DirectionEnum::LEFT;
    // Both flags start switched off so that the fade can be seen to turn them on when it ends.
    p.opacityGroup()->setBlocksPointer(false);
    p.opacityGroup()->setInteractable(false);
    EventLog log;
    log.attach(p);

    p.Show();
    EXPECT_FLOAT_EQ(p.AnimationSpeed, c.speed);
    // Show sets the start value itself, before a frame has passed, so the page is not seen for a
    // moment in its final place.
    EXPECT_FLOAT_EQ(c.read(p), c.start);
    EXPECT_EQ(log.take(), "preShow ");

    step(2);
    // Progress is linear. For the slide, t = 2 * 7 / 32 = 0.4375, which puts x at 1080 - 1080 *
    // 0.4375 = 607.5.
    const float t = 2 * c.speed / kFps;
    EXPECT_NEAR(c.read(p), c.start + (c.end - c.start) * t, 1e-3);
    // Together with the two frames above this makes framesToEnd - 1.
    step(c.framesToEnd - 3);
    EXPECT_EQ(log.take(), "") << "still running one frame before the end";
    step();
    EXPECT_EQ(log.take(), "postShow ");
    // The last frame overshoots t = 1, so the exact end value shows that progress is clamped.
    EXPECT_FLOAT_EQ(c.read(p), c.end);
    EXPECT_FALSE(p.animationHandle().running());
    if (c.mode == EntryMode::FADE) {
        EXPECT_TRUE(p.opacityGroup()->blocksPointer());
        EXPECT_TRUE(p.opacityGroup()->interactable());
    }
    // Many idle frames later, postShow must not have been raised again.
    step(40);
    EXPECT_EQ(log.take(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, PageEntry,
                         ::testing::Values(EntryCase{"slide", EntryMode::SLIDE, 7, 5, slideX, 1080, 0},
                                           EntryCase{"zoom", EntryMode::ZOOM, 3, 11, scale, 0, 1},
                                           EntryCase{"fade", EntryMode::FADE, 3, 11, alpha, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// framesToEnd follows the entry mode, not the exit mode, because Hide reuses the speed set by the
// last Show. A fade after a slide ends in 5 frames, while a slide after a fade needs 11.
struct ExitCase {
    const char* name;
    EntryMode entry, exit;
    int framesToEnd;
    std::function<float(Page&)> read;
    float start, end;
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class PageExit : public UnitTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PageExit, RunsAtTheSpeedOfTheLastShowAndRaisesPostHideAtTheEnd) {
    const ExitCase& c = GetParam();
    Page& p = page("Page");
    p.EntryMode = c.entry;
    p.ExitMode = c.exit;
    p.ExitDirection = DirectionEnum::LEFT;
    EventLog log;
    log.attach(p);
    p.Show();
    // Longer than the slowest entry, which takes 11 frames, so the exit starts from a page at
    // rest.
    step(20);
    ASSERT_EQ(log.take(), "preShow postShow ");

    p.Hide();
    EXPECT_EQ(log.take(), "preHide ");
    // No frame has passed yet: Hide puts the page at the exit's start value straight away.
    EXPECT_FLOAT_EQ(c.read(p), c.start);
    if (c.exit == EntryMode::FADE) {
        EXPECT_FALSE(p.opacityGroup()->blocksPointer()) << "a fading-out page stops taking taps at once";
        EXPECT_FALSE(p.opacityGroup()->interactable());
    }
    step(c.framesToEnd - 1);
    EXPECT_EQ(log.take(), "");
    step();
    EXPECT_EQ(log.take(), "postHide ");
    EXPECT_FLOAT_EQ(c.read(p), c.end);
    EXPECT_TRUE(p.object().activeSelf()) << "a hidden page stays switched on";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PageExit,
    ::testing::Values(ExitCase{"slide_after_slide", EntryMode::SLIDE, EntryMode::SLIDE, 5, slideX, 0, -1080},
                      ExitCase{"slide_after_fade", EntryMode::FADE, EntryMode::SLIDE, 11, slideX, 0, -1080},
                      ExitCase{"zoom_after_zoom", EntryMode::ZOOM, EntryMode::ZOOM, 11, scale, 1, 0},
                      ExitCase{"fade_after_slide", EntryMode::SLIDE, EntryMode::FADE, 5, alpha, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitTest, SlideDirectionsAreDirectionsOfMotion) {
    // LEFT means moving to the left: the page enters from x = 1080 and leaves to x = -1080. NONE
    // and a value outside the enum behave like UP.
    struct Case {
        DirectionEnum direction;
        Vec2 inStart, outEnd;
    } cases[] = {
        {DirectionEnum::LEFT, {1080, 0}, {-1080, 0}}, {DirectionEnum::RIGHT, {-1080, 0}, {1080, 0}},
        {DirectionEnum::UP, {0, -1920}, {0, 1920}},   {DirectionEnum::DOWN, {0, 1920}, {0, -1920}},
        {DirectionEnum::NONE, {0, -1920}, {0, 1920}}, {static_cast<DirectionEnum>(9), {0, -1920}, {0, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Page& p = page("Page");
        p.EntryDirection = c.direction;
        p.ExitDirection = c.direction;
        p.Show();
        EXPECT_EQ(p.object().rect().anchoredPosition, c.inStart);
        // One frame more than the 5 a slide takes.
        step(6);
        EXPECT_EQ(p.object().rect().anchoredPosition, (Vec2{0, 0}));
        // A slide-out always starts from the origin, wherever the page stood.
        p.object().setAnchoredPosition({33, 44});
        p.Hide();
        EXPECT_EQ(p.object().rect().anchoredPosition, (Vec2{0, 0}));
        step(6);
        EXPECT_EQ(p.object().rect().anchoredPosition, c.outEnd);
        engine->destroy(p.object());
        step();
    }
}

TEST_F(UnitTest, DoNothingRaisesOnlyThePreEvents) {
    Page& p = page("Page");
    p.EntryMode = EntryMode::DO_NOTHING;
    p.ExitMode = EntryMode::DO_NOTHING;
    // Switched off first, because Show has to turn the object on even when there is nothing to
    // animate.
    p.object().setActive(false);
    p.object().setAnchoredPosition({5, 6});
    EventLog log;
    log.attach(p);

    p.Show();
    EXPECT_TRUE(p.object().activeSelf());
    step(40);
    EXPECT_EQ(log.take(), "preShow ");
    p.Hide();
    step(40);
    EXPECT_EQ(log.take(), "preHide ");
    EXPECT_EQ(p.object().rect().anchoredPosition, (Vec2{5, 6})) << "visible wherever it stands";
    // No animation was chosen, so the speed is still 1.
    EXPECT_FLOAT_EQ(p.AnimationSpeed, 1.f);
}

TEST_F(UnitTest, HideNeverShownRunsAtTheTemplateSpeed) {
    Page& p = page("Page");
    p.ExitMode = EntryMode::ZOOM;
    EventLog log;
    log.attach(p);
    p.Hide();
    // Without a Show the speed stays 1, so t grows by 1/32 a frame and reaches 1 on exactly the
    // 32nd frame.
    step(kFps - 1);
    EXPECT_EQ(log.take(), "preHide ");
    step();
    EXPECT_EQ(log.take(), "postHide ");
}

TEST_F(UnitTest, HideDuringTheEntryCancelsPostShow) {
    Page& p = page("Page");
    p.EntryMode = EntryMode::ZOOM;
    p.ExitMode = EntryMode::FADE;
    EventLog log;
    log.attach(p);
    p.Show();
    step(4);
    // Read before Hide: four frames at speed 3 have brought the zoom to 0.375, and the fade-out
    // must leave it there.
    const float scaleWhenStopped = scale(p);
    p.Hide();
    step(40);
    EXPECT_EQ(log.take(), "preShow preHide postHide ");
    EXPECT_FLOAT_EQ(scale(p), scaleWhenStopped) << "the stopped zoom keeps its last value";
    EXPECT_FLOAT_EQ(alpha(p), 0.f);
}

TEST_F(UnitTest, AFrameLongerThanTheAnimationEndsItOnTheSecondStep) {
    Page& p = page("Page");
    EventLog log;
    log.attach(p);
    p.Show();
    EXPECT_EQ(p.object().rect().anchoredPosition, (Vec2{1080, 0}));
    // One frame of half a second at speed 7 gives t = 3.5. The page must land exactly on the
    // origin and raise postShow in that same frame.
    clock.step(1, 0.5);
    EXPECT_EQ(p.object().rect().anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(log.take(), "preShow postShow ");
}

TEST_F(UnitTest, AFadeOutStoppedHalfWayLeavesThePageHalfSeenAndDeaf) {
    Page& p = page("Page");
    p.EntryMode = EntryMode::FADE;
    p.ExitMode = EntryMode::FADE;
    engine::Object& buttonObject = engine->createObject("Button", &p.object());
    buttonObject.addComponent<engine::Image>();
    auto& button = buttonObject.addComponent<engine::Button>();
    int clicks = 0;
    button.onClick().add([&] { ++clicks; });
    p.Show();
    // The fade ends after 11 frames and only then lets taps through, so the first click has to
    // wait for it.
    step(12);
    ui->tap(buttonObject);
    step();
    ASSERT_EQ(clicks, 1);

    p.Hide();
    step(5);
    const float half = alpha(p);
    // Five frames at speed 3 take away 15/32, which leaves an alpha of about 0.53.
    EXPECT_NEAR(half, 1 - 5 * 3.f / kFps, 1e-4);
    // A zoom-in stops the fade and leaves the group alone.
    p.EntryMode = EntryMode::ZOOM;
    // Hide turned the pointer flags off at once, and the zoom never turns them on again, so the
    // page stays half transparent and the second tap does not count.
    p.Show();
    step(20);
    EXPECT_FLOAT_EQ(alpha(p), half);
    EXPECT_FALSE(p.opacityGroup()->blocksPointer());
    ui->tap(buttonObject);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UnitTest, EntryClipPlaysOnceThenTheSourceIsSwitchedOff) {
    // The backend is handed over to the engine; the returned reference is cast back to the silent
    // type so that its recorded events can be read.
    auto& audio = static_cast<engine::SilentAudioBackend&>(
        engine::installAudioBackend(std::make_unique<engine::SilentAudioBackend>()));
    engine::attachAudio(*engine);
    auto clip = engine::AudioClip::fromBytes("whoosh", audiobytes::wavTone(8000, 1, 2000)); // 0.25 s
    ASSERT_TRUE(clip);
    // The resolver captures clip by reference, so clip must live as long as sounds may be looked
    // up. It knows this one path and returns null for anything else.
    engine->setAssetResolver([&](const engine::AssetRef& ref) -> std::shared_ptr<void> {
        return ref.kind == "audio" && ref.path == "sounds/whoosh"
                   ? std::const_pointer_cast<engine::AudioClip>(*clip)
                   : nullptr;
    });
    Page& p = page("Page");
    p.EntryClip = {"audio", "sounds/whoosh"};
    step(); // awake switched the source off
    EXPECT_FALSE(p.audioSource()->enabled());

    p.Show();
    EXPECT_TRUE(p.audioSource()->enabled());
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(audio.eventsOf(engine::SilentAudioBackend::EventKind::Play).size(), 1u);
    EXPECT_EQ(audio.eventsOf(engine::SilentAudioBackend::EventKind::Play)[0].clip, "whoosh");
    // The slide ends after 5 frames, so the source still being on at frame 7 shows that it waits
    // for the clip and not for the animation.
    step(7); // 0.21875 s
    EXPECT_TRUE(p.audioSource()->enabled());
    // Nine frames make 0.28 s, just past the clip's 0.25 s.
    step(2);
    EXPECT_FALSE(p.audioSource()->enabled());
    EXPECT_EQ(audio.eventsOf(engine::SilentAudioBackend::EventKind::Play).size(), 1u);
}

} // namespace
} // namespace units_test
