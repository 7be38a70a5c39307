// Pause, resume and quit, as the frame loop delivers them.
#include "CoreFixture.h"

using namespace engine;
using namespace coretest;

TEST_F(CoreTest, PauseStopsFramesUntilResumeWhoseDeltaIsNominal) {
    Object& k = engine.createObject("K");
    k.setKeepAcrossLoads();
    logger(k, "k");
    Object& p = engine.createObject("P");
    logger(p, "p");
    step();
    // Empties the log, so the next check sees frame 2 alone.
    log.take();
    // The background event arrives during frame 2.
    log.scripts["p.update"] = [&] {
        // Posted in the middle of frame 2, the pause is delivered at the start of frame 3, and
        // frames stop after that one.
        if (frame() == 2) engine.postApplicationPause(true);
    };
    step();
    EXPECT_EQ(log.take(), "k.update p.update k.late p.late");
    step();
    EXPECT_EQ(log.take(), "k.pause(true) p.pause(true) k.update p.update k.late p.late")
        << "frame 3 runs in full";
    EXPECT_TRUE(engine.isSuspended());
    double realBefore = engine.realtimeSinceStartup();
    // Stepping while suspended runs no frame but still moves real time by 10/30 s.
    step(10);
    clock.passTime(60);
    EXPECT_EQ(frame(), 3) << "no frames in the background";
    EXPECT_EQ(log.take(), "");
    // Taken before the resume, to show that game time grows by one nominal step and not by the
    // minute away.
    double unscaledBefore = engine.time().unscaledTime();
    engine.postApplicationPause(false);
    step();
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(log.take(), "k.pause(false) p.pause(false) k.update p.update k.late p.late");
    EXPECT_DOUBLE_EQ(engine.time().deltaTime(), 1.0 / 30);
    EXPECT_DOUBLE_EQ(engine.time().unscaledTime() - unscaledBefore, 1.0 / 30);
    EXPECT_NEAR(engine.realtimeSinceStartup() - realBefore, 10.0 / 30 + 60 + 1.0 / 30, 1e-9)
        << "real time includes the background";
}

TEST_F(CoreTest, QuitReachesLiveComponentsThenDestroysEverything) {
    Object& k = engine.createObject("K");
    k.setKeepAcrossLoads();
    logger(k, "k");
    Object& p = engine.createObject("P");
    logger(p, "p");
    // A disabled component on an active object: it gets no update or disable, yet is destroyed
    // with a call, unlike the one on the inactive object.
    logger(p, "off", false);
    Object& hidden = engine.createObject("Hidden", &p);
    hidden.setActive(false);
    logger(hidden, "h");
    step();
    log.take();
    bool quittingInHooks = false;
    // The request comes during update, yet the late updates of that frame still run before the
    // quit hooks.
    log.scripts["p.update"] = [&] { engine.requestQuit(); };
    // Reads the flag inside a hook, where it must already be true.
    log.scripts["k.quit"] = [&] { quittingInHooks = engine.isQuitting(); };
    EXPECT_FALSE(engine.isQuitting());
    step();
    EXPECT_EQ(
        log.take(),
        "k.update p.update k.late p.late k.quit p.quit k.disable p.disable k.destroy p.destroy off.destroy")
        << "components that never awoke get no on-destroy";
    EXPECT_TRUE(quittingInHooks);
    EXPECT_TRUE(engine.hasQuit());
    EXPECT_TRUE(engine.roots().empty());
    // Steps after quitting run no frames, so the count stays at 2.
    step(3);
    EXPECT_EQ(frame(), 2);
}
