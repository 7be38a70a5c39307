/*
 * Builds a scene from a packed JSON template and drives two texts in it, one counting button taps
 * and one counting seconds. registerDemoScene has to succeed before the scene is loaded by its
 * name.
 */
#include "app/DemoScene.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace app {

using namespace engine;

void DemoCounter::start() {
    if (Button* b = button_.get())
        b->onClick().add(*this, [this] {
            ++taps_;
            counter_.call(&TextElement::setText, "Taps: " + std::to_string(taps_));
        });
    startRoutine([this]() -> Routine {
        // The wait comes before the write, so the text first changes after one second, to
        // "Seconds: 1".
        for (int seconds = 1;; ++seconds) {
            co_await waitSeconds(1);
            clock_.call(&TextElement::setText, "Seconds: " + std::to_string(seconds));
        }
    });
}

Result<void> registerDemoScene(Engine& engine, const Resources& resources) {
    registerComponent<DemoCounter, Component>("DemoCounter");
    const ResourceEntry* entry = resources.findTemplate("demo/Demo");
    if (!entry) return fail("the demo template \"templates/demo/Demo.json\" is missing");
    auto data = resources.readJson(*entry);
    if (!data) return fail(data.error());
    // The template becomes the scene's single root.
    engine.registerScene(kDemoSceneName, nlohmann::json{{"roots", nlohmann::json::array({data.value()})}});
    return {};
}

} // namespace app
