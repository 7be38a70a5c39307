// The page stack of a scene, and the components that animate by themselves.
#include "UnitsFixture.h"

#include "engine/base/Log.h"
#include "foundation/IdleAnimations.h"
#include "foundation/MenuController.h"

namespace units_test {
namespace {

// Checks the page stack kept by MenuController, then the components that animate or act without
// being told to. The fixture adds a controller to the canvas, and stackPage makes pages that fade
// both ways, so a page's alpha tells whether it is shown. Stack changes take effect at once, but
// the fades need frames, so tests step 12 of them, one more than a fade takes, before asking what
// is visible. The idle tests use the plain fixture and read rotation, scale or active state after
// a fixed number of frames.
class PageStack : public UnitTest {
  protected:
    MenuController* menu = nullptr;
    void SetUp() override {
        canvas->getComponent<engine::Canvas>();
        menu = &canvas->addComponent<MenuController>();
    }
    Page& stackPage(const std::string& name, bool hideOnPush) {
        Page& p = page(name);
        p.EntryMode = EntryMode::FADE;
        p.ExitMode = EntryMode::FADE;
        p.ToHideOnNewPagePush = hideOnPush;
        return p;
    }
    // Needs a finished entry: a page still fading counts as not shown.
    static bool shown(Page& p) { return p.opacityGroup()->alpha() == 1.f; }
};

TEST_F(PageStack, PushShowsAndHidesTheCoveredPageWhenItAsks) {
    Page& a = stackPage("A", true);
    Page& b = stackPage("B", false);
    Page& c = stackPage("C", false);
    menu->PushPage(a);
    step(12);
    EXPECT_TRUE(shown(a));
    EXPECT_TRUE(menu->IsPageOnTopOfStack(a));

    menu->PushPage(b);
    step(12);
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(a)) << "A asked to be hidden under a new page";
    menu->PushPage(c);
    step(12);
    EXPECT_TRUE(shown(b)) << "B stays shown under C";

    // B was never hidden, so popping C only has to hide C. The next pop uncovers A, which was
    // hidden, and must therefore show it again.
    menu->PopPage();
    step(12);
    EXPECT_FALSE(shown(c));
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(menu->IsPageInStack(c));
    menu->PopPage();
    step(12);
    EXPECT_TRUE(shown(a)) << "uncovered, A shows again";
    EXPECT_FALSE(shown(b));
    EXPECT_EQ(menu->StackSize(), 1u);
}

TEST_F(PageStack, TheLastPageIsNeverPopped) {
    Page& a = stackPage("A", false);
    menu->PushPage(a);
    step(12);
    engine::log::Capture logs;
    menu->PopPage();
    step(12);
    EXPECT_TRUE(logs.contains(MenuController::LastPageWarning));
    EXPECT_TRUE(shown(a));
    menu->PushPage(stackPage("B", false));
    menu->PushPage(stackPage("C", false));
    // Called without a frame in between, so the stack must empty down to its bottom page without
    // waiting for the fades.
    menu->PopAllPages();
    EXPECT_EQ(menu->StackSize(), 1u);
    EXPECT_TRUE(menu->IsPageOnTopOfStack(a));
}

TEST_F(PageStack, CancelPopsOnlyWhileTheRootCanvasIsLive) {
    Page& a = stackPage("A", false);
    Page& b = stackPage("B", false);
    menu->PushPage(a);
    // Two pages are needed, since the last one is never popped and a working cancel could not be
    // told from an ignored one.
    menu->PushPage(b);
    canvas->getComponent<engine::Canvas>()->setEnabled(false);
    menu->OnCancel();
    EXPECT_EQ(menu->StackSize(), 2u);
    canvas->getComponent<engine::Canvas>()->setEnabled(true);
    menu->OnCancel();
    EXPECT_EQ(menu->StackSize(), 1u);
}

TEST_F(PageStack, InitialPageIsPushedWhenTheControllerStarts) {
    engine::Object& scene = engine->createObject("Scene");
    // Kept switched off while the controller is added and its fields are filled in; it starts only
    // when the scene is switched on, and by then InitialPage must be set.
    scene.setActive(false);
    scene.addComponent<engine::Canvas>();
    auto& other = scene.addComponent<MenuController>();
    Page& first = stackPage("First", false);
    other.InitialPage = &first;
    other.FirstFocusItem = &first.object();
    scene.setActive(true);
    step(12);
    EXPECT_TRUE(other.IsPageOnTopOfStack(first));
    EXPECT_TRUE(shown(first));
    EXPECT_EQ(MenuController::selectedObject.get(), &first.object());
}

TEST_F(UnitTest, IdleAnimationsTurnAndPulse) {
    struct Case {
        const char* name;
        std::function<void(engine::Object&)> add;
        // Eight frames are 0.25 s, so the rows stand for -320, -180 and 60 degrees a second; the
        // sign gives the direction.
        float after8Frames; // degrees, 8 frames of 1/32 s
    } cases[] = {
        {"Loading", [](engine::Object& o) { o.addComponent<Loading>(); }, -80},
        {"LightLoadingIconRotater", [](engine::Object& o) { o.addComponent<LightLoadingIconRotater>(); },
         -45},
        {"RotateImage", [](engine::Object& o) { o.addComponent<RotateImage>(); }, 15},
    };
    for (const Case& c : cases) {
        engine::Object& o = engine->createObject(c.name, canvas);
        c.add(o);
        step(8);
        EXPECT_NEAR(o.rect().rotationZ, c.after8Frames, 1e-3) << c.name;
    }

    engine::Object& pulse = engine->createObject("Pulse", canvas);
    auto& scaling = pulse.addComponent<ScalingInUpdate>();
    // The scale should swing between 1 - 0.1 and 1 + 0.1. At 0.05 a frame a full swing takes about
    // 8 frames, so 40 frames reach both ends several times.
    scaling.scaleValue = 0.1f;
    scaling.speed = 1.6f; // 0.05 a frame
    scaling.startRoutine(scaling.Scaling());
    // Both start outside the expected range, so the first frame replaces them.
    float highest = 0, lowest = 2;
    for (int i = 0; i < 40; ++i) {
        step();
        highest = std::max(highest, pulse.rect().localScale.x);
        lowest = std::min(lowest, pulse.rect().localScale.x);
        // Only the flat axes pulse; z must keep its value.
        EXPECT_FLOAT_EQ(pulse.rect().localScale.z, 1);
    }
    EXPECT_FLOAT_EQ(highest, 1.1f);
    EXPECT_FLOAT_EQ(lowest, 0.9f);
}

TEST_F(UnitTest, MarkersActOnceAtStart) {
    engine::Object& menu = engine->createObject("Menu", canvas);
    menu.setActive(false);
    engine::Object& o = engine->createObject("Opener", canvas);
    o.addComponent<EnableMenu>().MenuGO = &menu;
    engine::Object& cheat = engine->createObject("Cheats", canvas);
    // The object destroys itself at start, so only the Ref may be asked about it after the step.
    engine::Ref<engine::Object> cheatRef = &cheat;
    cheat.addComponent<DebugDestroyCHEATObject>();
    step();
    EXPECT_TRUE(menu.activeSelf());
    EXPECT_FALSE(cheatRef);
}

} // namespace
} // namespace units_test
