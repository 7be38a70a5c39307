// The reading screen's notices on a small hand-built tree: the black fade between
// subchapters, the notification window, the resource plates, the consequences block and
// the pause after a location change. Frames are 1/8 s, so every timer lands exactly.
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"
#include "reading/UIBookInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An eighth has an exact binary form, so sums of frames carry no rounding: 12 frames are 1.5 s, 16
// are 2 s, 24 are 3 s. The tests check the frame before a timeout and the frame of it, and
// rounding could shift either.
constexpr double kDt = 0.125;

std::shared_ptr<Sprite> picture(const std::string& name) {
    return Sprite::fromTexture(std::make_shared<Texture>(PixelBuffer(4, 4)), name);
}

// Fixture that builds the nodes the notices touch and assigns them to the screen's fields by hand,
// so no template or book is loaded. Member order matters: the engine is given the clock's address
// and ui is built on the engine, so they are constructed in this order and destroyed in reverse.
class NoticesTest : public ::testing::Test {
  public:
    ManualClock clock;
    Engine engine{&clock};
    FixedAdvanceMeasurer measurer;
    UiSystem ui{engine};
    Object* canvas = nullptr;
    UIBookInfo* screen = nullptr;
    Image* divider = nullptr;
    Object* plates = nullptr; // the plates' parent

    NoticesTest() {
        ui.setTextMeasurer(&measurer);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        Object& root = engine.createObject("Screen", canvas);
        screen = &root.addComponent<UIBookInfo>();

        Object& windows = engine.createObject("WindowsAndNotifications", &root);
        Object& notification = engine.createObject("Notification", &windows);
        engine.createObject("Text", &notification).addComponent<Text>();
        notification.setActive(false);
        screen->NotificationTF = &notification;

        plates = &engine.createObject("IncreaseResourcesParent", &root);
        Object& pattern = engine.createObject("IncreaseResources", plates);
        pattern.addComponent<Image>();
        engine.createObject("Value", &pattern).addComponent<Text>();
        pattern.setActive(false);
        screen->IncreaseResBlockPattern = &pattern;
        // The position in this list is the first argument of ShowIncreaseResourcesBlock: 0 is
        // gold, 1 is karma.
        screen->IncrResPlateSprites = {picture("gold"), picture("karma")};

        Object& warning = engine.createObject("WarningBlock", &root);
        engine.createObject("Text", &warning);
        screen->ConsequencesBlock = &warning;

        Object& block = engine.createObject("MainHeroBlock", &root);
        screen->MainHeroBlockTF = &block;

        // It stands beside the screen under the canvas and, unlike the nodes above, is not
        // assigned to a screen field.
        Object& black = engine.createObject("SubchapterDivider", canvas);
        divider = &black.addComponent<Image>();
        divider->setEnabled(false);
        // One frame passes here, so the tests count their frames from a screen that has already
        // run once.
        step();
    }

    void step(int frames = 1) { clock.step(frames, kDt); }

    // Lists the labels in child order, which is what the tests mean by newest first. The template
    // shares the plates' parent and is skipped by identity; a destroyed plate may stay among the
    // children for a while, so it is skipped too.
    std::vector<std::string> plateValues() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < plates->childCount(); ++i) {
            Object* plate = plates->child(i);
            if (plate == screen->IncreaseResBlockPattern.get() || plate->isPendingDestroy()) continue;
            out.push_back(plate->findChild("Value")->getComponent<Text>()->text());
        }
        return out;
    }
};

// A frame draws the alpha first and moves the timer after, so the fade in shows 0, 0.2125, 0.425,
// 0.6375 and 0.85. The fifth move brings the total to 1.0625, past 1, so the action runs in that
// frame with 0.85 still on the image; the sixth frame draws 1. The fade out takes five frames in
// the same way and switches the image off in the tenth.
TEST_F(NoticesTest, DividerGoesBlackRunsItsActionOnceAtFullBlackThenClears) {
    // 1.7 per second of fade: 0.2125 a frame, so black after 5 frames and clear after 5 more.
    int runs = 0;
    float alphaWhenRun = -1;
    screen->ShowSubchapterDivider([&] {
        ++runs;
        alphaWhenRun = divider->color().a;
    });
    EXPECT_TRUE(divider->enabled());
    EXPECT_TRUE(screen->LockEscapeHandlerState()) << "the back key is locked during the fade";
    EXPECT_FALSE(screen->MainHeroBlockTF->activeSelf()) << "the dialogue is hidden";

    step();
    EXPECT_FLOAT_EQ(divider->color().a, 0) << "the first frame uses the timer before its drop";
    step(3);
    EXPECT_EQ(runs, 0);
    EXPECT_NEAR(divider->color().a, 3 * 0.2125f, 1e-5);
    step();
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(alphaWhenRun, 4 * 0.2125f, 1e-5);

    step();
    EXPECT_FLOAT_EQ(divider->color().a, 1) << "the fade out starts from black";
    step(3);
    EXPECT_TRUE(divider->enabled());
    step();
    EXPECT_FALSE(divider->enabled());
    EXPECT_FALSE(screen->LockEscapeHandlerState());
    step(20);
    EXPECT_EQ(runs, 1);
}

// The second call comes before the first action is due in frame five. It must replace both the
// timer and the stored action: a fade that went on would show 3 * 0.2125 = 0.6375 in the next
// frame, not 0.
TEST_F(NoticesTest, DividerShownAgainRestartsTheFadeAndRunsOnlyTheNewAction) {
    std::vector<std::string> ran;
    screen->ShowSubchapterDivider([&] { ran.push_back("first"); });
    step(3);
    screen->ShowSubchapterDivider([&] { ran.push_back("second"); });
    step();
    EXPECT_FLOAT_EQ(divider->color().a, 0) << "the fade in starts again from a clear screen";
    step(20);
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_FALSE(divider->enabled());
}

// The new divider is requested while the old action is still executing, so the fade out that
// normally follows must not overwrite the new fade in. Frame six therefore draws 0, where the
// first test sees 1.
TEST_F(NoticesTest, DividerStartedByItsOwnActionFadesInAnew) {
    // A subchapter that at once leads into another starts the divider from the action.
    std::vector<std::string> ran;
    screen->ShowSubchapterDivider([&] {
        ran.push_back("first");
        screen->ShowSubchapterDivider([&] { ran.push_back("second"); });
    });
    step(5);
    ASSERT_EQ(ran, std::vector<std::string>{"first"});
    step();
    EXPECT_FLOAT_EQ(divider->color().a, 0);
    step(20);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(divider->enabled());
}

TEST_F(NoticesTest, WithoutADividerInTheSceneTheActionRunsAtOnce) {
    // Removed at once, because no frame passes before the next call. The divider pointer must not
    // be used after this line.
    engine.destroyImmediate(divider->object());
    bool ran = false;
    screen->ShowSubchapterDivider([&] { ran = true; });
    EXPECT_TRUE(ran) << "the story must go on without the fade";
    // The end of the fade releases the lock, so without a fade it must not stay taken.
    EXPECT_FALSE(screen->LockEscapeHandlerState());
}

// The second text arrives 12 frames into the first one's 16. Without a restart the window would
// close four frames later; with it, the window is still open after 15 frames (1.875 s) and closes
// on the 16th.
TEST_F(NoticesTest, NotificationStaysTwoSecondsAndANewOneRestartsTheTime) {
    Object& window = *screen->NotificationTF;
    Text& label = *window.findChild("Text")->getComponent<Text>();
    screen->ShowNotification("Checkpoint saved");
    EXPECT_TRUE(window.activeInHierarchy());
    EXPECT_EQ(label.text(), "Checkpoint saved");

    step(12); // 1.5 s
    screen->ShowNotification("Chapter reloaded");
    EXPECT_EQ(label.text(), "Chapter reloaded");
    step(15);
    EXPECT_TRUE(window.activeSelf()) << "a full 2 s for the new text";
    step();
    EXPECT_FALSE(window.activeSelf());
    EXPECT_FALSE(label.object().activeSelf()) << "switched off with its descendants";
}

// Positive values get a plus sign, zero stays bare. The list is the reverse of the three accepted
// calls, so child 0 belongs to the zero gold change and child 1 to the karma loss.
TEST_F(NoticesTest, ResourcePlatesShowSignedValuesNewestFirst) {
    screen->ShowIncreaseResourcesBlock(0, 3);
    screen->ShowIncreaseResourcesBlock(1, -2);
    screen->ShowIncreaseResourcesBlock(0, 0);
    screen->ShowIncreaseResourcesBlock(-1, 5); // premium hearts: no plate
    screen->ShowIncreaseResourcesBlock(-3, 5); // a variable not in the list: no plate
    EXPECT_EQ(plateValues(), (std::vector<std::string>{"0", "-2", "+3"}));

    Object* newest = plates->child(0);
    EXPECT_TRUE(newest->activeSelf());
    EXPECT_EQ(newest->getComponent<Image>()->sprite(), screen->IncrResPlateSprites[0]);
    EXPECT_EQ(plates->child(1)->getComponent<Image>()->sprite(), screen->IncrResPlateSprites[1]);
    EXPECT_FALSE(screen->IncreaseResBlockPattern->activeSelf()) << "the template stays off";
}

// In frames from the start: "+1" appears at 0 and is due at 24; "+2" and "+3" appear at 8 and are
// due at 32. A frame removes one due plate, the newest first, so "+3" goes at 32 and "+2" at 33.
TEST_F(NoticesTest, EachPlateGoesThreeSecondsAfterItAppearedOnePerFrame) {
    screen->ShowIncreaseResourcesBlock(0, 1);
    step(8); // 1 s
    screen->ShowIncreaseResourcesBlock(0, 2);
    screen->ShowIncreaseResourcesBlock(0, 3); // due in the same frame as the one before
    step(15);
    EXPECT_EQ(plateValues(), (std::vector<std::string>{"+3", "+2", "+1"}));
    step();
    EXPECT_EQ(plateValues(), (std::vector<std::string>{"+3", "+2"}))
        << "the first plate, 3 s after it appeared";
    step(7);
    EXPECT_EQ(plateValues(), (std::vector<std::string>{"+3", "+2"}));
    step();
    EXPECT_EQ(plateValues(), (std::vector<std::string>{"+2"})) << "the newest of two due plates goes first";
    step();
    EXPECT_EQ(plateValues(), std::vector<std::string>{}) << "the other one a frame later";
    EXPECT_TRUE(screen->IncResEvents.empty());
}

TEST_F(NoticesTest, ResourcePlateForACurrencyWithoutAPictureStillShowsAndExpires) {
    screen->ShowIncreaseResourcesBlock(5, 4);
    ASSERT_EQ(plateValues(), std::vector<std::string>{"+4"});
    EXPECT_EQ(plates->child(0)->getComponent<Image>()->sprite(), nullptr);
    step(24);
    EXPECT_EQ(plateValues(), std::vector<std::string>{});
}

TEST_F(NoticesTest, ConsequencesBlockSwitchesWithItsDescendants) {
    Object& block = *screen->ConsequencesBlock;
    Object& label = *block.findChild("Text");
    screen->HideConsequencesBlock();
    EXPECT_FALSE(block.activeSelf());
    EXPECT_FALSE(label.activeSelf());
    screen->ShowConsequencesBlock();
    EXPECT_TRUE(block.activeSelf());
    EXPECT_TRUE(label.activeSelf());
}

// The first call uses up FirstLocationChanginInBook and starts no pause. The second sets 1.5 s,
// which 12 frames bring down to zero.
TEST_F(NoticesTest, FirstLocationShowsAtOnceLaterOnesHideTheDialogueAndPause) {
    screen->ChangleLocation("loc_forest", false);
    EXPECT_TRUE(screen->MainHeroBlockTF->activeSelf());
    EXPECT_EQ(screen->ChangeLocationTimer, 0);

    screen->ChangleLocation("loc_river", false);
    EXPECT_FALSE(screen->MainHeroBlockTF->activeSelf());
    EXPECT_FLOAT_EQ(screen->ChangeLocationTimer, 1.5f);
    step(12);
    EXPECT_LE(screen->ChangeLocationTimer, 0);
}

TEST_F(NoticesTest, IntroLocationNeitherCountsAsTheFirstNorPauses) {
    screen->ChangleLocation("loc_intro", true);
    EXPECT_TRUE(screen->FirstLocationChanginInBook);
    EXPECT_EQ(screen->ChangeLocationTimer, 0);
}

// The cases share one screen, so each pass must end its routine and its timer before the next
// begins. The full wait is 1.5 + 0.1 = 1.6 s, due in frame 13: the one step after the fragment
// plus 12. The skip's 0.1 s fits into one frame of 0.125 s.
TEST_F(NoticesTest, PendingActionOfTheLocationPauseRunsOnceByTapOrBySkipWithDelay) {
    struct Case {
        const char* how;
        std::function<void(NoticesTest&)> end;
        int framesUntilRun;
    };
    const std::vector<Case> cases = {
        {"a tap ends the pause",
         [](NoticesTest& t) {
             t.ui.input().pointerDown({10, 10});
             t.ui.input().pointerUp({10, 10});
         },
         1},
        {"the skip after a restore, 0.1 s later",
         [](NoticesTest& t) { t.screen->SkipChangeLocationWaitingWithDelay(); }, 1},
        {"no skip: the delayed run after the pause and 0.1 s", [](NoticesTest&) {}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        screen->FirstLocationChanginInBook = false;
        screen->ChangleLocation("loc_river", false);
        int runs = 0;
        // What the dialogue view and the choice view do with a fragment during the pause.
        screen->ChangeLocationWaitingAct = [&runs] { ++runs; };
        screen->ChangeLocationWaitingCor = screen->delay(screen->ChangeLocationTimer + 0.1, [this] {
            // Moving the action out and clearing the field before the call keeps a new action,
            // stored by the running one, from being wiped. A moved-from std::function has
            // unspecified content, hence the explicit null.
            auto act = std::move(screen->ChangeLocationWaitingAct);
            screen->ChangeLocationWaitingAct = nullptr;
            if (act) act();
        });
        step(); // taps count from the frame after the fragment arrived
        c.end(*this);
        // With framesUntilRun 1 this steps zero frames: neither the tap nor the skip may run the
        // action inside the call itself.
        step(c.framesUntilRun - 1);
        EXPECT_EQ(runs, 0);
        step();
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(screen->ChangeLocationWaitingCor.running());
        step(20);
        EXPECT_EQ(runs, 1) << "never twice";
        EXPECT_LE(screen->ChangeLocationTimer, 0);
    }
}

} // namespace
