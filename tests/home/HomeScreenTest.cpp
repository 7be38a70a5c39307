// The home screen itself: the grid cell width, the back button over open pages, the switch
// between the home and the reading state, the store entry and the scroll routine.
#include "home/UIManager.h"

#include "engine/storage/StoredSettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/home/HomeFixture.h"

namespace units_test {
namespace {

// Layers and units made by the helpers here fade in and out, so a test can tell how far a show or
// hide has come from the opacity group's alpha: 1 is fully in, 0 fully gone.
class HomeScreen : public HomeTest {
  protected:
    // makeHome() has to run first, because the lines after it fill fields of home. BG,
    // mainWindowsParent and bottomMenuParent are the layers that the switch to the reading state
    // fades out and the switch back fades in.
    void SetUp() override {
        makeHome();
        home->CanvasRect = canvas;
        home->createdPageParent = &engine->createObject("Pages", canvas);
        home->BG = &layer("BG");
        home->mainWindowsParent = &layer("MainWindows");
        home->bottomMenuParent = &layer("BottomMenu");
        step();
    }
    Page& layer(const std::string& name) {
        Page& p = page<Page>(name);
        p.EntryMode = EntryMode::FADE;
        p.ExitMode = EntryMode::FADE;
        return p;
    }
    // Hides the base class's helper of the same name, so the inner call must stay qualified;
    // without HomeTest:: it would call itself without end.
    TestUnit& unit(const std::string& name, UIUnitsNames kind) {
        TestUnit& u = HomeTest::unit(name, kind);
        u.EntryMode = EntryMode::FADE;
        u.ExitMode = EntryMode::FADE;
        return u;
    }
    static float alpha(Page* p) { return p->getComponent<engine::OpacityGroup>()->alpha(); }
};

TEST_F(HomeScreen, GridCellWidthSharesTheCanvasWidth) {
    const float width = engine::RectTransform(*canvas).size().x;
    ASSERT_FLOAT_EQ(width, 1080);
    // The spacing is counted once more than the columns, for both outer edges as well as the gaps:
    // (1080 - 3 * 50) / 2 = 465, and (1080 - 4 * 30) / 3 = 320 below.
    EXPECT_FLOAT_EQ(UIManager::GetGridCellX(2, 50), 465);
    EXPECT_FLOAT_EQ(UIManager::GetGridCellX(3, 30), 320);
    // Zero columns must give a width of 0 and not a division by zero.
    EXPECT_FLOAT_EQ(UIManager::GetGridCellX(0, 30), 0);
}

TEST_F(HomeScreen, BackButtonHidesTheTopPageAndTheListShrinksWhenItHasHidden) {
    home->currentMenuState = MenuStates::Home;
    TestUnit& first = unit("First", UIUnitsNames::Store);
    TestUnit& second = unit("Second", UIUnitsNames::BookPreview);
    first.Show();
    second.Show();
    step(16);
    ASSERT_EQ(UIManager::pages.size(), 2u);
    // Back acts on the page shown last. It stays in the list while its exit runs and is taken out
    // only when that has ended, so the count drops some frames after the click.
    home->OnBackButtonClicked();
    EXPECT_EQ(UIManager::pages.size(), 2u); // still leaving
    step(16);
    ASSERT_EQ(UIManager::pages.size(), 1u);
    EXPECT_EQ(UIManager::pages.front().get(), &first);

    // One page is still open here, so an unchanged count shows that the click was ignored, not
    // that there was nothing to close.
    home->currentMenuState = MenuStates::OnStart;
    home->OnBackButtonClicked();
    step(16);
    EXPECT_EQ(UIManager::pages.size(), 1u); // nothing happens before the home is built
}

TEST_F(HomeScreen, ReadingHidesTheLayersThenTheLoadingScreenAndHomeShowsThemAgain) {
    Page& loading = layer("BookLoading");
    loading.Show();
    step(16);
    // The state and the flag change inside the call, while the fades need frames. Counted from
    // here, the loading page is still opaque after 16 frames, the layers are gone after 33, and
    // the loading page is gone after 49.
    home->ToSwitchMenuOnState(MenuStates::OnReadingStories, &loading);
    EXPECT_EQ(home->currentMenuState, MenuStates::OnReadingStories);
    EXPECT_TRUE(home->IsReadingState);
    step(16);
    EXPECT_FLOAT_EQ(alpha(&loading), 1); // waits for the background to fade out
    // Layers that were never shown leave at the default speed: one second.
    step(17);
    EXPECT_FLOAT_EQ(alpha(home->BG.get()), 0);
    EXPECT_FLOAT_EQ(alpha(home->mainWindowsParent.get()), 0);
    step(16);
    EXPECT_FLOAT_EQ(alpha(&loading), 0);

    // With nullptr there is no loading page to hide, and the layers are back within 16 frames.
    home->ToSwitchMenuOnState(MenuStates::Home, nullptr);
    step(16);
    EXPECT_FLOAT_EQ(alpha(home->BG.get()), 1);
    EXPECT_FLOAT_EQ(alpha(home->bottomMenuParent.get()), 1);
    EXPECT_FALSE(home->IsReadingState);
}

TEST_F(HomeScreen, StoreOpenedWhileReadingSwitchesHomeFirstAndIsBuiltOnce) {
    int built = 0;
    // The builder gets the parent from the home, and the page it returns is kept as storePage. The
    // count of calls tells a store that was built anew from one that was only shown again.
    home->createStorePage = [&](engine::Object* parent) -> Page* {
        ++built;
        TestUnit& store = unit("Store", UIUnitsNames::Store);
        store.object().setParent(parent, false);
        store.Show();
        return &store;
    };
    // The state is written directly, without the switch and its fades, so ToShowStore itself has
    // to bring it back to Home.
    home->currentMenuState = MenuStates::OnReadingStories;
    home->ToShowStore();
    EXPECT_EQ(home->currentMenuState, MenuStates::Home);
    step(16);
    home->storePage->Hide();
    step(16);
    home->ToShowStore();
    step(16);
    EXPECT_EQ(built, 1);
    EXPECT_FLOAT_EQ(alpha(home->storePage.get()), 1);
}

TEST_F(HomeScreen, ScrollingUpReachesTheEndInTheSameTimeAtAnyFrameRate) {
    // The same scroll is run with short and with long frames; progress counted per frame instead
    // of per second would miss the time window in one of the two passes.
    for (double dt : {1.0 / 32, 1.0 / 10}) {
        engine::Object& view = engine->createObject("Scroll", canvas);
        engine::Object& content = engine->createObject("Content", &view);
        auto& scroll = view.addComponent<engine::ScrollView>();
        scroll.setMovementType(engine::ScrollMovement::Clamped);
        scroll.setInertia(false);
        scroll.setHorizontal(false);
        engine::RectFields big;
        big.sizeDelta = {100, 4000};
        content.setRect(big);
        scroll.setContent(&content);
        scroll.setViewport(&view);
        engine::RectFields small;
        small.sizeDelta = {100, 400};
        view.setRect(small);
        step();
        // The content is 4000 high in a view of 400, which leaves 3600 to scroll. Starting at 0.4
        // leaves 0.6 of that range, and the routine must still run at 0.45 s and be over by 0.65
        // s.
        scroll.setVerticalNormalizedPosition(0.4f);
        engine::RoutineHandle routine =
            home->startRoutine(UIManager::Scrolling(engine::Ref<engine::ScrollView>(&scroll), {}, 1.0f));
        clock.advance(0.45, dt);
        EXPECT_TRUE(routine.running()) << dt;
        EXPECT_LT(scroll.verticalNormalizedPosition(), 1.0f);
        clock.advance(0.2, dt);
        EXPECT_FALSE(routine.running()) << dt;
        EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
        engine->destroy(view);
        step();
    }
}

TEST_F(HomeScreen, SwitchingTheManagerOffStoresThePolicyConsent) {
    auto settings = engine::StoredSettings::open(":memory:");
    ASSERT_TRUE(settings);
    UIManager::storedSettings = &settings.value();
    // The key is read straight after this call with no frame stepped, so the consent must be
    // written while the object is being switched off.
    home->object().setActive(false);
    EXPECT_EQ(settings.value().getInt(UIManager::ShowPolicyNewKey), 1);
}

} // namespace
} // namespace units_test
