/*
 * Pure arithmetic between screen pixels, canvas units and world units. The scale from
 * canvasScaleFactor feeds the root rect and the safe-area bands, which divide by it and so rely on
 * its positive lower bound.
 */
#include "engine/ui/CanvasScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

static float unitsPerInch(PhysicalUnit u) {
    switch (u) {
    case PhysicalUnit::Centimeters:
        return 2.54f;
    case PhysicalUnit::Millimeters:
        return 25.4f;
    case PhysicalUnit::Inches:
        return 1;
    case PhysicalUnit::Points:
        return 72;
    case PhysicalUnit::Picas:
        return 6;
    }
    return 72;
}

float canvasScaleFactor(const CanvasScaleSettings& s, Vec2 screen, float dpi) {
    float scale = 1;
    switch (s.mode) {
    case CanvasScaleMode::ConstantPixelSize:
        scale = s.scaleFactor;
        break;
    case CanvasScaleMode::ConstantPhysicalSize:
        // Pixels per inch over units per inch: 96 dpi in points gives 96 / 72, about 1.33 pixels
        // per unit.
        scale = (dpi > 0 ? dpi : 96.f) / unitsPerInch(s.physicalUnit);
        break;
    case CanvasScaleMode::ScaleWithScreenSize: {
        Vec2 r = s.referenceResolution;
        // An empty screen or reference keeps scale 1, before any division or logarithm of zero.
        if (r.x <= 0 || r.y <= 0 || screen.x <= 0 || screen.y <= 0) break;
        float kx = screen.x / r.x, ky = screen.y / r.y;
        switch (s.screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = std::clamp(s.matchWidthOrHeight, 0.f, 1.f);
            // Blending logarithms gives a geometric mean: kx 2, ky 1 and m 0.5 give about 1.41,
            // not 1.5.
            scale = std::exp2((1 - m) * std::log2(kx) + m * std::log2(ky));
            break;
        }
        case ScreenMatchMode::Expand:
            scale = std::min(kx, ky);
            break;
        case ScreenMatchMode::Shrink:
            scale = std::max(kx, ky);
            break;
        }
        break;
    }
    }
    // Must come before the max, which would let a NaN or an infinity through.
    if (!std::isfinite(scale)) scale = 1;
    return std::max(scale, 0.01f);
}

RectFields rootCanvasFields(Vec2 screen, float scale) {
    RectFields f;
    f.anchorMin = {0, 0};
    f.anchorMax = {0, 0};
    f.pivot = {0.5f, 0.5f};
    f.sizeDelta = screen / scale;
    // The pivot is central, so half the screen puts the corner at zero: 1600x600 at scale 2 is
    // 800x300 units centred on (800, 300).
    f.anchoredPosition = screen / 2;
    f.localScale = {scale, scale, scale};
    return f;
}

float unsafeTopBand(const Rect& safeArea, Vec2 screen, float scale) {
    return (screen.y - (safeArea.y + safeArea.h)) / scale;
}

float unsafeBottomBand(const Rect& safeArea, float scale) {
    return safeArea.y / scale;
}

Vec3 viewportToWorld(const OrthoCamera& cam, Vec2 viewport, Vec2 screen) {
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    return {cam.position.x + (2 * viewport.x - 1) * cam.size * aspect,
            cam.position.y + (2 * viewport.y - 1) * cam.size, cam.position.z};
}

} // namespace engine
