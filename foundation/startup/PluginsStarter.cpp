/*
 * Activates the listed objects in a routine, then sets the static isDone that InitStart polls
 * before loading the main scene; an empty list sets it at once.
 */
#include "foundation/startup/PluginsStarter.h"

#include "engine/core/Object.h"

void PluginsStarter::start() {
    if (plugins.empty()) {
        isDone = true;
        return;
    }
    startRoutine([this] { return SwitchOn(); });
}

engine::Routine PluginsStarter::SwitchOn() {
    // A copy: the list may change while the routine waits.
    const std::vector<engine::Ref<engine::Object>> list = plugins;
    for (const engine::Ref<engine::Object>& plugin : list) {
        if (engine::Object* o = plugin.get()) {
            o->setActive(true);
            o->setKeepAcrossLoads(true);
        }
        // The wait also follows the last entry and an empty ref, so three entries take about 0.99
        // s.
        co_await engine::waitSeconds(DelayBetweenPlugins);
    }
    isDone = true;
}
