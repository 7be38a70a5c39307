/*
 * Feeds generated and damaged bytes to the clip loader and checks what it reports. A successful
 * result holds a pointer to the clip, while a failed one holds an error text, so each test checks
 * the result before using either. The cases cover WAV, Ogg Vorbis, refused input and loading from
 * disk. No sound is played here.
 */
#include "engine/audio/AudioClip.h"

#include "AudioBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using engine::AudioClip;
using engine::AudioEncoding;

TEST(AudioClip, WavToneLengthRateAndChannels) {
    struct Case {
        int rate, channels, frames;
        double seconds;
    };
    // Length is frames divided by rate, whatever the channel count: 22050 / 44100 = 0.5. The
    // single frame shows that a tiny clip is not rounded to zero.
    const Case cases[] = {
        {8000, 1, 8000, 1.0},
        {44100, 2, 22050, 0.5},
        {22050, 1, 55125, 2.5},
        {48000, 2, 1, 1.0 / 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " Hz, " << c.channels << " ch, " << c.frames << " frames");
        auto clip = AudioClip::fromBytes("tone", audiobytes::wavTone(c.rate, c.channels, c.frames));
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_EQ((*clip)->name(), "tone");
        EXPECT_EQ((*clip)->encoding(), AudioEncoding::Wav);
        EXPECT_EQ((*clip)->sampleRate(), c.rate);
        EXPECT_EQ((*clip)->channels(), c.channels);
        EXPECT_EQ((*clip)->frames(), c.frames);
        EXPECT_DOUBLE_EQ((*clip)->length(), c.seconds);
    }
}

TEST(AudioClip, OggVorbisLengthFromLastPageOfFirstStream) {
    using audiobytes::OggPage;
    const auto header = audiobytes::vorbisIdHeader(48000, 2);
    const std::vector<std::uint8_t> audio(100, 0x11);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int64_t frames;
    };
    auto cutOff = audiobytes::vorbisStream(48000, 2, {24000, 48000, 96000});
    // The last page has a 300-byte body, so dropping 50 bytes leaves its header and granule 96000
    // intact but its body short. The expected length therefore comes from the page before, 48000.
    cutOff.resize(cutOff.size() - 50);
    // The length is the last usable granule of the first stream: -1 is passed over, and 99999 does
    // not count because its serial is 8, not 7. A header without audio pages is still a clip, of
    // zero frames.
    const Case cases[] = {
        {"plain", audiobytes::vorbisStream(48000, 2, {12000, 48000}), 48000},
        {"page without a finished packet", audiobytes::vorbisStream(48000, 2, {48000, -1}), 48000},
        {"another stream's pages",
         audiobytes::oggStream({{0, 7, header}, {44100, 7, audio}, {99999, 8, audio}}), 44100},
        {"final page cut off", cutOff, 48000},
        {"header only", audiobytes::vorbisStream(48000, 2, {}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::fromBytes("music", c.bytes);
        ASSERT_TRUE(clip) << clip.error();
        EXPECT_EQ((*clip)->encoding(), AudioEncoding::OggVorbis);
        EXPECT_EQ((*clip)->sampleRate(), 48000);
        EXPECT_EQ((*clip)->channels(), 2);
        EXPECT_EQ((*clip)->frames(), c.frames);
    }
}

TEST(AudioClip, RefusesWhatIsNotAudio) {
    auto wav = audiobytes::wavTone(8000, 1, 800);
    // The fmt chunk's contents take bytes 20 to 35, so 30 bytes end in the middle of them.
    std::vector<std::uint8_t> truncatedWav(wav.begin(), wav.begin() + 30);
    std::vector<std::uint8_t> badFormat = wav;
    // Offset 20 is the low byte of the format tag, after 12 bytes of RIFF header and 8 of chunk
    // header.
    badFormat[20] = 0x99; // unknown WAV encoding
    std::vector<std::uint8_t> opus =
        audiobytes::oggStream({{0, 1, {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2}}});
    auto shortPage = audiobytes::vorbisStream(44100, 1, {});
    // An Ogg page header has 27 fixed bytes, so 20 cannot hold one.
    shortPage.resize(20);
    // The fixed seed gives the same noise on every run.
    std::mt19937 random(5);
    std::vector<std::uint8_t> noise(4000);
    for (auto& b : noise)
        b = std::uint8_t(random());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"RIFF header cut off", truncatedWav},
        {"unknown WAV encoding", badFormat},
        {"Opus in Ogg", opus},
        {"Ogg page cut off", shortPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = AudioClip::fromBytes("bad", c.bytes);
        ASSERT_FALSE(clip);
        // The error has to quote the name the caller gave, so that a log line leads to the clip.
        EXPECT_NE(clip.error().find("\"bad\""), std::string::npos) << clip.error();
    }
}

TEST(AudioClip, FromFileNamesTheClipAfterTheFile) {
    // A random suffix keeps runs at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("stories-audio-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "click.wav";
    {
        const auto bytes = audiobytes::wavTone(16000, 1, 4000);
        // The stream is a temporary, closed at the end of this statement, so the data is on file
        // before fromFile reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    auto clip = AudioClip::fromFile(path);
    auto missing = AudioClip::fromFile(dir / "missing.wav");
    // Cleaning up before the assertions means a failed one leaves no directory behind. The loaded
    // clip must not need its file any more.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ((*clip)->name(), "click");
    // 4000 frames at 16000 Hz last 0.25 s.
    EXPECT_DOUBLE_EQ((*clip)->length(), 0.25);
    EXPECT_FALSE(missing);
}
