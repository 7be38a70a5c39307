#pragma once
// Short generated sounds as 16-bit mono PCM WAV files.
#include <cstdint>
#include <string>
#include <vector>

namespace bookc {

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate);

// A soft tone: the given frequencies played together, or one after another when
// `arpeggio`, with a short fade at both ends so it loops without a click.
std::vector<int16_t> tone(const std::vector<double>& frequencies, double seconds, int sampleRate,
                          bool arpeggio, double volume = 0.25);

} // namespace bookc
