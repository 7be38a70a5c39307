// Button text that reads on its face: the skin's colour kept where it contrasts enough with
// the face picture, else cream on a dark face and ink on a light one.
#include "reading/FaceContrast.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<engine::Sprite> FaceOf(uint8_t r, uint8_t g, uint8_t b) {
    engine::PixelBuffer pixels(8, 8);
    pixels.fill(r, g, b, 255);
    // A transparent corner does not count towards the face's colour.
    pixels.at(0, 0)[3] = 0;
    pixels.at(0, 0)[0] = 255;
    return engine::Sprite::fromTexture(std::make_shared<engine::Texture>(std::move(pixels)), "face");
}

constexpr engine::Color kCream{0xF6 / 255.0f, 0xE7 / 255.0f, 0xC1 / 255.0f, 1};
constexpr engine::Color kInk{0x2A / 255.0f, 0x22 / 255.0f, 0x38 / 255.0f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

} // namespace

TEST(FaceContrast, TextColourOnAFace) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::Sprite> face;
        engine::Color tint, text, expected;
    };
    const engine::Color darkRed{0.35f, 0.05f, 0.08f, 1};
    const std::vector<Case> cases = {
        {"cream on a white face turns ink", FaceOf(255, 255, 255), kWhite, kCream, kInk},
        {"dark text on a dark heart face turns cream", FaceOf(120, 20, 30), kWhite, darkRed, kCream},
        {"dark text on a light face stays", FaceOf(240, 230, 200), kWhite, darkRed, darkRed},
        {"a grey lock tint darkens the face", FaceOf(255, 255, 255), {0.2f, 0.2f, 0.2f, 1}, kInk, kCream},
        {"without a picture the tint is the face", nullptr, kWhite, kCream, kInk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Color got = ReadableTextColor(c.face.get(), c.tint, c.text);
        EXPECT_TRUE(Same(got, c.expected)) << got.r << " " << got.g << " " << got.b;
        EXPECT_GE(ContrastRatio(got, MeanFaceColor(c.face.get(), c.tint)), 4.5f);
    }
}

TEST(FaceContrast, MeanColourSkipsTransparentPixelsAndReadsTheSpriteRegionOnly) {
    engine::PixelBuffer pixels(4, 2);
    pixels.fill(0, 0, 0, 0);
    for (int x = 0; x < 4; ++x) {
        uint8_t* top = pixels.at(x, 0); // the texture's top row is the sprite region below
        top[0] = 200, top[1] = 100, top[2] = 50, top[3] = 255;
    }
    auto texture = std::make_shared<engine::Texture>(std::move(pixels));
    engine::Sprite sprite;
    sprite.texture = texture;
    sprite.rect = {0, 1, 4, 1}; // the upper row, y counted from the bottom
    const engine::Color mean = MeanFaceColor(&sprite, kWhite);
    EXPECT_NEAR(mean.r, 200 / 255.0f, 1e-3);
    EXPECT_NEAR(mean.g, 100 / 255.0f, 1e-3);
    EXPECT_NEAR(mean.b, 50 / 255.0f, 1e-3);
}
