// The game controller's own rules: one controller runs the start-up sequence, and a book
// left in mid-chapter is reported on pause and again on resume.
#include "foundation/startup/GameController.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/AppPlatform.h"
#include "foundation/SaveLoadSystem.h"
#include "app/boot/GameBoot.h"

#include <gtest/gtest.h>

namespace {

class Controller : public ::testing::Test {
  protected:
    // The services are cleared before the settings pointer is put in, since the reverse order
    // would wipe it. Attaching the engine to the manual clock lets each step of the clock run
    // engine frames.
    Controller() : engine_(&clock_), settings_(std::move(engine::StoredSettings::open(":memory:").value())) {
        clock_.attach(&engine_);
        GameBoot::ResetProcessState();
        GameServices::Current() = GameServices{};
        GameServices::Current().settings = &settings_;
    }
    ~Controller() override {
        // This body runs before the members are destroyed, so the process-wide services let go of
        // settings_ while it still exists. The platform is put back because a test may have
        // changed it.
        GameBoot::ResetProcessState();
        GameServices::Current() = GameServices{};
        AppPlatform::SetCurrent(RuntimePlatform::Other);
    }
    engine::ManualClock clock_;
    engine::Engine engine_;
    engine::StoredSettings settings_;
};

TEST_F(Controller, ASecondControllerDestroysItselfAndTheFirstRunsTheSequenceOnce) {
    GameController& first = engine_.createObject("First").addComponent<GameController>();
    engine::Object& secondObject = engine_.createObject("Second");
    secondObject.addComponent<GameController>();
    clock_.step(2);
    EXPECT_EQ(GameController::instance, &first);
    // Looking the object up by name shows that the whole second object has gone, not just its
    // controller component.
    EXPECT_EQ(engine_.findObject("Second"), nullptr);
    EXPECT_TRUE(first.mainCycle().running()); // in its 10 s wait
}

TEST_F(Controller, ABookLeftInMidChapterIsReportedOnPauseAndOnResume) {
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    SaveLoadSystem save(settings_, SaveSystemLinks{});
    save.Data.Stats = UserStats{};
    save.Data.Stats->LastOpenedStoryID = "ForestTale";
    BookController& book = engine_.createObject("Book").addComponent<BookController>();
    GameController& controller = engine_.createObject("Controller").addComponent<GameController>();
    controller.BookC = &book;
    int reported = 0;
    controller.hooks.SendLeftBookEvent = [&](const UserStats& stats) {
        EXPECT_EQ(stats.LastOpenedStoryID, "ForestTale");
        ++reported;
    };
    // One frame passes before the first pause, so that the controller is already running when it
    // comes.
    clock_.step(1);

    auto reports = [&] { return reported; };
    // Each post is followed by a frame of its own, so the pause is handled before the resume is
    // posted.
    auto pauseAndResume = [&] {
        engine_.postApplicationPause(true);
        clock_.step(1);
        engine_.postApplicationPause(false);
        clock_.step(1);
    };
    struct Case {
        bool opened, midChapter, opening;
        // Two reports mean one on pause and one on resume. They need a book opened in this
        // session, left in mid-chapter and not opening right now; each of the other rows breaks
        // one of these conditions and expects none.
        int reports;
    } cases[] = {
        {true, true, false, 2}, {false, true, false, 0}, {true, false, false, 0}, {true, true, true, 0}};
    for (const Case& c : cases) {
        book.WasOpenedInThisSession = c.opened;
        book.WasClosedInTheChapterMiddleLastTime = c.midChapter;
        book.IsOpeningRightNow = c.opening;
        // The counter runs on through all the cases, so only its growth is compared: after the
        // first row it stands at 2, and the second row must leave it there.
        const int before = reports();
        pauseAndResume();
        EXPECT_EQ(reports() - before, c.reports) << c.opened << c.midChapter << c.opening;
    }
}

} // namespace
