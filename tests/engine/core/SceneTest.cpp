// Scenes: data and builder scenes, what an awake sees, asynchronous loads.
#include "CoreFixture.h"

#include "engine/core/Scene.h"

using namespace engine;
using namespace coretest;

namespace {

// Reads, in awake, a value set on another root of the same scene.
class Reader : public Component {
  public:
    // The scene data gives this as a path or an id, and the target sits under another root, so it
    // can only be filled once that root has been built.
    Ref<Logger> other;
    std::string seen;
    template <class V> void fields(V& v) { v("other", other); }
    // Writes "null" for a missing target, so a failed lookup reads differently from a Logger whose
    // tag is still empty.
    void awake() override { seen = other ? other->tag : "null"; }
};
ENGINE_REGISTER_COMPONENT(Reader, Component, "Reader");

// First names the Logger by path and type, and comes before the root that holds it; Third names it
// by the id "l" and comes after. Together they cover both reference forms and both directions.
const char* kScene = R"({"roots": [
    {"name": "First", "components": [{"type": "Reader", "fields": {"other": "/Second/Inner:Logger"}}]},
    {"name": "Second", "children": [{"name": "Inner", "components": [{"type": "Logger", "id": "l",
        "fields": {"tag": "inner"}}]}]},
    {"name": "Third", "components": [{"type": "Reader", "fields": {"other": "#l"}}]}]})";

} // namespace

TEST_F(CoreTest, EveryObjectAndValueOfASceneExistsBeforeTheFirstAwake) {
    engine.registerScene("Data", nlohmann::json::parse(kScene));
    engine.loadScene("Data");
    EXPECT_EQ(engine.roots().size(), 0u) << "applied at the next frame";
    step();
    EXPECT_EQ(engine.activeSceneName(), "Data");
    ASSERT_EQ(engine.roots().size(), 3u);
    EXPECT_EQ(engine.findObject("First")->getComponent<Reader>()->seen, "inner") << "a later root, by path";
    EXPECT_EQ(engine.findObject("Third")->getComponent<Reader>()->seen, "inner") << "by id";
}

TEST_F(CoreTest, AsyncLoadResumesASurvivingRoutineInTheLoadFrame) {
    engine.registerScene("A", [](Engine& e) { e.createObject("OldRoot").addComponent<Host>(); });
    engine.registerScene("B", [](Engine& e) { e.createObject("NewRoot"); });
    engine.loadScene("A");
    step();
    Object& keeper = engine.createObject("GameController");
    // Keeps the controller alive when scene B replaces scene A. Without it the awaiting routine
    // would go away with its host.
    keeper.setKeepAcrossLoads();
    Host& controller = keeper.addComponent<Host>();
    Host& doomed = *engine.findObject("OldRoot")->getComponent<Host>();

    std::vector<std::string> seen;
    (void)controller.startRoutine([&]() -> Routine {
        bool ok = co_await engine.loadSceneAsync("B");
        seen.push_back(std::string(ok ? "loaded" : "failed") + " f" + std::to_string(frame()) + " " +
                       (engine.findObject("NewRoot") ? "new" : "-") +
                       (engine.findObject("OldRoot") ? "old" : "-"));
        // An unknown scene name resumes the routine with false instead of leaving it suspended,
        // and logs an error that holds the name.
        bool bad = co_await engine.loadSceneAsync("Nowhere");
        seen.push_back(bad ? "loaded nowhere" : "no such scene");
    });
    (void)doomed.startRoutine([&]() -> Routine {
        // Would add an entry in each frame it is stepped, so the exact comparison of seen below
        // also proves that it never ran again after the load.
        for (;;) {
            co_await nextFrame();
            seen.push_back("old routine f" + std::to_string(frame()));
        }
    });
    // Must exist before the steps, because the routine asks for "Nowhere" while they run.
    log::Capture capture;
    step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded f2 new-", "no such scene"}))
        << "the old scene's routine ends with it at step 0, before any routine step";
    EXPECT_TRUE(capture.contains(log::Level::Error, "Nowhere"));
    // Each step advances 1/30 s, so three steps give 0.1 s: the delta of the load frame itself
    // counts.
    EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 3.0 / 30, 1e-9) << "the deltas of frames 2-4";
}
