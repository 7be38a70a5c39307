// The CPU drawing loops against a per-channel reference of "over" blending, at widths that
// take both the four-pixel and the one-pixel paths, and the sampling of mirrored and
// clipped copies.
#include "engine/render/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Source over destination, straight alpha, rounded to the nearest byte.
Pixel reference(Pixel d, Pixel s) {
    const double a = s[3] / 255.0;
    Pixel out;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::lround(s[k] * a + d[k] * (1 - a)));
    out[3] = static_cast<uint8_t>(std::lround(s[3] + d[3] * (1 - a)));
    return out;
}

struct Target {
    int w, h;
    std::vector<uint8_t> px;
    SoftwareRaster raster;
    Target(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4) {
        raster.attach(px.data(), w, h, w * 4);
    }
    Pixel at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

void expectNear(Pixel got, Pixel want, const char* what) {
    for (int k = 0; k < 4; ++k)
        EXPECT_LE(std::abs(got[k] - want[k]), 1) << what << " channel " << k;
}

TEST(SoftwareRaster, BlendsMatchTheReferenceAtEveryWidth) {
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<uint8_t>(random() % 256); };
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE(width);
        Target t(width, 2);
        for (uint8_t& b : t.px)
            b = byte();
        const std::vector<uint8_t> before = t.px;
        const RasterColor colour{byte(), byte(), byte(), 140};
        t.raster.fill(t.raster.bounds(), 0, 0, static_cast<float>(width), 1, colour);

        // A glyph's coverage at its own size under a translucent tint, on the second row.
        std::vector<uint8_t> coverage(static_cast<size_t>(width) * 4, 255);
        for (int x = 0; x < width; ++x)
            coverage[x * 4 + 3] = byte();
        const RasterImage glyph{coverage.data(), width, 1, false, true};
        const RasterColor tint{20, 200, 90, 180};
        const float w = static_cast<float>(width);
        t.raster.blit(t.raster.bounds(), {0, w, 0, w, 0, width}, {1, 2, 0, 1, 0, 1}, glyph, tint);

        for (int x = 0; x < width; ++x) {
            const uint8_t* d0 = &before[x * 4];
            expectNear(t.at(x, 0),
                       reference({d0[0], d0[1], d0[2], d0[3]}, {colour.r, colour.g, colour.b, colour.a}),
                       "fill");
            const uint8_t* d1 = &before[(width + x) * 4];
            const auto a = static_cast<uint8_t>(std::lround(coverage[x * 4 + 3] * tint.a / 255.0));
            expectNear(t.at(x, 1), reference({d1[0], d1[1], d1[2], d1[3]}, {tint.r, tint.g, tint.b, a}),
                       "glyph");
        }
    }
}

TEST(SoftwareRaster, CopiesSampleTexelCentresMirroredAndClipped) {
    // 2x2: red, green / blue, white.
    const std::vector<uint8_t> image = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const RasterImage source{image.data(), 2, 2, true, false};
    const RasterColor white{255, 255, 255, 255};
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, none{0, 0, 0, 0};

    Target t(8, 4);
    // Stretched to 4x4 and mirrored left to right.
    t.raster.blit(t.raster.bounds(), {0, 4, 2, 0, 0, 2}, {0, 4, 0, 2, 0, 2}, source, white);
    EXPECT_EQ(t.at(0, 0), green);
    EXPECT_EQ(t.at(3, 0), red);
    EXPECT_EQ(t.at(3, 3), blue);
    // Clipped to columns 5-6, fractional edges cover pixels by their centres.
    t.raster.blit({5, 0, 7, 4}, {4.4f, 8, 0, 2, 0, 2}, {0, 4, 0, 2, 0, 2}, source, white);
    EXPECT_EQ(t.at(4, 0), none);
    EXPECT_EQ(t.at(5, 0), red);
    EXPECT_EQ(t.at(5, 2), blue);
    EXPECT_EQ(t.at(6, 2), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(t.at(7, 0), none);
}

} // namespace
} // namespace engine
