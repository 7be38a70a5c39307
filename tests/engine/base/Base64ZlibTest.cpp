// Base64 and zlib streams: known vectors, round trips and refused input.
#include "engine/base/Base64.h"
#include "engine/base/Zlib.h"

#include <gtest/gtest.h>

#include <random>

TEST(Base64, KnownVectorsBothWays) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // The lengths run through every remainder of three, so encodings with no, one and two padding
    // characters all occur.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}}) {
        EXPECT_EQ(engine::base64::encode(c.bytes), c.text);
        EXPECT_EQ(engine::base64::decode(c.text), c.bytes);
    }
    // All 256 byte values, among them zero and those above 127, which a signed char makes
    // negative.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    const std::string text = engine::base64::encode(all);
    // Finding + and / shows the standard alphabet, not the URL one with - and _.
    EXPECT_NE(text.find("+/"), std::string::npos);
    EXPECT_EQ(engine::base64::decode(text), all);
}

TEST(Base64, MalformedTextHasNoDecoding) {
    // Covers wrong lengths, misplaced padding, foreign characters and whitespace. In Zh== and Zm9=
    // the shape is right, but the unused low bits of the last digit are not zero; accepting them
    // would give one value several spellings.
    for (const char* bad :
         {"abc", "Zg=", "Z===", "====", "Zg==Zg==", "Zh==", "Zm9=", "Zm9v!A==", "Zm 9v", "Zm9v\n", "Zm-_"})
        EXPECT_EQ(engine::base64::decode(bad), std::nullopt) << bad;
}

TEST(Zlib, StreamsRoundTripAndMatchTheStandardFormat) {
    // The length is given because the stream contains a zero byte, at which a plain C string would
    // end.
    const auto known =
        engine::zlib::decompress(std::string("\x78\x9c\xcb\x48\xcd\xc9\xc9\x07\x00\x06\x2c\x02\x15", 13));
    ASSERT_TRUE(known);
    EXPECT_EQ(*known, "hello");

    // A fixed seed keeps the noise the same on each run. Noise hardly compresses, while the save
    // text repeats itself, so both extremes make the round trip.
    std::mt19937 rng(3);
    std::string noise(200000, '\0');
    for (char& c : noise)
        c = static_cast<char>(rng());
    std::string save;
    for (int i = 0; i < 5000; ++i)
        save += "{\"ID\":\"book" + std::to_string(i % 17) + "\",\"Snapshots\":[]},";
    for (const std::string& input : {std::string(), std::string("x"), save, noise}) {
        const std::string stream = engine::zlib::compress(input);
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78);
        const auto back = engine::zlib::decompress(stream);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, input);
    }
    // Only 17 different records occur in 5000, so a real compressor must get below a tenth.
    EXPECT_LT(engine::zlib::compress(save).size(), save.size() / 10);
}

TEST(Zlib, BrokenStreamsAndOversizedOutputFail) {
    const std::string stream = engine::zlib::compress(std::string(100000, 'a'));
    EXPECT_FALSE(engine::zlib::decompress(""));
    EXPECT_FALSE(engine::zlib::decompress("abc"));
    // One byte less damages only the trailing checksum; half the stream breaks the data itself.
    EXPECT_FALSE(engine::zlib::decompress(stream.substr(0, stream.size() - 1)));
    EXPECT_FALSE(engine::zlib::decompress(stream.substr(0, stream.size() / 2)));
    std::string badChecksum = stream;
    badChecksum.back() ^= 1;
    EXPECT_FALSE(engine::zlib::decompress(badChecksum));
    // Bytes after the end of the stream are refused, not ignored.
    EXPECT_FALSE(engine::zlib::decompress(stream + "x"));
    // The limit is inclusive: output of exactly 100000 bytes passes, and one less fails with an
    // error that mentions the limit.
    EXPECT_TRUE(engine::zlib::decompress(stream, 100000));
    const auto capped = engine::zlib::decompress(stream, 99999);
    ASSERT_FALSE(capped);
    EXPECT_NE(capped.error().find("limit"), std::string::npos);
}
