/*
 * Plays clips through SDL_mixer, with each voice on the channel numbered one below its id. play()
 * gets the decoded clip from a chunk cache and starts the channel; update(), meant to run once a
 * frame, moves positions on, lets go of clips whose channel has finished and frees chunks whose
 * clip is gone. open() brings up the audio subsystem, the library and the device, the destructor
 * shuts them down in reverse, and a process-wide flag refuses a second mixer while one lives.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>

namespace engine {
namespace {

// SDL_mixer keeps its device and channels as process globals, so a second instance would share
// channel numbers with the first and halt its sounds on destruction.
bool mixerOpen = false;

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64, and 0.3 gives 38.4, rounded to 38.
    return int(std::lround(clamp01(volume) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* why) {
    auto refuse = [&](std::string reason) -> std::unique_ptr<MixerAudioBackend> {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (mixerOpen) return refuse("an audio mixer is already open");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return refuse(std::string("no audio subsystem: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The text is copied before the shutdown calls, which may replace the stored error.
        std::string reason = std::string("no audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse(std::move(reason));
    }
    // SDL_mixer starts with 8 channels; dropping to none lets the channel count follow the size of
    // voices_.
    Mix_AllocateChannels(0);
    mixerOpen = true;
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Order matters: the channels must stop before the chunks they read are freed, and the chunks
    // are freed before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_)
        Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

VoiceId MixerAudioBackend::createVoice() {
    // Released slots are taken before the vector grows, so ids come back: with voices 1 to 3 in
    // use, releasing 2 makes the next call return 2. A holder must therefore forget its id once it
    // has released it.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i].used) {
            voices_[i] = usedVoice();
            return VoiceId(i + 1);
        }
    }
    voices_.push_back(usedVoice());
    // Only lowering the count stops channels, and voices_ never shrinks, so sounds already running
    // carry on.
    Mix_AllocateChannels(int(voices_.size()));
    return VoiceId(voices_.size());
}

void MixerAudioBackend::releaseVoice(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    // Halt first: clearing the slot drops the voice's hold on its clip, after which
    // dropUnusedChunks() could free a chunk the channel was still reading. Clearing also resets
    // the used flag, so find() rejects the id from then on.
    Mix_HaltChannel(id - 1);
    *voice = Voice{};
}

void MixerAudioBackend::play(VoiceId id, AudioClipPtr clip, float volume, bool loop) {
    Voice* voice = find(id);
    if (!voice) return;
    if (!clip) {
        stop(id);
        return;
    }
    // Fetched before anything is halted, so a clip that fails to decode does not cut the sound
    // already on the channel.
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    const int channel = id - 1;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, mixerVolume(volume));
    // A loop count of -1 repeats until the channel is halted; 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::warning("audio: cannot play \"" + clip->name() + "\": " + Mix_GetError());
        *voice = usedVoice();
        // The earlier sound is already halted here, so the voice ends up without a clip but keeps
        // the requested volume and loop setting.
        voice->volume = clamp01(volume);
        voice->loop = loop;
        return;
    }
    *voice = usedVoice();
    voice->clip = std::move(clip);
    voice->volume = clamp01(volume);
    voice->loop = loop;
}

void MixerAudioBackend::pause(VoiceId id) {
    Voice* voice = find(id);
    if (!voice || !voice->clip || voice->paused) return;
    Mix_Pause(id - 1);
    voice->paused = true;
}

void MixerAudioBackend::resume(VoiceId id) {
    Voice* voice = find(id);
    if (!voice || !voice->clip || !voice->paused) return;
    Mix_Resume(id - 1);
    voice->paused = false;
}

void MixerAudioBackend::stop(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    Mix_HaltChannel(id - 1);
    voice->clip.reset();
    voice->paused = false;
    voice->position = 0;
}

void MixerAudioBackend::setVolume(VoiceId id, float volume) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->volume = clamp01(volume);
    Mix_Volume(id - 1, mixerVolume(volume));
}

void MixerAudioBackend::setLoop(VoiceId id, bool loop) {
    // The mixer fixes looping when a channel starts; the next play takes the new value.
    if (Voice* voice = find(id)) voice->loop = loop;
}

bool MixerAudioBackend::isPlaying(VoiceId id) const {
    const Voice* voice = find(id);
    // Mix_Playing also counts a paused channel as playing, hence the separate test of the paused
    // flag.
    return voice && voice->clip && !voice->paused && Mix_Playing(id - 1);
}

bool MixerAudioBackend::isPaused(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->clip && voice->paused;
}

double MixerAudioBackend::position(VoiceId id) const {
    const Voice* voice = find(id);
    return voice && voice->clip ? voice->position : 0.0;
}

void MixerAudioBackend::update(double dt) {
    if (dt < 0) dt = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& voice = voices_[i];
        if (!voice.clip || voice.paused) continue;
        if (!Mix_Playing(int(i))) {
            // Letting go of a finished clip allows dropUnusedChunks() to free its chunk once no
            // one else holds the clip.
            voice.clip.reset();
            voice.position = 0;
            continue;
        }
        const double length = voice.clip->length();
        voice.position += dt;
        // A looping 2 s clip that reaches 2.1 s wraps to 0.1 s; one that does not loop waits at 2
        // s until its channel finishes. The length test keeps fmod from dividing by zero, which
        // would give NaN.
        if (voice.position >= length)
            voice.position = voice.loop && length > 0 ? std::fmod(voice.position, length) : length;
    }
    dropUnusedChunks();
}

MixerAudioBackend::Voice* MixerAudioBackend::find(VoiceId id) {
    if (id < 1 || std::size_t(id) > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}

const MixerAudioBackend::Voice* MixerAudioBackend::find(VoiceId id) const {
    if (id < 1 || std::size_t(id) > voices_.size() || !voices_[id - 1].used) return nullptr;
    return &voices_[id - 1];
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClipPtr& clip) {
    auto it = chunks_.find(clip.get());
    // A freed clip's address can be reused by a new one: trust the entry only if it is the same clip.
    if (it != chunks_.end()) {
        // An expired entry locks to null, which cannot equal the live clip asked for, so a chunk
        // left by an earlier clip at this address is freed and decoded anew.
        if (it->second.clip.lock() == clip) return it->second.chunk;
        Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    const auto bytes = clip->bytes();
    if (bytes.size() > std::size_t(INT_MAX)) {
        log::warning("audio: clip \"" + clip->name() + "\" is too large");
        return nullptr;
    }
    // The chunk gets its own decoded samples, so the encoded bytes are needed only during this
    // call. The 1 has the mixer close the SDL_RWops.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) {
        log::warning("audio: cannot decode \"" + clip->name() + "\": " + Mix_GetError());
        return nullptr;
    }
    // The entry holds the clip weakly; a shared pointer here would keep each played clip and its
    // chunk alive for as long as the backend.
    chunks_[clip.get()] = CachedChunk{clip, chunk};
    return chunk;
}

void MixerAudioBackend::dropUnusedChunks() {
    // A voice holds its clip while it plays, so an expired clip's chunk is on no channel.
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Callers get a backend either way, so they need no null check.
std::unique_ptr<AudioBackend> openAudioBackend() {
    std::string why;
    if (auto mixer = MixerAudioBackend::open(&why)) return mixer;
    static bool told = false;
    if (!told) {
        told = true;
        log::warning("audio: " + why + "; playing silently");
    }
    return std::make_unique<SilentAudioBackend>(SilentAudioBackend::Records::None);
}

} // namespace engine
