// A picture is decoded by the decoder of the type its header names and by nothing else: the
// caps checked against the header hold for what is decoded.
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(DecoderByHeader, AJpegHeaderOverAnotherFormatIsNotDecoded) {
    // A JPEG start and frame marker whose length, precision and size bytes are the start of
    // a vector document: the header reads 257x26377 (within the caps), and so does the
    // document.
    const std::string disguised = std::string("\xff\xd8\xff\xc2", 4) +
                                  "<svg\t\x01\x01 width=\"257\" height=\"26377\" xmlns=\"http://www.w3.org/2000/svg\">"
                                  "<rect width=\"257\" height=\"26377\" fill=\"red\"/></svg>";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a vector document behind a JPEG header", bytesOf(disguised)},
        {"the shortest such input", std::vector<uint8_t>{0xff, 0xd8, 0xff, 0xc2, 0x3c, 0x73, 0x76, 0x67, 0x00, 0x00, 0x10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log::Capture capture;
        auto decoded = decodeImage(c.bytes);
        EXPECT_FALSE(decoded);
        EXPECT_TRUE(capture.contains(log::Level::Error, "Can't load texture"));
    }
}

TEST(DecoderByHeader, RealPicturesOfBothTypesStillDecode) {
    PixelBuffer image(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            image.at(x, y)[3] = 255;
    for (auto encoded : {encodePng(image), encodeJpg(image, 90)}) {
        ASSERT_TRUE(encoded);
        auto decoded = decodeImage(*encoded);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(decoded->width, 8);
        EXPECT_EQ(decoded->height, 4);
    }
}

} // namespace
} // namespace engine
