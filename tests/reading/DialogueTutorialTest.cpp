// The uncensored mode's hints: how long the controls blink, what the hint says, and that a
// remembered tutorial is not shown again.
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/UiSystem.h"
#include "reading/UnsensoredTutorial.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 30;

// The tests build the two controls and the hint box the controller works with, set the blink times
// in the shared catalogue data and follow the hints frame by frame. The state they watch is
// isTutorialDisplay, which is true while a reading session has to wait.
class TutorialHints : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{&clock};
    UiSystem ui{engine};
    // The store lives in memory, so each test begins without the tutorial key and leaves no file
    // behind.
    StoredSettings settings = StoredSettings::open(":memory:").value();
    Object* hide = nullptr;
    Object* next = nullptr;
    UnsensoredTutorialController* hints = nullptr;

    void SetUp() override {
        engine.setTargetFrameRate(30);
        Object& screen = engine.createObject("Screen");
        screen.addComponent<Canvas>();
        hide = &engine.createObject("Hide", &engine.createObject("HideNextPanel", &engine.createObject("TextAndChoices", &screen)));
        next = &engine.createObject("Next", hide->parent());
        engine.createObject("HintPoint", hide);
        engine.createObject("HintPoint", next);
        Object& box = engine.createObject("UncensoredTutorial", &screen);
        box.addComponent<OpacityGroup>();
        engine.createObject("HintText", &box).addComponent<RichText>();
        // The controller comes last, when the controls, their hint points, the opacity group and
        // the label it works with exist.
        hints = &box.addComponent<UnsensoredTutorialController>();
        // The controller keeps a static pointer to this fixture's settings. TearDown has to clear
        // it, or it would point to a destroyed object after the test.
        UnsensoredTutorialController::settings = &settings;
        auto& data = ServerManager::JsonData;
        // Three seconds of blinking at 0.5 s each give six intervals for a control.
        data.bookUIData.durationBlinking = 3;
        data.bookUIData.blinkInterval = 0.5f;
        data.valuesBox.tutorConfig.toSaveInPP = true;
    }
    void TearDown() override {
        UnsensoredTutorialController::settings = nullptr;
        // The catalogue data is static too, and a fresh value keeps these times from reaching
        // other tests.
        ServerManager::JsonData = {};
    }
    std::string hintText() const { return hints->tmpText->text(); }
    float alpha() const { return hints->canvasGroup->alpha(); }
};

TEST_F(TutorialHints, EachControlBlinksForTheDurationThenTheKeyIsStored) {
    EXPECT_EQ(alpha(), 0.f) << "hidden while idle";
    hints->StartHint();
    EXPECT_TRUE(hints->isTutorialDisplay);
    EXPECT_EQ(hintText(), "Hide text / Show text ");
    EXPECT_EQ(alpha(), 1.f);

    std::set<bool> hideStates;
    double t = 0;
    // The loop stops at about 2.9 s, just before the first hint's 3 s are over, so the text must
    // not change within it. The set gathers both states of the control without tying the test to
    // the exact frame of a blink.
    for (; t < 2.9; t += kFrame) {
        clock.step(1, kFrame);
        hideStates.insert(hide->activeSelf());
        ASSERT_EQ(hintText(), "Hide text / Show text ") << "at " << t;
    }
    EXPECT_EQ(hideStates, (std::set<bool>{false, true})) << "the control blinks";
    // 2.9 s and 0.2 s pass the 3 s mark, which brings the second hint.
    clock.advance(0.2, kFrame);
    EXPECT_EQ(hintText(), "Continue") << "the second hint after about 3 s";
    EXPECT_TRUE(hide->activeSelf()) << "the first control is left on";
    // The key is written after the second hint. A session left between the two would show the
    // hints again.
    EXPECT_FALSE(settings.has("UncensoredTutorial"));

    // This brings the total to about 5.8 s, still short of 6 s; the next 0.3 s pass that mark.
    clock.advance(2.7, kFrame);
    EXPECT_TRUE(hints->isTutorialDisplay);
    clock.advance(0.3, kFrame);
    EXPECT_FALSE(hints->isTutorialDisplay) << "both hints take about 6 s";
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_EQ(settings.getInt("UncensoredTutorial"), 1);
}

TEST_F(TutorialHints, RememberedHintsAreShownOnlyWhenTheCatalogueSaysNotToKeepThem) {
    // The stored key has effect only together with toSaveInPP, so the same key gives opposite
    // results in the two halves of this test.
    settings.setInt("UncensoredTutorial", 1);
    hints->StartHint();
    EXPECT_FALSE(hints->isTutorialDisplay) << "kept: the session goes on at once";
    EXPECT_EQ(alpha(), 0.f);

    ServerManager::JsonData.valuesBox.tutorConfig.toSaveInPP = false;
    hints->StartHint();
    EXPECT_TRUE(hints->isTutorialDisplay) << "not kept: shown at every intro";
}

TEST_F(TutorialHints, NoIntervalOrNoDurationShowsNothingAndEnds) {
    for (auto [duration, interval] : {std::pair{3.f, 0.f}, std::pair{0.f, 0.5f}}) {
        // A key stored in the first pass would end the second one early, for the reason tested
        // above, and the zero duration would not be reached.
        settings.deleteAll();
        ServerManager::JsonData.bookUIData.durationBlinking = duration;
        ServerManager::JsonData.bookUIData.blinkInterval = interval;
        // The control starts switched off, so finding it on afterwards proves that the hint
        // restored it.
        hide->setActive(false);
        hints->StartHint();
        clock.step(3, kFrame);
        EXPECT_FALSE(hints->isTutorialDisplay) << duration << " / " << interval;
        EXPECT_TRUE(hide->activeSelf()) << "the control is left on";
    }
}

TEST_F(TutorialHints, SwitchingTheHintsOffReleasesTheWaitingSession) {
    hints->StartHint();
    clock.step(3, kFrame);
    // Switching an object off ends its routines before their normal end, so the display flag has
    // to be cleared on this path too, or the session would wait for good.
    hints->object().setActive(false);
    EXPECT_FALSE(hints->isTutorialDisplay);
}

} // namespace
