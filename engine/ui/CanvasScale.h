#pragma once
// Root canvas sizing: the scale factor from the screen size (constant, scale with screen
// size, constant physical size), the root rect that follows from it, the safe-area band
// in canvas units, and the orthographic main camera's viewport-to-world mapping.
#include "engine/base/Math.h"
#include "engine/ui/RectMath.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
enum class PhysicalUnit { Centimeters, Millimeters, Inches, Points, Picas };

struct CanvasScaleSettings {
    CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1; // constant mode
    Vec2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0 = width, 1 = height, logarithmic in between
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
};

// Never below 0.01. `dpi` of 0 reads as 96.
float canvasScaleFactor(const CanvasScaleSettings& s, Vec2 screen, float dpi = 96);

// The root canvas's fields: size screen/scale in canvas units, pivot at the centre, local
// scale `scale`, placed so its bottom-left corner is screen pixel (0,0) in a parent whose
// rect is the screen (screenParentRect).
RectFields rootCanvasFields(Vec2 screen, float scale);
inline Rect screenParentRect(Vec2 screen) {
    return {0, 0, screen.x, screen.y};
}

// The band of the screen above the safe area, in canvas units. The safe area is a pixel
// rect with its origin at the bottom-left.
float unsafeTopBand(const Rect& safeArea, Vec2 screen, float scale);
float unsafeBottomBand(const Rect& safeArea, float scale);

// The one orthographic main camera: half-height `size` in world units, looking along +z.
struct OrthoCamera {
    Vec3 position{0, 0, -10};
    float size = 5;
};
// Viewport (0..1 per axis, y up) to world; aspect = screen w / h.
Vec3 viewportToWorld(const OrthoCamera& cam, Vec2 viewport, Vec2 screen);

} // namespace engine
