#pragma once
// An audio backend that makes no sound: it keeps time only through advance(dt), ends
// clips at their length, loops them, and, when made to record, keeps what played (starts,
// stops, volume per frame) so tests can assert on it. The one the engine installs by
// itself (a headless game, a machine without sound) records nothing, since its records
// would grow with every frame of a long run.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    enum class EventKind { Play, Pause, Resume, Stop, End, Release };

    struct Event {
        EventKind kind;
        double time; // backend time at the call
        VoiceId voice;
        std::string clip; // empty when none
        float volume;
        bool loop;
    };

    // One per playing voice per advance, taken after time moved on.
    struct FrameSample {
        std::int64_t frame; // 1 for the first advance
        VoiceId voice;
        std::string clip;
        float volume;
        double position;
    };

    enum class Records { Keep, None };
    explicit SilentAudioBackend(Records records = Records::Keep) : keepRecords_(records == Records::Keep) {}

    std::string_view name() const override { return "silent"; }
    VoiceId createVoice() override;
    void releaseVoice(VoiceId voice) override;
    void play(VoiceId voice, AudioClipPtr clip, float volume, bool loop) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override;
    bool isPaused(VoiceId voice) const override;
    double position(VoiceId voice) const override;
    void update(double dt) override { advance(dt); }

    void advance(double dt);

    double time() const { return time_; }
    std::int64_t frameCount() const { return frame_; }
    float volume(VoiceId voice) const;
    // The clip on the voice, also while paused; null once it ended or was stopped.
    AudioClipPtr clip(VoiceId voice) const;
    const std::vector<Event>& events() const { return events_; }
    const std::vector<FrameSample>& frames() const { return frames_; }
    std::vector<Event> eventsOf(EventKind kind) const;
    // Volumes recorded for a voice, one per frame it played.
    std::vector<float> volumesOf(VoiceId voice) const;
    void clearRecords();

  private:
    struct Voice {
        AudioClipPtr clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double position = 0;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    void record(EventKind kind, VoiceId id, const Voice& voice);

    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    double time_ = 0;
    std::int64_t frame_ = 0;
    bool keepRecords_;
    std::vector<Event> events_;
    std::vector<FrameSample> frames_;
};

} // namespace engine
