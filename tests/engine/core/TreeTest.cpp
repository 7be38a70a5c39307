// The object tree: lookups, sibling order, bulk destroys, change notifications.
#include "CoreFixture.h"

using namespace engine;
using namespace coretest;

namespace {
// An empty component whose only use is to be looked for by type.
class Panel : public Component {};
ENGINE_REGISTER_COMPONENT(Panel, Component, "Panel");

// A small hierarchy for the lookups by base type: a second base beside Component, a type
// that is never registered, a type two levels down.
struct Clickable {
    // Makes the struct polymorphic, so that a dynamic cast can cross from it to the component
    // classes.
    virtual ~Clickable() = default;
    int clicks = 0;
};
class Widget : public Component {};
// The Clickable part lies at another address than the Component part, so a lookup for it has to
// adjust the pointer and not merely reinterpret it.
class Knob : public Widget, public Clickable {};
// Has no registration of its own, nor does Label below. Lookups by type must work for them all the
// same.
class Dial : public Knob {};
class Label : public Component {};
ENGINE_REGISTER_COMPONENT(Widget, Component, "Widget");
ENGINE_REGISTER_COMPONENT(Knob, Widget, "Knob");
} // namespace

TEST_F(CoreTest, FindsChildrenByNameAndPathAndObjectsInTheScenes) {
    Object& root = engine.createObject("Root");
    Object& top = engine.createObject("TopAndCharacter", &root);
    // Has the same name as the outermost object. The lookup of "Root" at the end of this block
    // must still give the outer one, since this one is under an inactive parent.
    Object& inner = engine.createObject("Root", &top);
    Object& wrapper = engine.createObject("ContinueHandlerWrapper", &inner);
    Object& text1 = engine.createObject("Text", &root);
    engine.createObject("Text", &root);
    // Takes the whole branch below out of the scene lookups, while paths from root still go
    // through it.
    top.setActive(false);

    EXPECT_EQ(root.findPath("TopAndCharacter/Root/ContinueHandlerWrapper"), &wrapper) << "inactive included";
    EXPECT_EQ(root.findChild("Text"), &text1) << "first match in child order";
    EXPECT_EQ(root.findPath("TopAndCharacter/Missing"), nullptr);
    EXPECT_EQ(engine.findObject("ContinueHandlerWrapper"), nullptr)
        << "scene lookup sees active objects only";
    EXPECT_EQ(engine.findObject("Root"), &root);

    wrapper.addComponent<Panel>();
    // Skips inactive objects unless true is passed, as on the next line.
    EXPECT_EQ(root.getComponentInChildren<Panel>(), nullptr);
    EXPECT_NE(root.getComponentInChildren<Panel>(true), nullptr);
    // The search upwards starts at the object itself, so it finds the wrapper's own panel.
    EXPECT_EQ(wrapper.getComponentInParent<Panel>(true), wrapper.getComponent<Panel>());
    EXPECT_EQ(engine.findComponent<Panel>(), nullptr);
    top.setActive(true);
    Panel* found = engine.findComponent<Panel>();
    ASSERT_NE(found, nullptr);
    found->setEnabled(false);
    EXPECT_EQ(engine.findComponent<Panel>(), found) << "a disabled component on an active object is found";
    EXPECT_EQ(root.getComponentsInChildren<Panel>().size(), 1u);
}

TEST_F(CoreTest, ComponentLookupsFindBaseTypesAndSecondBasesWhateverWasAskedBefore) {
    Object& a = engine.createObject("A");
    Label& label = a.addComponent<Label>();
    Knob& knob = a.addComponent<Knob>();
    // Also a Widget, a Knob and a Clickable, so the single lookups below must return knob, which
    // was added first, and the list lookups must return both in the order they were added.
    Dial& dial = a.addComponent<Dial>();
    // Made without makeComponent, so its concrete type is not known to the engine.
    auto loose = std::make_unique<Dial>();
    // Taken before the move below hands the component over to b, because loose is empty
    // afterwards.
    Dial* looseDial = loose.get();
    Object& b = engine.createObject("B");
    b.addComponent(std::move(loose));
    b.addComponent<Label>();
    // A second object of a known type: a second base is found where it lies in that object.
    Object& c = engine.createObject("C");
    Knob& otherKnob = c.addComponent<Knob>();
    // Read back through a Clickable pointer below. A wrongly adjusted pointer would not show the
    // 7.
    otherKnob.clicks = 7;

    // Each lookup twice: the second answer comes from what the first one learnt.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a.getComponent<Label>(), &label);
        EXPECT_EQ(a.getComponent<Widget>(), &knob);
        EXPECT_EQ(a.getComponent<Dial>(), &dial);
        // A miss is asked twice as well, so a remembered negative answer is covered too.
        EXPECT_EQ(a.getComponent<Panel>(), nullptr);
        EXPECT_EQ(a.getComponent<Clickable>(), static_cast<Clickable*>(&knob));
        EXPECT_EQ(a.getComponents<Widget>(), (std::vector<Widget*>{&knob, &dial}));
        EXPECT_EQ(a.getComponents<Clickable>(), (std::vector<Clickable*>{&knob, &dial}));
        EXPECT_EQ(a.getComponents<Component>().size(), 3u);
        EXPECT_EQ(b.getComponent<Widget>(), looseDial);
        EXPECT_EQ(b.getComponent<Clickable>(), static_cast<Clickable*>(looseDial));
        EXPECT_EQ(b.getComponent<Knob>(), looseDial);
        EXPECT_EQ(b.getComponent<Panel>(), nullptr);
        // Component 1 of b is its Label. A component searches the whole object it sits on, not
        // only itself.
        EXPECT_EQ(b.component(1)->getComponent<Dial>(), looseDial) << "a sibling lookup";
        Clickable* other = c.getComponent<Clickable>();
        EXPECT_EQ(other, static_cast<Clickable*>(&otherKnob));
        EXPECT_EQ(other ? other->clicks : 0, 7);
        EXPECT_EQ(componentCast<const Clickable>(static_cast<const Component*>(&dial)),
                  static_cast<const Clickable*>(&dial));
    }
    // Null goes in and comes out, so callers may cast the result of a failed lookup.
    EXPECT_EQ(componentCast<Knob>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(CoreTest, SiblingOrder) {
    Object& p = engine.createObject("P");
    for (const char* n : {"a", "b", "c", "d"})
        engine.createObject(n, &p);
    // Joins the child names in their current order, so each move can be checked as one short
    // string.
    auto names = [&] {
        std::string s;
        for (size_t i = 0; i < p.childCount(); ++i)
            s += p.child(i)->name();
        return s;
    };
    p.child(0)->setAsLastSibling();
    EXPECT_EQ(names(), "bcda");
    p.child(3)->setAsFirstSibling();
    EXPECT_EQ(names(), "abcd");
    // The index counts after the child has been taken out: "abcd" without a is "bcd", and a at
    // index 2 gives "bcad".
    p.child(0)->setSiblingIndex(2);
    EXPECT_EQ(names(), "bcad");
    EXPECT_EQ(p.findChild("a")->siblingIndex(), 2u);
    // An index past the end is cut to the last place, so b moves from the front to the back.
    p.child(0)->setSiblingIndex(99);
    EXPECT_EQ(names(), "cadb");
}

TEST(TreeTest, BulkDestroys) {
    // Pairs each bulk function with the names that should remain of the children a, b and c.
    struct Row {
        void (*fn)(Object&);
        const char* left;
    };
    const Row rows[] = {
        {destroyAllChildren, ""}, {destroyChildrenExceptFirst, "a"}, {destroyChildrenExceptLast, "c"}};
    for (const Row& row : rows) {
        // Each row gets an engine of its own, so nothing left by one row can reach the next.
        World w;
        Object& p = w.engine.createObject("P");
        for (const char* n : {"a", "b", "c"})
            w.engine.createObject(n, &p);
        row.fn(p);
        EXPECT_EQ(p.childCount(), 3u) << "still there until the destroy step";
        w.step();
        std::string left;
        for (size_t i = 0; i < p.childCount(); ++i)
            left += p.child(i)->name();
        EXPECT_EQ(left, row.left);
    }
}

TEST_F(CoreTest, ObserversHearRealChangesOnly) {
    Object& p = engine.createObject("P");
    Object& c = engine.createObject("C", &p);
    std::vector<std::pair<std::string, ObjectChange>> seen;
    // Added after both objects exist, so their creation is not in the list.
    engine.addObserver([&](Object& o, ObjectChange k) { seen.emplace_back(o.name(), k); });
    c.setSizeDelta({100, 100}); // the default: no change
    c.setSizeDelta({50, 100});
    c.setActive(false);
    destroy(c);
    using K = ObjectChange;
    // The whole list is compared, so the order of the notices counts as well. P hears of Children
    // twice although c stays in its child list throughout, since destroys wait for a step.
    std::vector<std::pair<std::string, ObjectChange>> expected = {
        {"C", K::Rect}, {"P", K::Children}, {"C", K::Active}, {"P", K::Children}, {"C", K::PendingDestroy}};
    EXPECT_EQ(seen, expected);
    // Only the second setSizeDelta counted. Reading c is still valid here, because no step has
    // carried out the destroy.
    EXPECT_EQ(c.rectVersion(), 1u);
}

TEST_F(CoreTest, KeepWorldReparentingGoesThroughTheHook) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B");
    int calls = 0;
    // Does not compute a real position. It writes a value that nothing else here would produce, so
    // the check at the end proves that the hook's result stays.
    engine.setKeepWorldHook([&](Object& o, Object* parent) {
        ++calls;
        EXPECT_EQ(parent, &b);
        o.setAnchoredPosition({1, 2});
    });
    a.setParent(&b, false);
    EXPECT_EQ(calls, 0);
    // Detaches a first, so that the next call is a real change of parent.
    a.setParent(nullptr, false);
    a.setParent(&b, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.rect().anchoredPosition, (Vec2{1, 2}));
    EXPECT_EQ(b.child(0), &a);
}

TEST(EngineTest, AFreshEngineIsAFreshProcess) {
    // Declared outside the inner block so that it outlives the engine its target belonged to.
    Ref<Object> old;
    {
        World w;
        old = &w.engine.createObject("Old");
        w.step(5);
        EXPECT_TRUE(old);
    }
    World w;
    w.engine.createObject("New");
    // Checked while a new engine with an object of its own exists, so the old reference must not
    // come to mean that one either.
    EXPECT_FALSE(old) << "references of a previous engine read null";
    EXPECT_EQ(w.frame(), 0);
    EXPECT_EQ(w.engine.findObject("Old"), nullptr);
}
