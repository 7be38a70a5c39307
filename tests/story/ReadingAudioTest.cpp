// Music and ambience of the reading session: the fades with their durations, a muted
// music switching at once, and the ambience fade restarted by a snapshot restore.
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

using namespace sessiontest;

namespace {

const char* kBook = R"(
character Teller
  name: Narrator
location Glade
  sprite: t_glade
  ambience: t_birds
  name: Glade
location Cave
  sprite: t_cave
  ambience: t_drips
  name: Cave
chapter 1
  subchapter at Glade
    Teller: Listen.
)";

struct Audio {
    std::unique_ptr<BookFilesContent> content = compileBook(kBook);
    engine::log::Capture quiet;
    Session s{*content};
    Audio() { s.open(); }
    engine::AudioSource& music() { return *s.bc->MusicAudioS.get(); }
    engine::AudioSource& ambience() { return *s.bc->LocationIdleAudioS.get(); }
    std::string musicClip() { return music().clip() ? music().clip()->name() : ""; }
    std::string locationAid(const std::string& ambienceClip) const {
        for (const auto& location : content->GetMeta().Locations)
            if (location.SoundIdleName == ambienceClip) return location.AID;
        return "";
    }
    // Frames until the music switch has ended.
    int framesUntilSwitchEnds() {
        int frames = 0;
        while (s.bc->musicSwitch.running() && frames < 1000) {
            s.step();
            ++frames;
        }
        return frames;
    }
};

TEST(ReadingAudio, MusicFadesOutOverASecondToSilenceAndAQuarterEachWayBetweenMoods) {
    Audio a;
    a.s.bc->ChangeMusic(EMusicType::Adventure);
    a.framesUntilSwitchEnds();
    ASSERT_EQ(a.musicClip(), "adventure");
    EXPECT_FLOAT_EQ(a.music().volume(), 1.0f);

    a.s.bc->ChangeMusic(EMusicType::Drama);
    int framesToClip = 0;
    while (a.musicClip() == "adventure" && framesToClip < 100) {
        a.s.step();
        ++framesToClip;
    }
    EXPECT_NEAR(framesToClip, 8, 1); // a quarter of a second at 30 frames a second
    const int framesIn = a.framesUntilSwitchEnds();
    EXPECT_NEAR(framesIn, 9, 2);
    EXPECT_EQ(a.musicClip(), "drama");
    EXPECT_FLOAT_EQ(a.music().volume(), 1.0f);

    a.s.bc->ChangeMusic(EMusicType::Silence);
    a.s.step(15);
    EXPECT_GT(a.music().volume(), 0.3f); // half-way through a one-second fade
    EXPECT_TRUE(a.music().isPlaying());
    a.framesUntilSwitchEnds();
    EXPECT_FALSE(a.music().isPlaying());
    EXPECT_EQ(a.s.bc->CurrentMusic, EMusicType::Silence);
}

// A change while a switch runs is a new switch from the level the music has reached: it
// fades out from there (no jump back to full volume), then the new mood alone comes in.
TEST(ReadingAudio, AMusicChangeDuringASwitchStartsOverFromTheLevelReached) {
    struct Case {
        const char* name;
        int framesIntoSwitch; // after the change to drama
        EMusicType next;
        float fadeOutRate;
    };
    const Case cases[] = {
        {"while fading out", 3, EMusicType::Fear, 4},
        {"while fading in", 12, EMusicType::Fear, 4},
        {"to silence while fading in", 12, EMusicType::Silence, 1},
        {"to the same mood while fading in", 12, EMusicType::Drama, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Audio a;
        a.s.bc->ChangeMusic(EMusicType::Adventure);
        a.framesUntilSwitchEnds();
        a.s.bc->ChangeMusic(EMusicType::Drama);
        a.s.step(c.framesIntoSwitch);
        const float reached = a.music().volume();
        ASSERT_GT(reached, 0.1f);
        ASSERT_LT(reached, 0.9f);
        const engine::RoutineHandle running = a.s.bc->musicSwitch;
        const std::string clipBefore = a.musicClip();

        a.s.bc->ChangeMusic(c.next);
        const float dt = static_cast<float>(a.s.engine->time().deltaTime());
        EXPECT_FLOAT_EQ(a.music().volume(), std::max(0.0f, reached - dt * c.fadeOutRate)); // a step at once
        EXPECT_FALSE(running.running());
        EXPECT_TRUE(a.s.bc->musicSwitch.running());
        std::vector<std::string> clips{clipBefore};
        float previous = a.music().volume();
        bool silent = previous == 0, roseFirst = false;
        int frames = 0;
        while (a.s.bc->musicSwitch.running() && frames++ < 200) {
            a.s.step();
            if (a.musicClip() != clips.back()) clips.push_back(a.musicClip());
            roseFirst = roseFirst || (!silent && a.music().volume() > previous);
            silent = silent || a.music().volume() == 0;
            previous = a.music().volume();
        }
        EXPECT_FALSE(roseFirst); // down to silence before anything comes in
        if (c.next == EMusicType::Silence) {
            EXPECT_FALSE(a.music().isPlaying());
            EXPECT_EQ(clips, (std::vector<std::string>{clipBefore}));
        } else {
            EXPECT_FLOAT_EQ(a.music().volume(), 1.0f);
            EXPECT_EQ(clips.back(), c.next == EMusicType::Fear ? "fear" : "drama");
        }
    }
}

TEST(ReadingAudio, MutedMusicSwitchesTheClipAtOnceAndStaysSilent) {
    Audio a;
    a.s.bc->UpdateSoundStatesFromSettings(true, false);
    a.s.bc->ChangeMusic(EMusicType::Fear);
    EXPECT_EQ(a.musicClip(), "fear"); // the start level is 0: no fade out to wait for
    a.framesUntilSwitchEnds();
    EXPECT_FLOAT_EQ(a.music().volume(), 0.0f);
    EXPECT_TRUE(a.music().isPlaying());
}

TEST(ReadingAudio, RestoringASnapshotRestartsTheAmbienceFadeAtTheSameLocation) {
    Audio a;
    a.s.step(30);
    ASSERT_TRUE(a.ambience().isPlaying());
    EXPECT_EQ(a.ambience().clip()->name(), "t_birds");
    EXPECT_FLOAT_EQ(a.ambience().volume(), 1.0f);
    a.s.bc->LoadSnapshot(*a.s.bc->GetLastPointSnapshot());
    a.s.step(4);
    EXPECT_LT(a.ambience().volume(), 0.7f); // fading out again
    a.s.step(20);
    EXPECT_FLOAT_EQ(a.ambience().volume(), 1.0f);
    EXPECT_EQ(a.ambience().clip()->name(), "t_birds");
}

// The automatic reader restores a snapshot at every branch it tries, so location changes
// come faster than a fade: each one takes over the running fade where it stands.
TEST(ReadingAudio, ALocationChangeTakesOverTheRunningAmbienceFade) {
    Audio a;
    a.s.step(30);
    ASSERT_FLOAT_EQ(a.ambience().volume(), 1.0f);
    const std::string glade = a.locationAid("t_birds"), cave = a.locationAid("t_drips");
    ASSERT_FALSE(cave.empty());
    a.s.bc->ChangeLocationIdle(cave);
    a.s.step(4);
    const float halfWay = a.ambience().volume();
    ASSERT_GT(halfWay, 0.0f);
    ASSERT_LT(halfWay, 0.7f);
    for (int i = 0; i < 1000; ++i)
        a.s.bc->ChangeLocationIdle(i % 2 ? cave : glade);
    std::vector<std::string> clips;
    float previous = halfWay;
    bool louder = false;
    for (int frame = 0; frame < 20; ++frame) {
        a.s.step();
        const std::string clip = a.ambience().clip() ? a.ambience().clip()->name() : "";
        if (clips.empty() || clips.back() != clip) clips.push_back(clip);
        if (clip == "t_birds") louder = louder || a.ambience().volume() > previous;
        previous = a.ambience().volume();
    }
    EXPECT_FALSE(louder); // no fade starting over from full volume
    EXPECT_EQ(clips, (std::vector<std::string>{"t_birds", "t_drips"})); // the last change's clip only
    EXPECT_FLOAT_EQ(a.ambience().volume(), 1.0f);
    EXPECT_FALSE(a.s.bc->ambienceSwitch.running());
}

TEST(ReadingAudio, ClosingPausesAndTheEndPageStops) {
    Audio a;
    a.s.bc->ChangeMusic(EMusicType::Battle);
    a.framesUntilSwitchEnds();
    a.s.bc->CloseBook(true);
    EXPECT_TRUE(a.music().isPaused());
    EXPECT_TRUE(a.ambience().isPaused());
    a.s.bc->OpenBook("Tiny", true);
    EXPECT_TRUE(a.music().isPlaying());
    a.s.bc->EndCurrentChapter();
    EXPECT_FALSE(a.music().isPlaying());
    EXPECT_FALSE(a.ambience().isPlaying());
}

} // namespace
