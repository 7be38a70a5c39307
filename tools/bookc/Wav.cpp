/*
 * Synthesises sine tones and wraps 16-bit samples in a RIFF container held in a string. tone()
 * makes samples that encodeWav() can take; give both the same rate, or pitch and length change on
 * playback. Numbers are written low byte first on any host, as RIFF requires.
 */
#include "tools/bookc/Wav.h"

#include <algorithm>
#include <cmath>

namespace bookc {
namespace {

void put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
}

} // namespace

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header. 100 samples give 200 + 36 = 236.
    put32(out, 36 + dataSize);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataSize);
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> tone(const std::vector<double>& frequencies, double seconds, int sampleRate,
                          bool arpeggio, double volume) {
    size_t count = static_cast<size_t>(seconds * sampleRate);
    std::vector<int16_t> out(count);
    const double pi = 3.14159265358979323846;
    // One second at 44100 Hz fades over min(5512, 882) = 882 samples.
    size_t fade = std::min<size_t>(count / 8, static_cast<size_t>(sampleRate / 50));
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / sampleRate, v = 0;
        if (arpeggio && !frequencies.empty()) {
            // As i < count, step stays a valid index: with 3 frequencies and 300 samples, i = 299
            // gives 2.
            size_t step = i * frequencies.size() / count;
            v = std::sin(2 * pi * frequencies[step] * t);
        } else {
            for (double f : frequencies)
                v += std::sin(2 * pi * f * t);
            // Averaging keeps the sum within -1 to 1.
            if (!frequencies.empty()) v /= double(frequencies.size());
        }
        double envelope = 1.0;
        if (i < fade)
            envelope = double(i) / fade;
        else if (i + fade > count)
            envelope = double(count - i) / fade;
        out[i] = static_cast<int16_t>(std::lround(v * envelope * volume * 32767.0));
    }
    return out;
}

} // namespace bookc
