/*
 * Fades an object through its opacity group; both directions share one routine handle, so starting
 * either fade stops the one still running.
 */
#include "chat/MyCanvasGroup.h"

#include "engine/core/Object.h"

void MyCanvasGroup::awake() {
    CanvasGroup = getComponent<engine::OpacityGroup>();
    if (!CanvasGroup) CanvasGroup = &object().addComponent<engine::OpacityGroup>();
}

void MyCanvasGroup::Alpha(float a) {
    if (CanvasGroup) CanvasGroup->setAlpha(a);
}

void MyCanvasGroup::Show() {
    object().setActive(true);
    fade_.stop();
    Alpha(0);
    fade_ =
        CoroutineTemplate::LerpCoroutine(*this, fadeTime, 0, 1, [this](float v) { Alpha(v); }).Coroutine();
}

void MyCanvasGroup::Hide() {
    // An object that is inactive in the hierarchy is switched off at once, without a fade, so it
    // stays hidden when its parent is shown later.
    if (!object().activeInHierarchy()) {
        object().setActive(false);
        return;
    }
    fade_.stop();
    engine::Ref<engine::Object> self(&object());
    fade_ = CoroutineTemplate::LerpCoroutine(
                *this, fadeTime, 1, 0, [this](float v) { Alpha(v); },
                [self] {
                    if (self) self->setActive(false);
                })
                .Coroutine();
}
