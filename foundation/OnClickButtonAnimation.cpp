/*
 * Press is a routine that moves one step per frame: a click starts it, it scales the target down
 * and back, then raises the end event.
 */
#include "foundation/OnClickButtonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <algorithm>

void OnClickButtonAnimation::start() {
    btn_ = getComponent<engine::Button>();
    if (engine::Button* b = btn_.get()) b->onClick().add(*this, [this] { Animation(); });
}

void OnClickButtonAnimation::Animation() {
    // A double tap must not act twice.
    if (animation_.running()) return;
    animation_ = startRoutine(Press());
}

engine::Routine OnClickButtonAnimation::Press() {
    engine::Ref<engine::Object> target =
        animatingTransform ? animatingTransform : engine::Ref<engine::Object>(&object());
    const float from = 1.f;
    const float to = scaleSizeForAnimation;
    auto scaleTo = [&](float s) {
        if (target) target->setLocalScale({s, s, s});
    };
    for (int half = 0; half < 2; ++half) {
        const float a = half == 0 ? from : to;
        const float b = half == 0 ? to : from;
        double t = 0;
        // Time is scaled by speed: at the default speed of 10, a frame of 0.02 s adds 0.2, so a
        // half takes about five frames.
        while (t < durationAnimation) {
            const float k = static_cast<float>(std::clamp(t, 0.0, 1.0));
            scaleTo(a + (b - a) * k);
            co_await engine::nextFrame();
            t += engine().time().deltaTime() * speedAnimation;
        }
        // The loop ends without drawing its last step, so the exact end scale is set here.
        scaleTo(b);
    }
    OnEndAnimation.invoke();
}
