/*
 * Simulates playback without a device: voices sit in a map and their positions move only when
 * advance() adds a time step. Control calls change a voice at once and, when recording is on, most
 * of them append an event stamped with the accumulated time. advance() then ends or wraps clips
 * and samples the voices still playing. Having a clip is what marks a voice as playing or paused;
 * one that ended or was stopped keeps its id, volume and loop setting.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/base/Math.h"

#include <cmath>

namespace engine {
namespace {

// Frame times summed in floating point land a hair short of round lengths (30 × 1/30).
constexpr double kEndTolerance = 1e-6;

} // namespace

VoiceId SilentAudioBackend::createVoice() {
    // Ids count up and are not reused, so the records of a released voice cannot be mixed up with
    // those of a later one.
    const VoiceId id = nextId_++;
    voices_[id] = Voice{};
    return id;
}

void SilentAudioBackend::releaseVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // Recorded before the erase, which destroys the voice being passed.
    record(EventKind::Release, voice, it->second);
    voices_.erase(it);
}

void SilentAudioBackend::play(VoiceId id, AudioClipPtr clip, float volume, bool loop) {
    Voice* voice = find(id);
    if (!voice) return;
    if (!clip) {
        stop(id);
        return;
    }
    // A clip that is replaced, even a paused one, is recorded as stopped first, so a restart shows
    // up as Stop, then Play.
    if (voice->clip) record(EventKind::Stop, id, *voice);
    voice->clip = std::move(clip);
    voice->volume = clamp01(volume);
    voice->loop = loop;
    voice->paused = false;
    voice->position = 0;
    record(EventKind::Play, id, *voice);
}

void SilentAudioBackend::pause(VoiceId id) {
    Voice* voice = find(id);
    if (!voice || !voice->clip || voice->paused) return;
    voice->paused = true;
    record(EventKind::Pause, id, *voice);
}

void SilentAudioBackend::resume(VoiceId id) {
    Voice* voice = find(id);
    if (!voice || !voice->clip || !voice->paused) return;
    voice->paused = false;
    record(EventKind::Resume, id, *voice);
}

void SilentAudioBackend::stop(VoiceId id) {
    Voice* voice = find(id);
    if (!voice || !voice->clip) return;
    // Recorded while the clip is still set, so that the event carries its name. An idle voice has
    // returned above and leaves no Stop.
    record(EventKind::Stop, id, *voice);
    voice->clip.reset();
    voice->paused = false;
    voice->position = 0;
}

void SilentAudioBackend::setVolume(VoiceId id, float volume) {
    // A volume change makes no event of its own; it shows in the samples of the frames that
    // follow.
    if (Voice* voice = find(id)) voice->volume = clamp01(volume);
}

void SilentAudioBackend::setLoop(VoiceId id, bool loop) {
    if (Voice* voice = find(id)) voice->loop = loop;
}

bool SilentAudioBackend::isPlaying(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->clip && !voice->paused;
}

bool SilentAudioBackend::isPaused(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->clip && voice->paused;
}

double SilentAudioBackend::position(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->clip ? voice->position : 0.0;
}

float SilentAudioBackend::volume(VoiceId id) const {
    const Voice* voice = find(id);
    return voice ? voice->volume : 0.f;
}

AudioClipPtr SilentAudioBackend::clip(VoiceId id) const {
    const Voice* voice = find(id);
    return voice ? voice->clip : nullptr;
}

void SilentAudioBackend::advance(double dt) {
    // A negative step counts as zero time, yet the frame number still goes up.
    if (dt < 0) dt = 0;
    time_ += dt;
    ++frame_;
    for (auto& [id, voice] : voices_) {
        if (!voice.clip || voice.paused) continue;
        const double length = voice.clip->length();
        voice.position += dt;
        // With the tolerance, a 1 s clip at 0.9999999 s ends now instead of one frame later.
        if (voice.position + kEndTolerance >= length) {
            if (!voice.loop) {
                // The frame in which a clip ends gets this event but no sample, because the loop
                // moves on to the next voice.
                record(EventKind::End, id, voice);
                voice.clip.reset();
                voice.position = 0;
                continue;
            }
            // A step may pass the end more than once: 5.5 s into a 2 s clip wraps to 1.5 s. A zero
            // length goes straight to 0, as fmod would give NaN.
            double wrapped = length > 0 ? std::fmod(voice.position, length) : 0.0;
            // The tolerance also lets in positions just short of the end, such as 1.9999995 of 2,
            // which fmod leaves unchanged; they count as the start of the next round.
            if (length - wrapped <= kEndTolerance) wrapped = 0;
            voice.position = wrapped;
        }
        if (keepRecords_) frames_.push_back({frame_, id, voice.clip->name(), voice.volume, voice.position});
    }
}

std::vector<SilentAudioBackend::Event> SilentAudioBackend::eventsOf(EventKind kind) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<float> SilentAudioBackend::volumesOf(VoiceId voice) const {
    std::vector<float> out;
    for (const FrameSample& s : frames_)
        if (s.voice == voice) out.push_back(s.volume);
    return out;
}

void SilentAudioBackend::clearRecords() {
    // Only the records go. Time and frame number run on, so later samples do not start again at
    // frame 1.
    events_.clear();
    frames_.clear();
}

SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const SilentAudioBackend::Voice* SilentAudioBackend::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudioBackend::record(EventKind kind, VoiceId id, const Voice& voice) {
    if (!keepRecords_) return;
    // The clip is null when an idle voice is released, and the event then has an empty name.
    events_.push_back(
        {kind, time_, id, voice.clip ? voice.clip->name() : std::string(), voice.volume, voice.loop});
}

} // namespace engine
