/*
 * Plays page entries and exits as coroutines that change one property a frame. Each public
 * function keeps a Ref to its target, fixes the end points of the move at once and passes two
 * lambdas to Run, which owns the timing, the check that the target still exists and the end event.
 * The event is held by reference, so it must outlive the routine. A target that disappears midway
 * ends the routine without raising the event.
 */
#include "foundation/AnimationHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "foundation/UIScreen.h"

#include <algorithm>
#include <functional>

using engine::Vec2;
using engine::Vec3;

namespace AnimationHelper {
namespace {

Vec2 screenSize() {
    return UIScreen::Size();
}

// With no current engine the step is 0, so t stands still.
double frameTime() {
    engine::Engine* e = engine::Engine::current();
    return e ? e->time().deltaTime() : 0.0;
}

// The common timing: t = 0 on the first step, then t grows by the scaled frame time times
// the speed; `apply` gets t clamped to 0..1 and the exact 1 at the end. `alive` tells
// whether the animated target still exists.
engine::Routine Run(std::function<bool()> alive, std::function<void(float)> apply, float speed, EndEvent& end,
                    Page* page) {
    // With speed 2 and frames of 0.125 s, t takes the values 0, 0.25, 0.5, 0.75 and 1, so the move
    // lasts 0.5 s.
    double t = 0;
    if (!alive()) co_return;
    apply(0.f);
    co_await engine::nextFrame();
    for (;;) {
        t += frameTime() * speed;
        // Checked again after every wait, because the target can be destroyed between frames and
        // apply dereferences it.
        if (!alive()) co_return;
        if (t >= 1.0) break;
        apply(static_cast<float>(std::clamp(t, 0.0, 1.0)));
        co_await engine::nextFrame();
    }
    apply(1.f);
    // Raised after the last value is applied, so handlers find the target in its end state.
    end.invoke(page);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vec3 uniform(float s) {
    return {s, s, s};
}

} // namespace

// The direction is the way of travel, so the start lies on the opposite side: on a screen 1080
// wide, RIGHT starts at x = -1080 and moves to 0.
Vec2 SlideInStart(DirectionEnum direction, Vec2 screen) {
    switch (direction) {
    case DirectionEnum::RIGHT:
        return {-screen.x, 0};
    case DirectionEnum::DOWN:
        return {0, screen.y};
    case DirectionEnum::LEFT:
        return {screen.x, 0};
    default: // UP, NONE and anything else
        return {0, -screen.y};
    }
}

// Negating the entry offset keeps the motion going the same way: RIGHT leaves from 0 towards x =
// 1080.
Vec2 SlideOutEnd(DirectionEnum direction, Vec2 screen) {
    const Vec2 start = SlideInStart(direction, screen);
    return {-start.x, -start.y};
}

engine::Routine SlideIn(engine::Object& rect, DirectionEnum direction, float speed, EndEvent& end,
                        Page* page) {
    engine::Ref<engine::Object> target = &rect;
    // Read once and captured by value: the lambdas run in later frames, when the locals of this
    // call are gone, and a resize during the slide does not bend its path.
    const Vec2 from = SlideInStart(direction, screenSize());
    return Run([target] { return bool(target); },
               [target, from](float t) {
                   target->setAnchoredPosition(lerp(from, {0, 0}, t));
               },
               speed, end, page);
}

engine::Routine SlideOut(engine::Object& rect, DirectionEnum direction, float speed, EndEvent& end,
                         Page* page) {
    engine::Ref<engine::Object> target = &rect;
    const Vec2 to = SlideOutEnd(direction, screenSize());
    return Run([target] { return bool(target); },
               [target, to](float t) {
                   target->setAnchoredPosition(lerp({0, 0}, to, t));
               },
               speed, end, page);
}

engine::Routine ZoomIn(engine::Object& rect, float speed, EndEvent& end, Page* page) {
    engine::Ref<engine::Object> target = &rect;
    return Run([target] { return bool(target); }, [target](float t) { target->setLocalScale(uniform(t)); },
               speed, end, page);
}

engine::Routine ZoomOut(engine::Object& rect, float speed, EndEvent& end, Page* page) {
    engine::Ref<engine::Object> target = &rect;
    return Run([target] { return bool(target); },
               [target](float t) { target->setLocalScale(uniform(1.f - t)); }, speed, end, page);
}

engine::Routine FadeIn(engine::OpacityGroup& group, float speed, EndEvent& end, Page* page) {
    engine::Ref<engine::OpacityGroup> target = &group;
    // Set in the call itself, so the group takes input from the start of the fade, while it is
    // still transparent.
    group.setBlocksPointer(true);
    group.setInteractable(true);
    return Run([target] { return bool(target); }, [target](float t) { target->setAlpha(t); }, speed, end,
               page);
}

engine::Routine FadeOut(engine::OpacityGroup& group, float speed, EndEvent& end, Page* page) {
    engine::Ref<engine::OpacityGroup> target = &group;
    // Input is cut before the fade begins, so a page on its way out no longer reacts to presses.
    group.setBlocksPointer(false);
    group.setInteractable(false);
    return Run([target] { return bool(target); }, [target](float t) { target->setAlpha(1.f - t); }, speed,
               end, page);
}

} // namespace AnimationHelper
