/*
 * Runs per-frame turns and a looping scale pulse, plus two one-shot actions at start-up. The turns
 * add to the current rotation on each update; the pulse is a routine that resumes once a frame and
 * has no end of its own.
 */
#include "foundation/IdleAnimations.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {
float frameTime(const engine::Component& c) {
    return static_cast<float>(c.engine().time().deltaTime());
}
void turn(engine::Object& o, float degrees) {
    o.setRotationZ(o.rect().rotationZ + degrees);
}
} // namespace

void Loading::update() {
    turn(object(), -10.f);
}

void LightLoadingIconRotater::update() {
    turn(object(), -180.f * frameTime(*this));
}

void RotateImage::update() {
    if (engine::Object* circle = _circle.get()) turn(*circle, Speed * frameTime(*this));
}

engine::Routine ScalingInUpdate::Scaling() {
    float factor = 1;
    for (;;) {
        engine::Vec3 s = object().rect().localScale;
        const float step = frameTime(*this) * factor * speed;
        s = {s.x + step, s.y + step, 1};
        // Clamping to the limit stops a long frame from overshooting. With scaleValue 0.1, speed
        // 0.5 and 0.02 s frames, x climbs 0.01 a frame from 1 to 1.1, then falls to 0.9.
        if (s.x >= 1 + scaleValue) {
            factor = -1;
            s = {1 + scaleValue, 1 + scaleValue, 1};
        }
        if (s.x <= 1 - scaleValue) {
            factor = 1;
            s = {1 - scaleValue, 1 - scaleValue, 1};
        }
        object().setLocalScale(s);
        co_await engine::nextFrame();
    }
}

void EnableMenu::start() {
    if (engine::Object* menu = MenuGO.get()) menu->setActive(true);
}

void DebugDestroyCHEATObject::awake() {
    engine::destroy(object());
}
