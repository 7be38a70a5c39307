/*
 * Checks the conversion between a rect's stored fields (anchors, pivot, anchored position, size
 * delta) and its size, edges, corners and matrices. Most tests start from one worked example
 * inside a fixed parent rect, change it through a setter, and compare the fields or the resulting
 * rect with numbers worked out by hand. The last tests go through matrices: mapping points back
 * for hits, and changing the parent without moving the object.
 */
#include "engine/ui/RectMath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// The do-while makes the two checks one statement, so the macro also works as the body of a loop
// without braces. Its first argument is evaluated twice and should have no side effects.
#define EXPECT_VEC2(v, ex, ey)                                                                               \
    do {                                                                                                     \
        EXPECT_NEAR((v).x, ex, kEps);                                                                        \
        EXPECT_NEAR((v).y, ey, kEps);                                                                        \
    } while (0)

// Parent 400×300 with its pivot at the centre, so its own rect starts at (−200, −150).
const Rect kParent{-200, -150, 400, 300};

// Stretched along the parent's bottom edge: the width is the anchor span of 400 plus -40, so 360,
// and the height is 0 + 60.
RectFields workedExample() {
    RectFields f;
    f.anchorMin = {0, 0};
    f.anchorMax = {1, 0};
    f.pivot = {0.5f, 0};
    f.anchoredPosition = {0, 20};
    f.sizeDelta = {-40, 60};
    return f;
}

TEST(RectMath, WorkedExampleReadsEveryQuantity) {
    RectFields f = workedExample();
    EXPECT_VEC2(rectmath::size(f, kParent), 360, 60);
    // The anchors' midpoint is at x = 0 and the bottom edge at y = -150, so the anchored position
    // (0, 20) puts the pivot at (0, -130). The own rect is measured from that pivot and starts at
    // -0.5 × 360 = -180.
    EXPECT_VEC2(rectmath::localPosition(f, kParent).xy(), 0, -130);
    EXPECT_EQ(rectmath::ownRect(f, kParent), (Rect{-180, 0, 360, 60}));
    Rect in = rectmath::rectInParent(f, kParent);
    EXPECT_VEC2(in.min(), -180, -130);
    EXPECT_VEC2(in.max(), 180, -70);
    EXPECT_VEC2(rectmath::offsetMin(f), 20, 20);
    EXPECT_VEC2(rectmath::offsetMax(f), -20, 80);
}

TEST(RectMath, EdgeSettersMoveOnlyTheirEdge) {
    struct Case {
        const char* name;
        void (*apply)(RectFields&);
        Vec2 sD, aP, offMin, offMax;
    };
    // Moving one edge changes the size delta and shifts the anchored position by the pivot's
    // share. Raising the left offset from 20 to 30 takes 10 from the size delta and adds 10 × 0.5
    // = 5 to x. With the y pivot at 0, moving the top leaves the position alone, while moving the
    // bottom shifts it by the full amount.
    const Case cases[] = {
        {"offsetMin",
         [](RectFields& f) {
             rectmath::setOffsetMin(f, {30, 20});
         },
         {-50, 60},
         {5, 20},
         {30, 20},
         {-20, 80}},
        {"offsetMax",
         [](RectFields& f) {
             rectmath::setOffsetMax(f, {-10, 90});
         },
         {-30, 70},
         {5, 20},
         {20, 20},
         {-10, 90}},
        {"left", [](RectFields& f) { rectmath::setLeft(f, 30); }, {-50, 60}, {5, 20}, {30, 20}, {-20, 80}},
        {"right", [](RectFields& f) { rectmath::setRight(f, 10); }, {-30, 60}, {5, 20}, {20, 20}, {-10, 80}},
        {"top", [](RectFields& f) { rectmath::setTop(f, -100); }, {-40, 80}, {0, 20}, {20, 20}, {-20, 100}},
        {"bottom", [](RectFields& f) { rectmath::setBottom(f, 0); }, {-40, 80}, {0, 0}, {20, 0}, {-20, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectFields f = workedExample();
        c.apply(f);
        EXPECT_VEC2(f.sizeDelta, c.sD.x, c.sD.y);
        EXPECT_VEC2(f.anchoredPosition, c.aP.x, c.aP.y);
        EXPECT_VEC2(rectmath::offsetMin(f), c.offMin.x, c.offMin.y);
        EXPECT_VEC2(rectmath::offsetMax(f), c.offMax.x, c.offMax.y);
        EXPECT_EQ(f.anchorMin, workedExample().anchorMin);
        EXPECT_EQ(f.pivot, workedExample().pivot);
    }
}

TEST(RectMath, PlacesFromEdges) {
    struct Case {
        RectEdge edge;
        float inset, size;
        int axis;
        float anchor, aP;
    };
    // Both anchors snap to the named edge, and the pivot lies inset plus half the size away from
    // it: 10 + 25 = 35 from the left. From the right or the top the sign turns negative.
    const Case cases[] = {
        {RectEdge::Left, 10, 50, 0, 0, 35},
        {RectEdge::Top, 3, 50, 1, 1, -28},
        {RectEdge::Right, 10, 50, 0, 1, -35},
        {RectEdge::Bottom, 3, 50, 1, 0, 28},
    };
    for (const Case& c : cases) {
        RectFields f;
        f.sizeDelta = {7, 7};
        rectmath::setInsetAndSizeFromEdge(f, c.edge, c.inset, c.size);
        EXPECT_EQ(f.anchorMin[c.axis], c.anchor);
        EXPECT_EQ(f.anchorMax[c.axis], c.anchor);
        EXPECT_NEAR(f.anchoredPosition[c.axis], c.aP, kEps);
        EXPECT_EQ(f.sizeDelta[c.axis], c.size);
        EXPECT_EQ(f.sizeDelta[1 - c.axis], 7) << "the other axis is kept";
    }
    // An off-centre pivot shifts the anchored position by the size share on its side.
    RectFields f;
    // From the left this is 10 + 0.25 × 40 = 20, and from the top -(10 + 0.25 × 40) = -20, because
    // a quarter of the height lies above a pivot at 0.75.
    f.pivot = {0.25f, 0.75f};
    rectmath::setInsetAndSizeFromEdge(f, RectEdge::Left, 10, 40);
    rectmath::setInsetAndSizeFromEdge(f, RectEdge::Top, 10, 40);
    EXPECT_VEC2(f.anchoredPosition, 20, -20);
    Rect in = rectmath::rectInParent(f, kParent);
    EXPECT_VEC2(in.min(), -190, 100);
    EXPECT_VEC2(in.max(), -150, 140);
}

TEST(RectMath, PivotChangeMovesTheRectAndKeepsFields) {
    RectFields f = workedExample();
    // With the fields kept, the pivot's reference point moves from the middle of the anchors to
    // the left one, at -200. The rect therefore slides 20 to the left, from -180 to -200.
    rectmath::setPivot(f, {0, 0});
    EXPECT_VEC2(f.anchoredPosition, 0, 20);
    EXPECT_VEC2(f.sizeDelta, -40, 60);
    Rect in = rectmath::rectInParent(f, kParent);
    EXPECT_VEC2(in.min(), -200, -130);
    EXPECT_VEC2(in.max(), 160, -70);
}

TEST(RectMath, SizeWithCurrentAnchorsAndLocalPosition) {
    RectFields f = workedExample();
    rectmath::setSizeWithCurrentAnchors(f, 0, 100, kParent);
    rectmath::setSizeWithCurrentAnchors(f, 1, 100, kParent);
    // The anchor span is subtracted from the wanted size: 100 - 400 = -300 across. The y anchors
    // coincide, so there the size delta equals the size.
    EXPECT_VEC2(f.sizeDelta, -300, 100);
    EXPECT_VEC2(rectmath::size(f, kParent), 100, 100);

    f = workedExample();
    f.localZ = -3;
    rectmath::setLocalPosition(f, {15, -100}, kParent);
    // The anchor reference point is (0, -150), so local (15, -100) gives an anchored position of
    // (15, 50).
    EXPECT_VEC2(f.anchoredPosition, 15, 50);
    Vec3 pos = rectmath::localPosition(f, kParent);
    EXPECT_VEC2(pos.xy(), 15, -100);
    EXPECT_EQ(pos.z, -3) << "z is kept apart";
}

TEST(RectMath, RotationActsAboutThePivotAndKeepsTheRect) {
    RectFields f = workedExample();
    f.rotationZ = 90;
    Rect own = rectmath::ownRect(f, kParent);
    EXPECT_EQ(own, (Rect{-180, 0, 360, 60}));
    auto c = rectmath::worldCorners(own, rectmath::localMatrix(f, kParent));
    // A quarter turn maps (x, y) to (-y, x) about the pivot at (0, -130): the lower-left corner
    // (-180, 0) becomes (0, -180) and then (0, -310). The corners run lower left, upper left,
    // upper right, lower right.
    const Vec2 expected[] = {{0, -310}, {-60, -310}, {-60, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i)
        EXPECT_VEC2(c[i], expected[i].x, expected[i].y);
}

TEST(RectMath, WorldMatrixInverseMapsHitsBack) {
    RectFields f = workedExample();
    f.rotationZ = 30;
    f.localScale = {2, 0.5f, 1};
    Transform2D parentWorld = Transform2D::trs({540, 960, 0}, 0, {1.5f, 1.5f, 1.5f});
    Transform2D world = parentWorld * rectmath::localMatrix(f, kParent);
    auto inv = world.inverse();
    ASSERT_TRUE(inv);
    Rect own = rectmath::ownRect(f, kParent);
    // Two points lie just inside opposite corners of the own rect and one in its middle. A hit is
    // decided in the object's own space, so they must come back through the inverse still inside.
    for (Vec2 p : {Vec2{-179, 1}, Vec2{179, 59}, Vec2{0, 30}}) {
        Vec2 back = inv->apply(world.apply(p));
        EXPECT_VEC2(back, p.x, p.y);
        EXPECT_TRUE(own.contains(back));
    }
    // A zero scale flattens the rect to a line, so the matrix has no inverse; callers must check
    // the result before using it.
    f.localScale = {0, 1, 1};
    EXPECT_FALSE((parentWorld * rectmath::localMatrix(f, kParent)).inverse()) << "a zero scale never hits";
}

TEST(RectMath, KeepWorldReparentingLeavesTheWorldMatrixUnchanged) {
    struct Case {
        const char* name;
        Transform2D newParent;
        Rect newParentRect;
    };
    // The parents scale x and y by the same magnitude. Uneven scale on a rotated parent would need
    // a shear, which position, rotation and scale cannot express.
    const Case cases[] = {
        {"translated", Transform2D::trs({100, 50, 2}, 0, {1, 1, 1}), {-50, -50, 100, 100}},
        {"rotated and scaled", Transform2D::trs({-30, 70, 0}, 45, {2, 2, 1}), {0, 0, 300, 200}},
        {"mirrored", Transform2D::trs({10, 10, 0}, 0, {-1, 1, 1}), {-10, -10, 20, 20}},
    };
    RectFields base = workedExample();
    base.rotationZ = 20;
    base.localScale = {1.5f, 0.5f, 1};
    Transform2D oldParent = Transform2D::trs({5, 5, 0}, 10, {1, 1, 1});
    Transform2D world = oldParent * rectmath::localMatrix(base, kParent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectFields f = base;
        ASSERT_TRUE(rectmath::reparentKeepWorld(f, world, c.newParent, c.newParentRect));
        Transform2D again = c.newParent * rectmath::localMatrix(f, c.newParentRect);
        // Three points that are not on one line fix a 2D affine map, so matching them proves that
        // the whole matrix matches.
        for (Vec2 p : {Vec2{0, 0}, Vec2{100, 0}, Vec2{0, 100}}) {
            Vec2 a = world.apply(p), b = again.apply(p);
            EXPECT_VEC2(b, a.x, a.y);
        }
        EXPECT_EQ(f.anchorMin, base.anchorMin);
        EXPECT_EQ(f.pivot, base.pivot);
        EXPECT_EQ(f.sizeDelta, base.sizeDelta);
        // The angle is wrapped into 0..360: under the parent turned by 45, the world angle of 10 +
        // 20 leaves -15, which has to be stored as 345.
        EXPECT_GE(f.rotationZ, 0);
        EXPECT_LT(f.rotationZ, 360);
    }
}

} // namespace
} // namespace engine
