/*
 * Checks the arithmetic behind opacity groups and scrolling without building a UI tree. An opacity
 * chain is a vector of group states from the nearest group outwards, and the walk along it ends at
 * a group that ignores its parents. The scrolling half works on one axis, with view and content
 * each given as a minimum and a size.
 */
#include "engine/ui/OpacityChain.h"
#include "engine/ui/ScrollMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(OpacityChain, AlphaInteractableAndBlockingWalks) {
    OpacityGroupState inner{0.5f}, outer{0.5f};
    std::vector<const OpacityGroupState*> up = {&inner, &outer};
    // Both groups count here: 0.8 × 0.5 × 0.5 = 0.2. Once the inner one ignores its parents, the
    // outer factor drops out and 0.8 × 0.5 = 0.4 remains.
    EXPECT_NEAR(drawnAlpha(0.8f, up), 0.2f, 1e-6);
    inner.ignoreParent = true;
    EXPECT_NEAR(drawnAlpha(0.8f, up), 0.4f, 1e-6) << "the ignoring group's own alpha still counts";

    // Interactable: the outer group is off; the inner one ignores its parents.
    outer.interactable = false;
    EXPECT_TRUE(groupsAllowInteraction(up));
    inner.ignoreParent = false;
    EXPECT_FALSE(groupsAllowInteraction(up));

    // Blocks-pointer: a pop-up group that lets taps through, then one at alpha 0 that blocks.
    OpacityGroupState popup;
    popup.blocksPointer = false;
    std::vector<const OpacityGroupState*> popupChain = {&popup};
    EXPECT_FALSE(groupsBlockPointer(popupChain));
    popup.blocksPointer = true;
    popup.alpha = 0;
    EXPECT_TRUE(groupsBlockPointer(popupChain)) << "alpha never affects hits";
    EXPECT_TRUE(groupsBlockPointer({})) << "no groups: the drawable takes the hit";
}

TEST(ScrollMath, NormalizedPositionBothWays) {
    struct Case {
        float viewMin, viewSize, contentMin, contentSize, fit, expected;
    };
    const Case cases[] = {
        {0, 100, -300, 400, 1, 1},                            // content bottom far below: at the top
        {0, 100, 0, 400, 1, 0},                               // at the bottom
        {0, 100, -150, 400, 1, 0.5f}, {0, 100, 20, 50, 1, 1}, // fits: the side value, whatever the position
        {0, 100, 20, 50, 0, 0},
    };
    // In the third row 300 of the 400 units do not fit and 150 lie below the view, so 150 / 300
    // gives 0.5. The way back through contentMinFor is tested only for content larger than the
    // view, since the position says nothing otherwise.
    for (const Case& c : cases) {
        float n = scrollmath::normalizedPosition(c.viewMin, c.viewSize, c.contentMin, c.contentSize, c.fit);
        EXPECT_NEAR(n, c.expected, 1e-5);
        if (c.contentSize > c.viewSize) {
            EXPECT_NEAR(scrollmath::contentMinFor(n, c.viewMin, c.viewSize, c.contentMin, c.contentSize),
                        c.contentMin, 1e-4);
        }
    }
    EXPECT_EQ(scrollmath::contentMinFor(0.3f, 0, 100, 20, 50), 20) << "setting has no effect when it fits";
}

TEST(ScrollMath, ElasticInertiaAndReturn) {
    EXPECT_NEAR(scrollmath::rubberDelta(100, 200), (1 - 1 / (100 * 0.55f / 200 + 1)) * 200, 1e-4);
    EXPECT_NEAR(scrollmath::rubberDelta(-100, 200), -scrollmath::rubberDelta(100, 200), 1e-6);
    EXPECT_LT(scrollmath::rubberDelta(1000, 200), 200) << "never beyond one view";
    EXPECT_EQ(scrollmath::rubberDelta(50, 0), 0);

    EXPECT_NEAR(scrollmath::decayVelocity(1000, 1), 135, 1e-2);
    EXPECT_NEAR(scrollmath::decayVelocity(1000, 1.0f / 30), 1000 * std::pow(0.135f, 1.0f / 30), 1e-2);
    // 1.05 × 0.135^0.5 is about 0.39, under the cut-off, so the result is exactly zero.
    EXPECT_EQ(scrollmath::decayVelocity(1.05f, 0.5f), 0) << "stops below 1 unit/s";

    float pos = 50, vel = 0;
    // Thirty steps of 1/30 s make one second. vel lives outside the loop because it carries the
    // speed between steps.
    for (int i = 0; i < 30; ++i)
        pos = scrollmath::smoothDamp(pos, 0, vel, 0.1f, 1.0f / 30);
    EXPECT_NEAR(pos, 0, 0.05) << "back within a second at elasticity 0.1";
    EXPECT_GE(pos, 0) << "no overshoot";

    EXPECT_EQ(scrollmath::boundsOffset(0, 100, -300, 400), 0);
    // Content at 30..430 leaves a gap of 30 at the view's lower edge; content at -320..80 leaves
    // 20 at the upper edge, hence the opposite sign.
    EXPECT_NEAR(scrollmath::boundsOffset(0, 100, 30, 400), -30, 1e-5)
        << "dragged up beyond its end: moves back down";
    EXPECT_NEAR(scrollmath::boundsOffset(0, 100, -320, 400), 20, 1e-5);
}

} // namespace
} // namespace engine
