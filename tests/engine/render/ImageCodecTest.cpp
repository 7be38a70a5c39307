/*
 * Checks image encoding and decoding, cropping and resizing, and the sharing of decoded textures.
 * Most tests start from a generated picture whose red and green bytes hold each pixel's column and
 * row, so a result shows which source pixel it came from. Encoded bytes then pass through the
 * header reader, the decoder or the cache, and refused input must give a false result as well as a
 * logged error.
 */
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageOps.h"
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// Each pixel encodes its own coordinates, so crops and resizes can be checked exactly.
PixelBuffer coordinateImage(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* px = p.at(x, y);
            // A byte holds coordinates up to 255 before they wrap; the largest picture used here
            // is 200 by 100, so every position stays distinct.
            px[0] = static_cast<uint8_t>(x);
            px[1] = static_cast<uint8_t>(y);
            px[2] = 77;
            px[3] = 255;
        }
    return p;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixel) {
    PixelBuffer img = coordinateImage(13, 7);
    img.at(3, 2)[3] = 0; // alpha survives
    auto png = encodePng(img);
    ASSERT_TRUE(png) << png.error();
    auto header = readImageHeader(std::span<const uint8_t>(*png));
    ASSERT_TRUE(header);
    ImageHeader h = *header;
    EXPECT_EQ(h.format, ImageFormat::Png);
    EXPECT_EQ(h.width, 13);
    EXPECT_EQ(h.height, 7);
    auto back = decodeImage(*png);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width, 13);
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(ImageCodec, JpgRoundTripIsCloseAndHeaderIsRead) {
    PixelBuffer img(32, 16);
    // One flat colour keeps JPEG loss small, so a tolerance of 6 per channel is enough at quality
    // 95.
    img.fill(200, 40, 90, 255);
    auto jpg = encodeJpg(img, 95);
    ASSERT_TRUE(jpg) << jpg.error();
    auto header = readImageHeader(std::span<const uint8_t>(*jpg));
    ASSERT_TRUE(header);
    ImageHeader h = *header;
    EXPECT_EQ(h.format, ImageFormat::Jpeg);
    EXPECT_EQ(h.width, 32);
    EXPECT_EQ(h.height, 16);
    auto back = decodeImage(*jpg);
    ASSERT_TRUE(back) << back.error();
    const uint8_t* px = back->at(10, 10);
    EXPECT_NEAR(px[0], 200, 6);
    EXPECT_NEAR(px[1], 40, 6);
    EXPECT_NEAR(px[2], 90, 6);
}

TEST(ImageCodec, RefusesBeforeDecoding) {
    auto png = encodePng(coordinateImage(64, 64));
    ASSERT_TRUE(png);
    // A header that claims a huge image, followed by nothing a decoder could use.
    std::vector<uint8_t> forged(png->begin(), png->begin() + 33);
    // PNG stores width and height as big-endian 32-bit numbers at bytes 16 and 20, so 00 01 00 00
    // reads as 65536. The area is then 2^32, which would wrap to 0 in 32-bit arithmetic.
    forged[16] = 0x00, forged[17] = 0x01, forged[18] = 0x00, forged[19] = 0x00; // width 65536
    forged[20] = 0x00, forged[21] = 0x01, forged[22] = 0x00, forged[23] = 0x00; // height 65536
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        DecodeLimits limits;
    };
    // The limits hold a byte cap first and a pixel cap second. 64 * 63 is 4032, just under the
    // picture's 4096 pixels, and the byte cap is one less than the file's size.
    const Case cases[] = {
        {"too many pixels", forged, {}},
        {"pixel cap below the real size", *png, DecodeLimits{1u << 20, 64 * 63}},
        {"byte cap", *png, DecodeLimits{png->size() - 1, 1 << 20}},
        {"not an image", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, {}},
        {"empty", {}, {}},
        {"truncated body", std::vector<uint8_t>(png->begin(), png->begin() + png->size() / 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case means an error logged by an earlier one can't satisfy this
        // check.
        log::Capture capture;
        auto r = decodeImage(c.bytes, c.limits);
        EXPECT_FALSE(r);
        EXPECT_TRUE(capture.contains(log::Level::Error, "Can't load texture"));
    }
    // Both caps are inclusive: the same file with exactly 4096 pixels allowed must decode.
    EXPECT_TRUE(decodeImage(*png, DecodeLimits{png->size(), 64 * 64})) << "at the caps exactly";
}

TEST(ImageOps, CentredCropToAspect) {
    struct Case {
        int w, h;
        float aspect;
        int outW, outH, x0, y0;
    };
    // Only the side that is too long is cut, equally at both ends: 100x50 at aspect 1 keeps 50
    // columns and starts at (100 - 50) / 2 = 25. 60x40 already has aspect 1.5 and stays whole.
    const Case cases[] = {
        {100, 50, 1, 50, 50, 25, 0},
        {50, 100, 1, 50, 50, 0, 25},
        {100, 100, 0.5f, 50, 100, 25, 0},
        {60, 40, 1.5f, 60, 40, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << c.aspect);
        PixelBuffer out = cropToAspect(coordinateImage(c.w, c.h), c.aspect);
        ASSERT_EQ(out.width, c.outW);
        ASSERT_EQ(out.height, c.outH);
        EXPECT_EQ(out.at(0, 0)[0], c.x0);
        EXPECT_EQ(out.at(0, 0)[1], c.y0);
        // The last column must be 25 + 50 - 1 = 74 in the first case, which shows that the pixels
        // were cut out and not scaled.
        EXPECT_EQ(out.at(out.width - 1, out.height - 1)[0], c.x0 + c.outW - 1);
    }
}

TEST(ImageOps, PointSampledResizeToExactSizes) {
    PixelBuffer src = coordinateImage(4, 4);
    PixelBuffer up = resizePointSampled(src, 8, 2);
    ASSERT_EQ(up.width, 8);
    ASSERT_EQ(up.height, 2);
    // Samples are taken at pixel centres: column 1 maps to 1.5 * 4 / 8 = 0.75, source column 0,
    // and column 2 to 1.25, source column 1. Vertically, row 0 maps to 0.5 * 4 / 2 = 1.
    const int expectX[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(up.at(x, 0)[0], expectX[x]);
    EXPECT_EQ(up.at(0, 0)[1], 1) << "the centre of the top half";
    EXPECT_EQ(up.at(0, 1)[1], 3);
    PixelBuffer big = resizePointSampled(coordinateImage(200, 100), 240, 240);
    EXPECT_EQ(big.width, 240);
    EXPECT_EQ(big.height, 240);
    // A zero target size gives an empty buffer.
    EXPECT_TRUE(resizePointSampled(src, 0, 5).empty());
}

TEST(TextureCache, SharesAndFreesWithTheLastUser) {
    auto png = encodePng(coordinateImage(8, 8));
    ASSERT_TRUE(png);
    TextureCache cache;
    auto a = cache.load("cover", *png);
    auto b = cache.load("cover", *png);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.liveCount(), 1u);
    // The id is copied as a number because keeping a pointer would hold the texture alive, and a
    // later texture could reuse the same address.
    uint64_t firstId = a->id();
    a.reset();
    // The handle returned by find is a temporary that ends with this statement, so it doesn't
    // delay the release below.
    EXPECT_TRUE(cache.find("cover")) << "still held by b";
    b.reset();
    EXPECT_EQ(cache.liveCount(), 0u);
    EXPECT_FALSE(cache.find("cover"));
    auto c = cache.load("cover", *png);
    ASSERT_TRUE(c);
    EXPECT_NE(c->id(), firstId) << "decoded again";
    log::Capture capture;
    EXPECT_FALSE(cache.load("bad", std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(capture.contains("Can't load texture"));
}

} // namespace
} // namespace engine
