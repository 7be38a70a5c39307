/*
 * Tells PNG from JPEG by the leading bytes, then takes width and height from the header without
 * touching pixel data. PNG keeps them at fixed offsets, while JPEG needs a walk over its segments
 * up to the frame header. Each read of the input follows a length check, so a short prefix gives
 * an error.
 */
#include "engine/content/ImageHeader.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    // Each byte is widened before the shift, since a plain p[0] << 24 would be done in signed int.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
unsigned be16(const std::uint8_t* p) {
    return (unsigned(p[0]) << 8) | p[1];
}

Result<ImageHeader> readPng(std::span<const std::uint8_t> b) {
    // Signature, then the IHDR chunk must come first: length, "IHDR", width, height.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return fail("PNG without a header chunk");
    std::uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
    // Larger values would not fit the int fields of ImageHeader.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return fail("PNG with an invalid size");
    return ImageHeader{ImageFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

bool isStartOfFrame(std::uint8_t marker) {
    // C4, C8 and CC lie within the range but do not start a frame.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Result<ImageHeader> readJpeg(std::span<const std::uint8_t> b) {
    // Skips the two bytes of the start marker, already checked by the caller.
    size_t i = 2;
    while (i < b.size()) {
        if (b[i] != 0xFF) return fail("JPEG with a broken segment");
        while (i < b.size() && b[i] == 0xFF)
            ++i; // fill bytes
        if (i >= b.size()) break;
        std::uint8_t marker = b[i++];
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return fail("JPEG without a frame header");
        if (i + 2 > b.size()) break;
        // The length counts its own two bytes, so less than 2 is impossible, and adding it to i
        // lands on the next marker: from 4, a length of 16 leads to 20.
        unsigned length = be16(b.data() + i);
        if (length < 2) return fail("JPEG with a broken segment");
        if (isStartOfFrame(marker)) {
            if (length < 7 || i + 7 > b.size()) break;
            // From i come length (2 bytes), precision (1), height (2) and width (2), which makes
            // the 7 bytes required above; height stands before width.
            unsigned h = be16(b.data() + i + 3), w = be16(b.data() + i + 5);
            if (w == 0 || h == 0) return fail("JPEG with an invalid size");
            return ImageHeader{ImageFormat::Jpeg, static_cast<int>(w), static_cast<int>(h)};
        }
        i += length;
    }
    return fail("JPEG cut short before its frame header");
}

} // namespace

Result<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), png, 8) == 0) return readPng(bytes);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return readJpeg(bytes);
    return fail("not a PNG or JPEG picture");
}

Result<ImageHeader> readImageHeader(std::string_view bytes) {
    return readImageHeader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

} // namespace engine
