// Templates as data: every field kind loads, instantiate deep-copies with references remapped
// into each copy, and the dump reads back as the same data.
#include "CoreFixture.h"

#include "engine/core/Template.h"

#include <optional>
#include <thread>

using namespace engine;
using namespace coretest;

namespace {

// The values leave a gap at 1. The template data stores the number, so "mood": 2 must come out as
// Angry, the second enumerator.
enum class Mood { Calm = 0, Angry = 2 };

class Marker : public Component {
  public:
    int value = 0;
    // Counts calls of ping. It is not listed in fields, so it is not part of the dumped data and
    // each copy starts again at 0.
    int pings = 0;
    template <class V> void fields(V& v) { v("value", value); }
    void ping() { ++pings; }
    // Publishes ping under the name that event data uses: {"target": "#mark", "method": "Ping"}
    // finds it here.
    template <class M> static void methods(M& m) { m("Ping", &Marker::ping); }
};
ENGINE_REGISTER_COMPONENT(Marker, Component, "Marker");

// Adds nothing of its own, so its fields and its "Ping" method come from Marker. The template
// gives it the id "mark" to show that a derived component fits where a Marker is wanted.
class SpecialMarker : public Marker {};
ENGINE_REGISTER_COMPONENT(SpecialMarker, Marker, "SpecialMarker");

// A plain struct with its own fields function, held in a vector. Loading, copying and dumping have
// to go down into it to reach the reference inside.
struct Entry {
    std::string label;
    Ref<Object> where;
    template <class V> void fields(V& v) {
        v("label", label);
        v("where", where);
    }
};

// Holds one member for each kind of value that the field visitors are tested with: numbers, text,
// an enum, math types, lists, references, nested structs, an asset and an event. The tests below
// load, copy and dump it as a whole.
class Everything : public Component {
  public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    uint8_t small = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Mood mood = Mood::Calm;
    Vec2 v2;
    Vec3 v3;
    Color tint;
    Rect area;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<Vec2> points;
    Ref<Object> self;
    Ref<Object> child;
    // Left out of the template text. The instantiate test points it at a scene object, to show
    // that a reference leaving the copied tree is kept as it is.
    Ref<Object> outside;
    Ref<Marker> marker;
    Ref<Component> any;
    std::vector<Ref<Object>> list;
    std::vector<Entry> entries;
    AssetRef icon;
    PersistentEvent onClick;
    int cache = 0; // not serialized: filled in awake

    // The visitor is a template parameter, so this one list serves each pass over the component.
    // The string is the key in the data. A member missing here, like cache, is neither loaded,
    // copied nor dumped.
    template <class V> void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("small", small);
        v("ratio", ratio);
        v("precise", precise);
        v("text", text);
        v("mood", mood);
        v("v2", v2);
        v("v3", v3);
        v("tint", tint);
        v("area", area);
        v("numbers", numbers);
        v("words", words);
        v("points", points);
        v("self", self);
        v("child", child);
        v("outside", outside);
        v("marker", marker);
        v("any", any);
        v("list", list);
        v("entries", entries);
        v("icon", icon);
        v("onClick", onClick);
    }
    // Makes the run of awake visible: count 7 gives 70 and count 3 gives 30, while 0 means that
    // awake has not run.
    void awake() override { cache = count * 10; }
};
ENGINE_REGISTER_COMPONENT(Everything, Component, "Everything");

// The values sit at edges. 9007199254740993 is 2^53 + 1, which a double cannot hold, so big must
// stay an integer on the way in; 255 is the largest uint8_t. References come as "#id", as a path
// from the template's root, as a path with ":Type" for a component, and as null. A is inactive and
// the Marker on B is disabled, so both flags get a value other than their default.
const char* kTemplate = R"({
  "name": "R", "id": "root",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, 40], "localScale": [-1, 1, 1]},
  "components": [{"type": "Everything", "fields": {
      "flag": true, "count": 7, "big": 9007199254740993, "small": 255, "ratio": 0.1, "precise": 0.125,
      "text": "héllo \"q\"", "mood": 2, "v2": [1, 2], "v3": [1, 2, 3], "tint": [1, 0.5, 0.25, 0.75],
      "area": [1, 2, 3, 4], "numbers": [3, 1, 2], "words": ["a", "b"], "points": [[0, 1], [2, 3]],
      "self": "#root", "child": "/A", "marker": "#mark", "any": "/A/B:Marker", "list": ["/A", "/A/B", null],
      "entries": [{"label": "x", "where": "/A/B"}],
      "icon": {"kind": "sprite", "path": "Icons/Star"},
      "onClick": [{"target": "#mark", "method": "Ping"}]}}],
  "children": [
    {"name": "A", "active": false, "components": [{"type": "SpecialMarker", "id": "mark", "fields": {"value": 5}}],
     "children": [{"name": "B", "components": [{"type": "Marker", "enabled": false, "fields": {"value": 6}}]}]}
  ]})";

} // namespace

class TemplateTest : public CoreTest {
  protected:
    // Parses the text anew for each test, since gtest builds a new fixture object every time. A
    // test may therefore change the template, as the one that sets outside does.
    TemplateTest() : tpl(Template::parse(kTemplate).value()) {}
    Template tpl;
};

TEST_F(TemplateTest, LoadsEveryFieldKind) {
    EXPECT_TRUE(tpl.warnings().empty());
    Object& r = tpl.root();
    EXPECT_TRUE(r.isTemplate());
    EXPECT_FALSE(r.activeInHierarchy());
    EXPECT_EQ(r.rect().sizeDelta, (Vec2{-20, 40}));
    EXPECT_EQ(r.rect().pivot, (Vec2{0.5f, 0.5f})) << "left-out keys keep their defaults";
    Everything& e = *r.getComponent<Everything>();
    // count is already 7 here, so an awake would have left 70.
    EXPECT_EQ(e.cache, 0) << "template components never awake";
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.count, 7);
    // Fails if the number went through a double on the way, which would round it to
    // 9007199254740992.
    EXPECT_EQ(e.big, 9007199254740993LL);
    EXPECT_EQ(e.small, 255);
    EXPECT_FLOAT_EQ(e.ratio, 0.1f);
    EXPECT_EQ(e.text, "héllo \"q\"");
    EXPECT_EQ(e.mood, Mood::Angry);
    EXPECT_EQ(e.tint, (Color{1, 0.5f, 0.25f, 0.75f}));
    EXPECT_EQ(e.area, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(e.points.size(), 2u);
    Object* a = r.findChild("A");
    Object* b = r.findPath("A/B");
    // Stops the test here on a failed lookup, because both pointers are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->getComponent<Marker>()->enabled());
    EXPECT_EQ(e.self.get(), &r);
    EXPECT_EQ(e.child.get(), a);
    EXPECT_EQ(e.marker.get(), a->getComponent<SpecialMarker>()) << "an id of a derived type fits Ref<Marker>";
    EXPECT_EQ(e.any.get(), b->getComponent<Marker>());
    // The null entry keeps its place, so the indices of the list match those in the data.
    EXPECT_EQ(e.list, (std::vector<Ref<Object>>{a, b, nullptr}));
    EXPECT_EQ(e.entries.at(0).where.get(), b);
    EXPECT_EQ(e.icon, (AssetRef{"sprite", "Icons/Star"}));
    EXPECT_EQ(e.onClick.calls.at(0).target.get(), a->getComponent<Marker>());
}

TEST_F(TemplateTest, InstantiatesTwiceWithReferencesIntoEachCopy) {
    Object& outsider = engine.createObject("E");
    // Set on the template itself, before copying, so both copies and the dump below have to deal
    // with a reference that leaves the tree.
    tpl.root().getComponent<Everything>()->outside = &outsider;
    Object& parent = engine.createObject("Parent");
    // Two children are there first, so the copies must land behind them at indices 2 and 3.
    engine.createObject("first", &parent);
    engine.createObject("second", &parent);

    Object& c1 = instantiate(tpl, &parent);
    Object& c2 = instantiate(tpl, &parent);
    ASSERT_EQ(parent.childCount(), 4u);
    EXPECT_EQ(parent.child(2), &c1);
    EXPECT_EQ(parent.child(3), &c2);
    EXPECT_EQ(tpl.root().name(), "R") << "the source is untouched";
    // Running the same checks on both copies shows that the first instantiate did not turn the
    // template's references towards its own copy.
    for (Object* copy : {&c1, &c2}) {
        SCOPED_TRACE(copy == &c1 ? "first copy" : "second copy");
        EXPECT_EQ(copy->name(), "R(Clone)");
        EXPECT_FALSE(copy->isTemplate());
        Object* a = copy->findChild("A");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name(), "A");
        Everything& e = *copy->getComponent<Everything>();
        EXPECT_EQ(e.cache, 70) << "awake ran inside instantiate";
        EXPECT_EQ(e.self.get(), copy);
        EXPECT_EQ(e.child.get(), a);
        EXPECT_EQ(e.marker.get(), a->getComponent<Marker>());
        // References inside a list, and inside a struct in a list, are remapped like the direct
        // ones above.
        EXPECT_EQ(e.list[1].get(), copy->findPath("A/B"));
        EXPECT_EQ(e.entries[0].where.get(), copy->findPath("A/B"));
        EXPECT_EQ(e.outside.get(), &outsider) << "references outside the source stay";
        EXPECT_EQ(e.onClick.calls[0].target.get(), a->getComponent<Marker>());
        // Calls "Ping" on the marker of this copy only. Its object A is inactive and still
        // receives the call. The check after the loop finds the template's own marker at 0.
        e.onClick.invoke();
        EXPECT_EQ(a->getComponent<Marker>()->pings, 1);
        EXPECT_FALSE(a->activeInHierarchy()) << "active flags are copied as they are";
    }
    EXPECT_EQ(tpl.root().findChild("A")->getComponent<Marker>()->pings, 0);

    nlohmann::json fromTemplate = dumpTree(tpl.root());
    nlohmann::json fromCopy = dumpTree(c2);
    // The "(Clone)" suffix is the one expected difference, so it is undone before the two dumps
    // are compared. Values such as cache and pings differ too, but never enter the dump.
    fromCopy["name"] = "R";
    EXPECT_EQ(fromCopy, fromTemplate);
    // An object outside the dumped tree is written with "~" and its name.
    EXPECT_EQ(fromTemplate["components"][0]["fields"]["outside"], "~E");
    // The id "mark" is not written back. The reference becomes a path with the component's actual
    // type, although the field is a Ref<Marker>.
    EXPECT_EQ(fromTemplate["components"][0]["fields"]["marker"], "/A:SpecialMarker");

    // The dump is itself a template: it loads back to the same data.
    Template again = Template::fromJson(fromTemplate).value();
    // No warning also means that "~E" was resolved, to the object that is still in the scene.
    EXPECT_TRUE(again.warnings().empty());
    EXPECT_EQ(dumpTree(again.root()), fromTemplate);
}

TEST_F(TemplateTest, CopyOfALiveObjectTakesCurrentSerializedValuesOnly) {
    Object& live = instantiate(tpl);
    Everything& e = *live.getComponent<Everything>();
    e.count = 3;   // serialized, changed at run time
    e.cache = 999; // not serialized
    // The parent is inactive before the copy is made, so awake is held back and the copied values
    // can be read before it changes them.
    Object& inactive = engine.createObject("Off");
    inactive.setActive(false);
    Object& copy = instantiate(live, &inactive);
    Everything& c = *copy.getComponent<Everything>();
    // The suffix is appended each time: R became R(Clone) on the first instantiate, and that name
    // is the source of this copy.
    EXPECT_EQ(copy.name(), "R(Clone)(Clone)");
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.cache, 0) << "no awake under an inactive parent, and the cache is not copied";
    inactive.setActive(true);
    // Awake runs once the parent becomes active and works from the copied count, 3 * 10. It shows
    // neither the 999 of the live object nor the 70 that the template's count would give.
    EXPECT_EQ(c.cache, 30);
}

TEST_F(CoreTest, BadTemplateDataIsAnErrorOrAWarning) {
    struct Row {
        const char* text;
        bool ok;
        const char* fragment; // in the error, or in a warning
    };
    // Data of the wrong structure, such as a component without a type or a repeated id, fails as a
    // whole. An unknown type, a value that does not fit its field (256 for a uint8_t) or a path
    // that leads nowhere still gives a template, with one warning that names the culprit.
    const Row rows[] = {
        {"{", false, "not valid JSON"},
        {R"([1, 2])", false, "JSON object"},
        {R"({"name": 5})", false, "\"name\""},
        {R"({"children": {"name": "x"}})", false, "\"children\""},
        {R"({"components": [{"fields": {}}]})", false, "\"type\""},
        {R"({"name": "X", "id": "a", "children": [{"id": "a"}]})", false, "duplicate id"},
        {R"({"components": [{"type": "NoSuchType"}]})", true, "NoSuchType"},
        {R"({"components": [{"type": "Marker", "fields": {"value": "five"}}]})", true, "\"value\""},
        {R"({"components": [{"type": "Everything", "fields": {"small": 256}}]})", true, "\"small\""},
        {R"({"components": [{"type": "Everything", "fields": {"child": "/Missing"}}]})", true, "/Missing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        log::Capture capture;
        auto t = Template::parse(row.text);
        // An ASSERT, because the branches below read the error or the template, and each exists in
        // only one of the two outcomes.
        ASSERT_EQ(t.ok(), row.ok);
        if (!row.ok) {
            EXPECT_NE(t.error().find(row.fragment), std::string::npos) << t.error();
        } else {
            // Exactly one, so a single mistake must not be reported again by a later stage.
            ASSERT_EQ(t->warnings().size(), 1u);
            EXPECT_NE(t->warnings()[0].find(row.fragment), std::string::npos) << t->warnings()[0];
        }
    }
    Template kept =
        Template::parse(R"({"components": [{"type": "Marker", "fields": {"value": "five"}}]})").value();
    EXPECT_EQ(kept.root().getComponent<Marker>()->value, 0) << "a field of the wrong shape keeps its default";
}

// A template read and checked on another thread, its data moved before it is built, comes
// out as one loaded at once, with its warnings in the order they were met: each object's rect
// and unknown types while reading, in pre-order, then the fields' while building.
TEST_F(CoreTest, ATemplatePlannedOnAnotherThreadBuildsAsOneLoadedAtOnce) {
    // Has mistakes at both stages, and references from the root into a child that comes later in
    // the data.
    const char* text = R"({"name": "P", "rect": {"pivot": "middle"},
      "components": [{"type": "Marker", "fields": {"value": "five"}}, {"type": "NoSuchType"},
                     {"type": "Everything", "fields": {"count": 4, "child": "/A", "marker": "#m"}}],
      "children": [{"name": "A", "rect": {"sizeDelta": 3},
                    "components": [{"type": "Marker", "id": "m", "fields": {"value": 2}}]}]})";
    nlohmann::json data = nlohmann::json::parse(text);
    Template atOnce = Template::fromJson(data).value();

    // Starts empty because the result is made on the other thread. The join below makes it
    // complete and visible here before it is read.
    std::optional<Result<Template::Plan>> planned;
    std::thread([&] { planned.emplace(Template::plan(data)); }).join();
    // The parsed values now belong to moved, which outlives the build. A plan that went back
    // through the variable data would find "Other" and no components.
    nlohmann::json moved = std::move(data);
    data = nlohmann::json::parse(R"({"name": "Other", "components": []})"); // the old place holds other data
    Template built = Template::build(std::move(*planned)).value();

    EXPECT_EQ(dumpTree(built.root()), dumpTree(atOnce.root()));
    Everything& e = *built.root().getComponent<Everything>();
    EXPECT_EQ(e.child.get(), built.root().findChild("A"));
    EXPECT_EQ(e.marker.get(), built.root().findChild("A")->getComponent<Marker>());
    // The "value" mistake sits on the first component in the text, before NoSuchType, yet it is
    // reported last, because fields are applied only while building.
    const std::vector<std::string> order = {"\"pivot\"", "NoSuchType", "\"sizeDelta\"", "\"value\""};
    for (const Template* t : {&atOnce, &built}) {
        // Checked first, so that the loop may index warnings with the positions of order.
        ASSERT_EQ(t->warnings().size(), order.size());
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_NE(t->warnings()[i].find(order[i]), std::string::npos) << t->warnings()[i];
    }
}

TEST(TypeRegistryTest, NamesBasesAndCreation) {
    TypeRegistry& reg = TypeRegistry::instance();
    const TypeInfo* special = reg.find("SpecialMarker");
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->isA("Marker"));
    EXPECT_TRUE(special->isA("Component"));
    EXPECT_FALSE(special->isA("Everything"));
    // The relation runs one way: a SpecialMarker is a Marker, but a Marker is not a SpecialMarker.
    // This overload takes the type's info instead of its name.
    EXPECT_FALSE(reg.of<Marker>()->isA(*special));
    EXPECT_NE(special->findMethod("Ping"), nullptr) << "methods are found on a base";
    // An unknown name gives null, not an exception or an empty component.
    EXPECT_EQ(reg.create("Nothing"), nullptr);
    World w;
    auto made = reg.create("SpecialMarker");
    ASSERT_NE(made, nullptr);
    // create hands back a base pointer, so the cast checks that the derived class itself was
    // built.
    EXPECT_NE(dynamic_cast<SpecialMarker*>(made.get()), nullptr);
    EXPECT_EQ(made->typeName(), "SpecialMarker");
}

TEST_F(CoreTest, ATemplateBuiltInCodeStaysInertUntilInstantiated) {
    Template t = Template::create("Row");
    // Being created under the template's root is enough to make this object part of the template.
    Object& label = engine.createObject("Label", &t.root());
    logger(label, "t");
    EXPECT_TRUE(label.isTemplate());
    EXPECT_FALSE(label.activeInHierarchy());
    Object& live = engine.createObject("Live");
    // The refusal is reported through the return value, so a caller that ignores it would not
    // learn that the object stayed where it was.
    EXPECT_FALSE(live.setParent(&t.root(), false)) << "scenes and templates do not mix";
    step();
    EXPECT_EQ(log.take(), "") << "template components never awake";
    Object& copy = instantiate(t);
    // Both calls have happened when instantiate returns, with no step in between, and in this
    // order.
    EXPECT_EQ(log.take(), "t.awake t.enable");
    EXPECT_EQ(copy.findChild("Label")->getComponent<Logger>()->tag, "t");
}
