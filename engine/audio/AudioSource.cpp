/*
 * Drives one backend voice on behalf of a component. Settings are kept on the source and passed on
 * only while it has a voice; play() is the call that creates one, so a source that never plays
 * takes none. Voice access goes through backend(), which forgets an id that came from a replaced
 * backend before it can be used on the new one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace engine {

AudioClipPtr AudioSource::clip() const {
    // The resolved clip is cached, but a null result is not, so a reference that did not resolve
    // is tried again on the next call.
    if (!clip_ && !clipRef_.empty()) clip_ = clipRef_.resolve<const AudioClip>();
    return clip_;
}

void AudioSource::setClip(AudioClipPtr clip) {
    if (clip == clip_ && clipRef_.empty()) return;
    // Comparing with the resolved clip lets a reference be replaced by the very clip it names
    // without cutting playback.
    if (clip != this->clip()) stop();
    clip_ = std::move(clip);
    clipRef_ = {};
}

void AudioSource::setClipRef(AssetRef ref) {
    if (ref == clipRef_) return;
    stop();
    clipRef_ = std::move(ref);
    // With the cache empty, clip() resolves the new reference the next time it is asked.
    clip_.reset();
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
    // Fades set a volume every frame, often the one the voice has (a muted source fades at 0).
    AudioBackend* b = backend(false);
    if (b && voiceVolume_ != volume_) {
        b->setVolume(voice_, volume_);
        voiceVolume_ = volume_;
    }
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* b = backend(false)) b->setLoop(voice_, loop_);
}

void AudioSource::play() {
    if (!isLive()) {
        log::warning("audio: cannot play a disabled audio source on " + object().path());
        return;
    }
    AudioClipPtr current = clip();
    if (!current) {
        log::warning("audio: audio source on " + object().path() + " has no clip to play");
        return;
    }
    // Volume and loop are sent along because changes made before the voice existed reached no
    // backend.
    backend(true)->play(voice_, std::move(current), volume_, loop_);
    voiceVolume_ = volume_;
}

void AudioSource::pause() {
    if (AudioBackend* b = backend(false)) b->pause(voice_);
}

void AudioSource::resume() {
    if (AudioBackend* b = backend(false)) b->resume(voice_);
}

void AudioSource::stop() {
    if (AudioBackend* b = backend(false)) b->stop(voice_);
}

bool AudioSource::isPlaying() const {
    const AudioBackend* b = backend(false);
    return b && b->isPlaying(voice_);
}

bool AudioSource::isPaused() const {
    const AudioBackend* b = backend(false);
    return b && b->isPaused(voice_);
}

double AudioSource::time() const {
    const AudioBackend* b = backend(false);
    return b ? b->position(voice_) : 0.0;
}

void AudioSource::onEnable() {
    if (playOnStart_) play();
}

void AudioSource::onDisable() {
    stop();
}

AudioSource::~AudioSource() {
    // If the hook has already run, voice_ is 0 and backend(false) returns null, so the voice is
    // not released twice.
    onDestroy();
}

void AudioSource::onDestroy() {
    if (AudioBackend* b = backend(false)) b->releaseVoice(voice_);
    voice_ = 0;
}

// Const queries come through here too, which is why the voice fields are mutable: after a backend
// swap, a query clears the old id and answers as for a source that is not playing.
AudioBackend* AudioSource::backend(bool create) const {
    // A voice belongs to the backend it came from; after a new one is installed the old
    // voice is gone with it.
    if (voice_ != 0 && voiceGeneration_ == audioBackendGeneration()) return &audioBackend();
    voice_ = 0;
    voiceVolume_.reset();
    if (!create) return nullptr;
    voice_ = audioBackend().createVoice();
    voiceGeneration_ = audioBackendGeneration();
    return &audioBackend();
}

void registerAudioComponents() {
    registerComponent<AudioSource, Component>("AudioSource");
}

CallbackId attachAudio(Engine& engine) {
    Engine* e = &engine;
    return engine.addPhaseCallback(Phase::Render, "audio",
                                   [e] { audioBackend().update(e->time().unscaledDeltaTime()); });
}

} // namespace engine
