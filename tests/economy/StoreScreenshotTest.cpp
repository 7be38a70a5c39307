// The store page and the store pop-up rendered headless through the real templates and
// fonts; probes check what lies where and the PNGs are written for a look.
#include "StoreFixture.h"

#include "economy/StorePopUpPage.h"
#include "economy/StoreVipPanelHandler.h"
#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>

namespace store_test {
namespace {

class StoreScreenshot : public StoreTest {
  protected:
    // Declared before the renderer, which is given a pointer to it, so the fonts are destroyed
    // last.
    engine::FontLibrary fonts;
    std::optional<std::unique_ptr<engine::SdlRenderer>> renderer;

    void SetUp() override {
        // Packed fonts come first. If none could be registered, DejaVu from the system takes their
        // place, and without that the test is skipped rather than failed.
        if (engine::registerPackedFonts(fonts, units_test::sourceResources()) == 0) {
            if (engine::testing_fonts::latin().empty()) {
                GTEST_SKIP() << "no DejaVu font";
            }
            ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin()));
            // The bold face goes under the same family name with its own style. If it is absent,
            // the regular face is enough to go on.
            if (!engine::testing_fonts::latinBold().empty()) {
                ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latinBold(),
                                              engine::FontStyle{true, false}));
            }
            fonts.setDefaultFont("DejaVuSans");
        }
        // Layout now measures text with the fonts that are drawn, so the measured sizes match the
        // picture.
        ui->setTextMeasurer(&fonts);
        // The last argument 0 keeps a video driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto made = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
        ASSERT_TRUE(made) << made.error();
        renderer.emplace(std::move(*made));
    }
    // Puts the fixture's own measurer back, because the font library is a member and dies with
    // this test object.
    void TearDown() override { ui->setTextMeasurer(&measurer); }

    // The pass has to exist before the step, since that frame is what draws the picture. It is
    // gone again on return, and the pixels are moved out to the caller.
    engine::PixelBuffer shoot(const std::string& name) {
        engine::UiRenderPass pass(*engine, **renderer);
        pass.setClearColor({0, 0, 0, 1});
        step();
        const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/" + name;
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        EXPECT_TRUE((*renderer)->saveScreenshot(out));
        auto pixels = (*renderer)->readPixels();
        EXPECT_TRUE(pixels) << pixels.error();
        return std::move(*pixels);
    }
    // World y grows upwards while pixel rows count from the top, so y is flipped: at a height of
    // 1920, y = 20 reads row 1899. The alpha value is dropped.
    static std::array<int, 3> at(const engine::PixelBuffer& px, engine::Vec2 p) {
        const uint8_t* c = px.at(int(p.x), px.height - 1 - int(p.y));
        return {c[0], c[1], c[2]};
    }
};

TEST_F(StoreScreenshot, StorePageShowsTheBlocksInColumns) {
    home->ToShowStore();
    step(40);
    engine::PixelBuffer px = shoot("store_page.png");
    auto tiles = tilesUnder(*StoreHandler::Store->parent);
    ASSERT_GE(tiles.size(), 5u);
    auto bounds = [](StorePacksHandler* t) { return engine::RectTransform(t->object()).worldBounds(); };
    const engine::Rect small = bounds(tiles[0]), big = bounds(tiles[1]), heart1 = bounds(tiles[2]);
    // The canvas is 1080 wide. Two columns share 1080 - 150 = 930, so 465 each; three share 1080 -
    // 110 = 970, about 323 each.
    EXPECT_NEAR(small.w, (1080 - 150) / 2.0, 1) << "mixed packs in two columns";
    EXPECT_NEAR(heart1.w, (1080 - 110) / 3.0, 1) << "hearts in three columns";
    EXPECT_NEAR(small.y, big.y, 1) << "side by side";
    // With y growing upwards, the lower edge of the mixed tile must lie above the top edge of the
    // hearts tile.
    EXPECT_GT(small.y, heart1.yMax()) << "mixed block above the hearts block";
    // The buy button: the paid plate's violet under the price, inside its gold border.
    const engine::Rect button = engine::RectTransform(*tiles[0]->object().findChild("Button")).worldBounds();
    // Twelve units in from the left edge is past the border and still clear of the price in the
    // middle.
    auto c = at(px, {button.x + 12, button.center().y});
    EXPECT_NEAR(c[0], 75, 15);
    EXPECT_GT(c[2], c[0] + 30);
}

TEST_F(StoreScreenshot, PopUpAndVipPanel) {
    ServerManager::JsonData.valuesBox.vipTicketsX = 2;
    ServerManager::JsonData.valuesBox.vipHeartsX = 3;
    StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::Home);
    step(60);
    engine::PixelBuffer px = shoot("store_popup.png");
    StorePopUpPage* popUp = popUps->getComponentInChildren<StorePopUpPage>();
    ASSERT_NE(popUp, nullptr);
    // The tickets list has just two paid packs, so the pop-up shows two tiles and does not fill up
    // with the ad pack.
    EXPECT_EQ(ids(tilesUnder(popUp->object())), (std::vector<std::string>{"tickets.1", "tickets.10"}));
    const engine::Rect frame = engine::RectTransform(*popUp->object().findChild("Frame")).worldBounds();
    // Half of the canvas width of 1080, so the frame is centred.
    EXPECT_NEAR(frame.center().x, 540, 1);
    auto inside = at(px, {frame.x + 10, frame.center().y});
    EXPECT_LT(inside[0], 70) << "a dark panel";
    EXPECT_GT(inside[2], inside[0]) << "a dark panel";
    // A point near the bottom left corner, outside the frame, where only the backdrop covers the
    // page.
    auto outside = at(px, {20, 20});
    EXPECT_LT(outside[0], 120) << "dimmed backdrop";
    // The pop-up needs these frames to close, or it would still be in the second picture.
    popUp->Hide();
    step(30);

    auto [box, panel] = StoreVipPanelHandler::CreateVipPanel(popUps);
    ASSERT_NE(panel, nullptr);
    panel->SetValues({});
    panel->Show();
    step(30);
    shoot("store_vip_panel.png");
    EXPECT_EQ(panel->ticketsX->text(), "x2");
    EXPECT_EQ(panel->heartsX->text(), "x3");
}

} // namespace
} // namespace store_test
