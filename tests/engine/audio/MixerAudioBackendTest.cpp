/*
 * Exercises the mixer backend on SDL's dummy driver, and the fallback to the silent one when no
 * device opens. The driver name must be in the environment before a backend is opened, so each
 * test sets it first. Positions are checked against the time passed to update, not against the
 * device, which makes them repeatable.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "AudioBytes.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

using engine::AudioClip;

namespace {

// SDL reads the driver name when the audio subsystem starts; each test sets its own.
struct AudioDriver {
    // The last argument overwrites a value already set. The destructor removes the variable and
    // does not put an earlier value back.
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

} // namespace

TEST(MixerAudioBackend, PlaysOnTheDummyDriverOrFallsBackToSilence) {
    AudioDriver driver("dummy");
    engine::log::Capture log;
    // Declared after the driver guard, so the backend closes while the variable is still set.
    auto backend = engine::openAudioBackend();
    ASSERT_NE(backend, nullptr);
    auto tone = AudioClip::fromBytes("tone", audiobytes::wavTone(22050, 1, 22050));
    ASSERT_TRUE(tone);

    const auto music = backend->createVoice();
    const auto click = backend->createVoice();
    EXPECT_NE(music, click);
    // Looping, so the clip cannot run out on the device's own clock while we look.
    backend->play(music, *tone, 0.5f, true);
    EXPECT_TRUE(backend->isPlaying(music));
    EXPECT_FALSE(backend->isPlaying(click));
    backend->update(0.25);
    EXPECT_NEAR(backend->position(music), 0.25, 1e-9);
    backend->pause(music);
    EXPECT_FALSE(backend->isPlaying(music));
    EXPECT_TRUE(backend->isPaused(music));
    // Time passing during a pause must not move the position.
    backend->update(0.25);
    EXPECT_NEAR(backend->position(music), 0.25, 1e-9);
    backend->resume(music);
    EXPECT_TRUE(backend->isPlaying(music));
    // 0.25 + 1.0 wraps round the one-second clip to 0.25 again.
    backend->update(1.0);
    EXPECT_NEAR(backend->position(music), 0.25, 1e-9);
    backend->stop(music);
    EXPECT_FALSE(backend->isPlaying(music));
    backend->releaseVoice(click);
    // The checks above must hold for either backend. A missing warning is required only of the
    // mixer, as the fallback announces itself with one.
    if (backend->name() == "mixer") {
        EXPECT_FALSE(log.contains(engine::log::Level::Warning, "audio"));
    }
}

TEST(MixerAudioBackend, UndecodableClipLeavesTheVoiceAsItWas) {
    AudioDriver driver("dummy");
    std::string why;
    // A null result comes with a reason in why; such a machine skips the test and does not fail
    // it.
    auto mixer = engine::MixerAudioBackend::open(&why);
    if (!mixer) GTEST_SKIP() << "no audio device even with the dummy driver: " << why;
    // Passes the length reader (a Vorbis header) but holds no real Vorbis data.
    auto fake = AudioClip::fromBytes("fake", audiobytes::vorbisStream(44100, 2, {44100}));
    auto tone = AudioClip::fromBytes("tone", audiobytes::wavTone(22050, 1, 22050));
    ASSERT_TRUE(fake);
    ASSERT_TRUE(tone);
    const auto voice = mixer->createVoice();
    mixer->play(voice, *tone, 1, true);
    engine::log::Capture log;
    // Decoding fails here, and the tone already on the voice has to go on playing.
    mixer->play(voice, *fake, 1, true);
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "\"fake\""));
    EXPECT_TRUE(mixer->isPlaying(voice));

    // A second mixer cannot open beside the first.
    EXPECT_EQ(engine::MixerAudioBackend::open(&why), nullptr);
    EXPECT_NE(why.find("already open"), std::string::npos);
}

TEST(MixerAudioBackend, MissingDeviceFallsBackToSilenceAndSaysSoOnce) {
    AudioDriver driver("no-such-driver");
    engine::log::Capture log;
    auto first = engine::openAudioBackend();
    auto second = engine::openAudioBackend();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->name(), "silent");
    EXPECT_EQ(second->name(), "silent");
    // Two openings fall back, but only the warnings that speak of playing silently are counted,
    // and there must be one in all.
    std::size_t warnings = 0;
    for (const auto& line : log.lines())
        if (line.level == engine::log::Level::Warning && line.text.find("silently") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
}
