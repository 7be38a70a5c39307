/*
 * Feeds readImageHeader byte strings built in memory and checks the format and size it reports, or
 * that it refuses them. PNG input comes from pngHeader and JPEG input from jpeg(), and several
 * cases are shortened copies of those. One table holds the cases and one loop runs them.
 */
#include "engine/content/ImageHeader.h"

#include "ContentFixtures.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// SOI, an APP0 segment, optionally a DQT, then a frame header of the given marker.
std::string jpeg(int sofMarker, int w, int h, bool withTables = true) {
    // The segment length 0x0010 counts its own two bytes: 2 + 4 for "JFIF" + 10 zeros = 16.
    std::string b = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + "JFIF" + std::string(10, '\0');
    if (withTables) b += bytes({0xFF, 0xFF, 0xDB, 0x00, 0x05, 1, 2, 3}); // with a fill byte
    // Height comes before width, high byte first: 640 by 480 is written 01 E0 02 80. Length 0x11
    // is these 8 bytes from the length on plus the 9 below.
    b += bytes({0xFF, sofMarker, 0x00, 0x11, 0x08, h >> 8, h & 0xff, w >> 8, w & 0xff, 3});
    b += std::string(9, '\x01');
    return b;
}

} // namespace

TEST(ImageHeader, ReadsPngAndJpegSizesAndRejectsTheRest) {
    std::string png = pngHeader(1080, 1920);
    std::string jpg = jpeg(0xC0, 640, 480);
    // A PNG needs 24 bytes to show both sizes, so 20 lose the height. Dropping 14 bytes from the
    // JPEG removes both sizes and what follows them.
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        ImageFormat format;
        int w, h;
    } cases[] = {
        {"png", png, true, ImageFormat::Png, 1080, 1920},
        {"png header only", png.substr(0, 24), true, ImageFormat::Png, 1080, 1920},
        {"baseline jpeg", jpg, true, ImageFormat::Jpeg, 640, 480},
        {"progressive jpeg", jpeg(0xC2, 3000, 2), true, ImageFormat::Jpeg, 3000, 2},
        {"jpeg without tables", jpeg(0xC1, 1, 65535, false), true, ImageFormat::Jpeg, 1, 65535},
        {"huffman table is not a frame", jpeg(0xC4, 10, 10), false, {}, 0, 0},
        {"png cut short", png.substr(0, 20), false, {}, 0, 0},
        {"png zero width", pngHeader(0, 5), false, {}, 0, 0},
        {"png beyond int", pngHeader(0x80000000u, 5), false, {}, 0, 0},
        {"jpeg cut short", jpg.substr(0, jpg.size() - 14), false, {}, 0, 0},
        {"jpeg zero height", jpeg(0xC0, 10, 0), false, {}, 0, 0},
        {"jpeg scan before frame", bytes({0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}), false, {}, 0, 0},
        {"jpeg broken segment",
         bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 1, 2, 0x12, 0x34}),
         false,
         {},
         0,
         0},
        {"jpeg length below two", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01}), false, {}, 0, 0},
        {"text body", "oops", false, {}, 0, 0},
        {"empty", "", false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = readImageHeader(c.bytes);
        ASSERT_EQ(header.ok(), c.ok);
        // A refused header has no value to compare.
        if (!c.ok) continue;
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->width, c.w);
        EXPECT_EQ(header->height, c.h);
    }
}
