// Taps by screen position on the full-height template: the uncensored Next button and the
// choice buttons sit over the full-screen tap area that moves the story on, so a press on
// them reaches them and not the area behind, and the Hide toggle keeps off the choices.
#include "support/ReadingScreenFixture.h"

#include "engine/ui/RectTransform.h"
#include "reading/ChoiceUIData.h"

#include <gtest/gtest.h>

using readingtest::ScreenWorld;

namespace {

// Measures where objects land on the screen and sends pointer presses there, so that the hit test
// decides who receives them. SetUp opens the book through the session and takes the live screen
// from the world; both tests then aim at the centre of a button's rectangle. One presses Next and
// compares the visible text, the other walks the story to a choice and checks each button against
// the Hide toggle.
engine::Rect screenRectOf(engine::Object& o) {
    // Corners 0 and 2 are opposite ones: (100,200) and (300,260) give x 100, y 200, w 200, h 60,
    // whose centre is (200,230).
    auto c = engine::RectTransform(o).worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

engine::Vec2 centreOf(engine::Object& o) {
    engine::Rect r = screenRectOf(o);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Names are put in front while climbing, so the root comes first. A null object, as from a hit on
// nothing, gives an empty string.
std::string pathOf(engine::Object* o) {
    std::string out;
    for (; o; o = o->parent()) out = "/" + o->name() + out;
    return out;
}

class ScreenTap : public ::testing::Test {
  protected:
    ScreenWorld world{{.bookId = "RiverRun", .screen = {1080, 1920}, .catalogue = std::nullopt}};
    UIBookInfo* s = nullptr;

    void SetUp() override {
        world.open();
        world.step(2);
        s = world.screen();
        ASSERT_NE(s, nullptr);
        s->AcceptNameHandler();
        world.clock.advance(3);
    }
    // Inactive labels are left out, so text left in a hidden one does not count.
    std::string shownText() {
        std::string all;
        for (auto* label : {s->TellerTextLabel.get(), s->MainHeroSimpleTextLabel.get(), s->SecondHeroTextLabel.get()})
            if (label && label->object().activeInHierarchy()) all += label->text();
        return all;
    }
    void press(engine::Vec2 at) {
        world.ui->input().pointerDown(at);
        world.step(1);
        world.ui->input().pointerUp(at);
        world.step(20);
    }
};

TEST_F(ScreenTap, NextButtonTakesATapOnItAndMovesTheStoryOn) {
    engine::Object* next = world.node("TextAndChoices/HideNextPanel/Next");
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->activeInHierarchy());
    const engine::Vec2 at = centreOf(*next);
    EXPECT_EQ(world.ui->hitTest(at), next) << "hit " << pathOf(world.ui->hitTest(at));

    world.step(90); // the line is typed out
    // Read after the typing has ended, since text still growing would differ without any tap.
    const std::string before = shownText();
    press(at);
    EXPECT_NE(shownText(), before) << "the tap on Next moved the story on";
}

TEST_F(ScreenTap, ChoiceButtonsTakeTapsAndTheHideToggleKeepsOffThem) {
    auto shown = [&] { return s->ChoiceUIStruct && !s->ChoiceUIStruct->Entries.empty(); };
    // At most 30 steps, so a story that reaches no choice fails the assertion below instead of
    // looping forever.
    for (int i = 0; i < 30 && !shown(); ++i) {
        s->ContinueNext();
        world.step(15);
    }
    ASSERT_TRUE(shown());
    world.step(30);
    engine::Object* hide = world.node("TextAndChoices/HideNextPanel/Hide");
    ASSERT_NE(hide, nullptr);
    const engine::Rect hideRect = screenRectOf(*hide);
    for (auto& entry : s->ChoiceUIStruct->Entries) {
        engine::Object* button = entry.RootGO ? entry.RootGO->findChild("Background") : nullptr;
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(entry.RootGO->name());
        const engine::Vec2 at = centreOf(*button);
        EXPECT_EQ(world.ui->hitTest(at), button) << "hit " << pathOf(world.ui->hitTest(at));
        const engine::Rect r = screenRectOf(*button);
        // Strict comparisons let edges touch: a button ending at x 300 does not overlap a toggle
        // starting at 300.
        const bool overlap = r.x < hideRect.x + hideRect.w && hideRect.x < r.x + r.w && r.y < hideRect.y + hideRect.h &&
                             hideRect.y < r.y + r.h;
        EXPECT_FALSE(overlap) << "Hide covers the button " << r.x << "," << r.y << " " << r.w << "x" << r.h << " hide "
                              << hideRect.x << "," << hideRect.y << " " << hideRect.w << "x" << hideRect.h;
    }
}

} // namespace
