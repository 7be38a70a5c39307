#pragma once
// Where sound goes: a set of voices, each playing at most one clip at a time. An audio
// source owns one voice; playing on a voice cuts whatever it was playing. The backend is
// driven from the frame loop through update(dt), once a frame.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

// 0 is never a valid voice.
using VoiceId = int;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;

    virtual VoiceId createVoice() = 0;
    // Stops the voice; the id may be handed out again later.
    virtual void releaseVoice(VoiceId voice) = 0;

    // Starts clip from its beginning at volume (clamped to 0..1). A null clip only stops.
    virtual void play(VoiceId voice, AudioClipPtr clip, float volume, bool loop) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;

    // Playing and not paused; a clip that ran to its end no longer plays.
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual bool isPaused(VoiceId voice) const = 0;
    // Seconds into the current clip (0 when nothing plays).
    virtual double position(VoiceId voice) const = 0;

    virtual void update(double dt) = 0;
};

// The backend that sources use. Until one is installed, a silent backend.
AudioBackend& audioBackend();
// Installs backend (null restores a fresh silent one) and returns the installed one.
AudioBackend& installAudioBackend(std::unique_ptr<AudioBackend> backend);
// Changes with every install, so holders of voices can tell their backend is gone.
std::uint64_t audioBackendGeneration();

} // namespace engine
