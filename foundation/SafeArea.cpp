/*
 * Converts pixel areas of the screen into layout: SafeRect into anchors from 0 to 1 once on awake,
 * SafeAreaUI into a top inset that is computed again whenever the canvas scale changes.
 */
#include "foundation/SafeArea.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UIScreen.h"

engine::Rect SafeRect::GetSafeArea() const {
    const engine::Vec2 screen = UIScreen::Size();
    return {0, 0, screen.x, screen.y};
}

void SafeRect::ApplySafeArea(engine::Rect area) {
    engine::Object* target = panel.get();
    const engine::Vec2 screen = UIScreen::Size();
    if (!target || screen.x <= 0 || screen.y <= 0) return;
    // An ignored edge is pinned to the screen's own edge, 0 at the bottom or 1 at the top.
    target->setAnchorMin({area.x / screen.x, ignoreBotOffset ? 0.f : area.y / screen.y});
    target->setAnchorMax(
        {(area.x + area.w) / screen.x, ignoreTopOffset ? 1.f : (area.y + area.h) / screen.y});
}

void SafeRect::awake() {
    panel = &object();
    rect = engine::ownRectOf(object());
    ApplySafeArea(GetSafeArea());
}

void SafeAreaUI::awake() {
    canvas = object().getComponentInParent<engine::Canvas>(true);
    SetSafeArea();
}

void SafeAreaUI::SetSafeArea() {
    engine::Canvas* c = canvas.get();
    scaleFactor = c ? c->scaleFactor() : 1.f;
    if (scaleFactor <= 0) return;
    const engine::Vec2 screen = UIScreen::Size();
    const engine::Rect safe = UIScreen::SafeArea();
    // A screen 2000 high with a safe area from y 60 and 1840 high leaves 100 pixels on top, or 50
    // units at scale 2.
    safeOffset = (screen.y - (safe.h + safe.y)) / scaleFactor;
    engine::RectTransform(object()).setOffsetMax({0, -safeOffset});
}

void SafeAreaUI::update() {
    if (engine::Canvas* c = canvas.get(); c && c->scaleFactor() != scaleFactor) SetSafeArea();
}
