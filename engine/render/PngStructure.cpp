/*
 * Walks a PNG's chunks by their length fields, gathers the header and the compressed pixel data as
 * views into the caller's bytes, works out how many bytes the filtered rows take, and inflates the
 * data to compare. Nothing is copied out of the input, so the caller's buffer has to outlive the
 * call. The first failure ends the check with its message. The row size is an upper limit:
 * inflating to less is not an error here.
 */
#include "engine/render/PngStructure.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <vector>

namespace engine {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

int channelsOf(std::uint8_t colourType) {
    switch (colourType) {
    case 0: return 1; // grey
    case 2: return 3; // RGB
    case 3: return 1; // palette index
    case 4: return 2; // grey and alpha
    case 6: return 4; // RGBA
    default: return 0;
    }
}

// The bytes of the filtered rows: one filter byte per row, then the row's pixels; an
// interlaced picture stores the seven passes' rows one after another.
Result<std::uint64_t> rowBytesOf(std::span<const std::uint8_t> ihdr) {
    if (ihdr.size() != 13) return fail("PNG with a broken header chunk");
    const std::uint64_t width = be32(ihdr.data()), height = be32(ihdr.data() + 4);
    const int depth = ihdr[8], channels = channelsOf(ihdr[9]);
    if (channels == 0 || (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16))
        return fail("PNG with an unknown pixel format");
    const std::uint64_t bitsPerPixel = std::uint64_t(channels) * depth;
    // Each row's bits round up to whole bytes, plus its filter byte: 10 pixels of 1 bit take 2 + 1
    // bytes, so 4 such rows take 12. A pass with no columns or no rows stores nothing, not even
    // filter bytes.
    auto rows = [&](std::uint64_t w, std::uint64_t h) { return w && h ? h * (1 + (w * bitsPerPixel + 7) / 8) : 0; };
    if (ihdr[12] == 0) return rows(width, height);
    struct Pass {
        std::uint64_t x0, y0, dx, dy;
    };
    static constexpr std::array<Pass, 7> passes{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const Pass& p : passes) {
        // Counts the columns x0, x0 + dx, ... below width: at width 5 the second pass has (5 - 4 +
        // 7) / 8 = 1, at width 4 none. The comparison comes first because the unsigned subtraction
        // would wrap.
        const std::uint64_t w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const std::uint64_t h = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        total += rows(w, h);
    }
    return total;
}

// Inflates the pixel data into a scratch buffer, counting, and stops once it passes what
// the rows need.
Result<void> checkPixelData(const std::vector<std::span<const std::uint8_t>>& parts, std::uint64_t rowBytes) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail("PNG check could not start");
    std::array<std::uint8_t, 1 << 16> scratch;
    Result<void> verdict;
    bool ended = false;
    // The parts are slices of one zlib stream, so the same z_stream carries on from each to the
    // next.
    for (auto part = parts.begin(); part != parts.end() && !ended && verdict; ++part) {
        z.next_in = const_cast<Bytef*>(part->data());
        z.avail_in = static_cast<uInt>(part->size());
        while (z.avail_in > 0 && !ended) {
            z.next_out = scratch.data();
            z.avail_out = static_cast<uInt>(scratch.size());
            const int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) ended = true;
            else if (rc != Z_OK) {
                verdict = fail("PNG with damaged pixel data");
                break;
            }
            if (z.total_out > rowBytes) {
                verdict = fail("PNG whose pixel data inflates past its rows");
                break;
            }
        }
    }
    inflateEnd(&z);
    return verdict;
}

} // namespace

Result<void> checkPngStructure(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) return fail("not a PNG picture");
    std::vector<std::span<const std::uint8_t>> pixelData;
    std::span<const std::uint8_t> header;
    size_t at = 8;
    for (;;) {
        // A chunk takes at least 12 bytes: length, type and checksum, 4 each. This check and the
        // next keep at within the file, so the subtractions can't wrap.
        if (bytes.size() - at < 12) return fail("PNG cut short before its end chunk");
        const std::uint64_t length = be32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return fail("PNG chunk runs past the end of the file");
        const std::uint8_t* type = bytes.data() + at + 4;
        const auto data = bytes.subspan(at + 8, static_cast<size_t>(length));
        at += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IHDR", 4) == 0 && header.empty()) header = data;
        else if (std::memcmp(type, "IDAT", 4) == 0) pixelData.push_back(data);
        else if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    // A file without a header chunk leaves an empty span, which rowBytesOf() refuses by its size.
    auto rowBytes = rowBytesOf(header);
    if (!rowBytes) return fail(rowBytes.error());
    return checkPixelData(pixelData, *rowBytes);
}

} // namespace engine
