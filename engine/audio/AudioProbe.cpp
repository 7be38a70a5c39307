/*
 * Works out encoding, sample rate, channel count and frame count from encoded bytes. The leading
 * four bytes pick the parser: WAV data is decoded by SDL and the result measured, while Ogg data
 * is only walked page by page, with no Vorbis decoding. Input that does not fit comes back as a
 * failed Result carrying the reason.
 */
#include "engine/audio/AudioProbe.h"

#include <SDL.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

std::uint32_t readLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Goes from the highest byte down, so p[0] ends up lowest. Eight 0xFF bytes give -1, the Ogg mark
// for a page on which no packet ends.
std::int64_t readLe64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return std::int64_t(v);
}

bool startsWith(std::span<const std::uint8_t> bytes, const char* magic) {
    const std::size_t n = std::strlen(magic);
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

constexpr std::size_t kOggHeaderSize = 27;

} // namespace

Result<AudioFacts> probeWav(std::span<const std::uint8_t> bytes) {
    // SDL takes the size as an int, so a larger count would not survive the cast below.
    if (bytes.size() > std::size_t(INT_MAX)) return fail("WAV data too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return fail(std::string("cannot read WAV data: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands rw over to SDL, which closes it on failure too, so no path here has to.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
        return fail(std::string("not a readable WAV file: ") + SDL_GetError());
    SDL_FreeWAV(buffer);
    // 16-bit stereo takes 2 * 2 = 4 bytes a frame, so 176400 decoded bytes make 44100 frames.
    const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (frameBytes <= 0 || spec.freq <= 0) return fail("WAV file without a usable format");
    return AudioFacts{AudioEncoding::Wav, spec.freq, spec.channels, std::int64_t(length / frameBytes)};
}

Result<AudioFacts> probeOggVorbis(std::span<const std::uint8_t> bytes) {
    AudioFacts facts{AudioEncoding::OggVorbis};
    std::uint32_t serial = 0;
    bool haveHeader = false;
    std::int64_t lastGranule = -1;
    std::size_t at = 0;
    while (at + kOggHeaderSize <= bytes.size()) {
        const std::uint8_t* page = bytes.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
            if (!haveHeader) return fail("not an Ogg stream");
            break; // trailing bytes after the last page
        }
        const std::size_t segments = page[26];
        if (at + kOggHeaderSize + segments > bytes.size()) break;
        // The body size is the sum of the segment table: entries 255, 255 and 10 make a body of
        // 520 bytes.
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodySize += page[kOggHeaderSize + i];
        const std::size_t bodyAt = at + kOggHeaderSize + segments;
        if (bodyAt + bodySize > bytes.size()) break;
        const std::uint8_t* body = bytes.data() + bodyAt;
        const std::uint32_t pageSerial = readLe32(page + 14);
        if (!haveHeader) {
            // The first page of a Vorbis stream holds exactly the 30-byte identification header.
            if (bodySize < 30 || body[0] != 1 || std::memcmp(body + 1, "vorbis", 6) != 0)
                return fail("Ogg stream is not Vorbis");
            facts.channels = body[11];
            facts.sampleRate = int(readLe32(body + 12));
            if (facts.channels == 0 || facts.sampleRate <= 0)
                return fail("Vorbis header without a usable format");
            // Pages of other logical streams mixed into the file carry another serial number; they
            // are stepped over without touching the length.
            serial = pageSerial;
            haveHeader = true;
        } else if (pageSerial == serial) {
            // In Vorbis this is a running count of sample frames, so the last page that has one
            // gives the length. Negative values are passed over.
            const std::int64_t granule = readLe64(page + 6);
            if (granule >= 0) lastGranule = granule;
        }
        at = bodyAt + bodySize;
    }
    if (!haveHeader) return fail("not an Ogg stream");
    facts.frames = lastGranule > 0 ? lastGranule : 0;
    return facts;
}

Result<AudioFacts> probeAudio(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, "RIFF") || startsWith(bytes, "RIFX")) return probeWav(bytes);
    if (startsWith(bytes, "OggS")) return probeOggVorbis(bytes);
    return fail("unknown audio format (WAV or Ogg Vorbis expected)");
}

} // namespace engine
