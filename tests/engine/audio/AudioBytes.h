/*
 * Builds WAV and Ogg bytes in memory, so the audio tests need no sample files. The small put
 * functions append to a growing vector and fix the byte order for all that is written through
 * them. The WAV path writes one header and its samples in a single pass. The Ogg path turns
 * granule positions into pages, and each page is then framed and appended in list order.
 */
#pragma once
// Encoded audio made on the spot: a 16-bit PCM WAV tone, and Ogg page streams that carry
// a Vorbis identification header and chosen granule positions (enough for length reading,
// not decodable audio).
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace audiobytes {

// Low byte first, and bits above 16 are dropped: 0x1234 becomes 34 12. Negative samples arrive as
// their 16-bit pattern.
inline void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
// The tag must have at least four characters; its terminator is not copied.
inline void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

inline std::vector<std::uint8_t> wavTone(int rate, int channels, int frames, double hz = 440.0) {
    std::vector<std::uint8_t> out;
    // Two bytes per sample: 22050 stereo frames give 88200 bytes. The RIFF size adds 36, the part
    // of the 44-byte header that follows the size field itself.
    const std::uint32_t dataBytes = std::uint32_t(frames) * channels * 2;
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int i = 0; i < frames; ++i) {
        const auto sample =
            std::int16_t(std::lround(12000.0 * std::sin(2 * std::numbers::pi * hz * i / rate)));
        for (int c = 0; c < channels; ++c)
            put16(out, std::uint16_t(sample));
    }
    return out;
}

struct OggPage {
    std::int64_t granule;
    std::uint32_t serial;
    std::vector<std::uint8_t> body;
};

inline std::vector<std::uint8_t> vorbisIdHeader(int rate, int channels) {
    std::vector<std::uint8_t> body{1, 'v', 'o', 'r', 'b', 'i', 's'};
    put32(body, 0);
    body.push_back(std::uint8_t(channels));
    put32(body, rate);
    put32(body, 0);
    put32(body, 128000);
    put32(body, 0);
    body.push_back(0xb8);
    body.push_back(1);
    return body; // 30 bytes
}

inline void appendPage(std::vector<std::uint8_t>& out, const OggPage& page, std::uint32_t sequence) {
    putTag(out, "OggS");
    out.push_back(0);
    // Flag 2 marks the beginning of a stream. It goes by position in the whole output, so a second
    // serial's first page does not get it.
    out.push_back(sequence == 0 ? 2 : 0);
    // A granule of -1 is written as 64 one bits, Ogg's mark for a page on which no packet
    // finishes.
    put32(out, std::uint32_t(std::uint64_t(page.granule)));
    put32(out, std::uint32_t(std::uint64_t(page.granule) >> 32));
    put32(out, page.serial);
    put32(out, sequence);
    put32(out, 0); // checksum: not checked by the reader
    std::size_t left = page.body.size();
    std::vector<std::uint8_t> lacing;
    // A packet ends at the first lacing value below 255, so 300 bytes give 255, 45 and 255 bytes
    // give 255, 0. The count must fit one byte, which limits a body to 65024 bytes.
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(std::uint8_t(left));
    out.push_back(std::uint8_t(lacing.size()));
    out.insert(out.end(), lacing.begin(), lacing.end());
    out.insert(out.end(), page.body.begin(), page.body.end());
}

inline std::vector<std::uint8_t> oggStream(const std::vector<OggPage>& pages) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < pages.size(); ++i)
        appendPage(out, pages[i], std::uint32_t(i));
    return out;
}

// Identification header, then one page of (fake) audio per granule position.
inline std::vector<std::uint8_t> vorbisStream(int rate, int channels,
                                              const std::vector<std::int64_t>& granules) {
    std::vector<OggPage> pages{{0, 7, vorbisIdHeader(rate, channels)}};
    for (std::int64_t g : granules)
        pages.push_back({g, 7, std::vector<std::uint8_t>(300, 0x55)});
    return oggStream(pages);
}

} // namespace audiobytes
