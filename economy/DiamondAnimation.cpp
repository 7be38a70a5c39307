/*
 * Flies one picture from a start point to a spill point and on to a target, then removes it.
 * SpillAnimation stores the target and callbacks, picks the spill point and starts Spill, which
 * runs both legs frame by frame. Positions are measured from the centre of the root object, and
 * SetPosition turns them into the parent's local space.
 */
#include "economy/DiamondAnimation.h"

#include "economy/RewardsRandom.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

engine::Vec2 ScreenCentre(const engine::Object& o) {
    engine::Object& root = const_cast<engine::Object&>(o).root();
    return engine::RectTransform(root).worldBounds().center();
}

} // namespace

// Straight lines between keys, which are expected in ascending x. With keys (0,0), (0.5,0.8) and
// (1,1), t = 0.25 gives 0.4. Outside the keys the nearest end value holds, and with no keys the
// result is t itself.
float EaseCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].x) {
            const engine::Vec2 a = keys[i - 1], b = keys[i];
            const float span = b.x - a.x;
            return span <= 0 ? b.y : a.y + (b.y - a.y) * (t - a.x) / span;
        }
    return keys.back().y;
}

void DiamondAnimation::awake() {
    img = object().getComponent<engine::Image>();
}

engine::Vec2 DiamondAnimation::CentredPosition(const engine::Object& o) {
    return engine::RectTransform(const_cast<engine::Object&>(o)).worldBounds().center() - ScreenCentre(o);
}

engine::Vec2 DiamondAnimation::Position() const {
    return CentredPosition(object());
}

// Undoes the shift of CentredPosition by adding the root's centre back. Without a parent, or when
// the conversion fails, the object stays where it is.
void DiamondAnimation::SetPosition(engine::Vec2 centred) {
    engine::Object* parent = object().parent();
    if (!parent) return;
    const engine::Vec2 screen = centred + ScreenCentre(object());
    if (auto local = engine::RectTransform(*parent).screenToLocal(screen))
        engine::RectTransform(object()).setLocalPosition(*local);
}

void DiamondAnimation::SetAlpha(float alpha) {
    if (engine::Image* image = img.get()) image->setColor({1, 1, 1, Clamp01(alpha)});
}

void DiamondAnimation::SpillAnimation(int number, int maxNumber, float radius, engine::Vec2 start,
                                      engine::Vec2 spill, engine::Vec2 target, std::function<void()> onFinish,
                                      std::function<void()> onLast, bool toCenter) {
    targetPosition = target;
    onDiamondFinish = std::move(onFinish);
    onLastFinish = std::move(onLast);
    SetPosition(start);
    engine::Vec2 spillPoint;
    if (toCenter) {
        const float d = std::hypot(start.x, start.y);
        // Moves radius units towards the centre: from (300, 400), 500 away, a radius of 100 gives
        // a factor of 0.8 and the point (240, 320). A start at the centre has no direction and
        // stays put.
        spillPoint = d > 0 ? start * ((d - radius) / d) : start;
    } else {
        // Each number gets its own sector of the circle, with a tenth left free between
        // neighbours. Number 1 of 8 lands between 4.5 and 45 degrees.
        const float slot =
            RewardsRandom::Range(static_cast<float>(number) - 0.9f, static_cast<float>(number));
        const float angle =
            slot * 2.0f * std::numbers::pi_v<float> / static_cast<float>(std::max(maxNumber, 1));
        const float jitter = static_cast<float>(RewardsRandom::Range(-20, 20));
        spillPoint = spill + engine::Vec2{std::cos(angle), std::sin(angle)} * (radius + jitter);
    }
    startRoutine(Spill(start, spillPoint));
}

engine::Routine DiamondAnimation::Spill(engine::Vec2 start, engine::Vec2 spillPoint) {
    SetAlpha(0);
    const EaseCurve curve{spillCurve};
    for (float t = 0; t < spillTime; t += static_cast<float>(engine().time().deltaTime())) {
        SetPosition(start + (spillPoint - start) * Clamp01(curve.Evaluate(t / spillTime)));
        // Full opacity comes at spillTime times alphaMultiplayer, so a factor of 0.5 ends the fade
        // halfway; SetAlpha clamps what goes beyond 1.
        SetAlpha(t / (spillTime * alphaMultiplayer));
        co_await engine::nextFrame();
    }
    SetAlpha(1);
    co_await engine::waitSeconds(delay);
    // The flight.
    const engine::Vec2 from = Position();
    const EaseCurve move{moveCurve};
    for (float t = 0; t < moveTime; t += static_cast<float>(engine().time().deltaTime())) {
        SetPosition(from + (targetPosition - from) * Clamp01(move.Evaluate(t / moveTime)));
        co_await engine::nextFrame();
    }
    // The loop ends without drawing the final step, so the target is set exactly before the
    // callbacks run.
    SetPosition(targetPosition);
    if (onDiamondFinish) onDiamondFinish();
    if (onLastFinish) onLastFinish();
    // Hidden at once, but destroyed half a second later, after both callbacks have returned.
    object().setActive(false);
    engine().destroyAfter(object(), 0.5);
}
