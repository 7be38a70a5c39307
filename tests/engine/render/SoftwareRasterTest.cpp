// The CPU drawing loops against a per-channel reference of "over" blending, at widths that
// take both the four-pixel and the one-pixel paths, and the sampling of mirrored and
// clipped copies; copies that replace what is below against a reference drawn texel by
// texel, whichever loop they take.
#include "engine/render/SoftwareRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace engine {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Source over destination, straight alpha, rounded to the nearest byte.
Pixel reference(Pixel d, Pixel s) {
    // Worked: red 200 at alpha 128 over red 100 gives a = 0.502, then 100.4 + 49.8 = 150.2, stored
    // as 150.
    const double a = s[3] / 255.0;
    Pixel out;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::lround(s[k] * a + d[k] * (1 - a)));
    // Alpha adds the source's own alpha unweighted, so an opaque destination stays opaque: 128
    // over 255 gives 128 + 127 = 255.
    out[3] = static_cast<uint8_t>(std::lround(s[3] + d[3] * (1 - a)));
    return out;
}

// Owns the pixel bytes and points its raster at them. The vector starts zeroed, so a pixel no call
// has touched reads {0, 0, 0, 0}. The raster gets a raw pointer from the constructor, so a test
// that assigns a new vector to px has to attach again before it draws.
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

// Lets each channel, alpha included, differ by one step from the reference, which works in doubles
// and rounds once. Tests that need an exact result compare the pixels directly instead.
void expectNear(Pixel got, Pixel want, const char* what) {
    for (int k = 0; k < 4; ++k)
        EXPECT_LE(std::abs(got[k] - want[k]), 1) << what << " channel " << k;
}

// Widths 1 to 9 give every remainder of 0 to 3 pixels, both alone and after full groups of four: 3
// has no full group, 7 is a group and three more, 9 is two groups and one.
TEST(SoftwareRaster, BlendsMatchTheReferenceAtEveryWidth) {
    // The fixed seed gives the same bytes on every run. Adding or moving a call to byte() shifts
    // all the values drawn after it.
    std::mt19937 random(7);
    auto byte = [&] { return static_cast<uint8_t>(random() % 256); };
    for (int width = 1; width <= 9; ++width) {
        SCOPED_TRACE(width);
        Target t(width, 2);
        for (uint8_t& b : t.px)
            b = byte();
        // Taken before the first draw, because the reference needs the old destination for both
        // rows. The background's alpha is random too, so blending onto a translucent pixel is
        // covered as well.
        const std::vector<uint8_t> before = t.px;
        // Only the colour is random; alpha stays at 140 so that each width really blends and never
        // turns into a plain copy or a no-op.
        const RasterColor colour{byte(), byte(), byte(), 140};
        t.raster.fill(t.raster.bounds(), 0, 0, static_cast<float>(width), 1, colour);

        // A glyph's coverage at its own size under a translucent tint, on the second row.
        std::vector<uint8_t> coverage(static_cast<size_t>(width) * 4, 255);
        for (int x = 0; x < width; ++x)
            coverage[x * 4 + 3] = byte();
        // The last two values say that the image isn't known to be opaque and that its texels are
        // coverage, so the tint supplies the colour and the texel's alpha scales the tint's.
        const RasterImage glyph{coverage.data(), width, 1, false, true};
        const RasterColor tint{20, 200, 90, 180};
        const float w = static_cast<float>(width);
        // Each axis map reads: destination start and end, source start and end, then the range of
        // texels that may be read. The second map puts the image's single row on destination row 1
        // and leaves the filled row alone.
        t.raster.blit(t.raster.bounds(), {0, w, 0, w, 0, width}, {1, 2, 0, 1, 0, 1}, glyph, tint);

        for (int x = 0; x < width; ++x) {
            const uint8_t* d0 = &before[x * 4];
            expectNear(t.at(x, 0),
                       reference({d0[0], d0[1], d0[2], d0[3]}, {colour.r, colour.g, colour.b, colour.a}),
                       "fill");
            const uint8_t* d1 = &before[(width + x) * 4];
            // The tint's alpha scaled by the coverage: 200 under a tint alpha of 180 gives 141.2,
            // so 141 is the alpha the tint's colour is blended with.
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

    // The two copies share this target: the first writes columns 0 to 3, the second is held to
    // columns 5 and 6, so columns 4 and 7 must keep their zeros.
    Target t(8, 4);
    // Stretched to 4x4 and mirrored left to right.
    t.raster.blit(t.raster.bounds(), {0, 4, 2, 0, 0, 2}, {0, 4, 0, 2, 0, 2}, source, white);
    // The source runs from 2 down to 0 over four pixels, half a texel each. Pixel 0 samples at 2 -
    // 0.25 = 1.75, texel 1, which is green; pixel 3 samples at 0.25, texel 0, red.
    EXPECT_EQ(t.at(0, 0), green);
    EXPECT_EQ(t.at(3, 0), red);
    EXPECT_EQ(t.at(3, 3), blue);
    // Clipped to columns 5-6, fractional edges cover pixels by their centres.
    t.raster.blit({5, 0, 7, 4}, {4.4f, 8, 0, 2, 0, 2}, {0, 4, 0, 2, 0, 2}, source, white);
    // The centre of column 4 is 4.5, which is past the edge at 4.4, so it is the clip that keeps
    // this pixel empty. The clip's right end is exclusive, which leaves out column 7 as well.
    EXPECT_EQ(t.at(4, 0), none);
    EXPECT_EQ(t.at(5, 0), red);
    EXPECT_EQ(t.at(5, 2), blue);
    // Column 6 samples at (6.5 - 4.4) * 2 / 3.6 = 1.17 and row 2 at 2.5 * 0.5 = 1.25, so both axes
    // land on texel 1, the white one.
    EXPECT_EQ(t.at(6, 2), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(t.at(7, 0), none);
}

// The same seed gives the same bytes, so a test can build an expected picture and a target that
// start out identical without copying one to the other.
std::vector<uint8_t> noise(size_t bytes, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out(bytes);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(random());
    return out;
}

// The texel a copy shows at a pixel: sampled at the pixel's centre (in floats, as the raster
// samples), clamped to [lo, hi).
int texelAt(const AxisMap& m, int pixel) {
    // Source texels per destination pixel; negative for a mirrored copy. For {4, 17, 13, 0, 0, 13}
    // it is -1, and pixel 4 samples at 13 - 0.5 = 12.5, the last texel.
    const float k = (m.s1 - m.s0) / (m.d1 - m.d0);
    const float at = m.s0 + (static_cast<float>(pixel) + 0.5f - m.d0) * k;
    // The clamp also keeps the index valid for pixels outside the copy, for which one caller asks
    // before it checks coverage.
    return std::clamp(static_cast<int>(std::floor(at)), m.lo, m.hi - 1);
}

TEST(SoftwareRaster, OpaqueCopiesWriteTheTintedTexelOfEveryPixelTheyCover) {
    constexpr int kTw = 13, kTh = 9, kW = 37, kH = 23;
    std::vector<uint8_t> texels = noise(kTw * kTh * 4, 5);
    // Every texel has to be solid, since the same texels are also drawn with the image declared
    // opaque, and both ways must give one result.
    for (size_t i = 3; i < texels.size(); i += 4)
        texels[i] = 255;
    const RasterColor white{255, 255, 255, 255}, warm{200, 117, 31, 255};
    // One texel per pixel: pixel 3 samples at 0.5, texel 0, and pixel 15 at 12.5, texel 12.
    const AxisMap own{3, 16, 0, 13, 0, 13}, ownY{2, 11, 0, 9, 0, 9};
    struct Case {
        const char* what;
        AxisMap x, y;
        PixelBounds clip;
        RasterColor tint;
    };
    const PixelBounds all{0, 0, kW, kH};
    const Case cases[] = {
        {"own size", own, ownY, all, white},
        {"own size, half a pixel over", {3.5f, 16.5f, 0, 13, 0, 13}, {2.5f, 11.5f, 0, 9, 0, 9}, all, white},
        {"a little shrunk", {3, 15.6f, 0, 13, 0, 13}, ownY, all, white},
        {"a little stretched", {3, 16.9f, 0, 13, 0, 13}, {1, 11.4f, 0, 9, 0, 9}, all, white},
        {"stretched four times", {0, 36, 2, 11, 0, 13}, {0, 23, 1, 7, 0, 9}, all, white},
        {"stretched by half", {1, 20.5f, 0, 13, 0, 13}, ownY, all, white},
        {"shrunk by two", {2, 8.5f, 0, 13, 0, 13}, {1, 5.5f, 0, 9, 0, 9}, all, white},
        {"mirrored", {4, 17, 13, 0, 0, 13}, {3, 12, 9, 0, 0, 9}, all, white},
        {"a piece of the image", {5, 30, 4, 9, 4, 9}, {3, 20, 2, 7, 2, 7}, all, white},
        {"over the left and top edges", {-6.3f, 7, 0, 13, 0, 13}, {-4, 5, 0, 9, 0, 9}, all, white},
        {"over the right and bottom edges", {30, 43.2f, 0, 13, 0, 13}, {17.5f, 26.5f, 0, 9, 0, 9}, all, white},
        {"clipped on every side", {0, 36, 0, 13, 0, 13}, {0, 23, 0, 9, 0, 9}, {3, 2, 30, 19}, white},
        {"one column", {9, 10, 6, 7, 0, 13}, ownY, all, white},
        {"tinted", {1, 24, 0, 13, 0, 13}, {0, 18, 0, 9, 0, 9}, all, warm},
        {"tinted at own size, clipped", own, ownY, {5, 0, 14, 8}, warm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Same seed as the target below, so pixels outside the copy are expected to keep their
        // noise and a write beyond the edges or the clip fails the comparison.
        std::vector<uint8_t> want = noise(kW * kH * 4, 11);
        for (int y = std::max(c.clip.y0, 0); y < std::min(c.clip.y1, kH); ++y) {
            // Coverage is half open: the pixel firstCovered gives for the start is drawn, the one
            // it gives for the end is not. Copies that share an edge therefore never draw the same
            // pixel twice.
            if (y < SoftwareRaster::firstCovered(c.y.d0) || y >= SoftwareRaster::firstCovered(c.y.d1)) continue;
            for (int x = std::max(c.clip.x0, 0); x < std::min(c.clip.x1, kW); ++x) {
                if (x < SoftwareRaster::firstCovered(c.x.d0) || x >= SoftwareRaster::firstCovered(c.x.d1)) continue;
                const uint8_t* t = &texels[(static_cast<size_t>(texelAt(c.y, y)) * kTw + texelAt(c.x, x)) * 4];
                const uint8_t tint[4] = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
                for (int k = 0; k < 4; ++k)
                    want[(static_cast<size_t>(y) * kW + x) * 4 + k] =
                        static_cast<uint8_t>(std::lround(t[k] * tint[k] / 255.0));
            }
        }
        // Known opaque, the copy replaces; not known, it blends texels that turn out solid.
        for (bool known : {true, false}) {
            SCOPED_TRACE(known ? "known opaque" : "blended");
            Target t(kW, kH);
            t.px = noise(kW * kH * 4, 11);
            // The assignment above replaced the vector's storage, so the pointer attached by the
            // constructor no longer refers to px.
            t.raster.attach(t.px.data(), kW, kH, kW * 4);
            t.raster.blit(c.clip, c.x, c.y, RasterImage{texels.data(), kTw, kTh, known, false}, c.tint);
            // Exact over the whole buffer, without the one-step tolerance: a solid texel has to
            // come out unchanged by rounding even when it goes through blending.
            EXPECT_TRUE(t.px == want);
        }
    }
}

TEST(SoftwareRaster, ClearTexelsLeaveThePixelAndSolidOnesReplaceIt) {
    // Row 0: alphas in runs that start at every offset from the four-pixel groups, and lone
    // ones; row 1: solid but for one texel.
    const std::vector<uint8_t> alphas = {0,   0,   0,   0,   255, 255, 255, 255, 0,   0,   0, 128,
                                         255, 255, 255, 0,   0,   255, 0,   255, 7,   0,   0, 255,
                                         255, 255, 255, 255, 255, 254, 0,   0,   0,   0,   0, 1};
    const int n = static_cast<int>(alphas.size());
    // Two rows of texels at four bytes each, hence eight bytes per entry of alphas. Colours stay
    // random under clear texels too, so a clear texel that leaks its colour shows up.
    std::vector<uint8_t> texels = noise(alphas.size() * 8, 21);
    for (int i = 0; i < n; ++i) {
        texels[i * 4 + 3] = alphas[i];
        texels[(n + i) * 4 + 3] = i == 21 ? 200 : 255;
    }
    // The widest case starts at 2 and stretches 36 texels twice, ending at 74, so every case
    // leaves untouched pixels on the right to check.
    constexpr int kW = 80;
    struct Case {
        const char* what;
        float x0, scale; // where the row starts and pixels per texel
        int row;
        bool coverage;
        RasterColor tint;
    };
    const Case cases[] = {
        {"own size", 0, 1, 0, false, {255, 255, 255, 255}},
        {"own size, one pixel on", 1, 1, 0, false, {255, 255, 255, 255}},
        {"own size, three pixels on", 3, 1, 0, false, {255, 255, 255, 255}},
        {"stretched twice", 1, 2, 0, false, {255, 255, 255, 255}},
        {"stretched, solid but for one", 1, 2, 1, false, {255, 255, 255, 255}},
        {"stretched, tinted and faded", 2, 2, 0, false, {200, 150, 90, 230}},
        {"a little stretched", 1, 1.25f, 0, false, {255, 255, 255, 255}},
        {"a little stretched, faded", 0, 1.25f, 0, false, {255, 255, 255, 140}},
        {"solid but for one, tinted", 0, 1, 1, false, {250, 20, 100, 255}},
        {"coverage", 2, 1, 0, true, {90, 10, 240, 255}},
        {"coverage, faded", 1, 1, 0, true, {90, 10, 240, 200}},
        {"coverage stretched", 0, 2, 0, true, {90, 10, 240, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target t(kW, 1);
        t.px = noise(kW * 4, 3);
        t.raster.attach(t.px.data(), kW, 1, kW * 4);
        const std::vector<uint8_t> before = t.px;
        const float width = static_cast<float>(n) * c.scale, row = static_cast<float>(c.row);
        const RasterImage image{texels.data(), n, 2, false, c.coverage};
        const AxisMap across{c.x0, c.x0 + width, 0, static_cast<float>(n), 0, n};
        // The vertical map picks the texel row: the only pixel row samples at row + 0.5, halfway
        // into row 0 or row 1.
        t.raster.blit(t.raster.bounds(), across, {0, 1, row, row + 1, 0, 2}, image, c.tint);
        for (int x = 0; x < kW; ++x) {
            SCOPED_TRACE(x);
            const Pixel below{before[x * 4], before[x * 4 + 1], before[x * 4 + 2], before[x * 4 + 3]};
            const int i = texelAt(across, x);
            if (x < SoftwareRaster::firstCovered(across.d0) || x >= SoftwareRaster::firstCovered(across.d1)) {
                EXPECT_EQ(t.at(x, 0), below);
                continue;
            }
            const uint8_t* s = &texels[(c.row * n + i) * 4];
            const uint8_t tint[4] = {c.tint.r, c.tint.g, c.tint.b, c.tint.a};
            // The texel after tinting, which decides what is expected below. Coverage texels count
            // as white whatever colour they store. A solid texel under a tint alpha of 140 becomes
            // 140 and so moves to the partial case.
            Pixel source;
            for (int k = 0; k < 4; ++k)
                source[k] = static_cast<uint8_t>(std::lround((c.coverage && k < 3 ? 255 : s[k]) * tint[k] / 255.0));
            // Both ends are exact: at alpha 0 the destination keeps all four bytes, at 255 it
            // takes the source's. Only alphas between them get the tolerance.
            if (source[3] == 0)
                EXPECT_EQ(t.at(x, 0), below);
            else if (source[3] == 255)
                EXPECT_EQ(t.at(x, 0), source);
            else
                expectNear(t.at(x, 0), reference(below, source), "partial");
        }
    }
}

// The image is declared opaque but the tint has alpha 128, so the copy must not take the replacing
// route on the image's word alone.
TEST(SoftwareRaster, ATranslucentCopyOfAnOpaqueImageBlends) {
    const std::vector<uint8_t> texels = {10, 250, 30, 255, 200, 100, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    const RasterImage image{texels.data(), 4, 1, true, false};
    Target t(8, 1);
    // An opaque background whose colour bytes climb by 20 and wrap at 256: byte 8 is 250, byte 9
    // is 270 - 256 = 14.
    for (size_t i = 0; i < t.px.size(); ++i)
        t.px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : 90 + 20 * i);
    const std::vector<uint8_t> before = t.px;
    const RasterColor faded{255, 255, 255, 128};
    t.raster.blit(t.raster.bounds(), {2, 6, 0, 4, 0, 4}, {0, 1, 0, 1, 0, 1}, image, faded);
    for (int x = 2; x < 6; ++x) {
        const uint8_t* s = &texels[(x - 2) * 4];
        const uint8_t* d = &before[x * 4];
        expectNear(t.at(x, 0), reference({d[0], d[1], d[2], d[3]}, {s[0], s[1], s[2], 128}), "translucent");
    }
}

} // namespace
} // namespace engine
