// Routine timing on the manual clock at 30 frames a second, stopping rules, errors, and the
// awaitables for other routines, pending values and the end of the frame.
#include "CoreFixture.h"

#include "engine/core/Pending.h"
#include "engine/core/Scheduler.h"

using namespace engine;
using namespace coretest;

namespace {

// Selects the awaitable used by waitOnce.
enum class Wait { Scaled, Real, Frames };

struct TimingCase {
    const char* name;
    Wait kind;
    // Seconds for Scaled and Real, a whole number of frames for Frames.
    double amount;
    // In force from the start of the routine, or from the end of the frozen frames if there are
    // some.
    double timeScale;
    int framesAtScaleZero;   // frames run at time scale 0 right after the start
    int expectedFramesLater; // -1: still waiting after 400 frames
};

// Reports through the pointer, so the target must outlive the wait. It is written only on
// resumption; a caller's initial -1 therefore means still waiting.
Routine waitOnce(Wait kind, double amount, int64_t* resumedAt) {
    if (kind == Wait::Scaled)
        co_await waitSeconds(amount);
    else if (kind == Wait::Real)
        co_await waitRealSeconds(amount);
    else
        co_await waitFrames(static_cast<int64_t>(amount));
    *resumedAt = Engine::current()->time().frameCount();
}

} // namespace

// A scaled wait ends in the first frame whose summed scaled time reaches the amount. For 0.33 s at
// 30 frames a second, 9 frames give 0.3 s and 10 give 0.333 s, hence 10. At half speed a frame
// adds 1/60 s, so 1 s takes 60 frames.
TEST(RoutineTiming, ResumesInTheExpectedFrame) {
    const TimingCase cases[] = {
        {"0.33 s scaled", Wait::Scaled, 0.33, 1, 0, 10},
        {"10 s scaled is 300 frames", Wait::Scaled, 10, 1, 0, 300},
        {"10 s scaled with 30 frames frozen in between", Wait::Scaled, 10, 1, 30, 330},
        {"zero seconds still waits a frame", Wait::Scaled, 0, 1, 0, 1},
        {"time scale 0 freezes scaled waits", Wait::Scaled, 0.1, 0, 0, -1},
        {"time scale 0 does not freeze real waits", Wait::Real, 1, 0, 0, 30},
        {"half speed doubles a scaled wait", Wait::Scaled, 1, 0.5, 0, 60},
        {"three frames", Wait::Frames, 3, 1, 0, 3},
        {"frames ignore time scale 0", Wait::Frames, 2, 0, 0, 2},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Host& host = w.engine.createObject("H").addComponent<Host>();
        w.step(); // frame 1
        // A case with frozen frames starts at scale 0 and gets its own scale once they have
        // passed: 30 frozen frames plus 300 running ones give 330.
        w.engine.time().setTimeScale(c.framesAtScaleZero > 0 ? 0 : c.timeScale);
        int64_t resumedAt = -1;
        (void)host.startRoutine(waitOnce(c.kind, c.amount, &resumedAt));
        if (c.framesAtScaleZero > 0) {
            w.step(c.framesAtScaleZero);
            w.engine.time().setTimeScale(c.timeScale);
        }
        // The limit of 400 lies above the longest expected wait of 330 and ends the case that
        // never resumes.
        w.clock.runUntil([&] { return resumedAt >= 0; }, 400);
        // The routine starts in frame 1, so that frame is subtracted: resuming in frame 11 counts
        // as 10 frames later. The -1 for no resumption is passed on unchanged.
        EXPECT_EQ(resumedAt < 0 ? -1 : resumedAt - 1, c.expectedFramesLater);
    }
}

TEST(RoutineTiming, ShortRealWaitAtFiveFramesASecondTakesOneFrame) {
    World w;
    w.engine.setTargetFrameRate(5);
    Host& host = w.engine.createObject("H").addComponent<Host>();
    w.step();
    int64_t resumedAt = -1;
    double startedAt = w.engine.realtimeSinceStartup();
    (void)host.startRoutine(waitOnce(Wait::Real, 0.01, &resumedAt));
    w.step();
    EXPECT_EQ(resumedAt, 2);
    // One frame at this rate lasts 0.2 s, so the wait of 0.01 s really takes the length of a whole
    // frame.
    EXPECT_NEAR(w.engine.realtimeSinceStartup() - startedAt, 0.2, 1e-9);
}

TEST_F(CoreTest, FirstStepRunsInsideStartAndWaitUntilResumesInTheFrameItHolds) {
    Object& o = engine.createObject("O");
    logger(o, "a");
    bool flag = false;
    log.scripts["a.update"] = [&] {
        // Set during the update of frame 5. Conditions are checked after the updates, so the
        // routine sees the flag in that same frame rather than in frame 6.
        if (frame() == 5) flag = true;
    };
    int64_t resumedAt = -1;
    bool ranSynchronously = false;
    Component* host = o.component(0);
    (void)host->startRoutine([&]() -> Routine {
        ranSynchronously = true;
        co_await waitUntil([&] { return flag; });
        resumedAt = Engine::current()->time().frameCount();
        // Already satisfied: no suspension at all.
        co_await waitUntil([] { return true; });
        co_await waitWhile([] { return false; });
        // Marks that the code behind both satisfied awaits was reached: 5 + 1000 gives the 1005
        // checked below.
        resumedAt += 1000;
    });
    EXPECT_TRUE(ranSynchronously);
    step(8);
    EXPECT_EQ(resumedAt, 1005);
}

TEST_F(CoreTest, SwitchingTheObjectOffStopsRoutinesButDisablingTheComponentDoesNot) {
    // The routine starts in frame 1 and waits 0.1 s scaled: it resumes in frame 4.
    Object& r = engine.createObject("R");
    Logger& a = logger(r, "a");
    std::vector<int64_t> resumes;
    log.scripts["a.update"] = [&] {
        if (frame() == 1)
            (void)a.startRoutine([&]() -> Routine {
                // Endless on purpose of the test: without a stop it would resume again in frame 7,
                // well within the 30 frames stepped at the end.
                for (;;) {
                    co_await waitSeconds(0.1);
                    resumes.push_back(Engine::current()->time().frameCount());
                }
            });
        // Disabling stops the updates of "a" but not its routine, which still resumes in frame 4
        // and remains counted afterwards.
        if (frame() == 2) a.setEnabled(false);
    };
    step(4);
    EXPECT_EQ(resumes, (std::vector<int64_t>{4}));
    EXPECT_EQ(a.routineCount(), 1u);
    // Drops the routine inside the call, without waiting for a frame; the count is already 0 on
    // the next line.
    r.setActive(false);
    EXPECT_EQ(a.routineCount(), 0u);
    r.setActive(true);
    step(30);
    EXPECT_EQ(resumes, (std::vector<int64_t>{4})) << "a stopped routine never resumes";
}

TEST_F(CoreTest, StartingOnAnInactiveObjectIsRefused) {
    Object& o = engine.createObject("O");
    Host& h = o.addComponent<Host>();
    o.setActive(false);
    log::Capture capture;
    bool ran = false;
    RoutineHandle handle = h.startRoutine([&]() -> Routine {
        ran = true;
        // With nothing to await, this keyword is what makes the lambda a coroutine. The refusal
        // comes before the body is entered, so ran stays false and the handle is empty.
        co_return;
    });
    EXPECT_FALSE(handle);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(capture.contains(log::Level::Error, "not active"));
}

TEST_F(CoreTest, AThrowingRoutineEndsAloneAndTheFrameGoesOn) {
    Object& o = engine.createObject("Thrower");
    logger(o, "a");
    Component& host = *o.component(0);
    int otherTicks = 0;
    // Throws on its first resumption, in frame 1, ahead of the other routine on the same host.
    // That one still ticks in frames 1, 2 and 3.
    RoutineHandle bad = host.startRoutine([]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("bad step");
    });
    // The lambda itself is handed over, not the Routine it returns: its captures live in the
    // closure object and not in the coroutine frame, so the closure has to last as long as the
    // routine.
    RoutineHandle good = host.startRoutine([&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++otherTicks;
        }
    });
    log::Capture capture;
    step(3);
    EXPECT_FALSE(bad);
    EXPECT_TRUE(good);
    EXPECT_EQ(otherTicks, 3);
    EXPECT_TRUE(capture.contains(log::Level::Error, "bad step"));
    EXPECT_TRUE(capture.contains(log::Level::Error, "Thrower"));
    log.take();
    step();
    EXPECT_EQ(log.take(), "a.update a.late");
}

TEST_F(CoreTest, AwaitingAnotherRoutineYieldsWhetherItFinished) {
    Host& h = engine.createObject("H").addComponent<Host>();
    std::vector<std::string> seen;
    RoutineHandle child = h.startRoutine([]() -> Routine { co_await waitFrames(100); });
    RoutineHandle quick = h.startRoutine([]() -> Routine { co_await waitFrames(2); });
    (void)h.startRoutine([&]() -> Routine {
        // The await gives true if the other routine ran to its end and false if it was stopped.
        // The waiter resumes in the frame in which quick ends, frame 2.
        bool finished = co_await quick;
        seen.push_back(std::string("quick ") + (finished ? "finished" : "stopped") + " f" +
                       std::to_string(Engine::current()->time().frameCount()));
        // Here too true means finished, whatever the variable's name suggests; the stop makes it
        // false.
        bool stopped = co_await child;
        seen.push_back(std::string("child ") + (stopped ? "finished" : "stopped") + " f" +
                       std::to_string(Engine::current()->time().frameCount()));
        bool again = co_await quick; // already over: no wait, same answer
        seen.push_back(std::string("quick again ") + (again ? "finished" : "stopped"));
    });
    step(3);
    // Called between frames 3 and 4, so the waiting routine hears of it in frame 4.
    child.stop();
    step();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"quick finished f2", "child stopped f4", "quick again finished"}));
}

TEST_F(CoreTest, ARoutineStoppedWhileItRunsEndsAtItsNextSuspension) {
    Host& h = engine.createObject("H").addComponent<Host>();
    int after = 0;
    RoutineHandle self;
    self = h.startRoutine([&]() -> Routine {
        // Needed before self is used: the first step runs inside startRoutine, when the returned
        // handle has not been assigned yet and self is still empty.
        co_await nextFrame();
        self.stop();
        ++after; // the current step runs to its suspension
        // The stop takes effect here, so the second increment is never reached and after stays at
        // 1.
        co_await nextFrame();
        ++after;
    });
    step(3);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(self);
}

TEST_F(CoreTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Object& o = engine.createObject("O");
    Logger& a = logger(o, "a");
    step();
    log.scripts["a.update"] = [&] {
        // Started from within the update of frame 2, the routine waits past that frame's late
        // update and still logs frame number 2.
        if (frame() == 2)
            (void)a.startRoutine([&]() -> Routine {
                co_await endOfFrame();
                log.hit("eof" + std::to_string(frame()));
            });
    };
    log.take();
    step();
    EXPECT_EQ(log.take(), "a.update a.late eof2");
}

TEST_F(CoreTest, PendingResumesInTheFrameItCompletesAndDropsDeadOwners) {
    Object& o = engine.createObject("O");
    Host& h = o.addComponent<Host>();
    Object& gone = engine.createObject("Gone");
    Host& goneHost = gone.addComponent<Host>();
    Pending<int> reply;
    std::vector<std::string> seen;
    reply.then(h, [&](const int& v) {
        seen.push_back("callback " + std::to_string(v) + " f" + std::to_string(frame()));
    });
    // Registered while its owner is alive. The owner is destroyed in frame 1, two frames before
    // the value arrives, so this callback is dropped.
    reply.then(goneHost, [&](const int&) { seen.push_back("dead owner called"); });
    (void)h.startRoutine([&]() -> Routine {
        int v = co_await reply;
        seen.push_back("routine " + std::to_string(v) + " f" + std::to_string(frame()));
    });
    destroy(gone);
    // The producer completes at the platform step of frame 3, as a web poll would.
    engine.addPhaseCallback(Phase::Platform, "net", [&] {
        // Callback and routine both see the value in frame 3, the callback first.
        if (frame() == 3) reply.complete(42);
    });
    step(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"callback 42 f3", "routine 42 f3"}));
    EXPECT_FALSE(reply.complete(7)) << "completes once";
}

TEST_F(CoreTest, DelayedActionRunsOnceUnlessCancelled) {
    Host& h = engine.createObject("H").addComponent<Host>();
    int fired = 0, cancelledFired = 0;
    (void)h.delay(0.5, [&] { ++fired; });
    RoutineHandle cancelled = h.delay(0.5, [&] { ++cancelledFired; });
    // 10 frames are about 0.333 s of the 0.5 s, so the second action is cancelled before it is
    // due. The 20 frames that follow pass the due time at frame 15 and would also reveal a
    // repeated firing.
    step(10);
    cancelled.stop();
    step(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelledFired, 0);
}

TEST_F(CoreTest, RoutinesOfADestroyedComponentStopAtTheDestroyStep) {
    Object& o = engine.createObject("O");
    Host& h = o.addComponent<Host>();
    int ticks = 0;
    (void)h.startRoutine([&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    });
    step(2);
    destroy(o); // pending from here: no more resumptions
    step(3);
    // One tick each in frames 1 and 2. Frame 3 adds none, although the object exists until that
    // frame's destroy step.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

// A routine restarted in place takes the steps a stopped one and a new one would: the old
// handle ends as stopped (its waiters hear so), the routine steps at once under a new handle
// and queues behind the routines already waiting, so it is not stepped again in that frame
// whether its turn had come or not.
TEST_F(CoreTest, ARestartedRoutineStepsAtOnceUnderANewHandleAndQueuesAsANewOne) {
    Host& h = engine.createObject("H").addComponent<Host>();
    std::vector<std::string> trace;
    std::string aim = "a";
    // Appends the current frame number, so "a0" is the fader's first step, made inside
    // startRoutine before any frame.
    auto note = [&](const std::string& what) { trace.push_back(what + std::to_string(frame())); };
    RoutineHandle fader;
    // Queued ahead of the fader: restarts it in frame 2 before its turn.
    (void)h.startRoutine([&]() -> Routine {
        co_await waitFrames(2);
        aim = "c";
        // fader is still empty when this routine is started; it is read only in frame 2, after the
        // assignment below. The restart logs "c2" before it returns, hence ahead of "q2".
        fader = h.restartRoutine(fader);
        note("q");
    });
    fader = h.startRoutine([&]() -> Routine {
        for (;;) {
            note(aim);
            co_await nextFrame();
        }
    });
    // A copy, since both restarts overwrite fader with a new handle; the waiter and the later
    // checks need the old one.
    const RoutineHandle first = fader;
    // Starts as true, so the false checked below must have come from the await.
    bool heardFinished = true;
    (void)h.startRoutine([&]() -> Routine { heardFinished = co_await first; });
    // Queued behind the fader: restarts it in frame 1 after its turn.
    (void)h.startRoutine([&]() -> Routine {
        co_await nextFrame();
        aim = "b";
        fader = h.restartRoutine(fader);
        note("r");
    });
    step(3);
    // In frame 1 the fader logs "a1" in its turn, then "b1" from the restart. In frame 2 the
    // restart comes first and logs "c2", and the fader's old turn adds nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "b1", "r1", "c2", "q2", "c3"}));
    EXPECT_FALSE(first.running());
    EXPECT_FALSE(heardFinished);
    EXPECT_TRUE(fader.running());
    EXPECT_NE(fader, first);
    EXPECT_EQ(h.routineCount(), 1u);

    // Nothing to restart: the routine running now, an ended or a stopped one.
    RoutineHandle self;
    // Begins as another handle, so that the empty one checked below is the result of the refused
    // restart.
    RoutineHandle fromInside = first;
    self = h.startRoutine([&]() -> Routine {
        // Gives startRoutine time to return and fill self before it is passed to the restart.
        co_await nextFrame();
        fromInside = h.restartRoutine(self);
    });
    step();
    EXPECT_EQ(fromInside, RoutineHandle());
    EXPECT_FALSE(self.running());
    EXPECT_EQ(h.restartRoutine(first), RoutineHandle());
    fader.stop();
    EXPECT_EQ(h.restartRoutine(fader), RoutineHandle());
    EXPECT_EQ(h.routineCount(), 0u);
}
