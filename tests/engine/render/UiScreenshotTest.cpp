// A small template drawn through the tree offscreen: a plain image, a sliced frame, text on
// a plate and a button, probed at chosen pixels, pressed, and written as a PNG.
#include "engine/core/Template.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/UiAssets.h"
#include "engine/render/UiRenderPass.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

#include "TestFonts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

// The offscreen picture and the UI's screen both take this size, so positions in the templates can
// be probed directly as pixels.
constexpr int kW = 360, kH = 640;

// 12x12: a 4-pixel green frame around a yellow centre, sliced at 4.
std::shared_ptr<Sprite> framedSprite() {
    PixelBuffer p(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool border = x < 4 || y < 4 || x >= 8 || y >= 8;
            uint8_t* c = p.at(x, y);
            c[0] = border ? 0 : 255, c[1] = 200, c[2] = 0, c[3] = 255;
        }
    auto s = Sprite::fromTexture(std::make_shared<Texture>(std::move(p), "frame"), "test/frame");
    // Matches the painted frame's width, so the green stays 4 units wide at any size and only the
    // yellow centre stretches.
    s->border = {4, 4, 4, 4};
    return s;
}

// 2x1: red on the left, blue on the right.
std::shared_ptr<Sprite> twoTone() {
    // Sets only the channels that aren't zero; the probes for pure red and pure blue need the
    // others to start at 0.
    PixelBuffer p(2, 1);
    p.at(0, 0)[0] = 255, p.at(0, 0)[3] = 255;
    p.at(1, 0)[2] = 255, p.at(1, 0)[3] = 255;
    return Sprite::fromTexture(std::make_shared<Texture>(std::move(p), "twotone"), "test/twotone");
}

// With anchors and pivot at 0, anchoredPosition is the lower-left corner, y up: Picture covers x
// 20 to 120 and y 500 to 600. Button is centred by its 0.5 anchor and pivot, so it covers x 80 to
// 280 and y 100 to 200. Label fills Plate less 20 units each way, which gives x 30 to 330 and y
// 310 to 410. The probes below depend on these numbers.
const char* kTemplate = R"({
  "name": "Screen",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"color": [0.1, 0.1, 0.3, 1]}}]},
    {"name": "Picture", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                 "anchoredPosition": [20, 500], "sizeDelta": [100, 100]},
     "components": [{"type": "Image", "fields": {"sprite": {"kind": "sprite", "path": "test/twotone"}}}]},
    {"name": "Frame", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [160, 500], "sizeDelta": [180, 100]},
     "components": [{"type": "Image", "fields": {"type": 1, "sprite": {"kind": "sprite", "path": "test/frame"}}}]},
    {"name": "Plate", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                               "anchoredPosition": [20, 300], "sizeDelta": [320, 120]},
     "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 1]}}],
     "children": [
       {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
        "components": [{"type": "Text", "fields": {"text": "Hello plate", "font": "Sans", "fontSize": 40,
                                                   "alignment": 514, "color": [0, 0, 0, 1]}}]}]},
    {"name": "Button", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                "anchoredPosition": [0, 100], "sizeDelta": [200, 100]},
     "components": [{"type": "Image", "fields": {"color": [0.2, 0.8, 0.2, 1]}}, {"type": "Button"}],
     "children": [
       {"name": "Caption", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Text", "fields": {"text": "OK", "font": "Sans", "fontSize": 36,
                                                   "alignment": 514, "pointerTarget": false}}]}]}
  ]})";

// Sets up an engine, a UI and an offscreen renderer for each test. A test instantiates a template,
// steps the clock to have it laid out and drawn, then reads the pixels back.
class UiScreenshot : public testing::Test {
  protected:
    void SetUp() override {
        std::string latin = testing_fonts::latin();
        // A skip or a failed assertion here keeps the test body from running, so the tests can use
        // renderer and pass without checking them for null.
        if (latin.empty()) GTEST_SKIP() << "no DejaVu font installed";
        // The name has to match the "font" field of the templates.
        ASSERT_TRUE(fonts.addFontFile("Sans", latin));
        auto r = SdlRenderer::createOffscreen(kW, kH, &fonts);
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r.value());
        ui.setScreenSize({kW, kH});
        // Layout measures with the same fonts the renderer draws with, so lines are placed by the
        // sizes of the glyphs that appear.
        ui.setTextMeasurer(&fonts);
        // The keys are the "path" values of the template's sprite fields.
        assets.addSprite("test/frame", framedSprite());
        assets.addSprite("test/twotone", twoTone());
        assets.install(engine);
        // Comes last because it takes a reference to the renderer, which exists only after
        // createOffscreen has succeeded.
        pass = std::make_unique<UiRenderPass>(engine, *renderer);
    }
    std::array<int, 3> at(const PixelBuffer& px, int x, int y) const {
        const uint8_t* p = px.at(x, kH - 1 - y); // probes use y up
        return {p[0], p[1], p[2]};
    }
    // Counts by the red channel alone, so a colour with red below 100 is dark whatever its green
    // and blue. The area's upper and right ends are exclusive.
    int darkPixels(const PixelBuffer& px, Rect area) const {
        int n = 0;
        for (int y = int(area.y); y < int(area.yMax()); ++y)
            for (int x = int(area.x); x < int(area.xMax()); ++x)
                n += at(px, x, y)[0] < 100;
        return n;
    }

    // Declaration order matters: the engine holds the clock's address, and the pass is built on
    // the engine and the renderer. Members are destroyed in reverse, so the pass goes first and
    // the clock last.
    ManualClock clock;
    Engine engine{&clock};
    FontLibrary fonts;
    UiSystem ui{engine};
    // No packed resources here; the sprites are the ones SetUp adds.
    UiAssets assets{nullptr};
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<UiRenderPass> pass;
};

// Accepts 4 steps either way per channel, which absorbs rounding such as 0.1 * 255 = 25.5 for an
// expected 26.
MATCHER_P3(Rgb, r, g, b, "") {
    return std::abs(arg[0] - r) <= 4 && std::abs(arg[1] - g) <= 4 && std::abs(arg[2] - b) <= 4;
}

TEST_F(UiScreenshot, TemplateDrawnThroughTheTree) {
    auto tpl = Template::parse(kTemplate);
    ASSERT_TRUE(tpl) << tpl.error();
    Object& screen = instantiate(tpl.value());
    // One step runs a frame, and the pass draws in it; reading the pixels before it would not show
    // the new screen.
    clock.step();
    auto px = renderer->readPixels();
    ASSERT_TRUE(px) << px.error();
    const PixelBuffer& p = px.value();

    // Points are chosen from the template's rects: Picture changes colour at x = 70, so 40 and 100
    // fall on either side. Frame starts at x = 160 and ends at y = 600, so 162 and 598 lie inside
    // its 4-unit border.
    struct Probe {
        const char* what;
        int x, y;
        int r, g, b;
    } probes[] = {
        {"background", 5, 5, 26, 26, 77},
        {"picture left half", 40, 550, 255, 0, 0},
        {"picture right half", 100, 550, 0, 0, 255},
        {"frame border keeps 4 units", 162, 550, 0, 200, 0},
        {"frame centre stretched", 250, 550, 255, 200, 0},
        {"frame top border", 250, 598, 0, 200, 0},
        {"plate edge", 25, 305, 255, 255, 255},
        {"button body", 100, 110, 51, 204, 51},
    };
    for (const Probe& pr : probes)
        EXPECT_THAT(at(p, pr.x, pr.y), Rgb(pr.r, pr.g, pr.b)) << pr.what;
    EXPECT_GT(darkPixels(p, {40, 320, 280, 80}), 200) << "the label's glyphs on the plate";
    EXPECT_GT(darkPixels(p, {80, 100, 200, 100}), 0) << "the caption";

    // Held down, the button shows its pressed tint at once.
    Object* button = screen.findPath("Button");
    ASSERT_NE(button, nullptr);
    // Near the button's lower-left corner, clear of the centred caption, and the same point the
    // "button body" probe read before the press.
    ui.input().pointerDown({100, 110});
    clock.step();
    auto held = renderer->readPixels();
    ASSERT_TRUE(held);
    // The body colour times 0.78: 51 gives 39.8 and 204 gives 159.1.
    EXPECT_THAT(at(held.value(), 100, 110), Rgb(40, 159, 40));

    std::filesystem::path out = std::filesystem::path(STORIES_BINARY_DIR) / "tests" / "engine" / "render";
    std::filesystem::create_directories(out);
    // Released and stepped once more before the picture is saved, so the file isn't taken from the
    // held frame.
    ui.input().pointerUp({100, 110});
    clock.step();
    auto saved = renderer->saveScreenshot((out / "ui_template.png").string());
    ASSERT_TRUE(saved) << saved.error();
    // file_size throws when the file isn't there, so this also checks that the PNG was written
    // where expected.
    EXPECT_GT(std::filesystem::file_size(out / "ui_template.png"), 1000u);
}

// A white label on a white plate, with an outline component whose colour and distance the
// case gives (none: no component).
std::string outlinedLabel(const char* outlineFields) {
    // Starts with a comma because it follows the Text entry in the same components array. A null
    // argument leaves the array with Text alone.
    std::string outline = outlineFields ? std::string(R"(, {"type": "TextOutline", "fields": )") + outlineFields + "}" : "";
    return std::string(R"({"name": "Screen", "components": [{"type": "Canvas"}], "children": [
      {"name": "Plate", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                 "anchoredPosition": [20, 300], "sizeDelta": [320, 120]},
       "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 1]}}],
       "children": [
         {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]},
          "components": [{"type": "Text", "fields": {"text": "Outlined", "font": "Sans", "fontSize": 40,
                                                     "alignment": 514, "color": [1, 1, 1, 1]}})") +
           outline + "]}]}]}";
}

// Label and plate are both white, so any red inside the label can only come from the outline. The
// case with alpha 0 has the component but must look the same as having none.
TEST_F(UiScreenshot, TextOutlineIsDrawnUnderTheGlyphsInItsColour) {
    struct Case {
        const char* what;
        const char* outline;
        bool red;
    };
    const Case cases[] = {
        {"no outline", nullptr, false},
        {"red outline", R"({"effectColor": [1, 0, 0, 1], "effectDistance": [2, -2]})", true},
        {"outline of alpha 0", R"({"effectColor": [1, 0, 0, 0], "effectDistance": [2, -2]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto tpl = Template::parse(outlinedLabel(c.outline));
        ASSERT_TRUE(tpl) << tpl.error();
        Object& screen = instantiate(tpl.value());
        clock.step();
        auto px = renderer->readPixels();
        ASSERT_TRUE(px) << px.error();
        int red = 0, white = 0;
        // Exactly the label's rect, 300 by 100 units, which lies wholly on the plate.
        for (int y = 310; y < 410; ++y)
            for (int x = 30; x < 330; ++x) {
                auto rgb = at(px.value(), x, y);
                // Strict enough to leave out the pink pixels where red blends into white.
                red += rgb[0] > 200 && rgb[1] < 90 && rgb[2] < 90;
                white += rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 240;
            }
        if (c.red)
            EXPECT_GT(red, 100) << "the outline shows round the white glyphs";
        else
            EXPECT_EQ(red, 0);
        EXPECT_GT(white, 1000) << "the plate and the glyphs themselves stay white";
        // Removes this case's screen before the next is built; otherwise the screens of several
        // cases would be drawn together and an earlier red outline could be counted again.
        destroy(screen);
        clock.step();
    }
}

// A mask's clip is widened to whole pixels, so an image that ends a little before the mask
// still draws the pixel column the two share; one wholly past it draws nothing.
TEST_F(UiScreenshot, AnImageJustOutsideItsMaskDrawsThePixelsTheMaskWidensTo) {
    // Mask spans x 100.9 to 150.9. Before sits 10.2 to the left and spans 90.7 to 100.7, so the
    // two don't overlap, yet both touch pixel column 100. Past spans 160.9 to 170.9, beyond the
    // mask even after widening.
    auto tpl = Template::parse(R"({
      "name": "Screen",
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 1]}}]},
        {"name": "Mask", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                  "anchoredPosition": [100.9, 300], "sizeDelta": [50, 50]},
         "components": [{"type": "RectMask"}],
         "children": [
           {"name": "Before", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                       "anchoredPosition": [-10.2, 0], "sizeDelta": [10, 50]},
            "components": [{"type": "Image", "fields": {"color": [1, 0, 0, 1]}}]},
           {"name": "Past", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                     "anchoredPosition": [60, 0], "sizeDelta": [10, 50]},
            "components": [{"type": "Image", "fields": {"color": [0, 1, 0, 1]}}]}]}
      ]})");
    ASSERT_TRUE(tpl) << tpl.error();
    instantiate(tpl.value());
    clock.step();
    auto px = renderer->readPixels();
    ASSERT_TRUE(px) << px.error();
    EXPECT_THAT(at(px.value(), 100, 320), Rgb(255, 0, 0)) << "the shared pixel column";
    // Before reaches over column 99 too, so black here shows that the clip widens to column 100
    // and no further.
    EXPECT_THAT(at(px.value(), 99, 320), Rgb(0, 0, 0)) << "left of the mask";
    // Runs from the mask's last widened column across all the columns Past would fill if it
    // weren't clipped.
    for (int x = 150; x < 175; ++x)
        EXPECT_THAT(at(px.value(), x, 320), Rgb(0, 0, 0)) << x;
}

} // namespace
} // namespace engine
