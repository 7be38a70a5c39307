#pragma once
// A UI on a fresh engine for tests: a manual clock at 30 fps, the fixed-advance measurer
// (10 units a glyph at size 20, lines of 24), a 1080×1920 screen and a root canvas at scale
// 1 whose rect is the screen, so canvas units are screen pixels.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

using namespace engine;

struct UiWorld {
    ManualClock clock;
    Engine engine{&clock};
    FixedAdvanceMeasurer measurer;
    UiSystem ui{engine};
    Object* canvas = nullptr;

    UiWorld() {
        ui.setTextMeasurer(&measurer);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }

    // A child rect placed by its lower-left corner in its parent's rect, anchors and pivot
    // at the lower-left, so positions read as canvas pixels under the root canvas.
    Object& rect(const std::string& name, Object* parent, Rect r) {
        Object& o = engine.createObject(name, parent ? parent : canvas);
        RectFields f;
        f.anchorMin = f.anchorMax = f.pivot = {0, 0};
        f.anchoredPosition = {r.x, r.y};
        f.sizeDelta = {r.w, r.h};
        o.setRect(f);
        return o;
    }

    void step(int frames = 1) { clock.step(frames); }

    // Pointer scripts in screen pixels; each call is one frame.
    void press(Vec2 p) {
        ui.input().pointerDown(p);
        step();
    }
    void move(Vec2 p) {
        ui.input().pointerMove(p);
        step();
    }
    void release(Vec2 p) {
        ui.input().pointerUp(p);
        step();
    }
    void tap(Vec2 p) {
        ui.input().pointerDown(p);
        ui.input().pointerUp(p);
        step();
    }
};

class UiTest : public ::testing::Test, public UiWorld {};

inline Vec2 sizeOf(Object& o) {
    return RectTransform(o).size();
}

} // namespace uitest
