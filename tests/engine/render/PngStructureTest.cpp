// A PNG reaches the decoder only when its chunks lie inside the file and its pixel data
// inflates to no more than its rows: a chunk claiming more than the file holds, or data
// after the last row, made the decoder inflate into nothing for many seconds.
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace engine {
namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

struct PngSpec {
    int width, height, depth, colour;
    bool interlaced = false;
    size_t surplus = 0; // zero bytes compressed after the rows
};

// The filtered rows of a picture of zeros, each pass's rows of an interlaced one counted
// pixel by pixel.
std::vector<uint8_t> zeroRows(const PngSpec& s) {
    const int channels = s.colour == 2 ? 3 : s.colour == 4 ? 2 : s.colour == 6 ? 4 : 1;
    struct Pass {
        int x0, y0, dx, dy;
    };
    std::vector<Pass> passes = {{0, 0, 1, 1}};
    if (s.interlaced)
        passes = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    size_t size = 0;
    for (const Pass& p : passes) {
        int columns = 0, lines = 0;
        for (int x = p.x0; x < s.width; x += p.dx)
            ++columns;
        for (int y = p.y0; y < s.height; y += p.dy)
            ++lines;
        if (columns && lines) size += size_t(lines) * (1 + (size_t(columns) * channels * s.depth + 7) / 8);
    }
    return std::vector<uint8_t>(size + s.surplus, 0);
}

std::vector<uint8_t> makePng(const PngSpec& s) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, s.width);
    put32(ihdr, s.height);
    ihdr.insert(ihdr.end(), {uint8_t(s.depth), uint8_t(s.colour), 0, 0, uint8_t(s.interlaced)});
    chunk(out, "IHDR", ihdr);
    if (s.colour == 3) chunk(out, "PLTE", {10, 20, 30});
    const std::vector<uint8_t> rows = zeroRows(s);
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

TEST(PngStructure, WellFormedPicturesOfEveryLayoutDecode) {
    const PngSpec cases[] = {
        {13, 7, 8, 6},       {13, 7, 8, 6, true}, {9, 5, 1, 3, true},
        {3, 3, 16, 0, true}, {1, 1, 2, 0, true},  {5, 2, 8, 2},
    };
    for (const PngSpec& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " depth " << c.depth << " colour "
                                        << c.colour << (c.interlaced ? " interlaced" : ""));
        auto decoded = decodeImage(makePng(c));
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, c.height);
    }
}

TEST(PngStructure, ChunksPastTheFileOrDataPastTheRowsAreRefused) {
    const std::vector<uint8_t> good = makePng({64, 64, 8, 6});
    const size_t idatLength = 33; // after the signature and the header chunk
    std::vector<uint8_t> overlong = good;
    overlong[idatLength] = 0x01; // the pixel data chunk claims 16 MB
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"a chunk claiming more than the file holds", overlong, "past the end of the file"},
        {"no end chunk", noEnd, "before its end chunk"},
        {"8 MB of zeros compressed after the rows", makePng({64, 64, 8, 6, false, 8u << 20}), "past its rows"},
        {"the same behind interlaced rows", makePng({64, 64, 8, 6, true, 8u << 20}), "past its rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log::Capture capture;
        auto decoded = decodeImage(c.bytes);
        ASSERT_FALSE(decoded);
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << decoded.error();
        EXPECT_TRUE(capture.contains(log::Level::Error, "Can't load texture"));
    }
}

} // namespace
} // namespace engine
