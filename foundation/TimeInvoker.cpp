#include "foundation/TimeInvoker.h"

TimeInvoker& TimeInvoker::Instance() {
    static TimeInvoker instance;
    return instance;
}

void TimeInvoker::Update(float deltaTime, float unscaledDeltaTime) {
    OnUpdateTickEvent.raise(deltaTime);
    oneSecTimer += deltaTime;
    if (oneSecTimer >= 1.0f) {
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
