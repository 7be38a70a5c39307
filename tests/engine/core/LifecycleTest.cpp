// Recorded hook sequences for the lifecycle rules: creation, switching, disabling, destroy,
// instantiate during update, scene loads with kept objects.
#include "CoreFixture.h"

#include "engine/core/Template.h"

using namespace engine;
using namespace coretest;

namespace {

// Expected journal text: [0] for the setup itself, [i] for frame i.
struct Case {
    const char* name;
    // Runs on a fresh World before any frame. What it logs and doesn't take itself is compared
    // with expected[0].
    std::function<void(World&)> setup;
    // Its size also sets how many frames are run: three entries mean the setup and two frames. An
    // empty string demands a silent frame.
    std::vector<std::string> expected;
};

// Builds P with child Q and one logger on each. P is switched off before Q and the loggers exist,
// so with active false no hook runs here; with active true awake and enable run inside each add,
// parent first.
Object& tree(World& w, const char* parentTag, const char* childTag, bool active = true) {
    Object& p = w.engine.createObject(std::string("P"));
    if (!active) p.setActive(false);
    Object& q = w.engine.createObject("Q", &p);
    w.logger(p, parentTag);
    w.logger(q, childTag);
    return p;
}

// The part before the await runs inside startRoutine, which puts "r.run" in the middle of the
// starting update. The rest follows one frame later, after the updates and before the late
// updates.
Routine runThenResume() {
    journal()->hit("r.run");
    co_await nextFrame();
    journal()->hit("r.resume");
}

// Built once and shared, so the setups keep no state of their own: what they change lives in the
// World passed in or in the scripts they install there.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"load and first frames",
         [](World& w) {
             w.engine.registerScene("Main", [](Engine& e) {
                 Object& r = e.createObject("R");
                 Object& x = e.createObject("X", &r);
                 Object& y = e.createObject("Y", &r);
                 // Y is off before its logger is added, so "c" stays without an awake until the
                 // script switches Y on in frame 1.
                 y.setActive(false);
                 auto add = [](Object& o, const char* tag, bool enabled) {
                     auto c = makeComponent<Logger>();
                     c->tag = tag;
                     // Set before the add, because awake and enable may run inside it. "b" is
                     // added disabled and therefore logs its awake and nothing more.
                     c->setEnabled(enabled);
                     o.addComponent(std::move(c));
                 };
                 add(r, "a", true);
                 add(x, "b", false);
                 add(y, "c", true);
             });
             Journal& j = *journal();
             // Called from inside the update of "a" in each frame. Switching Y on in frame 1 runs
             // c.awake and c.enable at once, but c.start waits for frame 2. There Y is destroyed
             // before the turn of "c", so "c" starts and never updates.
             j.scripts["a.update"] = [&w, &j] {
                 Object* r = w.engine.findObject("R");
                 Object* y = r->findChild("Y");
                 if (w.frame() == 1) {
                     y->setActive(true);
                     r->getComponent<Logger>()->startRoutine(runThenResume());
                 } else if (w.frame() == 2) {
                     destroy(*y);
                     j.scripts["a.late"] = [&w, &j] {
                         // Pending destroy: still a child and findable until the destroy step.
                         Object* r = w.engine.findObject("R");
                         if (r->findChild("Y") && w.engine.findObject("Y")) j.hit("Y.found");
                         // Erasing the running script's own entry works because Journal::hit calls
                         // a copy of it. Without the erase the script would run again in frame 3.
                         j.scripts.erase("a.late");
                     };
                 }
             };
             // Only requests the load: nothing is logged during setup, and the scene is built
             // within the first step.
             w.engine.loadScene("Main");
         },
         {"", "a.awake a.enable b.awake a.start a.update c.awake c.enable r.run a.late",
          "c.start a.update r.resume a.late Y.found c.disable c.destroy", "a.update a.late"}},

        {"created inactive, then switched on",
         [](World& w) {
             Object& p = tree(w, "p", "q", false);
             // A marker in the journal: nothing stands before it, which shows that building the
             // inactive tree ran no hooks, and that the awakes and enables after it come from
             // setActive itself.
             w.log.hit("on");
             p.setActive(true);
         },
         {"on p.awake p.enable q.awake q.enable", "p.start q.start p.update q.update p.late q.late"}},

        {"switched off and on again: no second awake or start",
         [](World& w) {
             Object& p = tree(w, "p", "q");
             // Lets both loggers awake and start first, then the take drops those lines, so a
             // repeated awake or start would show up in the expected text.
             w.step();
             w.log.take();
             p.setActive(false);
             p.setActive(true);
         },
         {"p.disable q.disable p.enable q.enable", "p.update q.update p.late q.late"}},

        {"a child switched off stays silent when its parent toggles",
         [](World& w) {
             Object& p = tree(w, "p", "q");
             w.step();
             w.log.take();
             // Q's own flag is now off, independent of P's. The toggles of P below therefore log
             // p.disable and p.enable but nothing for "q".
             p.child(0)->setActive(false);
             p.setActive(false);
             p.setActive(true);
         },
         {"q.disable p.disable p.enable", "p.update p.late"}},

        {"switched on with all descendants",
         [](World& w) {
             Object& p = tree(w, "p", "q", false);
             p.child(0)->setActive(false);
             // Sets the flags of the descendants as well. A plain setActive(true) on P would leave
             // Q off through its own flag, and "q" would not awake.
             p.setActiveRecursively(true);
         },
         {"p.awake p.enable q.awake q.enable", "p.start q.start p.update q.update p.late q.late"}},

        {"a disabled component awakes but waits for its start",
         [](World& w) {
             Object& p = w.engine.createObject("P");
             Logger& l = w.logger(p, "p", false);
             // The platform callback runs ahead of the start step of the same frame, so enabling
             // in frame 2 gives enable, start, update and late update all in that frame.
             w.engine.addPhaseCallback(Phase::Platform, "enable", [&w, &l] {
                 if (w.frame() == 2) l.setEnabled(true);
             });
         },
         {"p.awake", "", "p.enable p.start p.update p.late"}},

        {"disabling a component during update skips its late update",
         [](World& w) {
             Object& p = tree(w, "p", "q");
             w.step();
             w.log.take();
             // "p" updates before "q", so "q" is disabled before its turn and loses both its
             // update and its late update. The captured reference is bound to the object itself,
             // not to a local, and so outlives this setup.
             w.log.scripts["p.update"] = [&p] { p.child(0)->getComponent<Logger>()->setEnabled(false); };
         },
         {"", "p.update q.disable p.late"}},

        {"enabled again during update: no update or late update until the next frame",
         [](World& w) {
             Object& p = tree(w, "p", "q");
             w.step();
             Logger* q = p.child(0)->getComponent<Logger>();
             q->setEnabled(false);
             w.log.take();
             // Stays installed for the later frames, but enabling an enabled component logs
             // nothing: frame 2 has no second q.enable.
             w.log.scripts["p.update"] = [q] { q->setEnabled(true); };
         },
         {"", "p.update q.enable p.late", "p.update q.update p.late q.late"}},

        {"destroying a parent during update takes the subtree",
         [](World& w) {
             Object& p = tree(w, "p", "q");
             w.step();
             w.log.take();
             // From this call on neither "p" nor "q" gets a late update, and "q" loses its update
             // too. The destroy step then runs the disables of the whole subtree before the first
             // destroy hook.
             w.log.scripts["p.update"] = [&p] { destroy(p); };
         },
         {"", "p.update p.disable q.disable p.destroy q.destroy"}},

        {"a component that destroys its object in awake never enables or starts",
         [](World& w) {
             Object& m = w.engine.createObject("M");
             // Must be in place before the logger is added, since awake runs inside that add. As
             // "m" was never enabled, it gets a destroy hook without a disable.
             w.log.scripts["m.awake"] = [&m] { destroy(m); };
             w.logger(m, "m");
         },
         {"m.awake", "m.destroy", ""}},

        {"instantiate during update",
         [](World& w) {
             // Shared ownership, because the script that instantiates the template runs after this
             // setup has returned; the copy it captures keeps the template alive.
             auto t = std::make_shared<Template>(
                 Template::fromJson(nlohmann::json::parse(R"({"name": "T", "components": [
                     {"type": "Logger", "fields": {"tag": "d"}}, {"type": "Logger", "fields": {"tag": "e"}}]})"))
                     .value());
             Object& r = w.engine.createObject("R");
             w.logger(r, "a");
             w.log.scripts["a.update"] = [&w, t] {
                 // Limits the cloning to frame 1; otherwise each update of "a" would add another
                 // clone.
                 if (w.frame() != 1) return;
                 Object& copy = instantiate(*t);
                 // The "returned" line comes after e.enable, which shows that awake and enable of
                 // the whole copy ran before instantiate returned. Their starts wait for the next
                 // frame.
                 if (copy.name() == "T(Clone)") w.log.hit("returned");
             };
         },
         {"a.awake a.enable", "a.start a.update d.awake d.enable e.awake e.enable returned a.late",
          "d.start e.start a.update d.update e.update a.late d.late e.late"}},

        {"a scene load destroys the old roots and keeps the kept one without hooks",
         [](World& w) {
             w.engine.registerScene("One", [](Engine& e) {
                 Object& k = e.createObject("K");
                 // The kept root passes through the second load untouched: "k" logs its update and
                 // late update there, with no disable, awake or second start.
                 k.setKeepAcrossLoads();
                 Object& r = e.createObject("R");
                 auto add = [](Object& o, const char* tag) {
                     auto c = makeComponent<Logger>();
                     c->tag = tag;
                     o.addComponent(std::move(c));
                 };
                 add(k, "k");
                 add(r, "r");
             });
             w.engine.registerScene("Two", nlohmann::json::parse(
                                               R"({"roots": [{"name": "N", "components": [
                                                   {"type": "Logger", "fields": {"tag": "n"}}]}]})"));
             w.engine.loadScene("One");
             w.step();
             w.log.take();
             // Takes effect at the beginning of the next step: the old root is disabled and
             // destroyed before the new one awakes, and "n" starts and updates in that same frame.
             w.engine.loadScene("Two");
         },
         {"", "r.disable r.destroy n.awake n.enable n.start k.update n.update k.late n.late"}},
    };
    return table;
}

} // namespace

TEST(Lifecycle, RecordedHookSequences) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A new World for each case restarts the frame count at zero, so expected[f] belongs to
        // frame f. Its destructor clears the journal pointer before the engine goes, so teardown
        // logs nothing.
        World w;
        c.setup(w);
        EXPECT_EQ(w.log.take(), c.expected[0]);
        for (size_t f = 1; f < c.expected.size(); ++f) {
            w.step();
            EXPECT_EQ(w.log.take(), c.expected[f]) << "frame " << f;
        }
    }
}

TEST_F(CoreTest, DestroyedObjectReadsNullOnlyAfterTheDestroyStep) {
    Object& p = engine.createObject("P");
    Object& q = engine.createObject("Q", &p);
    Ref<Object> rp = &p, rq = &q;
    Ref<Logger> rl = &logger(q, "q");
    bool seenDuringFrame = false;
    log.scripts["q.update"] = [&] {
        destroy(p);
        seenDuringFrame =
            rp && rq && rl && p.childCount() == 1 && p.isPendingDestroy() && q.isPendingDestroy();
    };
    // The script runs in frame 1 and P is gone at the end of it; the second frame passes without
    // "q".
    step(2);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rq);
    EXPECT_EQ(rl, nullptr);
    EXPECT_EQ(engine.findObject("P"), nullptr);
    // A call helper through the null reference is a logged no-op.
    log::Capture capture;
    rl.call(&Logger::log, "x");
    EXPECT_TRUE(capture.contains(log::Level::Error, "null reference"));
    // Unlike the call helper, which logs and carries on, the arrow operator throws on a null
    // reference.
    EXPECT_THROW(rp->name(), NullReference);
}

TEST_F(CoreTest, DestroysRequestedByDestroyHooksJoinTheSameStep) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B");
    logger(a, "a");
    logger(b, "b");
    step();
    log.take();
    log.scripts["a.destroy"] = [&] { destroy(b); };
    // Requested between frames, so "a" gets no update in the next step, while "b", not yet marked,
    // still updates. The destroy hook of "a" then marks "b" during the destroy step, which takes
    // it along instead of leaving it for another frame.
    destroy(a);
    step();
    EXPECT_EQ(log.take(), "b.update b.late a.disable a.destroy b.disable b.destroy");
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(CoreTest, RemovingOneComponentKeepsTheObject) {
    Object& a = engine.createObject("A");
    Logger& x = logger(a, "x");
    logger(a, "y");
    step();
    log.take();
    // Takes "x" out of the updates at once, but its disable and destroy hooks wait for the destroy
    // step, after y.late.
    a.removeComponent(x);
    step();
    EXPECT_EQ(log.take(), "y.update y.late x.disable x.destroy");
    ASSERT_EQ(a.componentCount(), 1u);
    EXPECT_EQ(static_cast<Logger*>(a.component(0))->tag, "y");
}

TEST_F(CoreTest, ReparentingUnderAnInactiveParentDisables) {
    Object& off = engine.createObject("Off");
    off.setActive(false);
    Object& a = engine.createObject("A");
    logger(a, "a");
    step();
    log.take();
    // The disable hook runs inside setParent, with no frame in between. Only the effective state
    // changes: the object's own flag stays on, which is why moving it back to the root enables it
    // again.
    EXPECT_TRUE(a.setParent(&off, false));
    EXPECT_EQ(log.take(), "a.disable");
    EXPECT_FALSE(a.activeInHierarchy());
    EXPECT_TRUE(a.activeSelf());
    // The namespace is found here although the fixture has a member called log, because lookup of
    // a name before :: ignores variables.
    log::Capture capture;
    EXPECT_FALSE(off.setParent(&a, false)) << "a cycle is refused";
    EXPECT_TRUE(capture.contains(log::Level::Error, "its own descendant"));
    EXPECT_TRUE(a.setParent(nullptr, false));
    EXPECT_EQ(log.take(), "a.enable");
}

TEST_F(CoreTest, ImmediateDestroyIsRefusedDuringAPhase) {
    Object& a = engine.createObject("A");
    logger(a, "a");
    bool refused = false;
    log::Capture capture;
    log.scripts["a.update"] = [&] { refused = !engine.destroyImmediate(a); };
    step();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(capture.contains(log::Level::Error, "refused"));
    log.scripts.clear();
    log.take();
    // Between frames the call is accepted, and both hooks run before it returns.
    EXPECT_TRUE(engine.destroyImmediate(a));
    EXPECT_EQ(log.take(), "a.disable a.destroy");
    EXPECT_TRUE(engine.roots().empty());
}

TEST_F(CoreTest, DestroyAfterADelayUsesScaledTime) {
    Object& a = engine.createObject("A");
    Ref<Object> ra = &a;
    destroyAfter(a, 0.5); // 15 frames at 30 fps
    // 14 frames make about 0.467 s, short of the delay; the fifteenth reaches 0.5 s, and the
    // object goes in the destroy step of that frame.
    step(14);
    EXPECT_TRUE(ra);
    step();
    EXPECT_FALSE(ra);
}

TEST_F(CoreTest, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    Object& a = engine.createObject("Panel");
    logger(a, "a");
    logger(a, "b");
    // Journal::hit writes the line before it runs the script, so a.update is still recorded. The
    // throw costs "a" neither its late update nor its enabled state.
    log.scripts["a.update"] = [] { throw std::runtime_error("boom"); };
    log::Capture capture;
    step();
    EXPECT_EQ(log.take(),
              "a.awake a.enable b.awake b.enable a.start b.start a.update b.update a.late b.late");
    EXPECT_TRUE(capture.contains(log::Level::Error, "Logger.update on 'Panel': boom"));
}
