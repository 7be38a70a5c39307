#pragma once
// The audio backend of the app: one SDL_mixer channel per voice, clips decoded into
// mixer chunks the first time they play and freed once no one holds the clip.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
  public:
    // Opens the default audio device. Null when none can be opened (why says the reason);
    // only one mixer can be open in a process.
    static std::unique_ptr<MixerAudioBackend> open(std::string* why = nullptr);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    std::string_view name() const override { return "mixer"; }
    VoiceId createVoice() override;
    void releaseVoice(VoiceId voice) override;
    // A clip the mixer cannot decode is logged and leaves the voice as it was.
    void play(VoiceId voice, AudioClipPtr clip, float volume, bool loop) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override;
    bool isPaused(VoiceId voice) const override;
    // Kept from frame time: the mixer does not report where a channel is.
    double position(VoiceId voice) const override;
    void update(double dt) override;

  private:
    MixerAudioBackend() = default;

    struct Voice {
        bool used = false;
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;
    };
    static Voice usedVoice() {
        Voice voice;
        voice.used = true;
        return voice;
    }
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    Mix_Chunk* chunkFor(const AudioClipPtr& clip);
    void dropUnusedChunks();

    std::vector<Voice> voices_; // voice id = index + 1 = mixer channel + 1
    std::map<const AudioClip*, CachedChunk> chunks_;
};

// The mixer when an audio device opens, else the silent backend (the reason is logged
// once per process). SDL_AUDIODRIVER=dummy opens a device that plays to nowhere.
std::unique_ptr<AudioBackend> openAudioBackend();

} // namespace engine
