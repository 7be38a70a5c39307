/*
 * Drives the pointer dispatcher frame by frame against a fake scene and compares the exact order
 * of the events it sends. The scene answers what lies at a point, who its parent is, what it
 * handles and whether it is alive, and logs each event as "name.kind". The dispatcher keeps its
 * press, drag and hover state between frames, so a gesture must be fed in order: pressed, held,
 * released.
 */
#include "engine/ui/PointerDispatcher.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace engine {
namespace {

using K = PointerEventKind;

// The enum value is the index, so the names must stay in the order of PointerEventKind; a new kind
// needs its name at the matching place.
const char* kindName(K k) {
    static const char* names[] = {"down",  "up",   "click", "enter", "exit",  "init",
                                  "begin", "drag", "end",   "drop",  "scroll"};
    return names[static_cast<int>(k)];
}

// Nodes are ints (0 = none) with a parent, a screen rect and a set of handled kinds; the
// later a node is added, the higher it draws.
struct TestScene : PointerScene<int> {
    struct N {
        int parent;
        Rect rect;
        std::set<K> kinds;
        bool alive = true;
    };
    std::map<int, N> nodes;
    std::vector<int> drawOrder;
    std::map<int, std::string> names;
    std::vector<std::string> log;

    int add(std::string name, int parent, Rect r, std::set<K> kinds) {
        // Numbering starts at 1 because 0 means no node. Nodes are marked dead and not erased, so
        // the size still yields an unused id.
        int id = static_cast<int>(nodes.size()) + 1;
        nodes[id] = {parent, r, std::move(kinds)};
        drawOrder.push_back(id);
        names[id] = std::move(name);
        return id;
    }
    int hitTest(Vec2 p) override {
        // Walks from the last drawn node to the first, so the topmost live node at the point wins;
        // dead ones let the pointer through.
        for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it)
            if (nodes[*it].alive && nodes[*it].rect.contains(p)) return *it;
        return 0;
    }
    // Indexing the map inserts an entry for an unknown id, which would also shift the numbering in
    // add. Ask only about ids that add returned.
    int parentOf(const int& n) override { return nodes[n].parent; }
    bool handles(const int& n, K k) override { return nodes[n].kinds.count(k) > 0; }
    void send(const int& n, K k, const PointerEventData&) override {
        log.push_back(names[n] + "." + kindName(k));
    }
    bool alive(const int& n) override { return nodes[n].alive; }
};

const std::set<K> kButton = {K::Down, K::Up, K::Click, K::Enter, K::Exit};
const std::set<K> kScrollView = {K::InitializePotentialDrag, K::BeginDrag, K::Drag, K::EndDrag, K::Scroll};

struct Script {
    TestScene scene;
    PointerDispatcher<int> dispatcher;
    double time = 0;
    bool touch = false;
    void frame(Vec2 p, bool pressed, bool held, bool released) {
        // PointerFrame takes released before held, while this method takes held before released.
        // Swapping them would end a gesture early.
        dispatcher.process(scene, PointerFrame{p, pressed, released, held, touch, {}}, time);
        time += 1.0 / 30;
    }
    // Press, held move and release are three separate frames, so a drag can begin in the second
    // one before the button goes up.
    void tap(Vec2 at, Vec2 moveTo) {
        frame(at, true, true, false);
        frame(moveTo, false, true, false);
        frame(moveTo, false, false, true);
    }
};

TEST(PointerDispatcher, DragThresholdCancelsTheButtonsClick) {
    struct Case {
        float move;
        std::vector<std::string> log;
    };
    // The button handles no drag events, so they go to the scroll view above it. At 10 units the
    // drag begins: the button still gets its up but no click, and the end of the drag comes last.
    const Case cases[] = {
        {9, {"button.down", "scroll.init", "button.up", "button.click"}},
        {10, {"button.down", "scroll.init", "scroll.begin", "scroll.drag", "button.up", "scroll.end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        Script s;
        s.touch = true;
        int view = s.scene.add("scroll", 0, {0, 0, 300, 300}, kScrollView);
        s.scene.add("button", view, {50, 50, 100, 50}, {K::Down, K::Up, K::Click});
        s.tap({60, 60}, {60, 60 + c.move});
        EXPECT_EQ(s.scene.log, c.log);
    }
}

TEST(PointerDispatcher, SlidingAcrossSendsUpToTheFirstAndClicksNeither) {
    Script s;
    s.touch = true;
    s.scene.add("A", 0, {0, 0, 100, 100}, kButton);
    s.scene.add("B", 0, {100, 0, 100, 100}, kButton);
    // A keeps the press while the finger slides onto B, so A gets the up, and the release over B
    // clicks neither. Since this is a touch, the hover ends with the release, which gives the
    // final exit.
    s.frame({50, 50}, true, true, false);
    s.frame({150, 50}, false, true, false);
    s.frame({150, 50}, false, false, true);
    EXPECT_EQ(s.scene.log,
              (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.up", "B.exit"}));
}

TEST(PointerDispatcher, NestedDownHandlerTakesThePress) {
    Script s;
    int button = s.scene.add("button", 0, {0, 0, 100, 100}, {K::Down, K::Up, K::Click, K::Enter});
    // An event trigger counts as a down, up, click, enter and exit handler whatever its entries.
    s.scene.add("trigger", button, {10, 10, 50, 50}, kButton);
    s.tap({20, 20}, {20, 20});
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"button.enter", "trigger.enter", "trigger.down",
                                                     "trigger.up", "trigger.click"}))
        << "enter goes shallowest first only to handlers; the button never clicks";
}

TEST(PointerDispatcher, ClickOnlyTargetIsPressedWithoutADownEvent) {
    Script s;
    int panel = s.scene.add("panel", 0, {0, 0, 100, 100}, {K::Click});
    // The label handles nothing, so the press climbs to the panel. A click handler is enough to
    // become the press target even though no down event is sent.
    s.scene.add("label", panel, {0, 0, 100, 100}, {});
    s.tap({5, 5}, {5, 5});
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"panel.click"}));
    EXPECT_EQ(s.dispatcher.pressTarget(), 0);
}

TEST(PointerDispatcher, ClickCountWithinTheMultiClickTime) {
    Script s;
    s.scene.add("b", 0, {0, 0, 100, 100}, {K::Down, K::Click});
    // Passes the scene's answers through unchanged and keeps only the click counts, which the text
    // log does not hold.
    struct Recorder : PointerScene<int> {
        TestScene& inner;
        std::vector<int> counts;
        explicit Recorder(TestScene& t) : inner(t) {}
        int hitTest(Vec2 p) override { return inner.hitTest(p); }
        int parentOf(const int& n) override { return inner.parentOf(n); }
        bool handles(const int& n, K k) override { return inner.handles(n, k); }
        bool alive(const int& n) override { return inner.alive(n); }
        void send(const int&, K k, const PointerEventData& e) override {
            if (k == K::Click) counts.push_back(e.clickCount);
        }
    } rec(s.scene);
    auto tapAt = [&](double t) {
        s.dispatcher.process(rec, PointerFrame{{5, 5}, true, false, true, false, {}}, t);
        s.dispatcher.process(rec, PointerFrame{{5, 5}, false, true, false, false, {}}, t + 0.03);
    };
    // Presses 0.2 s and 0.25 s apart continue the count to 3; the pause of 1.05 s before the last
    // one starts it again at 1.
    tapAt(0);
    tapAt(0.2);
    tapAt(0.45);
    tapAt(1.5);
    EXPECT_EQ(rec.counts, (std::vector<int>{1, 2, 3, 1}));
}

TEST(PointerDispatcher, SwitchedOffTargetEndsSilently) {
    Script s;
    int view = s.scene.add("scroll", 0, {0, 0, 300, 300}, kScrollView);
    int button = s.scene.add("button", view, {0, 0, 100, 100}, {K::Down, K::Up, K::Click});
    s.frame({5, 5}, true, true, false);
    // The button goes away between press and release, so neither its up nor a click may follow.
    s.scene.nodes[button].alive = false;
    s.frame({5, 5}, false, false, true);
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"button.down", "scroll.init"}));

    s.scene.log.clear();
    s.scene.nodes[button].alive = true;
    s.frame({5, 5}, true, true, false);
    s.frame({5, 40}, false, true, false);
    // The drag is already running when the view goes away. The button is still alive and gets its
    // up, but no click, because the drag has cancelled it.
    s.scene.nodes[view].alive = false;
    s.frame({5, 60}, false, true, false);
    s.frame({5, 60}, false, false, true);
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"button.down", "scroll.init", "scroll.begin",
                                                     "scroll.drag", "button.up"}))
        << "no drag or end-drag after the scroll view went away";
}

TEST(PointerDispatcher, DropAndScrollFindTheirHandlersAtThePointer) {
    Script s;
    s.scene.add("source", 0, {0, 0, 100, 100}, {K::Down, K::Up, K::Drag, K::BeginDrag, K::EndDrag});
    s.scene.add("bin", 0, {200, 0, 100, 100}, {K::Drop, K::Scroll});
    s.frame({50, 50}, true, true, false);
    // The source keeps the drag wherever the pointer goes, while the drop is looked up under the
    // pointer at release. It arrives between the source's up and the end of its drag.
    s.frame({250, 50}, false, true, false);
    s.frame({250, 50}, false, false, true);
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"source.down", "source.begin", "source.drag",
                                                     "source.up", "bin.drop", "source.end"}));
    s.scene.log.clear();
    // Script.frame passes no scroll amount, so this frame is built directly. Scrolling needs no
    // press, only a handler under the pointer.
    s.dispatcher.process(s.scene, PointerFrame{{250, 50}, false, false, false, false, {0, -1}}, 10);
    EXPECT_EQ(s.scene.log, (std::vector<std::string>{"bin.scroll"}));
}

} // namespace
} // namespace engine
