#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteGeometry.h"

#include "TestFonts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

constexpr int kW = 320, kH = 240;

// Probes use y up, as drawing does.
struct Probe {
    const PixelBuffer& px;
    std::array<int, 4> at(int x, int y) const {
        const uint8_t* p = px.at(x, kH - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    bool near(int x, int y, int r, int g, int b, int tol = 3) const {
        auto c = at(x, y);
        return std::abs(c[0] - r) <= tol && std::abs(c[1] - g) <= tol && std::abs(c[2] - b) <= tol;
    }
    int darkPixels(Rect area) const {
        int n = 0;
        for (int y = int(area.y); y < int(area.yMax()); ++y)
            for (int x = int(area.x); x < int(area.xMax()); ++x)
                n += at(x, y)[0] < 100;
        return n;
    }
};

std::shared_ptr<Texture> checker() {
    PixelBuffer p(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool red = (x + y) % 2 == 0;
            uint8_t* c = p.at(x, y);
            c[0] = 255, c[1] = red ? 0 : 255, c[2] = red ? 0 : 255, c[3] = 255;
        }
    return std::make_shared<Texture>(std::move(p), "checker");
}

// 12x12: a 4-pixel green frame around a yellow centre.
std::shared_ptr<Sprite> framedSprite() {
    PixelBuffer p(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            bool border = x < 4 || y < 4 || x >= 8 || y >= 8;
            uint8_t* c = p.at(x, y);
            c[0] = border ? 0 : 255, c[1] = 200, c[2] = 0, c[3] = 255;
        }
    auto s = Sprite::fromTexture(std::make_shared<Texture>(std::move(p), "frame"));
    s->border = {4, 4, 4, 4};
    return s;
}

class SceneScreenshot : public testing::Test {
  protected:
    void SetUp() override {
        std::string latin = testing_fonts::latin();
        if (latin.empty()) GTEST_SKIP() << "no DejaVu font installed";
        ASSERT_TRUE(fonts.addFontFile("Sans", latin));
        auto r = SdlRenderer::createOffscreen(kW, kH, &fonts);
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r.value());
    }
    void drawText(const char* text, Rect rect, Color color, float size) {
        TextSettings s;
        s.font = "Sans";
        s.size = size;
        s.color = color;
        s.alignment = text_align::Center | text_align::Middle;
        // Lay out in the rect's own space (origin at its centre), then place it on screen.
        Rect local{-rect.w / 2, -rect.h / 2, rect.w, rect.h};
        TextLayoutResult laid = layoutText(text, s, local, fonts);
        renderer->drawText(laid, "Sans", Transform2D::translation(rect.center().x, rect.center().y), 1,
                           std::nullopt);
    }
    void quad(Rect r, Color c, const Sprite* sprite = nullptr, std::optional<Rect> clip = std::nullopt) {
        for (const LocalQuad& q :
             sprite && sprite->border.any() ? slicedQuads(r, *sprite) : simpleQuads(r, sprite, false))
            renderer->drawQuad(toDrawQuad(q, Transform2D{}, sprite, c, clip));
    }
    FontLibrary fonts;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SceneScreenshot, SmallSceneHasTheExpectedPixels) {
    renderer->beginFrame(Color::rgba8(20, 30, 60));
    auto tex = checker();
    auto image = Sprite::fromTexture(tex);
    quad({20, 140, 80, 80}, {1, 1, 1, 1}, image.get()); // image
    auto frame = framedSprite();
    quad({120, 140, 180, 80}, {1, 1, 1, 1}, frame.get());  // sliced image
    quad({20, 20, 140, 100}, Color::rgba8(220, 220, 220)); // plate
    drawText("Hi", {20, 20, 140, 100}, {0, 0, 0, 1}, 48);  // text in the plate
    Color buttonColour = Color::rgba8(50, 150, 250);
    Color pressed{buttonColour.r * 0.78f, buttonColour.g * 0.78f, buttonColour.b * 0.78f, 1};
    quad({180, 20, 120, 60}, pressed); // button, pressed tint
    drawText("OK", {180, 20, 120, 60}, {1, 1, 1, 1}, 28);
    quad({170, 90, 100, 40}, {1, 0, 0, 0.5f}, nullptr, Rect{170, 90, 50, 40}); // half clipped, half alpha
    renderer->endFrame();

    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels) << pixels.error();
    Probe p{*pixels};
    EXPECT_TRUE(p.near(5, 5, 20, 30, 60)) << "background";
    // The 4x4 checker over 80x80: 20-unit cells, red where x+y (texture rows from the top) is even.
    EXPECT_TRUE(p.near(30, 210, 255, 0, 0)) << "top-left cell of the texture is red";
    EXPECT_TRUE(p.near(50, 210, 255, 255, 255));
    EXPECT_TRUE(p.near(30, 190, 255, 255, 255));
    // Sliced: the 4-unit frame keeps its size on a 180x80 rect; the centre stretches.
    EXPECT_TRUE(p.near(121, 180, 0, 200, 0)) << "left border";
    EXPECT_TRUE(p.near(298, 180, 0, 200, 0)) << "right border";
    EXPECT_TRUE(p.near(210, 142, 0, 200, 0)) << "bottom border";
    EXPECT_TRUE(p.near(210, 218, 0, 200, 0)) << "top border";
    EXPECT_TRUE(p.near(210, 213, 255, 200, 0)) << "the centre reaches up to the top border";
    EXPECT_TRUE(p.near(126, 180, 255, 200, 0)) << "centre just inside the border";
    EXPECT_TRUE(p.near(210, 180, 255, 200, 0));
    // Plate with dark text in its middle and plain plate at its edge.
    EXPECT_TRUE(p.near(25, 25, 220, 220, 220));
    EXPECT_GT(p.darkPixels({60, 50, 60, 40}), 100) << "the text is drawn";
    EXPECT_EQ(p.darkPixels({20, 20, 25, 100}), 0) << "centred: nothing at the plate's left edge";
    // Button in its pressed tint, white caption.
    EXPECT_TRUE(p.near(183, 23, 39, 117, 195)) << "0.78 of (50,150,250)";
    int light = 0;
    for (int y = 35; y < 65; ++y)
        for (int x = 220; x < 260; ++x)
            light += p.at(x, y)[0] > 200;
    EXPECT_GT(light, 40) << "the caption is drawn";
    // Half alpha red over the background, only inside the clip.
    EXPECT_TRUE(p.near(180, 110, 138, 15, 30, 4)) << "blended";
    EXPECT_TRUE(p.near(240, 110, 20, 30, 60)) << "clipped away";

    std::filesystem::path out = std::filesystem::path(STORIES_BINARY_DIR) / "tests" / "engine" / "render";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(renderer->saveScreenshot((out / "scene.png").string()));
}

TEST_F(SceneScreenshot, RotatedQuadAndFreedTexturesRelease) {
    renderer->beginFrame({0, 0, 0, 1});
    // A 40x20 bar rotated 90 degrees about (160,120) stands upright.
    Transform2D t = Transform2D::trs({160, 120, 0}, 90, {1, 1, 1});
    renderer->drawQuad(toDrawQuad({Rect{-20, -10, 40, 20}, {}}, t, nullptr, {0, 1, 0, 1}, std::nullopt));
    auto pixels = renderer->readPixels();
    ASSERT_TRUE(pixels);
    Probe p{*pixels};
    EXPECT_TRUE(p.near(160, 138, 0, 255, 0));
    EXPECT_TRUE(p.near(170, 120, 0, 0, 0)) << "narrow after the turn";

    // A texture drawn once and then dropped must not be drawn from a stale upload.
    {
        auto tex = checker();
        auto s = Sprite::fromTexture(tex);
        quad({0, 0, 40, 40}, {1, 1, 1, 1}, s.get());
    }
    renderer->beginFrame({0, 0, 0, 1}); // releases the upload
    auto replaced = std::make_shared<Texture>(PixelBuffer(1, 1));
    const_cast<PixelBuffer&>(replaced->pixels()).fill(0, 0, 255, 255);
    auto s = Sprite::fromTexture(replaced);
    quad({0, 0, 40, 40}, {1, 1, 1, 1}, s.get());
    auto again = renderer->readPixels();
    ASSERT_TRUE(again);
    EXPECT_TRUE(Probe{*again}.near(10, 10, 0, 0, 255));
}

} // namespace
} // namespace engine
