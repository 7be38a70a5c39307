// Press feedback of buttons and tiles, driven by pointer events through the UI toolkit.
#include "UnitsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/PressFeedback.h"

namespace units_test {
namespace {

using engine::Vec2;

// Each test puts one press behaviour on a rect in the canvas, drives it with taps, raw pointer
// events or direct calls, and reads the object's scale, picture or child position back after
// stepping frames. A step follows the adding of the component, so that it has started before input
// arrives, and another follows the input, so that it has been handled before results are checked.
// A frame lasts 1/32 s, so the timed expectations are counts of frames turned into seconds and
// hold only at that rate.
class PressFeedback : public UnitTest {
  protected:
    void SetUp() override { step(); }
    // A 200x100 tappable rect centred at (540, 960) on the screen.
    engine::Object& tile(const std::string& name, engine::Object* parent = nullptr) {
        engine::Object& o = engine->createObject(name, parent ? parent : canvas);
        engine::RectFields f;
        // With both anchors on one point, sizeDelta is the full size of the rect, and under the
        // canvas that point is the middle of the screen, which is why kCentre hits it.
        f.anchorMin = f.anchorMax = {0.5f, 0.5f};
        f.sizeDelta = {200, 100};
        o.setRect(f);
        // The picture tests read this Image back, so a behaviour that swaps sprites has something
        // to write to.
        o.addComponent<engine::Image>();
        return o;
    }
    // Reads x alone, so a behaviour that scaled the axes differently would go unnoticed here.
    static float scaleOf(engine::Object& o) { return o.rect().localScale.x; }
    static constexpr Vec2 kCentre{540, 960};
};

TEST_F(PressFeedback, ClickShrinksToNineTenthsAndBackThenActs) {
    engine::Object& o = tile("Button");
    o.addComponent<engine::Button>();
    auto& press = o.addComponent<OnClickButtonAnimation>();
    int acted = 0;
    press.OnEndAnimation.add([&] { ++acted; });
    step(); // the animation binds itself to the button when it starts
    // A scale of 0.5 just before the click must not leak into the animation: the first value
    // expected below is 1, not 0.5.
    o.setLocalScale({0.5f, 0.5f, 1});

    ui->tap(o);
    // This frame delivers the tap with progress still at 0, hence the leading 1 in the table.
    step();
    // Per frame of 1/32 s progress grows by 10/32: the turning scale is reached on the first
    // frame at or after 0.1 s, and growing back takes as long again.
    const float expected[] = {1, 0.96875f, 0.9375f, 0.90625f, 0.9f, 0.93125f, 0.9625f, 0.99375f};
    // Shrinking follows 1 - 0.1 * progress: 0.3125 gives 0.96875, 0.9375 gives 0.90625, and 1.25
    // is clamped to 0.9. Growing mirrors it from 0.9, so 0.3125 gives 0.93125. The check comes
    // before the step, so the action must not have run until the eighth step brings the scale back
    // to 1.
    for (float s : expected) {
        EXPECT_NEAR(scaleOf(o), s, 1e-5);
        EXPECT_EQ(acted, 0);
        step();
    }
    EXPECT_FLOAT_EQ(scaleOf(o), 1.f) << "it always ends at 1, whatever the scale before";
    EXPECT_EQ(acted, 1);
    // Further frames at rest must not raise the end event again.
    step(10);
    EXPECT_EQ(acted, 1);
}

TEST_F(PressFeedback, ASecondClickDuringTheAnimationIsIgnored) {
    engine::Object& o = tile("Button");
    o.addComponent<engine::Button>();
    auto& press = o.addComponent<OnClickButtonAnimation>();
    int acted = 0;
    press.OnEndAnimation.add([&] { ++acted; });
    step();
    ui->tap(o);
    // The first of these frames starts the animation and the second takes it to 0.96875, so the
    // next tap lands in the middle of the shrink.
    step(2); // 1/16 s later
    ui->tap(o);
    // Twenty frames are well over the nine or so that one run takes; a queued second run would
    // also have acted by now.
    step(20);
    EXPECT_EQ(acted, 1) << "one click, one action";
    ui->tap(o);
    step(20);
    EXPECT_EQ(acted, 2) << "a click after the end acts again";
}

TEST_F(PressFeedback, ALongerHalfHoldsTheTurningScale) {
    engine::Object& o = tile("Button");
    auto& press = o.addComponent<OnClickButtonAnimation>();
    // The half now lasts until progress 2 while the shrink still ends at 1, which leaves a stretch
    // in which 0.9 is held.
    press.durationAnimation = 2;
    step();
    // Started without a button or a click. Four frames then give 4 * 0.3125 = 1.25, six give
    // 1.875, still under 2, and the seventh gives 2.1875 and turns, so the eighth already shows
    // growth.
    press.Animation();
    step(4); // 0.125 s: the shrink is complete
    EXPECT_FLOAT_EQ(scaleOf(o), 0.9f);
    step(2); // 0.1875 s: still held
    EXPECT_FLOAT_EQ(scaleOf(o), 0.9f);
    step(2); // t passed 2: growing
    EXPECT_GT(scaleOf(o), 0.9f);
}

TEST_F(PressFeedback, HoldToShrink) {
    struct Case {
        const char* name;
        std::function<void(engine::Object&)> add;
        // Scale while the pointer is down, scale right after release, and scale once the release
        // effect has run out. The first two behaviours return to 1 at once; the other two
        // overshoot to 1.02 for a while.
        float held, released, afterRelease;
    } cases[] = {
        {"ButtonPressAnim", [](engine::Object& o) { o.addComponent<ButtonPressAnim>(); }, 0.95f, 1, 1},
        {"PressBookAnim", [](engine::Object& o) { o.addComponent<PressBookAnim>(); }, 0.95f, 1, 1},
        {"ShopItemStates", [](engine::Object& o) { o.addComponent<ShopItemStates>(); }, 0.97f, 1.02f, 1},
        {"ButtonScaleStates", [](engine::Object& o) { o.addComponent<ButtonScaleStates>(); }, 0.97f, 1.02f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = tile(c.name);
        c.add(o);
        step();
        ui->input().pointerDown(kCentre);
        step();
        EXPECT_FLOAT_EQ(scaleOf(o), c.held);
        step(10);
        EXPECT_FLOAT_EQ(scaleOf(o), c.held) << "held as long as the pointer is down";
        ui->input().pointerUp(kCentre);
        step();
        EXPECT_FLOAT_EQ(scaleOf(o), c.released);
        step(3); // 0.09 s after release
        EXPECT_FLOAT_EQ(scaleOf(o), c.released);
        step(3); // past 0.15 s
        EXPECT_FLOAT_EQ(scaleOf(o), c.afterRelease);
        // Every case puts its tile on the same spot, so the old one must be gone before the next
        // pointer press or it could still lie under the pointer.
        engine->destroy(o);
        step();
    }
}

TEST_F(PressFeedback, OpenHandlersRunOnTheClick) {
    engine::Object& o = tile("Tile");
    auto& feel = o.addComponent<ShopItemStates>();
    int opened = 0;
    feel.SetOpenHandler([&] { ++opened; });
    step();
    ui->tap(o);
    step();
    EXPECT_EQ(opened, 1);
}

TEST_F(PressFeedback, ThreeStateButtonMovesItsTextAndSwapsPictures) {
    engine::Object& o = tile("Button");
    auto& states = o.addComponent<Button3States>();
    states.IdleState = {"sprite", "QuorelleLoveStoriesSprites/heart_icon0"};
    states.PressedState = {"sprite", "QuorelleLoveStoriesSprites/ticket_icon"};
    states.ReleasedState = {"sprite", "QuorelleLoveStoriesSprites/close_icon"};
    engine::Object& text = engine->createObject("Text", &o);
    // Set before the first step and away from 0, so that 5, 15 and 10 below prove shifts of -5 and
    // +5 from the text's own place and a return to it.
    text.setAnchoredPosition({0, 10});
    step();
    auto sprite = [&] {
        return o.getComponent<engine::Image>()->sprite() ? o.getComponent<engine::Image>()->sprite()->name
                                                         : "";
    };

    ui->input().pointerDown(kCentre);
    step();
    EXPECT_EQ(text.rect().anchoredPosition, (Vec2{0, 5}));
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/ticket_icon");
    ui->input().pointerUp(kCentre);
    step();
    EXPECT_EQ(text.rect().anchoredPosition, (Vec2{0, 15}));
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/close_icon");
    // Five frames are about 0.16 s, enough for the released look to end and the idle picture and
    // position to come back.
    step(5);
    EXPECT_EQ(text.rect().anchoredPosition, (Vec2{0, 10}));
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/heart_icon0");
}

TEST_F(PressFeedback, BouncePulsesBetweenOneAndOnePointOne) {
    engine::Object& o = tile("Badge");
    auto& bounce = o.addComponent<BounceButtonAnim>();
    step();   // starts: the start scale is 1
    step(15); // 16 frames of 1/32 s: the timer has reached 1
    EXPECT_NEAR(scaleOf(o), 1.1f, 1e-4);
    // The first of these eight frames only resets the timer, so seven count: 1 + 0.1 * (1 - 7/16)
    // = 1.05625.
    step(8); // the timer restarts from 0 (the overflow is dropped) and shrinks linearly
    EXPECT_NEAR(scaleOf(o), 1.f + 0.1f * (1 - 7 / 16.f), 1e-4);
    // A start scale of zero must not make the object vanish: returning to it gives 1 instead.
    bounce.StartLS = {0, 0, 0};
    bounce.ReturnToStartLS();
    EXPECT_FLOAT_EQ(scaleOf(o), 1.f);
}

TEST_F(PressFeedback, NotADragTellsATapFromADragInsideAScrollView) {
    engine::Object& view = engine->createObject("View", canvas);
    engine::RectFields vf;
    vf.anchorMin = {0, 0};
    vf.anchorMax = {1, 1};
    vf.sizeDelta = {0, 0};
    view.setRect(vf);
    view.addComponent<engine::Image>();
    engine::Object& content = engine->createObject("Content", &view);
    // Taller than the view that fills the canvas, so there is room to scroll and the pointer moves
    // below can become a drag.
    content.setSizeDelta({1080, 4000});
    auto& scroll = view.addComponent<engine::ScrollView>();
    scroll.setContent(&content);
    engine::Object& item = tile("Item", &content);
    auto& notDrag = item.addComponent<OnClickNotDrug>();
    int clicks = 0;
    notDrag.onClickEvent.add([&] { ++clicks; });
    step();
    // Taken after the step, once the scroll view has had a frame to lay out its content, since the
    // item's place then need not be kCentre.
    const Vec2 at = engine::RectTransform(item).worldBounds().center();

    ui->input().pointerDown(at);
    step();
    for (int i = 1; i <= 4; ++i) {
        ui->input().pointerMove({at.x, at.y + 10.f * i});
        step();
    }
    // The pointer travels 40 units away and returns to where it went down, so comparing only the
    // press and release points would mistake this for a tap.
    ui->input().pointerMove(at);
    step();
    ui->input().pointerUp(at);
    step();
    EXPECT_EQ(clicks, 0);
    ui->tap(item);
    step();
    EXPECT_EQ(clicks, 1);
    notDrag.Enable = false;
    ui->tap(item);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressFeedback, ToggleButtonFlipsItsPictureOnEachClick) {
    engine::Object& o = tile("Bookmark");
    auto& toggle = o.addComponent<ToggleButton>();
    toggle.onSprite = {"sprite", "QuorelleLoveStoriesSprites/heart_icon0"};
    toggle.offSprite = {"sprite", "QuorelleLoveStoriesSprites/close_icon"};
    step();
    auto sprite = [&] {
        return o.getComponent<engine::Image>()->sprite() ? o.getComponent<engine::Image>()->sprite()->name
                                                         : "";
    };
    // Setting the value applies the picture at once, without waiting for a frame.
    toggle.IsOn(false);
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/close_icon");
    ui->tap(o);
    step();
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/heart_icon0");
    // Changes the picture behind the toggle's back, so that the effect of the next call can be
    // seen although the value stays true.
    o.getComponent<engine::Image>()->setSprite(engine::AssetRef{"sprite", ""});
    toggle.IsOn(true); // the same value again re-applies the picture
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(sprite(), "QuorelleLoveStoriesSprites/heart_icon0");
    // If switching on added a second click listener, one tap would flip twice and leave the toggle
    // on.
    o.setActive(false);
    o.setActive(true);
    ui->tap(o);
    step();
    EXPECT_FALSE(toggle.IsOn()) << "switched on again, it still flips once a click";
}

} // namespace
} // namespace units_test
