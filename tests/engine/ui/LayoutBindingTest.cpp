// Layout on live objects: the groups, fitters and reporters as components, rebuilt at the
// layout step of the frame after a change, and on demand.
#include "UiFixture.h"

#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ObjectLayoutItem.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>

namespace uitest {
namespace {

constexpr float kEps = 1e-3f;

// Passing -1 leaves that value unset, so another reporter on the object can supply it.
LayoutElement& element(Object& o, Vec2 min, Vec2 pref, Vec2 flex) {
    auto& e = o.addComponent<LayoutElement>();
    e.setMinWidth(min.x), e.setMinHeight(min.y);
    e.setPreferredWidth(pref.x), e.setPreferredHeight(pref.y);
    e.setFlexibleWidth(flex.x), e.setFlexibleHeight(flex.y);
    return e;
}

Text& text(Object& o, const std::string& s) {
    auto& t = o.addComponent<Text>();
    t.setFontSize(20);
    t.setText(s);
    return t;
}

class LayoutBinding : public UiTest {
  protected:
    // The golden horizontal group of three elements, pivots at the centre.
    Object* group = nullptr;
    // These point to objects of the world the fixture sets up, and they are null until buildGolden
    // has run.
    Object* kids[3] = {};
    HorizontalLayoutGroup* h = nullptr;
    LayoutElement* e3 = nullptr;

    void buildGolden() {
        group = &rect("Group", nullptr, {300, 300, 100, 100});
        group->setPivot({0.5f, 0.5f});
        h = &group->addComponent<HorizontalLayoutGroup>();
        h->setPadding({2, 4, 3, 5});
        h->setSpacing(1);
        h->setControlChildWidth(true);
        h->setControlChildHeight(true);
        h->setForceExpandChildWidth(false);
        h->setForceExpandChildHeight(false);
        const Vec2 mins[3] = {{5, 10}, {10, 5}, {25, 15}};
        const Vec2 prefs[3] = {{100, 50}, {-1, -1}, {200, 80}};
        const Vec2 flex[3] = {{0, 0}, {0, 0}, {1, 1}};
        for (int i = 0; i < 3; ++i) {
            // The 7 by 7 start matches no expected result, so a child that layout missed would
            // show up.
            kids[i] = &rect("E" + std::to_string(i + 1), group, {0, 0, 7, 7});
            // The expected positions are those of centres, for example 2 + 23.296/2 = 13.648, so
            // every pivot has to be in the middle.
            kids[i]->setPivot({0.5f, 0.5f});
            LayoutElement& e = element(*kids[i], mins[i], prefs[i], flex[i]);
            if (i == 2) e3 = &e;
        }
    }
};

// Takes the same numbers as the plain-struct golden test through components and setters, so a
// mismatch here points to the binding and not to the calculation.
TEST_F(LayoutBinding, GoldenHorizontalGroupSettlesAtTheNextLayoutStep) {
    buildGolden();
    EXPECT_NEAR(sizeOf(*kids[0]).x, 7, kEps) << "layout waits for the layout step";
    step();
    const float widths[3] = {23.296f, 10, 58.704f}, aPx[3] = {13.648f, 31.296f, 66.648f};
    const float heights[3] = {50, 5, 92}, aPy[3] = {-28, -5.5f, -49};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sizeOf(*kids[i]).x, widths[i], kEps);
        EXPECT_NEAR(kids[i]->rect().anchoredPosition.x, aPx[i], kEps);
        EXPECT_NEAR(sizeOf(*kids[i]).y, heights[i], kEps);
        EXPECT_NEAR(kids[i]->rect().anchoredPosition.y, aPy[i], kEps);
    }
    EXPECT_NEAR(h->totals(0).min, 48, kEps);
    EXPECT_NEAR(h->totals(0).preferred, 318, kEps);
    EXPECT_NEAR(h->totals(1).preferred, 88, kEps);

    // A property change re-lays the group in the next frame; a manual write to a driven
    // value lasts only until then.
    h->setReverseArrangement(true);
    // The size 1 must not survive, since the group controls its children's size and writes 23.296
    // again.
    kids[0]->setSizeDelta({1, 1});
    step();
    const float reversed[3] = {84.352f, 66.704f, 31.352f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(kids[i]->rect().anchoredPosition.x, reversed[i], kEps) << i;
    EXPECT_NEAR(sizeOf(*kids[0]).x, 23.296f, kEps);
}

// Each part makes one kind of change and takes one step, without asking for a rebuild, so the
// change itself has to mark the group.
TEST_F(LayoutBinding, GroupSizeChangeAndChildSwitchedOffAreMarked) {
    buildGolden();
    step();
    // The group's own size changes: surplus goes to the flexible child.
    group->setSizeDelta({400, 100});
    step();
    // The preferred total is 318, so 400 leaves 82 over, and the third child takes it all: 200 +
    // 82 = 282.
    const float widths[3] = {100, 10, 282}, aPx[3] = {52, 108, 255};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(sizeOf(*kids[i]).x, widths[i], kEps) << i;
        EXPECT_NEAR(kids[i]->rect().anchoredPosition.x, aPx[i], kEps) << i;
    }
    // A child switched off leaves the row; the others close up.
    kids[1]->setActive(false);
    step();
    // Two children and one gap remain. The preferred total is 100 + 200 + 1 + 6 = 307, so the
    // flexible child grows by 93 to 293 and its centre is half of that past x 103.
    EXPECT_NEAR(kids[2]->rect().anchoredPosition.x, 2 + 100 + 1 + 293.0f / 2, kEps);
    // A pending destroy also leaves it at once (destroyed during the frame's updates).
    engine.destroy(*kids[0]);
    step();
    // The one remaining child has no gap beside it and fills the width between the paddings.
    EXPECT_NEAR(sizeOf(*kids[2]).x, 400 - 6, kEps);
}

TEST_F(LayoutBinding, GridPlacesCellsOnObjects) {
    struct Case {
        GridConstraint constraint;
        GridStartCorner corner;
        int childAlignment;
        float width;
        // The x value is checked against the preferred width and the y value against the min
        // height. For rows the two heights agree, because the cell size is fixed.
        Vec2 pref;
        int probe;
        Vec2 aP;
    } cases[] = {
        {GridConstraint::FixedColumnCount, GridStartCorner::UpperLeft, 0, 300, {210, 170}, 4, {50, -145}},
        {GridConstraint::FixedColumnCount, GridStartCorner::LowerRight, 0, 300, {210, 170}, 0, {160, -145}},
        {GridConstraint::Flexible, GridStartCorner::UpperLeft, 4, 350, {320, 110}, 0, {65, -25}},
    };
    for (const Case& c : cases) {
        // Every case gets a world of its own, so grids and queued changes from an earlier case
        // cannot affect it.
        UiWorld w;
        Object& g = w.rect("Grid", nullptr, {0, 0, c.width, 400});
        auto& grid = g.addComponent<GridLayoutGroup>();
        grid.setCellSize({100, 50});
        grid.setSpacing({10, 10});
        grid.setConstraint(c.constraint);
        grid.setConstraintCount(2);
        grid.setStartCorner(c.corner);
        grid.setChildAlignment(c.childAlignment);
        std::vector<Object*> cells;
        for (int i = 0; i < 5; ++i) {
            cells.push_back(&w.rect("C" + std::to_string(i), &g, {0, 0, 5, 5}));
            // The expected positions are cell centres. For the centred case that is (350 - 320)/2
            // + 50 = 65.
            cells.back()->setPivot({0.5f, 0.5f});
        }
        w.step();
        EXPECT_NEAR(resolvedLayoutValue(g, LayoutProperty::Preferred, 0), c.pref.x, kEps);
        EXPECT_NEAR(resolvedLayoutValue(g, LayoutProperty::Min, 1), c.pref.y, kEps);
        EXPECT_NEAR(cells[c.probe]->rect().anchoredPosition.x, c.aP.x, kEps);
        if (c.childAlignment == 0) {
            EXPECT_NEAR(cells[c.probe]->rect().anchoredPosition.y, c.aP.y, kEps);
        }
        // The cells start at 5 by 5, so 100 shows that the grid sets the size as well as the
        // place.
        EXPECT_NEAR(sizeOf(*cells[c.probe]).x, 100, kEps);
    }
}

// The text and the fitter sit on the same object: the text reports a height for the current width
// and the fitter writes it back.
TEST_F(LayoutBinding, FitterAroundWrappedTextFollowsTheWidth) {
    Object& plate = rect("Plate", nullptr, {0, 0, 45, 10});
    Text& t = text(plate, "ab cd ef");
    auto& fit = plate.addComponent<ContentSizeFitter>();
    fit.setVerticalFit(FitMode::PreferredSize);
    struct Case {
        float width;
        float height;
        // "ab cd" is 50 wide, so 45 gives three lines, 55 gives two and 100 holds all 80 on one.
        // The repeated 45 at the end checks that the plate also grows back after it has shrunk.
        int lines;
    } cases[] = {{45, 72, 3}, {55, 48, 2}, {100, 24, 1}, {45, 72, 3}};
    for (const Case& c : cases) {
        // Only the width is set. The height keeps the last fitted value, so a missed rebuild would
        // leave the previous case's height.
        plate.setSizeDelta({c.width, plate.rect().sizeDelta.y});
        step();
        EXPECT_NEAR(sizeOf(plate).y, c.height, kEps) << "width " << c.width;
        EXPECT_EQ(t.lineCount(), c.lines) << "width " << c.width;
    }
    // New content: the last layout's height until the step, or at once on demand.
    t.setText("ab cd ef gh ij");
    EXPECT_NEAR(sizeOf(plate).y, 72, kEps);
    // Rebuilds at once, without a frame step. Five words at 45 wide take five lines: 5 × 24 = 120.
    rebuildLayoutNow(plate);
    EXPECT_NEAR(sizeOf(plate).y, 120, kEps);
}

// The group's height total and the fitter that uses it are on one object, so the total has to be
// ready before the fitter runs. If it were not, the list would need a second step to reach its
// height.
TEST_F(LayoutBinding, GroupWithFitterSizesInTheSameLayoutStep) {
    Object& list = rect("List", nullptr, {0, 0, 200, 10});
    auto& v = list.addComponent<VerticalLayoutGroup>();
    v.setSpacing(10);
    v.setPadding({0, 0, 5, 5});
    v.setForceExpandChildHeight(false);
    list.addComponent<ContentSizeFitter>().setVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i)
        rect("Row" + std::to_string(i), &list, {0, 0, 200, 40});
    step();
    // Three rows of 40, two gaps of 10 and 5 + 5 of padding.
    EXPECT_NEAR(sizeOf(list).y, 150, kEps);
    // A fourth row is a child-list change of the group.
    rect("Row3", &list, {0, 0, 200, 40});
    step();
    // The new row adds its 40 and one more gap of 10.
    EXPECT_NEAR(sizeOf(list).y, 200, kEps);
}

// A fitter sizes its object from the reporters on that same object. The box has no group to pass
// its child's size up, so nothing about the box depends on the label.
TEST_F(LayoutBinding, TextChangeUnderAFitterOnlyParentQueuesNothing) {
    Object& box = rect("Box", nullptr, {0, 0, 300, 10});
    box.addComponent<ContentSizeFitter>().setVerticalFit(FitMode::PreferredSize);
    Object& label = rect("Label", &box, {0, 0, 300, 30});
    Text& t = text(label, "one");
    step();
    // Taken after the first step, because the fitter may already have changed the starting height
    // of 10.
    float before = sizeOf(box).y;
    t.setText("a much longer text");
    // Read before the step, while a request made by the text change would still be waiting.
    EXPECT_EQ(ui.layout().queuedCount(), 0u);
    step();
    EXPECT_NEAR(sizeOf(box).y, before, kEps);
}

// No step is taken here, so each value is resolved from the components as they stand at the moment
// of the call.
TEST_F(LayoutBinding, ReportersResolveByPriorityThenSize) {
    Object& o = rect("O", nullptr, {0, 0, 500, 50});
    text(o, "abcdefghijkl"); // 120 wide
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, 200, 10};
    o.addComponent<Image>().setSprite(std::shared_ptr<const Sprite>(sprite));
    // Text (120) and image (200) have equal priority, so the larger counts.
    EXPECT_NEAR(resolvedLayoutValue(o, LayoutProperty::Preferred, 0), 200, kEps);
    auto& e = element(o, {-1, -1}, {50, -1}, {-1, -1});
    EXPECT_NEAR(resolvedLayoutValue(o, LayoutProperty::Preferred, 0), 50, kEps);
    // Unsetting the value hands the answer back to the lower priority, although the element is
    // still there and enabled.
    e.setPreferredWidth(-1);
    EXPECT_NEAR(resolvedLayoutValue(o, LayoutProperty::Preferred, 0), 200, kEps);
    e.setEnabled(false);
    // Written after disabling, and smaller than the image's 200: if the element still counted, its
    // priority would make the answer 10.
    e.setPreferredWidth(10);
    EXPECT_NEAR(resolvedLayoutValue(o, LayoutProperty::Preferred, 0), 200, kEps)
        << "a disabled element is absent";
}

TEST_F(LayoutBinding, AspectFitterFollowsModeAndParentSize) {
    Object& o = rect("Cover", nullptr, {0, 0, 10, 10});
    auto& a = o.addComponent<AspectRatioFitter>();
    a.setAspectRatio(0.75f);
    a.setAspectMode(AspectMode::EnvelopeParent);
    o.setSizeDelta({0, 0}); // zeroed in the same frame; the fitter's result still stands
    step();
    // The anchors span the parent, so sizeDelta is the excess over it. The screen is 1080 by 1920,
    // and covering it at 0.75 takes a width of 1440, which is 360 more.
    EXPECT_NEAR(o.rect().sizeDelta.x, 360, kEps);
    EXPECT_NEAR(o.rect().sizeDelta.y, 0, kEps);
    a.setAspectMode(AspectMode::FitInParent);
    step();
    // Fitting inside takes the full width and a height of 1080 / 0.75 = 1440, which is 480 less
    // than the parent's.
    EXPECT_NEAR(o.rect().sizeDelta.y, -480, kEps);
    EXPECT_NEAR(o.rect().sizeDelta.x, 0, kEps);
    // The parent (the root canvas) changes size with the screen.
    a.setAspectMode(AspectMode::EnvelopeParent);
    step();
    // Nothing on the object itself is touched, so the change of the canvas size has to reach the
    // fitter. The new width is 2340 × 0.75 = 1755, and 675 of it is excess.
    ui.setScreenSize({1080, 2340});
    step();
    EXPECT_NEAR(o.rect().sizeDelta.x, 2340 * 0.75f - 1080, kEps);
}

// A fitter deep in the tree follows its parent's size whatever moved it since the last
// layout step, also where the change was made far above it or while it was switched off.
TEST_F(LayoutBinding, AFitterFollowsEveryKindOfChangeAboveIt) {
    struct Case {
        const char* name;
        // Changes the tree after the first layout; returns the size the holder then has.
        std::function<Vec2(Object& frame, Object& holder, Object& cover, Object& other)> change;
    };
    const Case cases[] = {
        {"the frame two levels up is resized",
         [&](Object& frame, Object&, Object&, Object&) {
             frame.setSizeDelta({600, 300});
             return Vec2{600, 300};
         }},
        {"the frame is resized while the branch is off, then the branch is switched on",
         [&](Object& frame, Object& holder, Object&, Object&) {
             holder.setActive(false);
             // This step runs a layout pass with the branch off, and the one after the resize uses
             // up that change. Nothing recorded is left to help when the branch comes back, so
             // switching it on has to bring the fitter up to date by itself.
             step();
             frame.setSizeDelta({100, 500});
             step();
             holder.setActive(true);
             return Vec2{100, 500};
         }},
        {"the frame is resized while the whole canvas is off, then the canvas is switched on",
         [&](Object& frame, Object&, Object&, Object&) {
             canvas->setActive(false);
             step();
             frame.setSizeDelta({120, 700});
             step();
             // All cases share this canvas, so it has to be active again for the check and for the
             // cases that follow.
             canvas->setActive(true);
             return Vec2{120, 700};
         }},
        {"the frame is resized while the fitter is off, then the fitter is switched on",
         [&](Object& frame, Object&, Object& cover, Object&) {
             cover.getComponent<AspectRatioFitter>()->setEnabled(false);
             step();
             frame.setSizeDelta({640, 200});
             step();
             cover.getComponent<AspectRatioFitter>()->setEnabled(true);
             return Vec2{640, 200};
         }},
        {"the holder moves under another frame",
         [&](Object&, Object& holder, Object&, Object& other) {
             // The holder's size does not change by itself. Its anchors stretch over whichever
             // parent it has, so it now takes the other frame's 50 by 80.
             holder.setParent(&other, false);
             return Vec2{50, 80};
         }},
        {"the frame is resized among more changes in one frame than are kept one by one",
         [&](Object& frame, Object&, Object&, Object& other) {
             // The spare objects hang under the other frame and cannot affect the holder. They
             // only crowd the record of changes, and the resize that matters comes after all of
             // them.
             for (int i = 0; i < 3000; ++i)
                 rect("Spare" + std::to_string(i), &other, {0, 0, 1, 1}).setSizeDelta({2, 2});
             frame.setSizeDelta({300, 900});
             return Vec2{300, 900};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& frame = rect("Frame", nullptr, {0, 0, 400, 300});
        Object& other = rect("Other", nullptr, {500, 0, 50, 80});
        Object& holder = rect("Holder", &frame, {0, 0, 0, 0});
        // With the anchors at opposite corners and a zero sizeDelta, the holder always has its
        // frame's size. A resize of the frame therefore reaches the cover through an object that
        // was never written to.
        holder.setAnchorMax({1, 1});
        Object& cover = rect("Cover", &holder, {0, 0, 10, 10});
        auto& fitter = cover.addComponent<AspectRatioFitter>();
        fitter.setAspectRatio(0.5f);
        fitter.setAspectMode(AspectMode::EnvelopeParent);
        step();
        // Stops the test if the first layout is wrong, since the change would then prove nothing.
        // Covering 400 by 300 at a ratio of 0.5 takes 400 by 800.
        ASSERT_NEAR(sizeOf(cover).y, 800, kEps);
        const Vec2 parent = c.change(frame, holder, cover, other);
        step();
        // The side that would fall short decides. 600 by 300 is wider than the ratio, so the width
        // is kept and the height becomes 1200. 100 by 500 is narrower, so the height is kept and
        // the width becomes 250.
        const Vec2 expected =
            parent.x / parent.y > 0.5f ? Vec2{parent.x, parent.x / 0.5f} : Vec2{parent.y * 0.5f, parent.y};
        EXPECT_NEAR(sizeOf(cover).x, expected.x, kEps);
        EXPECT_NEAR(sizeOf(cover).y, expected.y, kEps);
        // One case moves the holder under the other frame, so both trees are destroyed to remove
        // it in every case. The step lets the removal finish before the next case builds objects
        // with the same names.
        engine.destroy(frame);
        engine.destroy(other);
        step();
    }
}

} // namespace
} // namespace uitest
