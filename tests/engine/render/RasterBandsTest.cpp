// Drawing the offscreen frame in bands of rows: a recorded command list replayed band by
// band gives the pixels of drawing it at once, also with the pixels that later opaque draws
// cover left out, and the renderer gives the same frame with any number of raster threads,
// SDL-drawn turned quads kept in their place in the order.
#include "engine/render/RasterCommands.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/SdlRenderer.h"

#include "TestFonts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr int kW = 97, kH = 83; // odd sizes: bands of uneven height, rows not a multiple of four

std::vector<uint8_t> randomImage(int w, int h, uint32_t seed, bool opaque) {
    std::mt19937 random(seed);
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = (opaque && i % 4 == 3) ? 255 : static_cast<uint8_t>(random());
    return px;
}

// Draws a scene either straight into a raster or into a command list; the same calls.
template <class Sink>
void scene(Sink&& draw, const RasterImage& photo, const RasterImage& plate, const RasterImage& glyph) {
    const PixelBounds all{0, 0, kW, kH};
    draw.clear(RasterColor{10, 20, 30, 255});
    draw.fill(all, 3.3f, 2.6f, 90.2f, 70.4f, RasterColor{200, 40, 90, 255});
    // Overlapping translucent fills, one clipped across many band edges.
    draw.fill(all, 10, 5, 60, 80, RasterColor{30, 220, 60, 120});
    draw.fill(PixelBounds{20, 9, 75, 61}, 0, 0, kW, kH, RasterColor{250, 250, 10, 77});
    // A stretched opaque image (rows repeat), and a shrunk mirrored one under a tint.
    draw.blit(all, AxisMap{5.5f, 80.5f, 0, 6, 0, 6}, AxisMap{1, 78, 0, 6, 0, 6}, plate,
              RasterColor{255, 255, 255, 255});
    draw.blit(PixelBounds{0, 30, kW, 47}, AxisMap{40, 95, 32, 0, 0, 32}, AxisMap{12, 66, 0, 32, 0, 32}, photo,
              RasterColor{255, 180, 120, 200});
    // Glyph coverage at its own size, one per line, some crossing the clip's edges.
    for (int i = 0; i < 6; ++i) {
        const float x = 3.0f + 14 * i, y = 4.0f + 13 * i;
        draw.blit(PixelBounds{0, 0, kW, 70}, AxisMap{x, x + 11, 0, 11, 0, 11},
                  AxisMap{y, y + 15, 0, 15, 0, 15}, glyph,
                  RasterColor{static_cast<uint8_t>(40 * i), 30, 200, static_cast<uint8_t>(255 - 30 * i)});
    }
    draw.fill(all, 0, 0, kW, kH, RasterColor{0, 0, 0, 153}); // a dim over everything
}

struct Direct {
    SoftwareRaster& raster;
    void clear(RasterColor c) { raster.clear(c); }
    void fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c) {
        raster.fill(clip, x0, y0, x1, y1, c);
    }
    void blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y, const RasterImage& image,
              RasterColor t) {
        raster.blit(clip, x, y, image, t);
    }
};

struct Recorded {
    RasterCommandList& list;
    void clear(RasterColor c) { list.clear(c); }
    void fill(const PixelBounds& clip, float x0, float y0, float x1, float y1, RasterColor c) {
        list.fill(clip, x0, y0, x1, y1, c);
    }
    void blit(const PixelBounds& clip, const AxisMap& x, const AxisMap& y, const RasterImage& image,
              RasterColor t) {
        list.blit(clip, x, y, image, t, nullptr);
    }
};

TEST(RasterCommandList, ReplayedInBandsGivesThePixelsOfDrawingAtOnce) {
    const std::vector<uint8_t> photoPx = randomImage(32, 32, 1, false), platePx = randomImage(6, 6, 2, true),
                               glyphPx = randomImage(11, 15, 3, false);
    const RasterImage photo{photoPx.data(), 32, 32, false, false};
    const RasterImage plate{platePx.data(), 6, 6, true, false};
    const RasterImage glyph{glyphPx.data(), 11, 15, false, true};

    const int pitch = kW * 4 + 12; // rows with padding, as a surface may have
    std::vector<uint8_t> want(static_cast<size_t>(pitch) * kH, 0xEE);
    SoftwareRaster direct;
    direct.attach(want.data(), kW, kH, pitch);
    scene(Direct{direct}, photo, plate, glyph);

    RasterCommandList list;
    scene(Recorded{list}, photo, plate, glyph);
    for (int rows : {1, 4, 7, 16, 40, kH}) {
        SCOPED_TRACE(rows);
        std::vector<uint8_t> got(want.size(), 0xEE);
        SoftwareRaster raster;
        raster.attach(got.data(), kW, kH, pitch);
        // Bands from the bottom up: the order of the bands does not matter either.
        for (int y0 = (kH - 1) / rows * rows; y0 >= 0; y0 -= rows)
            list.replay(raster, PixelBounds{0, y0, kW, std::min(kH, y0 + rows)});
        EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size())) << "banded frame differs";
    }
}

// Opaque draws over earlier ones in every relation: containing them, overlapping one side or
// a corner, touching without overlapping, equal; a clear over what came first; pieces of a framed
// image whose texels are all solid, all clear or solid but for the texel beside them; and
// draws that look opaque but are not (a faded tint, coverage, an empty texel range).
template <class Sink>
void coveredScene(Sink&& draw, const RasterImage& framed, const RasterImage& photo, const RasterImage& plate,
                  const RasterImage& glyph) {
    const PixelBounds all{0, 0, kW, kH};
    const RasterColor white{255, 255, 255, 255};
    auto image = [&](const RasterImage& im, float x0, float y0, float x1, float y1, int u0, int v0, int u1,
                     int v1, RasterColor tint = {255, 255, 255, 255}, PixelBounds clip = {0, 0, kW, kH}) {
        draw.blit(clip, AxisMap{x0, x1, static_cast<float>(u0), static_cast<float>(u1), u0, u1},
                  AxisMap{y0, y1, static_cast<float>(v0), static_cast<float>(v1), v0, v1}, im, tint);
    };
    draw.fill(all, 0, 0, kW, kH, RasterColor{40, 50, 60, 255});
    draw.fill(all, 5, 5, 60, 50, RasterColor{200, 30, 30, 140});
    draw.clear(RasterColor{70, 0, 20, 255});
    draw.fill(all, 5, 5, 60, 50, RasterColor{200, 30, 30, 140});
    image(photo, 20, 10, 70, 60, 0, 0, 32, 32, {255, 200, 100, 230});
    for (int i = 0; i < 6; ++i) // glyphs under the plates below
        image(glyph, 8.0f + 13 * i, 20.0f + 9 * i, 19.0f + 13 * i, 35.0f + 9 * i, 0, 0, 11, 15,
              {30, 200, 90, 255});
    draw.fill(all, 30, 30, 45, 45, RasterColor{90, 90, 250, 255});       // inside the photo
    image(plate, 50, 2, 96, 20, 0, 0, 6, 6);                            // over the photo's top right
    image(plate, 12.5f, 40.5f, 33.5f, 70.5f, 0, 0, 6, 6, white, {14, 0, 31, kH}); // a corner, clipped
    draw.fill(all, 70, 10, 80, 60, RasterColor{10, 250, 10, 255});       // touching the photo's right
    draw.fill(all, 30, 30, 45, 45, RasterColor{250, 250, 0, 90});        // translucent over an opaque
    draw.fill(all, 30, 30, 45, 45, RasterColor{0, 120, 120, 255});       // and the same rect again
    image(plate, 0, 60, 40, 80, 0, 0, 6, 6, {255, 255, 255, 254});       // faded: blends
    image(glyph, 60, 60, 71, 75, 0, 0, 11, 15, {255, 255, 255, 255});   // coverage: blends
    draw.blit(all, AxisMap{0, 50, 0, 0, 3, 3}, AxisMap{0, 50, 0, 6, 0, 6}, plate, white); // no texels
    // A framed image: its centre is solid, its border half clear; each piece on the photo.
    image(framed, 40, 62, 56, 78, 3, 3, 9, 9);  // the solid centre
    image(framed, 60, 40, 80, 60, 2, 3, 9, 9);  // with the border texel on the left
    image(framed, 80, 40, 96, 56, 3, 3, 10, 9); // with the border texel on the right
    image(framed, 5, 45, 25, 65, 0, 0, 3, 3);   // a corner, all clear
    draw.fill(all, 2, 2, 40, 40, RasterColor{120, 60, 30, 200});
    image(photo, 10, 10, 90, 75, 0, 0, 32, 32, {255, 255, 255, 180});
    // Many small opaque squares over one large draw: more pieces than it is cut into.
    for (int i = 0; i < 40; ++i)
        draw.fill(all, 5.0f + (i % 8) * 11, 8.0f + (i / 8) * 14, 9.0f + (i % 8) * 11, 13.0f + (i / 8) * 14,
                  RasterColor{static_cast<uint8_t>(6 * i), 80, 160, 255});
    image(plate, 44, 0, 70, kH, 0, 0, 6, 6); // a column over the squares
}

TEST(RasterCommandList, LeavingOutCoveredPixelsGivesThePixelsOfDrawingEverything) {
    // 12x12: a clear 3-texel border with a few partial texels, a solid centre.
    std::vector<uint8_t> framedPx = randomImage(12, 12, 4, true);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 3 || y < 3 || x >= 9 || y >= 9) framedPx[(y * 12 + x) * 4 + 3] = 0;
    framedPx[(5 * 12 + 2) * 4 + 3] = 128;
    framedPx[(6 * 12 + 9) * 4 + 3] = 255;
    framedPx[(4 * 12 + 9) * 4 + 3] = 30;
    const std::vector<uint8_t> photoPx = randomImage(32, 32, 1, false), platePx = randomImage(6, 6, 2, true),
                               glyphPx = randomImage(11, 15, 3, false);
    const RasterImage framed{framedPx.data(), 12, 12, false, false};
    const RasterImage photo{photoPx.data(), 32, 32, false, false};
    const RasterImage plate{platePx.data(), 6, 6, true, false};
    const RasterImage glyph{glyphPx.data(), 11, 15, false, true};

    const int pitch = kW * 4 + 8;
    std::vector<uint8_t> want(static_cast<size_t>(pitch) * kH, 0xEE);
    SoftwareRaster direct;
    direct.attach(want.data(), kW, kH, pitch);
    coveredScene(Direct{direct}, framed, photo, plate, glyph);

    RasterCommandList list;
    coveredScene(Recorded{list}, framed, photo, plate, glyph);
    list.dropCovered();
    for (int rows : {1, 5, 16, kH}) {
        SCOPED_TRACE(rows);
        std::vector<uint8_t> got(want.size(), 0xEE);
        SoftwareRaster raster;
        raster.attach(got.data(), kW, kH, pitch);
        for (int y0 = 0; y0 < kH; y0 += rows)
            list.replay(raster, PixelBounds{0, y0, kW, std::min(kH, y0 + rows)});
        EXPECT_EQ(0, std::memcmp(got.data(), want.data(), got.size())) << "frame differs";
    }
}

TEST(RasterWorkers, RunsEveryTaskOnceOnAThreadOfItsOwn) {
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        RasterWorkers workers(threads);
        ASSERT_EQ(threads, workers.threads());
        for (int tasks : {0, 1, 5, 64}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<std::atomic<int>> hits(static_cast<size_t>(tasks));
                std::atomic<bool> badThread{false};
                workers.run(tasks, [&](int task, int thread) {
                    hits[static_cast<size_t>(task)].fetch_add(1);
                    if (thread < 0 || thread >= threads) badThread = true;
                });
                for (int t = 0; t < tasks; ++t)
                    ASSERT_EQ(1, hits[static_cast<size_t>(t)].load()) << "task " << t;
                EXPECT_FALSE(badThread);
            }
        }
    }
}

// A frame through the renderer: fills, a stretched and a shrunk texture, glyphs, a turned
// quad in the middle, and a translucent rect over the turned quad's corner.
PixelBuffer drawFrame(int threads, FontLibrary& fonts, const std::shared_ptr<const Texture>& photo) {
    constexpr int w = 240, h = 300;
    auto created = SdlRenderer::createOffscreen(w, h, &fonts, threads);
    EXPECT_TRUE(created) << created.error();
    if (!created) return {};
    SdlRenderer& r = *created.value();
    EXPECT_EQ(threads, r.rasterThreads());
    const std::array<Vec2, 4> fullUv = {Vec2{0, 1}, Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}};
    auto rect = [&](Rect q, Color c, std::shared_ptr<const Texture> tex = nullptr,
                    std::optional<Rect> clip = std::nullopt) {
        r.drawQuad({{Vec2{q.x, q.y}, Vec2{q.x, q.yMax()}, Vec2{q.xMax(), q.yMax()}, Vec2{q.xMax(), q.y}},
                    fullUv,
                    std::move(tex),
                    c,
                    clip});
    };
    r.beginFrame(Color::rgba8(15, 25, 35));
    rect({10, 10, 220, 280}, {0.9f, 0.3f, 0.2f, 0.7f});
    rect({-5, 40, 250, 120}, {1, 1, 1, 0.8f}, photo, Rect{0, 60, 200, 133}); // stretched, clipped
    rect({100, 150, 20, 20}, {0.5f, 1, 1, 1}, photo);                        // shrunk
    TextSettings s;
    s.font = "Sans";
    s.size = 22;
    s.color = {0.1f, 0.1f, 0.8f, 0.9f};
    TextLayoutResult laid = layoutText("Bands of rows, drawn side by side.", s, Rect{0, 0, 220, 200}, fonts);
    r.drawText(laid, "Sans", Transform2D::translation(10, 40), 1, Rect{0, 0, 240, 230});
    // Turned by 30 degrees about (120, 150): drawn by SDL, over what came before.
    std::array<Vec2, 4> turned;
    const std::array<Vec2, 4> local = {Vec2{-50, -30}, Vec2{-50, 30}, Vec2{50, 30}, Vec2{50, -30}};
    const float c = std::cos(0.5236f), sn = std::sin(0.5236f);
    for (int i = 0; i < 4; ++i)
        turned[i] = {120 + c * local[i].x - sn * local[i].y, 150 + sn * local[i].x + c * local[i].y};
    r.drawQuad({turned, fullUv, nullptr, Color{0, 1, 0, 1}, std::nullopt});
    rect({120, 150, 60, 60}, {0, 0, 1, 0.5f}); // over the turned quad's upper right
    r.drawText(laid, "Sans", Transform2D::translation(10, -60), 0.6f, std::nullopt);
    r.endFrame();
    auto px = r.readPixels();
    EXPECT_TRUE(px) << px.error();
    return px ? *px : PixelBuffer{};
}

TEST(RasterBands, TheFrameIsTheSameWithAnyNumberOfThreads) {
    const std::string latin = testing_fonts::latin();
    if (latin.empty()) GTEST_SKIP() << "no DejaVu font installed";
    FontLibrary fonts;
    ASSERT_TRUE(fonts.addFontFile("Sans", latin));
    PixelBuffer photoPx(16, 12);
    const std::vector<uint8_t> noise = randomImage(16, 12, 9, false);
    std::copy(noise.begin(), noise.end(), photoPx.rgba.begin());
    auto photo = std::make_shared<const Texture>(std::move(photoPx), "photo");

    const PixelBuffer single = drawFrame(1, fonts, photo);
    ASSERT_FALSE(single.empty());
    // The turned quad covers what was below it; the rect drawn after it blends over it.
    auto at = [&](const PixelBuffer& p, int x, int yUp) { return p.at(x, p.height - 1 - yUp); };
    EXPECT_EQ(255, at(single, 100, 140)[1]) << "turned quad (green) over the earlier draws";
    EXPECT_EQ(0, at(single, 100, 140)[2]);
    const uint8_t* mixed = at(single, 125, 155);
    EXPECT_NEAR(128, mixed[1], 2) << "blue at half drawn after the green turned quad";
    EXPECT_NEAR(128, mixed[2], 2);
    for (int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        const PixelBuffer banded = drawFrame(threads, fonts, photo);
        ASSERT_EQ(single.rgba.size(), banded.rgba.size());
        EXPECT_TRUE(single.rgba == banded.rgba) << "frame differs from the one-thread frame";
    }
}

} // namespace
} // namespace engine
