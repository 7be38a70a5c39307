/*
 * Drives the silent backend directly, with no engine and no device. A clip moves only when advance
 * is called with the frame's seconds, so the tests decide exactly when it wraps or ends. Two
 * records are checked: events for changes such as play, stop and end, and frames for each playing
 * voice in each advance. Most tests build a backend of their own, so voices and records start
 * fresh; the last one uses the engine's.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "AudioBytes.h"

#include <gtest/gtest.h>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::SilentAudioBackend;
using Kind = SilentAudioBackend::EventKind;

namespace {

AudioClipPtr clipOf(const char* name, double seconds) {
    auto clip = AudioClip::fromBytes(name, audiobytes::wavTone(8000, 1, int(seconds * 8000)));
    EXPECT_TRUE(clip);
    return *clip;
}

// Reduces events to their kinds, so that order can be compared without voices, times and volumes.
std::vector<Kind> kinds(const std::vector<SilentAudioBackend::Event>& events) {
    std::vector<Kind> out;
    for (const auto& e : events)
        out.push_back(e.kind);
    return out;
}

} // namespace

TEST(SilentAudioBackend, NonLoopingClipEndsWhenFrameTimeReachesItsLength) {
    struct Case {
        const char* what;
        std::vector<double> steps;
        std::size_t endsAfter; // index of the step after which the clip no longer plays
    };
    // Sums of 1/30 or 1/60 are rounded, so the end must be met at the expected step even if the
    // total is a hair off 1.0. The uneven steps reach 0.25 + 0.5 + 0.2 + 0.05 = 1.0 at index 3.
    // The long frame overshoots and still ends the clip once.
    const Case cases[] = {
        {"30 frames at 30 fps", std::vector<double>(30, 1.0 / 30), 29},
        {"60 frames at 60 fps", std::vector<double>(60, 1.0 / 60), 59},
        {"uneven", {0.25, 0.5, 0.2, 0.05, 0.1}, 3},
        {"one long frame", {3.0}, 0},
    };
    const AudioClipPtr second = clipOf("second", 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SilentAudioBackend backend;
        const auto voice = backend.createVoice();
        backend.play(voice, second, 1, false);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_TRUE(backend.isPlaying(voice)) << "before step " << i;
            backend.advance(c.steps[i]);
            // Leaves right after the ending step, so steps listed beyond it are not run.
            if (i == c.endsAfter) break;
        }
        EXPECT_FALSE(backend.isPlaying(voice));
        // A clip that runs out leaves the voice empty and rewound, and is logged as End, not Stop.
        EXPECT_EQ(backend.clip(voice), nullptr);
        EXPECT_EQ(backend.position(voice), 0.0);
        EXPECT_EQ(kinds(backend.events()), (std::vector<Kind>{Kind::Play, Kind::End}));
    }
}

TEST(SilentAudioBackend, LoopingClipWrapsAndKeepsPlaying) {
    SilentAudioBackend backend;
    const auto voice = backend.createVoice();
    backend.play(voice, clipOf("ambience", 1.0), 1, true);
    for (int i = 0; i < 30; ++i)
        backend.advance(1.0 / 30);
    EXPECT_TRUE(backend.isPlaying(voice));
    // Thirty steps add up to one full pass. A position left just under 1.0 by rounding would fail
    // here.
    EXPECT_NEAR(backend.position(voice), 0.0, 1e-9);
    // From 0, this single step makes two whole passes and lands at 0.5, so wrapping must cope with
    // more than one pass at a time.
    backend.advance(2.5);
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_NEAR(backend.position(voice), 0.5, 1e-9);
    // Switching looping off lets the current pass run out.
    backend.setLoop(voice, false);
    // 0.5 + 0.49 stays just short of the end, and the next 0.01 reaches it.
    backend.advance(0.49);
    EXPECT_TRUE(backend.isPlaying(voice));
    backend.advance(0.01);
    EXPECT_FALSE(backend.isPlaying(voice));
}

TEST(SilentAudioBackend, NewPlayCutsTheCurrentClipAndStartsFromZero) {
    SilentAudioBackend backend;
    const auto voice = backend.createVoice();
    const auto click = clipOf("click", 0.5);
    const auto coin = clipOf("coin", 0.5);
    backend.play(voice, click, 1, false);
    backend.advance(0.3);
    backend.play(voice, coin, 0.5f, false);
    EXPECT_EQ(backend.clip(voice), coin);
    EXPECT_EQ(backend.position(voice), 0.0);
    backend.advance(0.3); // the first clip would have ended here; the second goes on
    EXPECT_TRUE(backend.isPlaying(voice));
    // Restarting the same clip rewinds it.
    backend.play(voice, coin, 0.5f, false);
    // After the rewind this is 0.3 of 0.5 s. Without it the clip would stand at 0.6 and be over.
    backend.advance(0.3);
    EXPECT_TRUE(backend.isPlaying(voice));
    backend.advance(0.2);
    EXPECT_FALSE(backend.isPlaying(voice));

    const auto& events = backend.events();
    // Playing over a running clip logs a Stop before the new Play. That Stop carries the old
    // clip's name and the time it had reached, 0.3.
    EXPECT_EQ(kinds(events),
              (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop, Kind::Play, Kind::End}));
    EXPECT_EQ(events[1].clip, "click");
    EXPECT_DOUBLE_EQ(events[1].time, 0.3);
    EXPECT_EQ(events[2].clip, "coin");
    EXPECT_FLOAT_EQ(events[2].volume, 0.5f);
}

TEST(SilentAudioBackend, PausedVoiceKeepsItsPlaceAndIsNotRecorded) {
    SilentAudioBackend backend;
    const auto music = backend.createVoice();
    const auto idle = backend.createVoice();
    backend.play(music, clipOf("romantic", 1.0), 1, true);
    backend.play(idle, clipOf("forest", 1.0), 1, true);
    backend.advance(0.25);
    backend.pause(music);
    EXPECT_FALSE(backend.isPlaying(music));
    EXPECT_TRUE(backend.isPaused(music));
    backend.advance(0.25);
    EXPECT_DOUBLE_EQ(backend.position(music), 0.25);
    EXPECT_DOUBLE_EQ(backend.position(idle), 0.5);
    backend.resume(music);
    backend.advance(0.25);
    EXPECT_DOUBLE_EQ(backend.position(music), 0.5);
    // Music played in the first and third advance and idle in all three, so a paused voice leaves
    // a gap in the record, not a repeated volume.
    EXPECT_EQ(backend.volumesOf(music).size(), 2u);
    EXPECT_EQ(backend.volumesOf(idle).size(), 3u);
    // A stopped voice neither pauses nor resumes.
    backend.stop(music);
    backend.pause(music);
    backend.resume(music);
    EXPECT_FALSE(backend.isPlaying(music));
    EXPECT_FALSE(backend.isPaused(music));
    // Both counts come from the real pause and resume above; the calls on the stopped voice must
    // add no event.
    EXPECT_EQ(kinds(backend.eventsOf(Kind::Pause)).size(), 1u);
    EXPECT_EQ(kinds(backend.eventsOf(Kind::Resume)).size(), 1u);
}

TEST(SilentAudioBackend, RecordsTheVolumeSetInEachFrameClamped) {
    // A fade-out the way the game drives it: a volume set every frame, then the frame advances.
    SilentAudioBackend backend;
    const auto voice = backend.createVoice();
    backend.play(voice, clipOf("drama", 4.0), 1, true);
    // The first and last values lie outside 0 to 1 and must be recorded as 1 and 0.
    const std::vector<float> set{1.5f, 0.75f, 0.5f, 0.25f, 0.0f, -0.3f};
    for (float v : set) {
        backend.setVolume(voice, v);
        // A sixteenth is exact in binary, so six steps compare exactly with 6/16. The clip lasts 4
        // s, so it does not wrap.
        backend.advance(1.0 / 16);
    }
    EXPECT_EQ(backend.volumesOf(voice), (std::vector<float>{1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.f}));
    const auto& frames = backend.frames();
    ASSERT_EQ(frames.size(), set.size());
    // Frames are numbered from 1, one per advance.
    EXPECT_EQ(frames.front().frame, 1);
    EXPECT_EQ(frames.back().frame, 6);
    EXPECT_EQ(frames.back().clip, "drama");
    EXPECT_DOUBLE_EQ(frames.back().position, 6.0 / 16);
}

TEST(SilentAudioBackend, UnknownAndReleasedVoicesAreIgnored) {
    SilentAudioBackend backend;
    const auto voice = backend.createVoice();
    const auto other = backend.createVoice();
    EXPECT_NE(voice, other);
    // No voice may be numbered 0, which leaves 0 free to mean none.
    EXPECT_NE(voice, 0);
    backend.play(voice, clipOf("click", 1.0), 1, false);
    backend.releaseVoice(voice);
    // Three plays without effect follow: on a released voice, on a number not handed out, and with
    // a null clip on a valid voice. None may log an event or start a frame record.
    backend.play(voice, clipOf("click", 1.0), 1, false);
    backend.play(12345, clipOf("click", 1.0), 1, false);
    backend.play(other, nullptr, 1, false);
    backend.advance(0.1);
    EXPECT_FALSE(backend.isPlaying(voice));
    EXPECT_FALSE(backend.isPlaying(other));
    // Releasing a playing voice logs Release alone, with no Stop before it.
    EXPECT_EQ(kinds(backend.events()), (std::vector<Kind>{Kind::Play, Kind::Release}));
    EXPECT_TRUE(backend.frames().empty());
}

TEST(SilentAudioBackend, TheEnginesOwnKeepsTimeButNoRecords) {
    // Installing null puts the engine's own silent backend in place and returns it, so the cast
    // holds.
    SilentAudioBackend& installed =
        static_cast<SilentAudioBackend&>(engine::installAudioBackend(nullptr)); // as a headless game
    const auto voice = installed.createVoice();
    installed.play(voice, clipOf("music", 1.0), 1, true);
    // 2.5 s in all: two passes and a half, hence 0.5.
    for (int i = 0; i < 25; ++i)
        installed.advance(0.1);
    EXPECT_NEAR(installed.position(voice), 0.5, 1e-9) << "a loop still wraps";
    EXPECT_TRUE(installed.isPlaying(voice));
    EXPECT_TRUE(installed.events().empty());
    EXPECT_TRUE(installed.frames().empty());
    // This backend outlasts the test, and the looping voice would stay in it.
    installed.releaseVoice(voice);
}
