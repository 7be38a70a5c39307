/*
 * Runs audio sources inside a real engine and reads the outcome from the silent backend's records.
 * Time moves only through clock.step(count, seconds): each step is a frame in which components
 * update and the backend advances. Events tell when voices were played, stopped or released, and
 * frames tell at what volume they sounded. The backend is process-wide, so the fixture installs
 * its own for each test and takes it out afterwards.
 */
#include "engine/audio/AudioSource.h"

#include "AudioBytes.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using Kind = engine::SilentAudioBackend::EventKind;

namespace {

// The clip is cut to whole frames at 8000 Hz, so the lengths used here, such as 0.25 or 0.5, come
// out exact.
AudioClipPtr clipOf(const char* name, double seconds) {
    auto clip = AudioClip::fromBytes(name, audiobytes::wavTone(8000, 1, int(seconds * 8000)));
    EXPECT_TRUE(clip);
    return *clip;
}

// An engine on a manual clock with the silent backend advanced once a frame.
class AudioScene : public testing::Test {
  protected:
    AudioScene() : engine(&clock) {
        // The installed slot owns the backend and returns a reference to it. The raw pointer is
        // kept only to reach the recording methods, which the general interface lacks.
        silent = static_cast<engine::SilentAudioBackend*>(
            &engine::installAudioBackend(std::make_unique<engine::SilentAudioBackend>()));
        engine::attachAudio(engine);
    }
    // The body runs before the members are destroyed, so this fixture's engine goes away after its
    // backend has been replaced.
    ~AudioScene() override { engine::installAudioBackend(nullptr); }

    // Declared before the engine, which takes its address: members are destroyed in reverse order,
    // so the clock outlives the engine.
    engine::ManualClock clock;
    engine::Engine engine;
    engine::SilentAudioBackend* silent = nullptr;
};

// Sets its source's volume each frame, as the game's fades do.
class Fader : public engine::Component {
  public:
    AudioSource* source = nullptr;
    float level = 1, step = 0.25f;
    void update() override {
        // One step per frame gives 0.75, 0.5, 0.25, 0; the maximum holds the level at 0 from then
        // on.
        level = std::max(0.f, level - step);
        source->setVolume(level);
    }
};

} // namespace

TEST_F(AudioScene, ANewPlayCutsTheCurrentClip) {
    auto& sounds = engine.createObject("SoundController").addComponent<AudioSource>();
    const auto click = clipOf("click", 0.5), coin = clipOf("coin", 0.5);
    sounds.setClip(click);
    sounds.play();
    // Six frames are 0.2 s of a 0.5 s clip, so the change of clip below interrupts it.
    clock.step(6, 1.0 / 30);
    sounds.setClip(coin);
    EXPECT_FALSE(sounds.isPlaying()) << "a new clip stops the old one";
    sounds.play();
    clock.step(6, 1.0 / 30);
    sounds.play(); // the same clip again: restarts
    EXPECT_DOUBLE_EQ(sounds.time(), 0.0);
    // Counted from the restart, 14 frames are about 0.467 s and the 15th reaches 0.5 s, where the
    // clip ends. Without the restart it would have ended six frames sooner.
    clock.step(14, 1.0 / 30);
    EXPECT_TRUE(sounds.isPlaying());
    clock.step(1, 1.0 / 30);
    EXPECT_FALSE(sounds.isPlaying());
    std::vector<Kind> kinds;
    for (const auto& e : silent->events())
        kinds.push_back(e.kind);
    // The first Stop comes from setClip, so the play after it has nothing to stop. The second Stop
    // comes from playing coin again while it still runs.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop, Kind::Play, Kind::End}));
}

TEST_F(AudioScene, MutedSourceStillPlaysAndUnmutingReachesTheCurrentClip) {
    auto& sounds = engine.createObject("SoundController").addComponent<AudioSource>();
    sounds.setClip(clipOf("click", 1.0));
    sounds.setVolume(0);
    sounds.play();
    clock.step(2, 1.0 / 30);
    EXPECT_TRUE(sounds.isPlaying());
    sounds.setVolume(1);
    clock.step(1, 1.0 / 30);
    // One volume is recorded per frame: two muted ones, then the new value. Muting must not stop
    // the voice, or there would be no entries to compare.
    EXPECT_EQ(silent->volumesOf(silent->events().front().voice), (std::vector<float>{0, 0, 1}));
}

// A volume the voice already has is not sent again; a voice of a newly installed backend
// knows nothing of the old one's and must be told.
TEST_F(AudioScene, AVolumeSetAgainKeepsTheVoiceRightAcrossANewBackend) {
    auto& music = engine.createObject("Music").addComponent<AudioSource>();
    music.setClip(clipOf("tune", 1.0));
    music.setVolume(0.5f);
    music.play();
    music.setVolume(0.5f);
    clock.step(1, 1.0 / 30);
    music.setVolume(0.25f);
    clock.step(1, 1.0 / 30);
    // The first 0.5 reached the voice with play, and the repeated one changed nothing in the
    // record.
    EXPECT_EQ(silent->volumesOf(silent->events().front().voice), (std::vector<float>{0.5f, 0.25f}));

    // From here on the records are read from the new backend; the fixture's pointer refers to the
    // one just replaced.
    auto* next = static_cast<engine::SilentAudioBackend*>(
        &engine::installAudioBackend(std::make_unique<engine::SilentAudioBackend>()));
    // This is the value the source already had. If the source skipped it as known and told the new
    // voice nothing, the first recorded volume would be wrong.
    music.setVolume(0.25f);
    music.play();
    clock.step(1, 1.0 / 30);
    music.setVolume(0.25f);
    clock.step(1, 1.0 / 30);
    music.setVolume(1);
    clock.step(1, 1.0 / 30);
    EXPECT_EQ(next->volumesOf(next->events().front().voice), (std::vector<float>{0.25f, 0.25f, 1}));
}

TEST_F(AudioScene, TwoLoopingSourcesOnOneObjectFadeAndPauseApart) {
    auto& session = engine.createObject("BookController");
    auto& music = session.addComponent<AudioSource>();
    auto& idle = session.addComponent<AudioSource>();
    for (AudioSource* s : {&music, &idle})
        s->setLoop(true);
    music.setClip(clipOf("romantic", 1.0));
    idle.setClip(clipOf("forest", 1.0));
    music.play();
    idle.play();
    auto& fader = session.addComponent<Fader>();
    fader.source = &music;
    // Four quarters of a second bring both one-second loops back to position 0. The fader's first
    // value is 0.75, and that is also the first volume recorded, so its update takes effect before
    // the frame is recorded.
    clock.step(4, 0.25);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(idle.isPlaying());
    music.pause();
    idle.pause();
    // Paused voices neither move nor leave frame records. That is why music ends with four volumes
    // and idle with five, the fifth coming after its resume.
    clock.step(2, 0.25);
    EXPECT_TRUE(music.isPaused());
    EXPECT_DOUBLE_EQ(idle.time(), 0.0); // four quarters: wrapped once
    idle.resume();
    clock.step(1, 0.25);
    EXPECT_DOUBLE_EQ(idle.time(), 0.25);
    EXPECT_FALSE(music.isPlaying());

    // The first two events are the two Play calls in the order they were made, which links each
    // source to its voice.
    const auto musicVoice = silent->events()[0].voice, idleVoice = silent->events()[1].voice;
    EXPECT_NE(musicVoice, idleVoice);
    EXPECT_EQ(silent->volumesOf(musicVoice), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.f}));
    EXPECT_EQ(silent->volumesOf(idleVoice), (std::vector<float>{1, 1, 1, 1, 1}));
}

TEST_F(AudioScene, SwitchedOffSourceStopsAndRefusesToPlay) {
    auto& object = engine.createObject("Player");
    auto& source = object.addComponent<AudioSource>();
    source.setClip(clipOf("drama", 2.0));
    source.play();
    clock.step(1, 0.1);
    // Switching the object off stops the voice at once, with no frame in between.
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    engine::log::Capture log;
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "disabled audio source"));

    // Without a clip, play is a logged no-op as well.
    object.setActive(true);
    auto& empty = object.addComponent<AudioSource>();
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "no clip"));

    engine.destroy(object);
    clock.step(1, 0.1);
    // The object had two sources but one release is expected, since the second never got to play.
    // The count is taken after a further frame, so the destruction may finish during that step.
    EXPECT_EQ(silent->eventsOf(Kind::Release).size(), 1u);
}

TEST_F(AudioScene, AnEngineTornDownGivesBackTheVoicesOfItsSources) {
    // The process-wide backend outlives an engine (the reading tool opens one per book): a
    // voice left behind would go on looping and be advanced in every later frame.
    const auto music = clipOf("music", 0.5);
    {
        engine::ManualClock otherClock;
        engine::Engine other(&otherClock);
        auto& source = other.createObject("Music").addComponent<AudioSource>();
        source.setClip(music);
        source.setLoop(true);
        source.play();
        // 0.75 s is more than the clip's 0.5 s, so the source can still be playing only because it
        // loops.
        otherClock.step(3, 0.25);
        ASSERT_TRUE(source.isPlaying());
    }
    const auto played = silent->eventsOf(Kind::Play);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(silent->eventsOf(Kind::Release).size(), 1u);
    EXPECT_FALSE(silent->isPlaying(played[0].voice));
    silent->clearRecords();
    // This steps the fixture's engine, which advances the shared backend. A loop left over from
    // the other engine would show up in the frame records.
    clock.step(3, 0.25);
    EXPECT_TRUE(silent->frames().empty()) << "nothing left playing";
}

TEST_F(AudioScene, TemplateFieldsResolveTheClipAndPlayOnStart) {
    engine::registerAudioComponents();
    const auto ambience = clipOf("harbour", 1.0);
    engine.setAssetResolver([&](const engine::AssetRef& ref) -> std::shared_ptr<void> {
        // The resolver returns a pointer to non-const void, so the constness of the clip has to be
        // cast away first.
        if (ref.kind == "audio" && ref.path == "Locations/harbour")
            return std::const_pointer_cast<AudioClip>(ambience);
        return nullptr;
    });
    const auto* type = engine::TypeRegistry::instance().find("AudioSource");
    ASSERT_NE(type, nullptr);
    auto component = type->create();
    // The JSON holds no references to other entities, so resolving gives null. Every warning fails
    // the test, which means that spatialBlend too must be accepted quietly.
    struct Context : engine::FieldReadContext {
        engine::Entity* resolveRef(const std::string&) override { return nullptr; }
        void warn(const std::string& message) override { ADD_FAILURE() << message; }
    } context;
    type->read(*component, nlohmann::json::parse(R"({"clip": {"kind": "audio", "path": "Locations/harbour"},
        "volume": 0.5, "loop": true, "playOnStart": true, "spatialBlend": 0})"),
               context);
    // The fields are read before the component joins an object, because playOnStart acts on
    // joining: the source is expected to play without any clock step.
    auto& source =
        static_cast<AudioSource&>(engine.createObject("Location").addComponent(std::move(component)));
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip(), ambience);
    // Two seconds are two passes of the one-second clip.
    clock.step(8, 0.25);
    EXPECT_TRUE(source.isPlaying()) << "looping";
    ASSERT_FALSE(silent->frames().empty());
    EXPECT_FLOAT_EQ(silent->frames().back().volume, 0.5f);
    EXPECT_NE(type->findMethod("Play"), nullptr);
}
