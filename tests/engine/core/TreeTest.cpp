// The object tree: lookups, sibling order, bulk destroys, change notifications.
#include "CoreFixture.h"

using namespace engine;
using namespace coretest;

namespace {
class Panel : public Component {};
ENGINE_REGISTER_COMPONENT(Panel, Component, "Panel");
} // namespace

TEST_F(CoreTest, FindsChildrenByNameAndPathAndObjectsInTheScenes) {
    Object& root = engine.createObject("Root");
    Object& top = engine.createObject("TopAndCharacter", &root);
    Object& inner = engine.createObject("Root", &top);
    Object& wrapper = engine.createObject("ContinueHandlerWrapper", &inner);
    Object& text1 = engine.createObject("Text", &root);
    engine.createObject("Text", &root);
    top.setActive(false);

    EXPECT_EQ(root.findPath("TopAndCharacter/Root/ContinueHandlerWrapper"), &wrapper) << "inactive included";
    EXPECT_EQ(root.findChild("Text"), &text1) << "first match in child order";
    EXPECT_EQ(root.findPath("TopAndCharacter/Missing"), nullptr);
    EXPECT_EQ(engine.findObject("ContinueHandlerWrapper"), nullptr)
        << "scene lookup sees active objects only";
    EXPECT_EQ(engine.findObject("Root"), &root);

    wrapper.addComponent<Panel>();
    EXPECT_EQ(root.getComponentInChildren<Panel>(), nullptr);
    EXPECT_NE(root.getComponentInChildren<Panel>(true), nullptr);
    EXPECT_EQ(wrapper.getComponentInParent<Panel>(true), wrapper.getComponent<Panel>());
    EXPECT_EQ(engine.findComponent<Panel>(), nullptr);
    top.setActive(true);
    Panel* found = engine.findComponent<Panel>();
    ASSERT_NE(found, nullptr);
    found->setEnabled(false);
    EXPECT_EQ(engine.findComponent<Panel>(), found) << "a disabled component on an active object is found";
    EXPECT_EQ(root.getComponentsInChildren<Panel>().size(), 1u);
}

TEST_F(CoreTest, SiblingOrder) {
    Object& p = engine.createObject("P");
    for (const char* n : {"a", "b", "c", "d"})
        engine.createObject(n, &p);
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
    p.child(0)->setSiblingIndex(2);
    EXPECT_EQ(names(), "bcad");
    EXPECT_EQ(p.findChild("a")->siblingIndex(), 2u);
    p.child(0)->setSiblingIndex(99);
    EXPECT_EQ(names(), "cadb");
}

TEST(TreeTest, BulkDestroys) {
    struct Row {
        void (*fn)(Object&);
        const char* left;
    };
    const Row rows[] = {
        {destroyAllChildren, ""}, {destroyChildrenExceptFirst, "a"}, {destroyChildrenExceptLast, "c"}};
    for (const Row& row : rows) {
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
    engine.addObserver([&](Object& o, ObjectChange k) { seen.emplace_back(o.name(), k); });
    c.setSizeDelta({100, 100}); // the default: no change
    c.setSizeDelta({50, 100});
    c.setActive(false);
    destroy(c);
    using K = ObjectChange;
    std::vector<std::pair<std::string, ObjectChange>> expected = {
        {"C", K::Rect}, {"P", K::Children}, {"C", K::Active}, {"P", K::Children}, {"C", K::PendingDestroy}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(c.rectVersion(), 1u);
}

TEST_F(CoreTest, KeepWorldReparentingGoesThroughTheHook) {
    Object& a = engine.createObject("A");
    Object& b = engine.createObject("B");
    int calls = 0;
    engine.setKeepWorldHook([&](Object& o, Object* parent) {
        ++calls;
        EXPECT_EQ(parent, &b);
        o.setAnchoredPosition({1, 2});
    });
    a.setParent(&b, false);
    EXPECT_EQ(calls, 0);
    a.setParent(nullptr, false);
    a.setParent(&b, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(a.rect().anchoredPosition, (Vec2{1, 2}));
    EXPECT_EQ(b.child(0), &a);
}

TEST(EngineTest, AFreshEngineIsAFreshProcess) {
    Ref<Object> old;
    {
        World w;
        old = &w.engine.createObject("Old");
        w.step(5);
        EXPECT_TRUE(old);
    }
    World w;
    w.engine.createObject("New");
    EXPECT_FALSE(old) << "references of a previous engine read null";
    EXPECT_EQ(w.frame(), 0);
    EXPECT_EQ(w.engine.findObject("Old"), nullptr);
}
