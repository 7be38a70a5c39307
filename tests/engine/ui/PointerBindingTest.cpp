// Pointer events on the live tree: hit tests in drawing order through masks and opacity
// groups, routed to buttons, triggers and scroll views.
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollView.h"

#include <functional>

namespace uitest {
namespace {

// Collects events as text in the order they arrive. The listeners capture this object's address,
// so it must stay in place and outlive any event they can still receive.
struct Clicks {
    std::vector<std::string> log;
    void watch(Button& b, const std::string& name) {
        b.onClick().add([this, name] { log.push_back(name + ".click"); });
    }
    void watch(EventTrigger& t, PointerEventKind k, const std::string& what) {
        t.addListener(k, [this, what](const PointerEventData&) { log.push_back(what); });
    }
    // Joins the entries with single spaces and empties the log, so each check sees only what
    // happened since the last one. No events give an empty string, which the tests use to assert
    // that nothing was sent.
    std::string take() {
        std::string out;
        for (auto& l : log)
            out += (out.empty() ? "" : " ") + l;
        log.clear();
        return out;
    }
};

class PointerBinding : public UiTest {
  protected:
    Clicks clicks;
    // Builds a button whose clicks are logged as "name.click". The Image comes with it because the
    // pointer finds drawn graphics, not bare rects: further down, disabling an object's image is
    // enough to make the pointer miss it.
    Button& button(const std::string& name, Object* parent, Rect r) {
        Object& o = rect(name, parent, r);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        clicks.watch(b, name);
        return b;
    }
};

TEST_F(PointerBinding, PressAndReleaseOnOneButtonClicks) {
    button("A", nullptr, {100, 100, 100, 100});
    button("B", nullptr, {300, 100, 100, 100});
    struct Case {
        Vec2 down, up;
        std::string expect;
    } cases[] = {
        {{150, 150}, {150, 150}, "A.click"},
        {{150, 150}, {199, 199}, "A.click"}, // still inside A (half-open rect)
        {{150, 150}, {350, 150}, ""},        // released on another button
        {{150, 150}, {200, 150}, ""},        // x = 200 is outside A
        {{50, 50}, {150, 150}, ""},          // pressed on nothing
    };
    // A click needs press and release over the same button. The second row moves 49 units each way
    // and still clicks, so distance alone does not cancel a click when no scroll view is there to
    // take the drag.
    for (const Case& c : cases) {
        press(c.down);
        release(c.up);
        EXPECT_EQ(clicks.take(), c.expect) << c.down.x << "," << c.down.y << " -> " << c.up.x;
    }
}

TEST_F(PointerBinding, DragInsideAScrollViewScrollsAndCancelsTheClick) {
    Object& view = rect("View", nullptr, {0, 0, 400, 400});
    view.addComponent<Image>();
    view.addComponent<RectMask>();
    auto& scroll = view.addComponent<ScrollView>();
    scroll.setHorizontal(false);
    Object& content = rect("Content", &view, {0, 0, 400, 1000});
    // Anchors and pivot at the upper left hang the content from the top of the view, so an
    // anchored position of zero means scrolled to the top and a growing y moves the content up.
    content.setAnchorMin({0, 1});
    content.setAnchorMax({0, 1});
    content.setPivot({0, 1});
    content.setAnchoredPosition({0, 0});
    scroll.setContent(&content);
    // The content's top sits at 400 and it is 1000 high, so its lower edge is at -600. An item at
    // 800..1000 inside it therefore lands at 200..400 on screen, under the press at (200, 300).
    button("Item", &content, {0, 800, 400, 200}); // visible at screen y 200..400
    step();
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1, 1e-4);

    struct Case {
        float dy;
        std::string expect;
        float scrolled;
    } cases[] = {{9, "Item.click", 0}, {10, "", 10}};
    // Nine units stay below the drag threshold and the item clicks; ten reach it, so the drag
    // begins and the click is lost. The content then moves by the full ten units, not just by what
    // exceeds the threshold.
    for (const Case& c : cases) {
        content.setAnchoredPosition({0, 0});
        // The first drag must not leak into the next case, so both the position and any movement
        // still running are reset before the next press.
        scroll.stopMovement();
        step();
        press({200, 300});
        move({200, 300 + c.dy});
        EXPECT_NEAR(content.rect().anchoredPosition.y, c.scrolled, 1e-3) << c.dy;
        release({200, 300 + c.dy});
        EXPECT_EQ(clicks.take(), c.expect) << c.dy;
    }
}

TEST_F(PointerBinding, OpacityGroupsDecideWhatTakesThePress) {
    // Under is made first and therefore draws below the pop-up, which covers it completely.
    // Whether the button gets the tap depends only on the pop-up's group.
    Button& under = button("Under", nullptr, {100, 100, 200, 200});
    Object& popup = rect("Popup", nullptr, {0, 0, 500, 500});
    popup.addComponent<Image>();
    auto& group = popup.addComponent<OpacityGroup>();

    group.setBlocksPointer(false);
    tap({150, 150});
    EXPECT_EQ(clicks.take(), "Under.click") << "the pop-up lets the press through";

    group.setBlocksPointer(true);
    group.setAlpha(0);
    tap({150, 150});
    EXPECT_EQ(clicks.take(), "") << "an invisible pop-up still takes the tap";

    // The pop-up would go on taking the tap at (150, 150) even at alpha 0, so it has to be out of
    // the way before the parent's interactable flag can be tested.
    popup.setActive(false);
    Object& panel = rect("Panel", nullptr, {0, 0, 600, 600});
    auto& outer = panel.addComponent<OpacityGroup>();
    outer.setInteractable(false);
    // The panel starts at the origin and has no graphic of its own. The button thus stays under
    // the tap point after the move, and the panel cannot take the tap in its place.
    under.object().setParent(&panel, false);
    tap({150, 150});
    EXPECT_EQ(clicks.take(), "") << "interactable off on a parent disables the button";
    EXPECT_FALSE(under.isInteractable());
    // No alpha was set on the outer group; the half alpha is how the button shows that it cannot
    // be used.
    EXPECT_NEAR(under.object().getComponent<Image>()->drawColor().a, 0.5f, 1e-4);

    // This group sits on the button itself, so the walk meets it first and ends there, before it
    // reaches the panel's group with interactable off.
    auto& inner = under.object().addComponent<OpacityGroup>();
    inner.setIgnoreParent(true);
    tap({150, 150});
    EXPECT_EQ(clicks.take(), "Under.click") << "ignore-parent stops the walk";
}

TEST_F(PointerBinding, TriggersTakeThePressFromTheButtonAbove) {
    Button& b = button("Button", nullptr, {100, 100, 200, 200});
    // The badge covers 100..150 on both axes on screen and draws over its parent button, so (110,
    // 110) lies in both. The trigger handles the press itself, which ends the search up the
    // parents, and the button logs no click.
    Object& child = rect("Badge", &b.object(), {0, 0, 50, 50});
    child.addComponent<Image>();
    auto& t = child.addComponent<EventTrigger>();
    clicks.watch(t, PointerEventKind::Down, "badge.down");
    clicks.watch(t, PointerEventKind::Up, "badge.up");
    tap({110, 110});
    EXPECT_EQ(clicks.take(), "badge.down badge.up");

    // A trigger with only an up entry on a plain area.
    Object& area = rect("TapArea", nullptr, {600, 600, 100, 100});
    // The image has alpha 0 and still catches the pointer, which makes an invisible tap area
    // possible.
    area.addComponent<Image>().setColor({1, 1, 1, 0});
    // The up event goes to the object that took the press, so a trigger with only an up entry must
    // accept the press as well.
    clicks.watch(area.addComponent<EventTrigger>(), PointerEventKind::Up, "area.up");
    tap({650, 650});
    EXPECT_EQ(clicks.take(), "area.up");
}

TEST_F(PointerBinding, MasksAndPointerTargetFilterHits) {
    Object& mask = rect("Mask", nullptr, {0, 0, 100, 100});
    mask.addComponent<RectMask>();
    // Wide reaches x = 300 but its mask ends at 100. The point (250, 50) is inside the button's
    // rect, yet the clipped part takes no hit; the label above it is skipped too, which leaves the
    // hit test with null.
    button("Wide", &mask, {0, 0, 300, 100});
    Object& label = rect("Label", nullptr, {0, 0, 300, 100}); // drawn on top, not a target
    label.addComponent<Image>().setPointerTarget(false);
    tap({50, 50});
    EXPECT_EQ(clicks.take(), "Wide.click");
    tap({250, 50});
    EXPECT_EQ(clicks.take(), "") << "outside the mask";
    EXPECT_EQ(ui.hitTest({250, 50}), nullptr);
}

TEST_F(PointerBinding, TapOnAnObjectByItsCentre) {
    Button& b = button("Deep", nullptr, {500, 500, 80, 40});
    // Doubled from its lower-left corner, the 80 × 40 button covers 500..660 by 500..580 on
    // screen, with its centre at (580, 540). The tap has to find that point through the object's
    // transform.
    b.object().setLocalScale({2, 2, 1}); // scaled about its pivot (lower-left)
    ASSERT_TRUE(ui.tap(b.object()));
    step();
    EXPECT_EQ(clicks.take(), "Deep.click");
}

// Overlay canvases draw over every canvas the camera sees, whatever the tree order and the
// sorting orders; among the camera's canvases the sorting order, then the farther z, then
// tree order decide. Taps reach the front one.
TEST_F(PointerBinding, OverlayCanvasesDrawAndTakeTapsOverCameraCanvases) {
    struct RootSpec {
        const char* name;
        CanvasRenderMode mode;
        int order;
        float z;
    };
    // Creates one root canvas per spec, each with a single child button. Anchors at 0 and 1
    // stretch that child over its whole root, so the roots overlap completely and one tap shows
    // which of them is in front.
    auto build = [&](std::initializer_list<RootSpec> specs) {
        std::vector<Object*> made;
        for (const RootSpec& r : specs) {
            Object& root = engine.createObject(r.name);
            auto& canvas = root.addComponent<Canvas>();
            canvas.setRenderMode(r.mode);
            canvas.setSortingOrder(r.order);
            root.setLocalZ(r.z);
            canvas.refresh();
            Object& face = engine.createObject(std::string(r.name) + "Face", &root);
            RectFields f;
            f.anchorMin = {0, 0};
            f.anchorMax = {1, 1};
            face.setRect(f);
            face.addComponent<Image>();
            clicks.watch(face.addComponent<Button>(), r.name);
            made.push_back(&root);
        }
        return made;
    };
    // Lists the roots from back to front by the name of each drawn item's parent. Items directly
    // under the fixture's own canvas are left out.
    auto order = [&] {
        std::string out;
        for (const DrawItem& item : buildDrawList(engine)) {
            const std::string& n = item.graphic->object().parent()->name();
            if (n != "Canvas") out += (out.empty() ? "" : " ") + n;
        }
        return out;
    };
    // The initializer_list only refers to its elements. They live as long as the cases array
    // because the array is initialised in place from braces; do not fill it from lists built
    // elsewhere.
    struct Case {
        std::initializer_list<RootSpec> roots;
        std::string drawn, tapped;
    };
    const CanvasRenderMode overlay = CanvasRenderMode::ScreenSpaceOverlay,
                           camera = CanvasRenderMode::ScreenSpaceCamera, world = CanvasRenderMode::WorldSpace;
    // In the third row Far and Near tie at order 0, so the farther z, 10 against 1, draws first,
    // and the world-space canvas is sorted along with the camera's. In the second row order 5
    // still does not lift Book over an overlay at -5.
    const Case cases[] = {
        {{{"Home", overlay, 0, 0}, {"Book", camera, 0, 0}}, "Book Home", "Home.click"},
        {{{"Book", camera, 5, 0}, {"Home", overlay, -5, 0}}, "Book Home", "Home.click"},
        {{{"Near", camera, 0, 1}, {"Far", world, 0, 10}, {"Pop", overlay, 0, 0}}, "Far Near Pop", "Pop.click"},
        {{{"Late", camera, 1, 0}, {"Early", camera, 0, 0}}, "Early Late", "Late.click"},
    };
    canvas->setActive(false); // only the roots of the case draw
    for (const Case& c : cases) {
        std::vector<Object*> roots = build(c.roots);
        EXPECT_EQ(order(), c.drawn);
        tap({540, 960});
        EXPECT_EQ(clicks.take(), c.tapped) << c.drawn;
        // Roots are switched off, not destroyed, which is enough to keep them out of the draw list
        // and the taps of the next case.
        for (Object* r : roots)
            r->setActive(false);
    }
}

// A mouse at rest hovers whatever comes to lie under it: every kind of change to the tree
// moves the hover without the pointer moving, and a frame with no change sends nothing.
TEST_F(PointerBinding, TheHoverFollowsTheTreeUnderARestingMouse) {
    auto watched = [&](const std::string& name, Object* parent, Rect r) -> Object& {
        Object& o = rect(name, parent, r);
        o.addComponent<Image>();
        auto& t = o.addComponent<EventTrigger>();
        clicks.watch(t, PointerEventKind::Enter, name + ".enter");
        clicks.watch(t, PointerEventKind::Exit, name + ".exit");
        return o;
    };
    Object& under = watched("Under", nullptr, {100, 100, 200, 200});
    // This is the only pointer move in the test. Every later enter or exit has to come from a step
    // that looks again at what lies under (150, 150).
    move({150, 150});
    EXPECT_EQ(clicks.take(), "Under.enter");

    Object* top = nullptr;
    Object* other = nullptr;
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::string expect;
    };
    // The rows form one sequence: each change starts from the state the row before it left, and
    // the second row sets the pointer that later rows use. Adding, removing or reordering rows
    // changes what the following ones expect.
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"an object made on top",
         [&] {
             top = &watched("Top", nullptr, {0, 0, 400, 400});
         },
         "Under.exit Top.enter"},
        {"moved away",
         [&] {
             top->setAnchoredPosition({500, 500});
         },
         "Top.exit Under.enter"},
        {"moved back",
         [&] {
             top->setAnchoredPosition({0, 0});
         },
         "Under.exit Top.enter"},
        {"no longer a target", [&] { top->getComponent<Image>()->setPointerTarget(false); },
         "Top.exit Under.enter"},
        {"a target again", [&] { top->getComponent<Image>()->setPointerTarget(true); },
         "Under.exit Top.enter"},
        {"its image disabled", [&] { top->getComponent<Image>()->setEnabled(false); },
         "Top.exit Under.enter"},
        {"its image enabled", [&] { top->getComponent<Image>()->setEnabled(true); }, "Under.exit Top.enter"},
        {"lets the pointer through", [&] { top->addComponent<OpacityGroup>().setBlocksPointer(false); },
         "Top.exit Under.enter"},
        {"blocks it again", [&] { top->getComponent<OpacityGroup>()->setBlocksPointer(true); },
         "Under.exit Top.enter"},
        {"sent below", [&] { top->setAsFirstSibling(); }, "Top.exit Under.enter"},
        {"brought up", [&] { top->setAsLastSibling(); }, "Under.exit Top.enter"},
        // A hover that is switched off or dies is dropped without an exit.
        {"switched off", [&] { top->setActive(false); }, "Under.enter"},
        {"switched on", [&] { top->setActive(true); }, "Under.exit Top.enter"},
        {"a canvas of its own, ordered below",
         [&] {
             // With its own sorting order, Top leaves the tree order of its parent canvas. Order
             // -1 puts it below Under and 1 above it, and the other root canvas then uses 2 to
             // cover both.
             auto& own = top->addComponent<Canvas>();
             own.setOverrideSorting(true);
             own.setSortingOrder(-1);
         },
         "Top.exit Under.enter"},
        {"ordered above", [&] { top->getComponent<Canvas>()->setSortingOrder(1); }, "Under.exit Top.enter"},
        {"another root canvas on top",
         [&] {
             Object& root = engine.createObject("Other");
             auto& own = root.addComponent<Canvas>();
             own.setSortingOrder(2);
             own.refresh();
             other = &watched("OtherFace", &root, {0, 0, 400, 400});
         },
         "Top.exit OtherFace.enter"},
        {"that root destroyed", [&] { destroy(other->root()); }, "Top.enter"},
        {"destroyed", [&] { destroy(*top); }, "Under.enter"},
        {"nothing again", [] {}, ""},
    };
    for (const Case& c : cases) {
        c.apply();
        // The step sends no pointer input, so the hover must be worked out again from the changed
        // tree alone.
        step();
        EXPECT_EQ(clicks.take(), c.expect) << c.change;
    }
    EXPECT_EQ(ui.pointer().hovered().get(), &under);
}

// Before its first event the mouse's position is not known (it may not be over the window at
// all): it hovers nothing, not what lies at the origin, however the tree changes.
TEST_F(PointerBinding, AMouseHoversNothingUntilItHasToldWhereItIs) {
    // The rect covers the origin, so a mouse wrongly assumed to be at (0, 0) would enter it during
    // the first steps.
    Object& corner = rect("Corner", nullptr, {0, 0, 200, 200});
    corner.addComponent<Image>();
    auto& trigger = corner.addComponent<EventTrigger>();
    clicks.watch(trigger, PointerEventKind::Enter, "Corner.enter");
    step(3);
    // In the test above, moving an object was enough to refresh the hover. Here the same kind of
    // change must send nothing.
    corner.setAnchoredPosition({1, 1});
    step();
    EXPECT_EQ(clicks.take(), "");
    EXPECT_EQ(ui.pointer().hovered().get(), nullptr);

    move({50, 50});
    EXPECT_EQ(clicks.take(), "Corner.enter");
    EXPECT_EQ(ui.pointer().hovered().get(), &corner);
}

} // namespace
} // namespace uitest
