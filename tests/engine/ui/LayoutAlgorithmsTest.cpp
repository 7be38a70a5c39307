/*
 * Runs the layout calculations on plain structs and compares the resulting rects with worked
 * numbers. A Node holds the settings and rect of one tree element and implements the callbacks a
 * rebuild works through: calculateInput stores a group's totals, setSelfLayout applies the
 * fitters, and setChildLayout turns the stored totals into child rects. The totals of an axis must
 * therefore be calculated before children are set on it. Text reports its height from its current
 * width, so x has to be settled before the y input is read.
 */
#include "engine/ui/LayoutAlgorithms.h"
#include "engine/ui/LayoutRebuild.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

// A plain rect tree with the reporters and controllers a test needs.
struct Node : LayoutNode {
    RectFields fields;
    Node* parent = nullptr;
    // Stands in as the parent rect for a node without a parent. The default anchors meet in one
    // point, so the size of such a node is its sizeDelta and does not depend on this rect.
    Rect rootParent{-500, -500, 1000, 1000};
    std::vector<std::unique_ptr<Node>> children;

    std::optional<LayoutReport> element; // priority 1
    std::optional<Vec2> imageNative;     // priority 0
    std::optional<std::string> text;     // priority 0
    std::optional<LinearGroupSettings> linear;
    std::optional<GridSettings> grid;
    // Index 0 is x and 1 is y. calculateInput writes these, and setChildLayout and reports() read
    // them, so they hold the values of the last calculation until the next one. Both group kinds
    // share the slots: with both set, the grid's totals would replace the linear ones.
    AxisTotals totals[2];
    FitMode fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
    AspectMode aspect = AspectMode::None;
    float ratio = 1;

    static FixedAdvanceMeasurer measurer;
    TextSettings textSettings() const {
        TextSettings s;
        // At size 20 the measurer gives 10 units per character and 24 per line, which the text
        // expectations below rely on.
        s.size = 20;
        return s;
    }

    Node& add() {
        // Each child has its own heap allocation, so a reference returned by add() stays valid
        // when the vector grows.
        children.push_back(std::make_unique<Node>());
        children.back()->parent = this;
        return *children.back();
    }

    std::vector<LayoutItem*> items() {
        std::vector<LayoutItem*> out;
        for (auto& c : children)
            out.push_back(c.get());
        return out;
    }

    // Collects one report for each source that is set, afresh on every call, so a changed field
    // counts at the next query without any invalidation. Priority decides between the reports, and
    // fields left unset take no part.
    std::vector<LayoutReport> reports() const {
        std::vector<LayoutReport> r;
        if (imageNative) {
            LayoutReport rep;
            rep.min[0] = rep.min[1] = 0;
            rep.preferred[0] = imageNative->x;
            rep.preferred[1] = imageNative->y;
            r.push_back(rep);
        }
        if (text) {
            LayoutReport rep;
            rep.min[0] = rep.min[1] = 0;
            rep.preferred[0] = textPreferredWidth(*text, textSettings(), measurer);
            // The height depends on how the text wraps at the width the node has now. Read before
            // the width is applied, it would describe the old wrapping.
            rep.preferred[1] = textPreferredHeight(*text, textSettings(), currentSize().x, measurer);
            r.push_back(rep);
        }
        if (linear || grid) {
            LayoutReport rep;
            for (int a = 0; a < 2; ++a) {
                rep.min[a] = totals[a].min;
                rep.preferred[a] = totals[a].preferred;
                // A grid's flexible total is -1, which passes through here as unset.
                rep.flexible[a] = totals[a].flexible;
            }
            r.push_back(rep);
        }
        if (element) r.push_back(*element);
        return r;
    }

    float minSize(int axis) const override {
        auto r = reports();
        return resolveLayoutProperty(r, LayoutProperty::Min, axis);
    }
    float preferredSize(int axis) const override {
        auto r = reports();
        // Min and preferred are resolved separately and may come from different reports, so the
        // larger is taken to keep preferred from falling below min.
        return std::max(resolveLayoutProperty(r, LayoutProperty::Min, axis),
                        resolveLayoutProperty(r, LayoutProperty::Preferred, axis));
    }
    float flexibleSize(int axis) const override {
        auto r = reports();
        return resolveLayoutProperty(r, LayoutProperty::Flexible, axis);
    }
    RectFields rectFields() const override { return fields; }
    void setRectFields(const RectFields& f) override { fields = f; }
    Rect parentRect() const override {
        // Walks up to the root on each call and caches nothing, so a change to an ancestor's
        // fields is seen at once.
        return parent ? rectmath::ownRect(parent->fields, parent->parentRect()) : rootParent;
    }

    int layoutChildCount() const override { return static_cast<int>(children.size()); }
    LayoutNode* layoutChild(int i) override { return children[i].get(); }
    // Broader than hasController: an element, image or text only reports sizes, while groups and
    // fitters also write rects and count in both.
    bool hasReporterOrFitter() const override {
        return element || imageNative || text || linear || grid || fit[0] != FitMode::Unconstrained ||
               fit[1] != FitMode::Unconstrained || aspect != AspectMode::None;
    }
    bool hasController() const override {
        return linear || grid || fit[0] != FitMode::Unconstrained || fit[1] != FitMode::Unconstrained ||
               aspect != AspectMode::None;
    }
    void calculateInput(int axis) override {
        auto kids = items();
        if (linear) totals[axis] = linearGroupInput(*linear, axis, kids);
        // The grid also gets the current size, because with the flexible constraint the number of
        // rows follows from the width.
        if (grid) totals[axis] = gridInput(*grid, axis, static_cast<int>(kids.size()), currentSize());
    }
    void setSelfLayout(int axis) override {
        applyContentSizeFitter(fit[axis], axis, *this);
        // An aspect mode belongs to one axis, so the fitter runs in that axis' pass alone and not
        // twice per rebuild.
        if (aspect != AspectMode::None && aspectFitterAxis(aspect) == axis)
            applyAspectRatioFitter(aspect, ratio, *this);
    }
    void setChildLayout(int axis) override {
        auto kids = items();
        // The linear group spreads space using the totals from calculateInput. The grid works from
        // the size and the children instead.
        if (linear) linearGroupSet(*linear, axis, currentSize()[axis], totals[axis], kids);
        if (grid) gridSet(*grid, axis, currentSize(), kids);
    }
};
FixedAdvanceMeasurer Node::measurer;

// Builds a layout element's report, where -1 in a field means unset. Priority 1 puts it above the
// image, text and group reports.
LayoutReport element(Vec2 min, Vec2 pref, Vec2 flex) {
    LayoutReport r;
    r.priority = 1;
    for (int a = 0; a < 2; ++a) {
        r.min[a] = min[a];
        r.preferred[a] = pref[a];
        r.flexible[a] = flex[a];
    }
    return r;
}

// The golden horizontal group: three elements in a 100×100 group.
struct GoldenGroup {
    Node group;
    GoldenGroup() {
        LinearGroupSettings g;
        // The order is left, right, top, bottom: 6 in total across x and 8 across y.
        g.padding = {2, 4, 3, 5};
        g.spacing = 1;
        g.controlChildWidth = g.controlChildHeight = true;
        g.forceExpandWidth = g.forceExpandHeight = false;
        group.linear = g;
        group.fields.sizeDelta = {100, 100};
        group.add().element = element({5, 10}, {100, 50}, {0, 0});
        // Preferred is unset here, so this child's min of 10 by 5 counts as its preferred size
        // too.
        group.add().element = element({10, 5}, {-1, -1}, {0, 0});
        group.add().element = element({25, 15}, {200, 80}, {1, 1});
    }
    LinearGroupSettings& settings() { return *group.linear; }
    const RectFields& child(int i) { return group.children[i]->fields; }
};

TEST(LinearGroup, GoldenHorizontal) {
    GoldenGroup g;
    rebuildLayout(g.group);
    // Along x the sizes add up: mins 5 + 10 + 25, plus 2 for spacing and 6 for padding, give 48.
    // Preferred is 100 + 10 + 200 + 8 = 318.
    EXPECT_NEAR(g.group.totals[0].min, 48, kEps);
    EXPECT_NEAR(g.group.totals[0].preferred, 318, kEps);
    EXPECT_NEAR(g.group.totals[0].flexible, 1, kEps);
    // Across the row the largest child counts, not the sum: min 15 + 8 = 23 and preferred 80 + 8 =
    // 88.
    EXPECT_NEAR(g.group.totals[1].min, 23, kEps);
    EXPECT_NEAR(g.group.totals[1].preferred, 88, kEps);
    EXPECT_NEAR(g.group.totals[1].flexible, 1, kEps);
    // A width of 100 lies between min 48 and preferred 318, so each child moves the same fraction,
    // 52/270 = 0.1926, from its min to its preferred width. The first gets 5 + 95 × 0.1926 =
    // 23.296, and with a centred pivot its position is 2 + 23.296/2 = 13.648.
    const float widths[] = {23.296f, 10, 58.704f}, aPx[] = {13.648f, 31.296f, 66.648f};
    // The padded height is 100 - 8 = 92. The first two children stop at their preferred 50 and 5,
    // and the flexible third fills all 92. Positions count down from the top edge, so the first is
    // at -(3 + 25) = -28.
    const float heights[] = {50, 5, 92}, aPy[] = {-28, -5.5f, -49};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g.child(i).sizeDelta.x, widths[i], kEps);
        EXPECT_NEAR(g.child(i).anchoredPosition.x, aPx[i], kEps);
        EXPECT_NEAR(g.child(i).sizeDelta.y, heights[i], kEps);
        EXPECT_NEAR(g.child(i).anchoredPosition.y, aPy[i], kEps);
        EXPECT_EQ(g.child(i).anchorMin, (Vec2{0, 1}));
        EXPECT_EQ(g.child(i).anchorMax, (Vec2{0, 1}));
    }
    g.settings().reverseArrangement = true;
    rebuildLayout(g.group);
    // The sizes stay and only the order turns round. The third child now starts at the left
    // padding: 2 + 58.704/2 = 31.352.
    const float reversed[] = {84.352f, 66.704f, 31.352f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(g.child(i).anchoredPosition.x, reversed[i], kEps) << i;
}

TEST(LinearGroup, SurplusExpandAndAlignment) {
    struct Case {
        const char* name;
        bool expand;
        float e3Flex;
        int alignment;
        float widths[3], aPx[3];
    };
    // At 400 wide the surplus over the preferred 318 is 82. It all goes to the flexible child (200
    // + 82 = 282), or is split in three by force expand (82/3 = 27.333 each). With nothing
    // flexible the sizes stay and the row shifts by half of it: 2 + 41 + 50 = 93.
    const Case cases[] = {
        {"surplus to the flexible child", false, 1, 0, {100, 10, 282}, {52, 108, 255}},
        {"force expand", true, 1, 0, {127.333f, 37.333f, 227.333f}, {65.667f, 149, 282.333f}},
        {"nothing flexible, middle-centre", false, 0, 4, {100, 10, 200}, {93, 149, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoldenGroup g;
        g.group.fields.sizeDelta.x = 400;
        g.settings().forceExpandWidth = c.expand;
        g.settings().childAlignment = c.alignment;
        // Set before the rebuild, because the flexible total is gathered from the children during
        // it.
        g.group.children[2]->element->flexible[0] = c.e3Flex;
        rebuildLayout(g.group);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(g.child(i).sizeDelta.x, c.widths[i], kEps) << i;
            EXPECT_NEAR(g.child(i).anchoredPosition.x, c.aPx[i], kEps) << i;
        }
    }
}

// Without size control a child's own rect size serves as both its min and its preferred size, and
// the group only places it.
TEST(LinearGroup, UncontrolledChildrenKeepTheirSizeAndAlign) {
    Node group;
    LinearGroupSettings s;
    s.vertical = true;
    s.forceExpandWidth = s.forceExpandHeight = false;
    s.childAlignment = 4; // middle-centre
    s.padding = {10, 10, 10, 10};
    s.spacing = 5;
    group.linear = s;
    group.fields.sizeDelta = {200, 200};
    group.add().fields.sizeDelta = {50, 30};
    group.add().fields.sizeDelta = {100, 40};
    rebuildLayout(group);
    // Cross axis x: each child keeps its width and is centred in the padded area.
    EXPECT_NEAR(group.children[0]->fields.anchoredPosition.x, 100, kEps);
    EXPECT_NEAR(group.children[1]->fields.anchoredPosition.x, 100, kEps);
    EXPECT_EQ(group.children[0]->fields.sizeDelta, (Vec2{50, 30}));
    // Main axis y: nothing flexible, so the 75-high block is centred: starts at 10 + (200-95)/2.
    EXPECT_NEAR(group.children[0]->fields.anchoredPosition.y, -(62.5f + 15), kEps);
    EXPECT_NEAR(group.children[1]->fields.anchoredPosition.y, -(62.5f + 35 + 20), kEps);
    // 30 + 5 + 40 plus 20 of padding. Across, the widest child counts: 100 + 20 = 120.
    EXPECT_NEAR(group.totals[1].preferred, 95, kEps);
    EXPECT_NEAR(group.totals[0].preferred, 120, kEps);

    // No spacing is added either, since it belongs only between children.
    Node empty;
    empty.linear = s;
    rebuildLayout(empty);
    EXPECT_EQ(empty.totals[1].min, 20) << "no children: the padding alone";
    EXPECT_EQ(empty.totals[1].flexible, 0);
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    GridStartCorner corner;
    int alignment;
    float width;
};

// Makes a grid of five 100 by 50 cells with gaps of 10, so that a count of 2 leaves the last row
// or column half full. The flexible constraint does not use the count.
Node makeGrid(const GridCase& c) {
    Node grid;
    GridSettings g;
    g.cellSize = {100, 50};
    g.spacing = {10, 10};
    g.constraint = c.constraint;
    g.constraintCount = 2;
    g.startCorner = c.corner;
    g.childAlignment = c.alignment;
    grid.grid = g;
    grid.fields.sizeDelta = {c.width, 400};
    for (int i = 0; i < 5; ++i)
        grid.add();
    return grid;
}

TEST(GridGroup, GoldenCases) {
    {
        Node grid =
            makeGrid({"fixed columns", GridConstraint::FixedColumnCount, GridStartCorner::UpperLeft, 0, 300});
        rebuildLayout(grid);
        // Two columns take 2 × 100 + 10 = 210, and five cells then need three rows: 3 × 50 + 2 ×
        // 10 = 170.
        EXPECT_NEAR(grid.totals[0].preferred, 210, kEps);
        EXPECT_NEAR(grid.totals[1].preferred, 170, kEps);
        EXPECT_EQ(grid.totals[0].flexible, -1) << "a grid leaves flexible unset";
        // Child 4 is in column 0 of row 2. Its centre is 50 from the left and 2 × 60 + 25 = 145
        // down.
        EXPECT_NEAR(grid.children[4]->fields.anchoredPosition.x, 50, kEps);
        EXPECT_NEAR(grid.children[4]->fields.anchoredPosition.y, -145, kEps);
        EXPECT_EQ(grid.children[4]->fields.sizeDelta, (Vec2{100, 50}));
    }
    {
        Node grid =
            makeGrid({"lower-right", GridConstraint::FixedColumnCount, GridStartCorner::LowerRight, 0, 300});
        rebuildLayout(grid);
        // The corner mirrors both axes, so child 0 goes to column 1 (110 + 50 = 160) of the bottom
        // row (-145).
        EXPECT_NEAR(grid.children[0]->fields.anchoredPosition.x, 160, kEps);
        EXPECT_NEAR(grid.children[0]->fields.anchoredPosition.y, -145, kEps);
        EXPECT_NEAR(grid.children[4]->fields.anchoredPosition.x, 160, kEps) << "the last cell is upper-right";
        EXPECT_NEAR(grid.children[4]->fields.anchoredPosition.y, -25, kEps);
    }
    {
        Node grid = makeGrid({"flexible", GridConstraint::Flexible, GridStartCorner::UpperLeft, 0, 350});
        rebuildLayout(grid);
        // Preferred asks for three columns, 3 × 100 + 2 × 10 = 320, while min asks for just one
        // cell's width of 100.
        EXPECT_NEAR(grid.totals[0].preferred, 320, kEps);
        EXPECT_NEAR(grid.totals[0].min, 100, kEps);
        // At 350 wide three cells fit in a row, since a fourth would need 430. Five cells then
        // take two rows: 2 × 50 + 10 = 110.
        EXPECT_NEAR(grid.totals[1].min, 110, kEps);
        EXPECT_NEAR(grid.children[3]->fields.anchoredPosition.x, 50, kEps) << "3 per row at 350";
        EXPECT_NEAR(grid.children[3]->fields.anchoredPosition.y, -85, kEps);
    }
    {
        Node grid =
            makeGrid({"flexible centred", GridConstraint::Flexible, GridStartCorner::UpperLeft, 4, 350});
        rebuildLayout(grid);
        // The block of three columns is 320 wide, which leaves 30 to halve. Taking 50, half a
        // cell, off the centre gives its left edge.
        EXPECT_NEAR(grid.children[0]->fields.anchoredPosition.x - 50, 15, kEps) << "the block starts at x 15";
        // 110-high block in 400: starts at 145.
        EXPECT_NEAR(grid.children[0]->fields.anchoredPosition.y, -(145 + 25), kEps);
    }
}

// With the row count fixed the columns are derived, and the vertical start axis numbers the cells
// down each column.
TEST(GridGroup, VerticalStartAxisAndFixedRows) {
    Node grid = makeGrid({"fixed rows", GridConstraint::FixedRowCount, GridStartCorner::UpperLeft, 0, 500});
    grid.grid->startAxis = GridStartAxis::Vertical;
    rebuildLayout(grid);
    EXPECT_NEAR(grid.totals[0].preferred, 320, kEps); // ceil(5/2) = 3 columns
    EXPECT_NEAR(grid.totals[1].preferred, 110, kEps); // 2 rows
    // Columns fill first: child 1 is below child 0, child 2 starts the next column.
    EXPECT_NEAR(grid.children[1]->fields.anchoredPosition.x, 50, kEps);
    EXPECT_NEAR(grid.children[1]->fields.anchoredPosition.y, -85, kEps);
    EXPECT_NEAR(grid.children[2]->fields.anchoredPosition.x, 160, kEps);
    EXPECT_NEAR(grid.children[2]->fields.anchoredPosition.y, -25, kEps);
}

// Text and image share a priority, so the larger value, 200, wins until the element reports
// something of its own.
TEST(LayoutResolution, PriorityThenLargestAndUnsetSkipped) {
    Node n;
    n.text = std::string(12, 'x'); // preferred width 120
    n.imageNative = Vec2{200, 10};
    EXPECT_NEAR(n.preferredSize(0), 200, kEps);
    n.element = element({-1, -1}, {50, -1}, {-1, -1});
    EXPECT_NEAR(n.preferredSize(0), 50, kEps) << "the layout element's priority wins";
    // The element's preferred width is still 50, so 80 can come only from the floor that min sets.
    n.element->min[0] = 80;
    EXPECT_NEAR(n.preferredSize(0), 80, kEps) << "preferred is never below min";
    // An element with every field at -1 is still present, but its higher priority must not hide
    // the image's 200.
    n.element = element({-1, -1}, {-1, -1}, {-1, -1});
    EXPECT_NEAR(n.preferredSize(0), 200, kEps) << "unset does not block the others";
    EXPECT_EQ(n.flexibleSize(0), 0) << "nothing set reads 0";
}

TEST(ContentSizeFitter, PreferredHeightOfAVerticalGroup) {
    Node group;
    LinearGroupSettings s;
    s.vertical = true;
    s.spacing = 10;
    s.padding = {0, 0, 5, 5};
    group.linear = s;
    group.fit[1] = FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i)
        group.add().fields.sizeDelta = {100, 40};
    rebuildLayout(group);
    // Three rows of 40, two gaps of 10 and 5 + 5 of padding make 150.
    EXPECT_NEAR(group.currentSize().y, 150, kEps);
    group.fit[1] = FitMode::MinSize;
    // The rows keep their own heights, so they raise min as well: 60 + 40 + 40 + 20 + 10 = 170.
    group.children[0]->fields.sizeDelta.y = 60;
    rebuildLayout(group);
    EXPECT_NEAR(group.currentSize().y, 170, kEps);
}

TEST(ContentSizeFitter, WrappedTextHeightFollowsTheWidth) {
    // A vertical group that controls its children's width, a text child that wraps, and a
    // preferred-height fitter on the group: the group grows as the width shrinks.
    struct Case {
        float width;
        float height;
    };
    // At 10 units per character "ab cd" needs 50. A width of 1000 holds one line, 45 breaks at
    // each space into three, and 15 fits a single letter, so the six letters take six lines: 6 ×
    // 24 = 144.
    const Case cases[] = {{1000, 24}, {45, 72}, {15, 144}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Node group;
        LinearGroupSettings s;
        s.vertical = true;
        s.controlChildWidth = s.controlChildHeight = true;
        s.forceExpandHeight = false;
        group.linear = s;
        group.fit[1] = FitMode::PreferredSize;
        // The height starts at 0, so whatever is measured afterwards comes from the fitter.
        group.fields.sizeDelta = {c.width, 0};
        group.add().text = "ab cd ef";
        rebuildLayout(group);
        EXPECT_NEAR(group.children[0]->currentSize().x, c.width, kEps);
        EXPECT_NEAR(group.children[0]->currentSize().y, c.height, kEps);
        EXPECT_NEAR(group.currentSize().y, c.height, kEps);
    }
}

TEST(AspectRatioFitter, ModesTable) {
    struct Case {
        AspectMode mode;
        Vec2 startSize;
        Vec2 sD;
        Vec2 anchorMax;
    };
    // The parent is 1080 by 1920 and the ratio 0.75. Enveloping needs a width of 1920 × 0.75 =
    // 1440, which is 360 more than the parent. Fitting inside needs a height of 1080 / 0.75 =
    // 1440, which is 480 less. Both modes stretch the anchors, so sizeDelta holds the difference
    // from the parent and not the size.
    const Case cases[] = {
        {AspectMode::EnvelopeParent, {10, 10}, {360, 0}, {1, 1}},
        {AspectMode::FitInParent, {10, 10}, {0, -480}, {1, 1}},
        {AspectMode::WidthControlsHeight, {300, 10}, {300, 400}, {0.5f, 0.5f}},
        {AspectMode::HeightControlsWidth, {10, 400}, {300, 400}, {0.5f, 0.5f}},
        {AspectMode::None, {10, 10}, {10, 10}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Node parent;
        parent.fields.sizeDelta = {1080, 1920};
        Node& child = parent.add();
        child.fields.sizeDelta = c.startSize;
        child.fields.anchoredPosition = {7, 7};
        child.aspect = c.mode;
        child.ratio = 0.75f;
        // The rebuild starts at the child, and the parent only supplies the rect to measure
        // against.
        rebuildLayout(child);
        EXPECT_NEAR(child.fields.sizeDelta.x, c.sD.x, kEps);
        EXPECT_NEAR(child.fields.sizeDelta.y, c.sD.y, kEps);
        EXPECT_EQ(child.fields.anchorMax, c.anchorMax);
    }
}

// Pins the difference between the two entry points: one level of input and placement against the
// whole subtree.
TEST(LayoutRebuild, CalculateLayoutInputOnlyDoesNotRecurse) {
    Node outer;
    LinearGroupSettings s;
    s.vertical = true;
    s.forceExpandHeight = false;
    outer.linear = s;
    Node& inner = outer.add();
    inner.linear = s;
    inner.add().fields.sizeDelta = {10, 40};
    // The outer group does not control sizes, so it reads this height of 0 and not what the inner
    // group would ask for.
    inner.fields.sizeDelta = {10, 0};
    calculateLayoutInputOnly(outer);
    EXPECT_EQ(inner.totals[1].preferred, 0) << "the child group's totals stay as they were";
    // A height of 0 against the top edge gives position 0. The anchor moved to the top shows that
    // the placement did run.
    EXPECT_NEAR(inner.fields.anchoredPosition.y, 0, kEps) << "the child itself is placed";
    EXPECT_EQ(inner.fields.anchorMin.y, 1);
    rebuildLayout(outer);
    EXPECT_NEAR(inner.totals[1].preferred, 40, kEps);
}

} // namespace
} // namespace engine
