#pragma once
// Reads the format facts of encoded audio without playing it: what a clip needs to know
// about its bytes before any audio device exists.
#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioFacts {
    AudioEncoding encoding = AudioEncoding::Wav;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t frames = 0;
};

// Decodes a whole WAV file (any encoding SDL reads) to count its sample frames.
Result<AudioFacts> probeWav(std::span<const std::uint8_t> bytes);
// Walks the Ogg pages of the first logical stream: rate and channels from the Vorbis
// identification header, length from the last page's granule position. A cut-off final
// page is ignored; nothing is read past the end.
Result<AudioFacts> probeOggVorbis(std::span<const std::uint8_t> bytes);
// Chooses by the leading magic ("RIFF"/"RIFX", "OggS").
Result<AudioFacts> probeAudio(std::span<const std::uint8_t> bytes);

} // namespace engine
