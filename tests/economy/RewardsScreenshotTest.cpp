// The calendar pop-up, the card collection and the slot machine's win rendered headless
// through the real templates and fonts; probes check what lies where and the PNGs are
// written into the build tree for a look.
#include "RewardsFixture.h"

#include "economy/CardUnit.h"
#include "economy/CollectionCardPage.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "story/ServerManager.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>

namespace rewards_test {
namespace {

// Each test calls setUpRendering first and skips when it returns false, then steps the page into
// the wanted state, takes a picture with shoot and probes it at places taken from bounds. The
// canvas and the picture are both 1080 wide, so a world position serves directly as a pixel
// position.
class RewardsScreenshot : public RewardsTest {
  protected:
    // Members are destroyed in reverse order, so the pass goes before the renderer it draws into,
    // and the renderer before the font library whose address it was given.
    engine::FontLibrary fonts;
    // Three layers: the optional is empty until setUpRendering runs, the Result tells whether
    // creation worked, and the unique_ptr owns the renderer. Hence the triple dereference where
    // the pass is made.
    std::optional<engine::Result<std::unique_ptr<engine::SdlRenderer>>> renderer;
    std::optional<engine::UiRenderPass> pass;

    bool setUpRendering() {
        // Zero means that no packed font was registered. Only then is the test font used; its
        // regular face is required, while a missing bold face is tolerated.
        if (engine::registerPackedFonts(fonts, units_test::sourceResources()) == 0) {
            if (engine::testing_fonts::latin().empty()) return false;
            fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin());
            if (!engine::testing_fonts::latinBold().empty())
                fonts.addFontFile("DejaVuSans", engine::testing_fonts::latinBold(),
                                  engine::FontStyle{true, false});
            fonts.setDefaultFont("DejaVuSans");
        }
        // Layout now measures with the same fonts the renderer draws with, so the bounds probed
        // agree with the pixels.
        ui->setTextMeasurer(&fonts);
        // The final 0 keeps a driver already chosen in the environment. This has to come before
        // the renderer is created, because SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        renderer.emplace(engine::SdlRenderer::createOffscreen(1080, 1920, &fonts));
        if (!*renderer) return false;
        pass.emplace(*engine, ***renderer);
        pass->setClearColor({0.2f, 0.2f, 0.25f, 1});
        return true;
    }
    // The inherited ui outlives fonts, so it gets the fixture's own measurer back before fonts is
    // destroyed.
    ~RewardsScreenshot() override { ui->setTextMeasurer(&measurer); }

    // Writes the frame and returns its pixels.
    engine::PixelBuffer shoot(const std::string& name) {
        step(2);
        auto pixels = (**renderer)->readPixels();
        // EXPECT and not ASSERT, since the fatal macros work only in functions returning void. A
        // failed read yields an empty buffer.
        EXPECT_TRUE(pixels);
        const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + name + ".png";
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        EXPECT_TRUE((**renderer)->saveScreenshot(out));
        return pixels ? *pixels : engine::PixelBuffer();
    }
    // y up, as the UI is laid out.
    static std::array<int, 3> at(const engine::PixelBuffer& px, engine::Vec2 p) {
        // Picture rows count from the top, so y is flipped: at a height of 1920, y 0 reads row
        // 1919 and y 1919 reads row 0. Fractions are cut off, and the point must lie inside the
        // picture.
        const uint8_t* c = px.at(int(p.x), px.height - 1 - int(p.y));
        return {c[0], c[1], c[2]};
    }
    static engine::Rect bounds(engine::Object& o) { return engine::RectTransform(o).worldBounds(); }
};

TEST_F(RewardsScreenshot, CalendarOnTheSecondDay) {
    if (!setUpRendering()) GTEST_SKIP() << "no font or renderer";
    const std::vector<CalendarBonusConfig> days{{1, 5, 1},  {2, 3, 0},  {3, 10, 1}, {4, 10, 2},
                                                {5, 15, 2}, {6, 20, 3}, {7, 50, 5}};
    // The days are captured by value because the catalogue is static and is cleared only in the
    // fixture's destructor, after this test's locals are gone.
    CalendarHandler::catalogue = [days] { return CalendarCatalogue{true, 30, days, 1.5f}; };
    CalendarHandler::CheckAndInitializeBonusCalendar();
    step(20);
    CalendarHandler::calendar->close->onClick().invoke();
    step(30);
    takeMessages();
    // One day is 86400 seconds; the next check then finds day 1 past and day 2 current.
    GlobalTime::toAddSecondsToRewind += 24 * 3600;
    CalendarHandler::CheckAndInitializeBonusCalendar();
    step(30);
    // Fetched after the second opening, so that it refers to the calendar now shown and not to the
    // one closed above.
    CalendarHandler& c = *CalendarHandler::calendar;
    const engine::PixelBuffer px = shoot("calendar_day2");
    // Two days to a row: days 1 to 6 fill rows 0 to 2, which leaves day 7 as the first child of
    // row 3.
    engine::Object& day1 = *c.daysRaws[0]->child(0);
    engine::Object& day2 = *c.daysRaws[0]->child(1);
    engine::Object& day7 = *c.daysRaws[3]->child(0);
    const engine::Rect panel = bounds(*c.object().findPath("Panel"));
    EXPECT_NEAR(panel.center().x, 540, 1);
    EXPECT_GT(bounds(day1).yMax(), bounds(day7).yMax() + 600) << "day 1 at the top, day 7 at the bottom";
    EXPECT_LT(bounds(day1).xMax(), bounds(day2).x) << "two days side by side";
    EXPECT_NEAR(bounds(day7).center().x, 540, 2) << "the seventh day alone in its row, centred";
    EXPECT_TRUE(panel.contains(bounds(day7).center()));
    const auto tick = at(px, bounds(*day1.findPath("Check")).center() + engine::Vec2{14, 0});
    // Only green's lead over red counts, so the exact shade may vary: red 40 with green 120
    // passes, red 100 with green 150 does not.
    EXPECT_GT(tick[1], tick[0] + 60) << "day 1 carries the green tick";
    const engine::Rect today = bounds(*day2.findPath("CurrentDay"));
    // With y up, today.y is the bottom edge, so this point lies on the ring itself; the centre
    // would show the day's content.
    const auto marker = at(px, {today.center().x, today.y + 2});
    EXPECT_GT(marker[0], marker[2] + 40) << "day 2 has the gold today ring";
    EXPECT_GT(marker[1], marker[2] + 20) << "day 2 has the gold today ring";
}

TEST_F(RewardsScreenshot, CardCollectionWithTwoCards) {
    if (!setUpRendering()) GTEST_SKIP() << "no font or renderer";
    CardsController::SetStateCard("Cards.Scene_Ghosts_1", true);
    CardsController::SetStateCard("Cards.Scene_Space_2", true);
    CardsController::LoadCards();
    // The card pictures come over the loopback port, so the downloads have to end before the page
    // is shown and probed.
    settle();
    home->InitMenu(std::nullopt);
    step();
    CardsController::ShowCollection();
    step(200);
    CollectionCardPage* page = pages->getComponentInChildren<CollectionCardPage>(true);
    ASSERT_NE(page, nullptr);
    const engine::PixelBuffer px = shoot("card_collection");
    std::vector<CardUnit*> tiles = pages->getComponentsInChildren<CardUnit>(true);
    ASSERT_EQ(tiles.size(), 6u);
    const engine::Rect first = bounds(tiles[0]->object()), second = bounds(tiles[1]->object());
    // Two margins and one gap of 50 leave 1080 - 150 = 930, or 465 for each of the two columns.
    EXPECT_NEAR(first.w, 465, 1) << "two columns on a 1080 canvas with 50 spacing";
    EXPECT_NEAR(first.h, 465 * 1.34, 1);
    EXPECT_NEAR(second.x - first.xMax(), 50, 1);
    EXPECT_NEAR(first.x, 50, 1);
    // The open tile shows its generated picture, a closed one its lock.
    const auto picture = at(px, first.center());
    const auto closed = at(px, bounds(tiles[2]->object()).center());
    EXPECT_NE(picture, closed);
    EXPECT_TRUE(tiles[2]->lockMark->activeSelf());
    EXPECT_FALSE(tiles[0]->lockMark->activeSelf());
}

TEST_F(RewardsScreenshot, SlotMachineShowingAWin) {
    if (!setUpRendering()) GTEST_SKIP() << "no font or renderer";
    ServerManager::JsonData.valuesBox.toEnableSlots = true;
    home->OnClickSlotButton();
    // Has a value only once a sheet has been downloaded and accepted; without it a spin ends in
    // the unavailable message.
    ASSERT_TRUE(pump([] { return SlotsManager::RangeValues.has_value(); }));
    step(40);
    SlotsManager& slots = *pages->getComponentInChildren<SlotsManager>(true);
    shoot("slot_machine");
    const engine::Rect x1 = bounds(slots.speenX1Button->object()), x5 = bounds(slots.speenX5Button->object());
    EXPECT_LT(x1.xMax(), x5.x);
    for (int i = 0; i < 3; ++i) {
        const engine::Rect reel = bounds(slots.slotControllers[static_cast<size_t>(i)]->object());
        EXPECT_GT(reel.y, x1.yMax()) << "reels above the spin buttons";
    }
    sls->UseCurrencies({{EShopSection::Hearts, 100}});
    // 5 falls in the Tickets jackpot range of 3 to 6, 1 is the unused second draw, and 3 4 5 are
    // the reels' cycles. A jackpot takes no draws for the symbols.
    scriptInts({5, 1, 3, 4, 5}); // three Tickets
    slots.speenX1Button->onClick().invoke();
    ASSERT_TRUE(pump([&] { return slots.claimButton->interactable(); }, 3000));
    step(40);
    const engine::PixelBuffer px = shoot("slot_machine_win");
    EXPECT_EQ(slots.ticketsRewardValue->text(), "25");
    const engine::Rect window = bounds(*slots.rewardPanelPopUp->findPath("Window"));
    EXPECT_NEAR(window.center().x, 540, 1);
    const auto corner = at(px, {window.x + 30, window.y + 30});
    EXPECT_LT(corner[0], 80) << "the win window is a dark panel";
    EXPECT_GT(corner[2], corner[0]) << "the win window is a dark panel";
    // Near the bottom left corner of the canvas, outside the window, so the probe reads the page
    // behind it.
    const auto dimmed = at(px, {40, 40});
    EXPECT_LT(dimmed[0], 80) << "the page behind is dimmed";
}

} // namespace
} // namespace rewards_test
