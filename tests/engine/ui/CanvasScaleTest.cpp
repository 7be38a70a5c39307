/*
 * Checks the arithmetic that turns a screen size or density into a canvas scale, and what is built
 * on that scale. The scale feeds the root rectangle, which shrinks by it in canvas units and grows
 * back to the full screen in world corners. Safe-area bands are divided by the same scale, and
 * viewport points are mapped through an orthographic camera. The expected numbers follow from the
 * inputs by hand.
 */
#include "engine/ui/CanvasScale.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Settings against a 1080 by 1920 reference. A match of 0 follows the width ratio, 1 the height
// ratio, and values between blend the two.
CanvasScaleSettings withScreenSize(float match, ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight) {
    CanvasScaleSettings s;
    s.mode = CanvasScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1080, 1920};
    s.screenMatchMode = mode;
    s.matchWidthOrHeight = match;
    return s;
}

TEST(CanvasScale, ScaleWithScreenSizeTable) {
    struct Case {
        Vec2 screen;
        CanvasScaleSettings settings;
        float expected;
    };
    // For 1080 by 2340 the ratios are 1 for width and 1.21875 for height. Halfway, the blend is
    // their geometric mean, the square root of 1.21875, about 1.1040. Expand takes the smaller
    // ratio, Shrink the larger.
    const Case cases[] = {
        {{1080, 2340}, withScreenSize(0), 1.0f},
        {{1080, 2340}, withScreenSize(0.5f), 1.1040f},
        {{1080, 2340}, withScreenSize(1), 1.21875f},
        {{1440, 3200}, withScreenSize(0.5f), 1.4907f},
        {{750, 1334}, withScreenSize(0.5f), 0.6946f},
        {{2160, 960}, withScreenSize(0.5f), 1.0f}, // the log mean, not the linear 1.25
        {{1080, 2340}, withScreenSize(0, ScreenMatchMode::Expand), 1.0f},
        {{1080, 2340}, withScreenSize(0, ScreenMatchMode::Shrink), 1.21875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screen.x << "x" << c.screen.y << " match " << c.settings.matchWidthOrHeight);
        EXPECT_NEAR(canvasScaleFactor(c.settings, c.screen), c.expected, 1e-4);
    }
}

TEST(CanvasScale, ConstantAndPhysicalModes) {
    CanvasScaleSettings s;
    // The mode is left at its default, in which the factor is used directly.
    s.scaleFactor = 2.5f;
    EXPECT_FLOAT_EQ(canvasScaleFactor(s, {100, 100}), 2.5f);
    // Factors below 0.01 are raised to it.
    s.scaleFactor = 0.0001f;
    EXPECT_FLOAT_EQ(canvasScaleFactor(s, {100, 100}), 0.01f) << "clamped";

    s.mode = CanvasScaleMode::ConstantPhysicalSize;
    struct Case {
        PhysicalUnit unit;
        float dpi, expected;
    };
    // The factor is dpi divided by units per inch: 144 / 72 points = 2, 254 / 2.54 centimetres =
    // 100, 96 / 6 picas = 16. A dpi of 0 counts as unknown and falls back to 96, giving 96 / 72.
    const Case cases[] = {{PhysicalUnit::Points, 144, 2},       {PhysicalUnit::Points, 0, 96.f / 72},
                          {PhysicalUnit::Inches, 96, 96},       {PhysicalUnit::Centimeters, 254, 100},
                          {PhysicalUnit::Millimeters, 254, 10}, {PhysicalUnit::Picas, 96, 16}};
    for (const Case& c : cases) {
        s.physicalUnit = c.unit;
        EXPECT_NEAR(canvasScaleFactor(s, {100, 100}, c.dpi), c.expected, 1e-4);
    }
}

TEST(CanvasScale, RootRectCoversTheScreen) {
    Vec2 screen{1080, 2340};
    float scale = canvasScaleFactor(withScreenSize(0.5f), screen);
    RectFields root = rootCanvasFields(screen, scale);
    Rect parent = screenParentRect(screen);
    Vec2 size = rectmath::size(root, parent);
    // The screen divided by the scale: 1080 / 1.10397 = 978.29, and 2340 / 1.10397 = 2119.62.
    EXPECT_NEAR(size.x, 978.29, 1e-2);
    EXPECT_NEAR(size.y, 2119.62, 1e-2);
    auto corners =
        rectmath::worldCorners(rectmath::ownRect(root, parent), rectmath::localMatrix(root, parent));
    // The local matrix multiplies the scale back in, so opposite corners land on the screen's own
    // pixel corners.
    EXPECT_NEAR(corners[0].x, 0, 1e-3);
    EXPECT_NEAR(corners[0].y, 0, 1e-3);
    EXPECT_NEAR(corners[2].x, 1080, 1e-2);
    EXPECT_NEAR(corners[2].y, 2340, 1e-2);
}

TEST(CanvasScale, SafeAreaBandsInCanvasUnits) {
    Vec2 screen{1080, 2340};
    Rect notch{0, 45, 1080, 2265}; // 30 px at the top, 45 at the bottom
    // y runs upwards: the safe area ends at 45 + 2265 = 2310, leaving 30 px above it, and 30 / 1.5
    // = 20 canvas units.
    EXPECT_NEAR(unsafeTopBand(notch, screen, 1.5f), 20, 1e-4);
    EXPECT_NEAR(unsafeBottomBand(notch, 1.5f), 30, 1e-4);
    EXPECT_EQ(unsafeTopBand({0, 0, 1080, 2340}, screen, 1.5f), 0) << "the desktop has no notch";
}

TEST(CanvasScale, ViewportToWorldOnTheOrthographicCamera) {
    // The second value is half the visible height; half the width follows from the aspect, 5 *
    // 1080 / 1920 = 2.8125.
    OrthoCamera cam{{1, 2, -10}, 5};
    Vec2 screen{1080, 1920};
    Vec3 top = viewportToWorld(cam, {1, 1}, screen);
    EXPECT_NEAR(top.x, 1 + 5 * 1080.f / 1920, 1e-4);
    EXPECT_NEAR(top.y, 7, 1e-4);
    // Depth stays at the camera's own z.
    EXPECT_EQ(top.z, -10);
    Vec3 centre = viewportToWorld(cam, {0.5f, 0.5f}, screen);
    EXPECT_NEAR(centre.x, 1, 1e-5);
    EXPECT_NEAR(centre.y, 2, 1e-5);
}

} // namespace
} // namespace engine
