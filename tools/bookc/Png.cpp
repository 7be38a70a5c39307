/*
 * Encodes an image as a PNG held in a string. encodePng lays out the rows, compresses them with
 * zlib and wraps the result in chunks, using put32 for the numbers.
 */
#include "tools/bookc/Png.h"

#include <zlib.h>

#include <stdexcept>

namespace bookc {
namespace {

// PNG numbers are big-endian: 400 is written as the bytes 00 00 01 90.
void put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

// The length counts the data alone, while the checksum covers the type and the data.
void chunk(std::string& out, const char type[4], const std::string& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    put32(out, static_cast<uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

std::string encodePng(const Image& image) {
    std::string raw;
    size_t stride = size_t(image.width()) * 4;
    raw.reserve((stride + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        raw += '\0'; // filter: none
        raw.append(reinterpret_cast<const char*>(image.pixels().data()) + y * stride, stride);
    }
    // The buffer starts at zlib's worst case; compress2 then sets size to the real length, and the
    // rest is cut off.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib failed to compress an image");
    packed.resize(size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<uint32_t>(image.width()));
    put32(header, static_cast<uint32_t>(image.height()));
    // The explicit length keeps the zero bytes; without it the string would end after two.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit, RGBA, deflate, no filter set, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

} // namespace bookc
