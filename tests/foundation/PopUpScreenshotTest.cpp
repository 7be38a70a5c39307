// A message pop-up with two buttons over a page, rendered headless through the real
// templates and fonts; probes check what lies where and the PNG is written for a look.
#include "UnitsFixture.h"

#include "engine/render/PackedFonts.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiRenderPass.h"
#include "foundation/InfoPopUpHandler.h"
#include "tests/engine/render/TestFonts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace units_test {
namespace {

struct Probe {
    const engine::PixelBuffer& px;
    // y up, as the UI is laid out.
    std::array<int, 3> at(int x, int y) const {
        const uint8_t* p = px.at(x, px.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    bool near(int x, int y, std::array<int, 3> rgb, int tol = 6) const {
        auto c = at(x, y);
        return std::abs(c[0] - rgb[0]) <= tol && std::abs(c[1] - rgb[1]) <= tol &&
               std::abs(c[2] - rgb[2]) <= tol;
    }
    // Pixels in the area that differ from `rgb` by more than `tol` on some channel.
    int differing(engine::Rect area, std::array<int, 3> rgb, int tol = 40) const {
        int n = 0;
        for (int y = int(area.y); y < int(area.yMax()); ++y)
            for (int x = int(area.x); x < int(area.xMax()); ++x) {
                auto c = at(x, y);
                n += std::abs(c[0] - rgb[0]) > tol || std::abs(c[1] - rgb[1]) > tol ||
                     std::abs(c[2] - rgb[2]) > tol;
            }
        return n;
    }
};

class PopUpScreenshot : public UnitTest {};

TEST_F(PopUpScreenshot, MessageWithTwoButtonsOverAPage) {
    engine::FontLibrary fonts;
    // The packed fonts are copied into resources/fonts by the game's build; before that, the
    // font packages themselves.
    if (engine::registerPackedFonts(fonts, sourceResources()) == 0) {
        if (engine::testing_fonts::latin().empty()) GTEST_SKIP() << "no DejaVu font";
        ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latin()));
        if (!engine::testing_fonts::latinBold().empty())
            ASSERT_TRUE(fonts.addFontFile("DejaVuSans", engine::testing_fonts::latinBold(),
                                          engine::FontStyle{true, false}));
        fonts.setDefaultFont("DejaVuSans");
    }
    ui->setTextMeasurer(&fonts);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto renderer = engine::SdlRenderer::createOffscreen(1080, 1920, &fonts);
    ASSERT_TRUE(renderer) << renderer.error();
    engine::UiRenderPass pass(*engine, **renderer);
    pass.setClearColor({0, 0, 0, 1});

    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/tests/foundation/fixtures/units/ShelfPage.json");
    auto pageTemplate = engine::Template::fromJson(nlohmann::json::parse(in));
    ASSERT_TRUE(pageTemplate) << pageTemplate.error();
    engine::instantiate(*pageTemplate, canvas);
    engine::Object& popUps = engine->createObject("PopUps", canvas);
    popUps.setRect({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, {1, 1, 1}});

    InfoConfig config(
        "You need 5 more tickets to open the next chapter. Buy them now or wait for tomorrow's free ones.",
        std::optional<std::string>("Not enough tickets"),
        {ButtonTemplateConfig([] {}, "Buy", 5, EShopSection::Tickets),
         ButtonTemplateConfig([] {}, "Later", false)});
    InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(&popUps);
    ASSERT_NE(popUp, nullptr);
    popUp->SetValues(config);
    step(3);

    auto pixels = (*renderer)->readPixels();
    ASSERT_TRUE(pixels) << pixels.error();
    const std::string out = std::string(STORIES_BINARY_DIR) + "/screenshots/info_popup_two_buttons.png";
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    ASSERT_TRUE((*renderer)->saveScreenshot(out));

    // Where the layout put things, in screen pixels (y up).
    auto bounds = [&](const std::string& path) {
        return engine::RectTransform(*popUp->object().findPath(path)).worldBounds();
    };
    const engine::Rect panel = bounds("ContentSizeFitter");
    const engine::Rect title = bounds("ContentSizeFitter/Title");
    const engine::Rect message = bounds("ContentSizeFitter/Message");
    const engine::Rect buy = engine::RectTransform(popUp->buttons()[0]->object()).worldBounds();
    const engine::Rect later = engine::RectTransform(popUp->buttons()[1]->object()).worldBounds();
    EXPECT_NEAR(panel.center().x, 540, 1);
    EXPECT_NEAR(panel.center().y, 960, 1);
    EXPECT_GT(title.y, message.yMax()) << "title above the message";
    EXPECT_GT(message.y, buy.yMax()) << "message above the buttons";
    EXPECT_GT(buy.y, later.yMax()) << "buttons in config order, top to bottom";
    EXPECT_GE(later.y - panel.y, 100) << "the bottom padding holds";
    EXPECT_NEAR(buy.w, panel.w - 144, 1);

    Probe probe{*pixels};
    // The page is dimmed around the panel: the top bar's violet, darker.
    auto bar = probe.at(540, 1900);
    EXPECT_LT(bar[2], 0.91 * 255 * 0.5) << "dimmed";
    EXPECT_GT(bar[2], bar[1]) << "still violet";
    // The panel is the kit's dark plate inside its gold border.
    const std::array<int, 3> plate{37, 33, 61}, gold{201, 165, 92}, violet{75, 61, 125};
    EXPECT_TRUE(probe.near(int(panel.x) + 20, int(panel.center().y), plate, 10));
    EXPECT_TRUE(probe.near(int(panel.center().x), int(panel.yMax()) - 1, gold, 10));
    // Buttons: violet plates with gold edges and light captions; the buy button shows its
    // ticket and cost.
    EXPECT_TRUE(probe.near(int(buy.x) + 12, int(buy.center().y), violet, 12));
    EXPECT_TRUE(probe.near(int(buy.x) + 2, int(buy.center().y), gold, 12));
    EXPECT_GT(probe.differing(buy, violet), 400) << "caption, icon and cost drawn";
    EXPECT_GT(probe.differing(later, violet), 200) << "caption drawn";
    EXPECT_GT(probe.differing(title, plate), 800) << "title drawn";
    EXPECT_GT(probe.differing(message, plate), 1500) << "message drawn";
    const engine::Rect icon = bounds(std::string("ContentSizeFitter/Buttons/") +
                                     popUp->buttons()[0]->object().name() + "/Content/CurrencyIcon");
    EXPECT_TRUE(probe.near(int(icon.center().x), int(icon.center().y) + 14, {245, 184, 61}, 12))
        << "ticket icon";
    ui->setTextMeasurer(&measurer);
}

} // namespace
} // namespace units_test
