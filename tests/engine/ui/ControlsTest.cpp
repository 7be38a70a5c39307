// Toggles, scroll view positions, the input field, opacity alpha in the drawing order,
// text elements, and components loaded from a template and dumped back.
#include "UiFixture.h"

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/Toggle.h"

#include <functional>

namespace uitest {
namespace {

class Controls : public UiTest {};

TEST_F(Controls, ToggleGroupKeepsOneOn) {
    Object& g = rect("Group", nullptr, {0, 0, 600, 100});
    auto& group = g.addComponent<ToggleGroup>();
    std::vector<Toggle*> t;
    std::string changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles cover x from 0 to 100, 200 to 300 and 400 to 500, so a tap at 250 hits the
        // second and one at 450 the third.
        Object& o = rect("T" + std::to_string(i), &g, {i * 200.f, 0, 100, 100});
        o.addComponent<Image>();
        auto& toggle = o.addComponent<Toggle>();
        // State and group are set before the listener is added, so the setup leaves no entries in
        // the change log.
        toggle.setIsOn(i == 0);
        toggle.setGroup(&group);
        toggle.onValueChanged().add(
            [&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); });
        t.push_back(&toggle);
    }
    // The log fixes the order of events as well: "0-1+" means the old toggle reports off before
    // the new one reports on. The rounds build on each other, each starting with the toggle the
    // last one left on.
    struct Case {
        Vec2 at;
        std::string changes;
        bool on[3];
    } cases[] = {
        {{250, 50}, "0-1+", {false, true, false}},
        {{250, 50}, "", {false, true, false}}, // the only one on, switch-off not allowed
        {{450, 50}, "1-2+", {false, false, true}},
    };
    for (const Case& c : cases) {
        tap(c.at);
        EXPECT_EQ(changes, c.changes);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t[i]->isOn(), c.on[i]) << i;
        changes.clear();
    }
    // With switching off allowed, tapping the toggle that is on turns it off and leaves the group
    // with none.
    group.setAllowSwitchOff(true);
    tap({450, 50});
    EXPECT_EQ(changes, "2-");
    t[0]->setIsOn(false);
    EXPECT_EQ(changes, "2-") << "no event without a real change";
}

// A 400 by 400 view that scrolls vertically, with content of a chosen height for each test.
class Scrolling : public UiTest {
  protected:
    Object* view = nullptr;
    Object* content = nullptr;
    ScrollView* scroll = nullptr;
    void build(float contentHeight) {
        view = &rect("View", nullptr, {0, 0, 400, 400});
        view->addComponent<Image>();
        scroll = &view->addComponent<ScrollView>();
        scroll->setHorizontal(false);
        content = &rect("Content", view, {0, 0, 400, contentHeight});
        // Anchor and pivot both go to the top left, so anchoredPosition.y reads as how far the
        // content's top has moved above the view's top: 0 at the start, contentHeight - 400 at the
        // end.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({0, 1});
        content->setPivot({0, 1});
        content->setAnchoredPosition({0, 0});
        scroll->setContent(content);
        // One frame settles the setup before a test adds its listeners.
        step();
    }
};

TEST_F(Scrolling, NormalizedPositionAndWheel) {
    build(1000);
    std::vector<float> seen;
    scroll->onValueChanged().add([&](Vec2 p) { seen.push_back(p.y); });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    scroll->setVerticalNormalizedPosition(0);
    // The range is 1000 - 400 = 600. Position 1 is the top, with offset 0, and position 0 is the
    // bottom, with offset 600.
    EXPECT_NEAR(content->rect().anchoredPosition.y, 600, 1e-3);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->rect().anchoredPosition.y, 300, 1e-3);
    step();
    // The position was set twice before this frame, but one event comes, carrying the final value.
    ASSERT_EQ(seen.size(), 1u) << "raised in late update when the position changed";
    EXPECT_NEAR(seen[0], 0.5f, 1e-4);
    // A notch down (negative) moves the content up by 20 units.
    ui.input().pointerMove({200, 200});
    ui.input().scroll({0, -1});
    step();
    // 20 units on from the 300 that the halfway position left.
    EXPECT_NEAR(content->rect().anchoredPosition.y, 320, 1e-3);
}

TEST_F(Scrolling, FittingContentHasNoRangeAndSprintsBackAfterOvershoot) {
    build(300);
    // With 300 units of content in a 400 unit view there is nothing to scroll, and the position
    // reads 0.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->rect().anchoredPosition.y, 0, 1e-3) << "no effect when the content fits";

    // Drag down by 200: elastic pull, less than one-to-one beyond the bounds.
    press({200, 300});
    move({200, 200});
    float pulled = content->rect().anchoredPosition.y;
    // Downward is negative here. The pull may leave the bounds while the pointer is held, but must
    // lag behind it.
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200);
    release({200, 200});
    // The way back is spread over frames after the release, so the test allows it 30 before
    // checking.
    for (int i = 0; i < 30; ++i)
        step();
    EXPECT_NEAR(content->rect().anchoredPosition.y, 0, 0.5);
}

TEST_F(Scrolling, InertiaCarriesTheContentAfterRelease) {
    // Tall content leaves a range of 2600, so the glide has room and is not cut short by a bound.
    build(3000);
    press({200, 100});
    // Movement before the release is what gives the content its speed.
    move({200, 140});
    move({200, 180});
    release({200, 180});
    float atRelease = content->rect().anchoredPosition.y;
    step(5);
    float later = content->rect().anchoredPosition.y;
    EXPECT_GT(later, atRelease + 1) << "it keeps moving";
    step(300);
    // Exactly zero: decay alone would only approach it, so the speed has to be cut off once it is
    // small.
    EXPECT_EQ(scroll->velocity().y, 0) << "and stops below 1 unit/s";
}

// The content's bounds follow every change that moves or sizes the content or the view,
// including the layout of rows added to the content, so the range does too.
TEST_F(Scrolling, TheBoundsFollowTheContentAndTheViewWhenTheyChange) {
    build(1000);
    // Rows keep their own height of 100, and the fitter below sizes the content to their sum.
    content->addComponent<VerticalLayoutGroup>().setControlChildHeight(false);
    content->addComponent<ContentSizeFitter>().setVerticalFit(FitMode::PreferredSize);
    auto row = [&] {
        Object& r = rect("Row", content, {0, 0, 400, 100});
        r.addComponent<LayoutElement>().setPreferredHeight(100);
    };
    // Lives outside the table because the last case assigns it and the checks after the loop use
    // it.
    Object* other = nullptr;
    struct Case {
        const char* change;
        std::function<void()> apply;
        Rect bounds;
    };
    // The cases are cumulative: each starts from the state the one before left, so they cannot be
    // reordered. Bounds are relative to the view, with y at the content's lower edge. Five rows
    // are 500 high and hang from the view's top at 400, so y is -100. From "the content moved" on,
    // no frame is run between change and check, so the bounds must be up to date when asked for.
    const Case cases[] = {
        {"nothing", [] {}, {0, -600, 400, 1000}},
        {"the fitter sizes the empty content", [&] { step(); }, {0, 400, 400, 0}},
        {"five rows added",
         [&] {
             for (int i = 0; i < 5; ++i)
                 row();
             step();
         },
         {0, -100, 400, 500}},
        {"one more row",
         [&] {
             row();
             step();
         },
         {0, -200, 400, 600}},
        {"a row switched off",
         [&] {
             content->child(0)->setActive(false);
             step();
         },
         {0, -100, 400, 500}},
        {"the content moved",
         [&] {
             content->setAnchoredPosition({0, 50});
         },
         {0, -50, 400, 500}},
        {"the view grown",
         [&] {
             view->setSizeDelta({400, 450});
         },
         {0, 0, 400, 500}},
        {"the view moved",
         [&] {
             view->setAnchoredPosition({10, 10});
         },
         {0, 0, 400, 500}},
        {"the content scaled",
         [&] {
             content->setLocalScale({1, 2, 1});
         },
         {0, -500, 400, 1000}},
        {"another content",
         [&] {
             other = &rect("Other", view, {0, 0, 400, 2000});
             scroll->setContent(other);
         },
         {0, 0, 400, 2000}},
    };
    for (const Case& c : cases) {
        c.apply();
        // After the move by 50 and the growth to 450, the content's top is at 500 and its lower
        // edge at 0. Moving the view changes nothing, as the content goes with it. Doubling the
        // vertical scale keeps the top at 500, because the pivot is there, and puts the lower edge
        // at -500.
        const Rect b = scroll->contentBounds();
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3) << c.change;
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3) << c.change;
        EXPECT_NEAR(b.w, c.bounds.w, 1e-3) << c.change;
        EXPECT_NEAR(b.h, c.bounds.h, 1e-3) << c.change;
    }
    EXPECT_NEAR(scroll->viewBounds().h, 450, 1e-3);
    scroll->setVerticalNormalizedPosition(1);
    // Position 1 lines up the tops. This content keeps the bottom anchoring it was made with, so
    // its offset is the view's height minus its own, -1550.
    EXPECT_NEAR(other->rect().anchoredPosition.y, 450 - 2000, 1e-3) << "the range of the new content";
}

TEST_F(Controls, InputFieldTakesTypedTextWithinItsRules) {
    Object& field = rect("Field", nullptr, {0, 0, 400, 60});
    field.addComponent<Image>();
    Object& textObj = rect("Text", &field, {0, 0, 400, 60});
    Text& shown = textObj.addComponent<Text>();
    Object& ph = rect("Placeholder", &field, {0, 0, 400, 60});
    Text& placeholder = ph.addComponent<Text>();
    // Added after its two text children and given no explicit link to them; the checks below show
    // that it finds and drives both.
    auto& in = field.addComponent<InputField>();
    in.setCharacterLimit(4);
    std::string ended;
    in.onEndEdit().add([&](const std::string& s) { ended = s; });
    // The placeholder is shown while the field is empty and hidden once there is text.
    EXPECT_TRUE(placeholder.enabled());

    tap({10, 10});
    ASSERT_TRUE(in.isFocused());
    // Five code points in six bytes. The limit of 4 drops the "o"; counting bytes would have
    // dropped an "l" as well.
    ui.input().typeText("héllo");
    step();
    EXPECT_EQ(in.text(), "héll") << "limit counts code points";
    EXPECT_EQ(shown.text(), "héll");
    EXPECT_FALSE(placeholder.enabled());
    ui.input().keyDown(keys::Backspace);
    ui.input().keyUp(keys::Backspace);
    step();
    EXPECT_EQ(in.text(), "hél");
    // Return ends the edit: focus goes and the listener gets the final text.
    ui.input().keyDown(keys::Return);
    step();
    EXPECT_FALSE(in.isFocused());
    EXPECT_EQ(ended, "hél");

    in.setContentType(InputContentType::IntegerNumber);
    // Filtering comes before the limit: "-12a3" loses its letter and the remaining "-123" is
    // exactly four long. Cutting to four first would have left "-12".
    in.setText("-12a3");
    EXPECT_EQ(in.text(), "-123");
    in.setContentType(InputContentType::Password);
    in.setText("abc");
    // The drawn text is masked, one star for each character.
    EXPECT_EQ(shown.text(), "***");
}

TEST_F(Controls, OpacityAlphaInTheDrawingOrder) {
    Object& outer = rect("Outer", nullptr, {0, 0, 100, 100});
    auto& g1 = outer.addComponent<OpacityGroup>();
    g1.setAlpha(0.5f);
    Object& inner = rect("Inner", &outer, {0, 0, 100, 100});
    auto& g2 = inner.addComponent<OpacityGroup>();
    g2.setAlpha(0.5f);
    Object& pic = rect("Pic", &inner, {0, 0, 100, 100});
    pic.addComponent<Image>().setColor({1, 1, 1, 0.8f});
    // Builds the draw list anew on each call, so it sees the latest group settings. The -1 for an
    // undrawn picture cannot pass for a real alpha.
    auto alphaOfPic = [&] {
        for (const DrawItem& d : buildDrawList(engine))
            if (&d.graphic->object() == &pic) return d.groupAlpha * d.graphic->drawColor().a;
        return -1.f;
    };
    // Both groups and the picture's own colour multiply: 0.5 * 0.5 * 0.8 = 0.2.
    EXPECT_NEAR(alphaOfPic(), 0.2f, 1e-5);
    g2.setIgnoreParent(true);
    // The inner group now shuts out the outer one, leaving 0.5 * 0.8.
    EXPECT_NEAR(alphaOfPic(), 0.4f, 1e-5);
    g2.setEnabled(false);
    // The same number by another route: with the inner group disabled, its ignore-parent setting
    // goes too, and the outer 0.5 applies again.
    EXPECT_NEAR(alphaOfPic(), 0.4f, 1e-5) << "a disabled group counts as absent";
    // A second group on one object is refused.
    auto& extra = outer.addComponent<OpacityGroup>();
    // The newcomer is the one marked for destruction; the group already there stays in use.
    EXPECT_TRUE(extra.isPendingDestroy());
    EXPECT_FALSE(g1.isPendingDestroy());
}

TEST_F(Controls, TextElementMeasuresWhatItDraws) {
    Object& o = rect("Label", nullptr, {0, 0, 45, 100});
    auto& t = o.addComponent<RichText>();
    t.setFontSize(20);
    t.setText("ab cd ef");
    // At size 20 a glyph advances 10 units, so eight characters want 80 on one line, whatever the
    // box width.
    EXPECT_NEAR(t.preferredWidth(), 80, 1e-3);
    // In the 45 wide box "ab cd" would need 50, so each word gets its own line: 3 lines of 24 make
    // 72.
    EXPECT_NEAR(t.preferredHeight(), 72, 1e-3);
    EXPECT_EQ(t.lineCount(), 3);

    // Wide enough that wrapping plays no part in the next measurements.
    o.setSizeDelta({500, 100});
    t.setText("a<size=200%>b</size>");
    // 10 for the "a" plus 20 for the doubled "b". The larger glyph sets the line height: 40 * 1.2
    // = 48.
    EXPECT_NEAR(t.preferredWidth(), 30, 1e-3);
    EXPECT_NEAR(t.preferredHeight(), 48, 1e-3);

    t.setText("ab<color=red>cd</color>");
    t.setMaxVisibleCharacters(3);
    const TextLayoutResult& laid = t.layout();
    // Tags produce no glyphs, so the visible limit counts the four letters and hides just the "d".
    ASSERT_EQ(laid.glyphs.size(), 4u);
    const bool visible[4] = {true, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(laid.glyphs[i].visible, visible[i]) << i;
    EXPECT_EQ(laid.glyphs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(laid.width, 40, 1e-3) << "the hidden rest keeps its place";
    // Three advances of 10 from the first glyph to the hidden one.
    EXPECT_NEAR(laid.glyphs[3].position.x - laid.glyphs[0].position.x, 30, 1e-3);
}

// With a smallest size set, a text that does not fit its box is laid out at the largest
// whole size that fits: a word wider than the box, or too many lines; never below the
// smallest size. Fixed advance: half the size per glyph, lines of 1.2 times the size.
TEST_F(Controls, TextShrinksToItsBoxDownToTheSmallestSize) {
    // Twelve glyphs are 6 times the size wide, so 100 allows 16.67, cut to 16. Two lines are 2.4
    // times the size high, so 30 allows 12.5, cut to 12, where "ab cd ef" is 48 wide and fits in
    // 50. Twenty-six glyphs would need a size below 8, so the smallest size of 10 stands and the
    // text overflows.
    struct Case {
        const char* text;
        Vec2 box;
        float laidSize;
    } cases[] = {
        {"abcd", {100, 30}, 20},                        // fits at its own size
        {"abcdefghijkl", {100, 30}, 16},                // one word: 12 glyphs in 100
        {"ab cd ef gh", {50, 30}, 12},                  // two lines in 30
        {"abcdefghijklmnopqrstuvwxyz", {100, 30}, 10},  // not even at the smallest size
    };
    for (const Case& c : cases) {
        Object& o = rect("Caption", nullptr, {0, 0, c.box.x, c.box.y});
        auto& t = o.addComponent<RichText>();
        t.setFontSize(20);
        t.setFontSizeMin(10);
        t.setText(c.text);
        const TextLayoutResult& laid = t.layout();
        ASSERT_FALSE(laid.glyphs.empty());
        EXPECT_EQ(laid.glyphs.front().size, c.laidSize) << c.text;
        // Ten units per glyph at size 20, even where the layout shrank. The texts are ASCII, so
        // bytes and glyphs agree.
        EXPECT_NEAR(t.preferredWidth(), 10.f * static_cast<float>(std::string(c.text).size()), 1e-3)
            << "the preferred size keeps the font size";
    }
}

// Loads a small tree from JSON, makes a live copy of it, drives the copy with a tap and dumps it
// back. This covers plain fields, a stored click call that points at another object, and the
// dump's layout.
TEST_F(Controls, TemplateFieldsLoadAndDumpBack) {
    auto tpl = Template::parse(R"({
      "name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                "anchoredPosition": [10, 20], "sizeDelta": [300, 200]},
      "children": [
        {"name": "Label", "id": "label",
         "components": [{"type": "Text", "fields": {"text": "Hi", "fontSize": 30, "alignment": 514}}]},
        {"name": "Go", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [50, 50]},
         "components": [{"type": "Image", "fields": {"color": [0, 0, 1, 1]}},
                        {"type": "Button", "fields": {"onClick": [{"target": "/Other:Button", "method": "Press"}]}}]},
        {"name": "Other", "components": [{"type": "Button"}]}
      ]})");
    ASSERT_TRUE(tpl) << tpl.error();
    EXPECT_TRUE(tpl.value().warnings().empty());
    Object& panel = instantiate(tpl.value(), canvas);
    Text* label = panel.findPath("Label")->getComponent<Text>();
    ASSERT_NE(label, nullptr);
    // The template stores the alignment as one number, 514, which combines a horizontal and a
    // vertical flag.
    EXPECT_EQ(label->alignment(), text_align::Center | text_align::Middle);
    EXPECT_EQ(label->fontSize(), 30);
    int pressed = 0;
    // The listener sits on "Other", while the tap goes to "Go"; the count rises only if the call
    // stored in the template passes the press on.
    panel.findPath("Other")->getComponent<Button>()->onClick().add([&] { ++pressed; });
    step();
    tap({20, 30}); // inside "Go" at (10, 20)..(60, 70)
    EXPECT_EQ(pressed, 1) << "the stored call reached the copy's other button";

    nlohmann::json dump = dumpTree(panel);
    // Children are dumped in template order, so index 1 is "Go".
    const auto& go = dump["children"][1];
    // World rectangles are x, y, width, height. "Go" gives no position of its own, so it starts at
    // the panel's corner, (10, 20).
    EXPECT_EQ(go["world"], nlohmann::json::array({10, 20, 50, 50}));
    EXPECT_EQ(dump["children"][0]["text"], "Hi");
    EXPECT_EQ(go["components"][0]["type"], "Image");
}

} // namespace
} // namespace uitest
