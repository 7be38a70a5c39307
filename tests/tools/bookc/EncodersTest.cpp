// The PNG encoder's output decodes to the pixels it was given; WAV headers describe their
// data; bundle names follow the naming scheme.
#include "tools/bookc/BundleNames.h"
#include "tools/bookc/Png.h"
#include "tools/bookc/Wav.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace bookc {
namespace {

// Takes the encoders' output apart by hand and checks the pieces against known values. The PNG
// test walks the chunks with be32, which reads the big-endian integers PNG uses, and inflates the
// pixels with zlib; the WAV test reads little-endian fields with its own lambda. The last test
// checks bundle names, keys and the local probe from tables. Casting through uint8_t keeps bytes
// from 0x80 up from sign-extending into the higher bits.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(Png, DecodesToTheSamePixels) {
    Image image(3, 2);
    image.set(0, 0, {255, 0, 0, 255});
    image.set(2, 1, {1, 2, 3, 4});
    image.set(1, 1, {0, 0, 0, 0});
    std::string png = encodePng(image);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    std::string idat;
    size_t at = 8;
    bool sawHeader = false, sawEnd = false;
    // A chunk takes at least 12 bytes, 4 each for length, type and checksum, so this bound keeps
    // the reads of length and type inside the string.
    while (at + 12 <= png.size()) {
        uint32_t length = be32(png, at);
        std::string type = png.substr(at + 4, 4);
        // The checksum covers type and data but not the length, so the piece starts at the type.
        std::string body = png.substr(at + 4, 4 + length);
        EXPECT_EQ(be32(png, at + 8 + length),
                  crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()))
            << type;
        if (type == "IHDR") {
            sawHeader = true;
            EXPECT_EQ(be32(png, at + 8), 3u);
            EXPECT_EQ(be32(png, at + 12), 2u);
            EXPECT_EQ(png[at + 16], 8); // bit depth
            EXPECT_EQ(png[at + 17], 6); // RGBA
        }
        // A PNG may split its data over several IDAT chunks that form one zlib stream, so they are
        // joined before inflating.
        if (type == "IDAT") idat += png.substr(at + 8, length);
        if (type == "IEND") sawEnd = true;
        at += 12 + length;
    }
    EXPECT_TRUE(sawHeader && sawEnd);
    // Two rows, each with a filter byte and 3 pixels of 4 bytes: 2 * 13 = 26.
    std::string raw(2 * (1 + 3 * 4), '\0');
    uLongf size = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                         reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(size, raw.size());
    for (int y = 0; y < 2; ++y) {
        // Filter 0 stores a row unchanged, which is what lets the bytes be compared with the
        // pixels directly. Pixel 2, 1 starts at 13 + 1 + 8 = 22.
        EXPECT_EQ(raw[y * 13], 0) << "filter byte";
        for (int x = 0; x < 3; ++x) {
            Rgba c = image.at(x, y);
            const char* p = raw.data() + y * 13 + 1 + x * 4;
            EXPECT_EQ(uint8_t(p[0]), c.r) << x << "," << y;
            EXPECT_EQ(uint8_t(p[1]), c.g) << x << "," << y;
            EXPECT_EQ(uint8_t(p[2]), c.b) << x << "," << y;
            EXPECT_EQ(uint8_t(p[3]), c.a) << x << "," << y;
        }
    }
}

TEST(Wav, HeaderDescribesTheSamples) {
    auto samples = tone({440}, 0.1, 8000, false);
    ASSERT_EQ(samples.size(), 800u);
    EXPECT_EQ(samples.front(), 0) << "fades in from silence";
    std::string wav = encodeWav(samples, 8000);
    // 0.1 seconds at 8000 a second is 800 samples of 2 bytes, after a 44-byte header.
    ASSERT_EQ(wav.size(), 44 + 1600u);
    auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(wav[at])) | (uint32_t(uint8_t(wav[at + 1])) << 8) |
               (uint32_t(uint8_t(wav[at + 2])) << 16) | (uint32_t(uint8_t(wav[at + 3])) << 24);
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(4), wav.size() - 8);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(24), 8000u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(le32(40), 1600u);
}

TEST(BundleNames, FollowTheNamingScheme) {
    struct Row {
        BundleKind kind;
        int chapter;
        const char* version;
        const char* name;
    };
    for (auto row : {Row{BundleKind::Preview, 0, "1", "foresttale_preview_v1"},
                     Row{BundleKind::BaseResources, 0, "2", "foresttale_baseresources_v2"},
                     Row{BundleKind::Bin, 0, "1.5", "v1.5/foresttale_bin_v1.5"},
                     Row{BundleKind::Chapter, 12, "3", "v3/foresttale_chapter12_v3"},
                     Row{BundleKind::Offers, 0, "", "foresttale_offers_v"}}) {
        EXPECT_EQ(bundleName("ForestTale", row.kind, row.chapter, row.version), row.name);
    }
    EXPECT_EQ(bundleKey("ForestTale", "v1/foresttale_chapter1_v1"), "foresttale/v1/foresttale_chapter1_v1");

    struct Probe {
        const char* key;
        bool probed;
    };
    // Chapters 10 and 12 begin with the digit of a probed chapter, so they would catch a check
    // that looks only at the start of the number.
    for (auto p :
         {Probe{"foresttale/v1/foresttale_chapter1_v1", true},
          Probe{"foresttale/v1/foresttale_chapter2_v1", true},
          Probe{"foresttale/v1/foresttale_chapter3_v1", false},
          Probe{"foresttale/v1/foresttale_chapter12_v1", false},
          Probe{"foresttale/v1/foresttale_chapter10_v1", false},
          Probe{"foresttale/v1/foresttale_bin_v1", true}, Probe{"foresttale/foresttale_preview_v1", true},
          Probe{"foresttale/foresttale_baseresources_v1", true}})
        EXPECT_EQ(isProbedLocally(p.key), p.probed) << p.key;
}

} // namespace
} // namespace bookc
