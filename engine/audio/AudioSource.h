#pragma once
// A component that plays one clip at a time through its own voice of the audio backend.
// Several sources on one object play side by side. A new play cuts what the source was
// playing; switching the source off stops it; playOnStart plays each time it switches on.
// Volumes are usually set every frame by the game (fades), so setVolume is cheap.
#include "engine/audio/AudioBackend.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

#include <optional>

namespace engine {

class AudioSource : public Component {
  public:
    // The clip set directly, else the one the clip reference resolves to (null when none).
    AudioClipPtr clip() const;
    // A different clip stops what is playing; the next play() starts it.
    void setClip(AudioClipPtr clip);
    void setClipRef(AssetRef ref);
    const AssetRef& clipRef() const { return clipRef_; }

    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to 0..1
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnStart() const { return playOnStart_; }
    void setPlayOnStart(bool on) { playOnStart_ = on; }
    // Kept for templates; sound is never positioned (always 2D).
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend) { spatialBlend_ = clamp01(blend); }

    // From the clip's start. Refused (logged) while the source is not live or has no clip.
    void play();
    void pause();
    // Continues a paused clip where it was.
    void resume();
    void stop();
    // Playing and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    double time() const;

    // A source torn down with its engine, which runs no hooks, gives its voice back too.
    ~AudioSource() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    template <class V> void fields(V& v) {
        v("clip", clipRef_);
        v("volume", volume_);
        v("loop", loop_);
        v("playOnStart", playOnStart_);
        v("spatialBlend", spatialBlend_);
    }
    template <class M> static void methods(M& m) {
        m("Play", &AudioSource::play);
        m("Pause", &AudioSource::pause);
        m("UnPause", &AudioSource::resume);
        m("Stop", &AudioSource::stop);
    }

  private:
    // The voice on the installed backend, made on first need; null when there is none and
    // create is false.
    AudioBackend* backend(bool create) const;

    AssetRef clipRef_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnStart_ = false;
    float spatialBlend_ = 0;

    mutable AudioClipPtr clip_;
    mutable VoiceId voice_ = 0;
    mutable std::uint64_t voiceGeneration_ = 0;
    // What the voice was last told its volume is (none: not known, as for a new voice).
    mutable std::optional<float> voiceVolume_;
};

// Registers the audio component types (a static library drops unreferenced registrations).
void registerAudioComponents();

// Advances the installed backend once a frame by the unscaled frame time, after the game
// has set this frame's volumes (the render step). Call once per engine.
CallbackId attachAudio(Engine& engine);

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::AudioSource, engine::Component, "AudioSource");
