// The cloud payload: Base64 of a zlib stream of the save text, with anything that is not
// such a payload handed back as it stands.
#include "accounts/SavePayload.h"
#include "engine/base/Base64.h"
#include "engine/base/Zlib.h"

#include <gtest/gtest.h>

using ApiSave::SavePayload;

TEST(SavePayload, RoundTripsAnyText) {
    const std::string texts[] = {
        "",
        "{\"VIPSubscriptionState\":false,\"Books\":[]}",
        "Привет, мир! Ünïcødé ✓ 日本語",
        std::string(200000, 'x') + "tail",
        std::string("nul\0inside", 10),
    };
    for (const auto& text : texts) {
        std::string payload = SavePayload::Encode(text);
        // Standard alphabet with padding, and a real zlib stream underneath.
        auto stream = engine::base64::decode(payload);
        ASSERT_TRUE(stream.has_value()) << payload;
        auto inflated = engine::zlib::decompress(*stream);
        ASSERT_TRUE(inflated.ok());
        EXPECT_EQ(inflated.value(), text);
        EXPECT_EQ(SavePayload::Decode(payload), text);
    }
}

TEST(SavePayload, AnythingElseDecodesToItself) {
    const std::string notZlib = engine::base64::encode("plain bytes, not a zlib stream");
    std::string stream = engine::zlib::compress("a save text that gets cut short somewhere");
    const std::string truncated = engine::base64::encode(stream.substr(0, stream.size() / 2));
    const std::string trailing = engine::base64::encode(stream + "junk");
    const std::string cases[] = {
        "abc",            // not Base64 at all
        "{\"Books\":[]}", // a copy stored as plain JSON
        notZlib,          // Base64, but no zlib stream inside
        truncated,        // a cut stream
        trailing,         // data after the stream's end
        "@@@@",           // outside the alphabet
    };
    for (const auto& payload : cases)
        EXPECT_EQ(SavePayload::Decode(payload), payload) << payload;
}

TEST(SavePayload, InvalidUtf8InsideReadsAsReplacementCharacter) {
    std::string payload = engine::base64::encode(engine::zlib::compress("ok\xff!"));
    EXPECT_EQ(SavePayload::Decode(payload), "ok\xEF\xBF\xBD!");
}
