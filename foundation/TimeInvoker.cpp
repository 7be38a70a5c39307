/*
 * Supplies the shared ticker and turns the engine's frame times into its events. The engine's
 * per-frame callback hands both frame times to Update, which serves the scaled clock first,
 * raising its tick before its one-second event, and then the unscaled clock.
 */
#include "foundation/TimeInvoker.h"

#include "engine/core/Engine.h"

namespace {
engine::Ref<TimeInvoker> remembered;
}

TimeInvoker& TimeInvoker::Instance() {
    engine::Engine* engine = engine::Engine::current();
    if (!engine || engine->isQuitting()) {
        static TimeInvoker detached;
        return detached;
    }
    // A ticker already marked for destruction is passed over, so new timers do not attach to one
    // about to vanish.
    if (TimeInvoker* ticker = remembered.get(); ticker && !ticker->isPendingDestroy()) return *ticker;
    engine::Object& object = engine->createObject("TimeInvoker");
    object.setKeepAcrossLoads(true);
    TimeInvoker& ticker = object.addComponent<TimeInvoker>();
    remembered = &ticker;
    return ticker;
}

void TimeInvoker::update() {
    const engine::Time& time = engine().time();
    Update(static_cast<float>(time.deltaTime()), static_cast<float>(time.unscaledDeltaTime()));
}

void TimeInvoker::Update(float deltaTime, float unscaledDeltaTime) {
    OnUpdateTickEvent.raise(deltaTime);
    oneSecTimer += deltaTime;
    if (oneSecTimer >= 1.0f) {
        // Subtracting keeps the remainder: 0.9 plus a frame of 0.3 fires and leaves 0.2 towards
        // the next second.
        oneSecTimer -= 1.0f;
        OnUpdateOneSecondEvent.raise();
    }
    OnUpdateUnscaledTickEvent.raise(unscaledDeltaTime);
    oneSecUnscaledTimer += unscaledDeltaTime;
    if (oneSecUnscaledTimer >= 1.0f) {
        oneSecUnscaledTimer -= 1.0f;
        OnUpdateUnscaledOneSecondEvent.raise();
    }
}
