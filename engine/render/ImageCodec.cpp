/*
 * Turns PNG and JPG bytes into RGBA pixel buffers and back through SDL_image. Decoding runs from
 * cheap checks to costly ones: byte cap, header, pixel cap, PNG structure, then the decoder, whose
 * result is compared with the header and copied out row by row. Encoding wraps the caller's pixels
 * in a surface and lets SDL_image write into a growing vector through a custom stream.
 */
#include "engine/render/ImageCodec.h"

#include "engine/base/Log.h"
#include "engine/render/PngStructure.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

// An SDL stream that appends to a byte vector.
struct VectorStream {
    std::vector<uint8_t>* out;
    size_t pos = 0;
};

// Writes at pos and grows the vector only past its end: with 100 bytes held, 8 bytes at 40
// overwrite in place, while 8 at 96 extend it to 104. The return value counts items of `size`, not
// bytes, as SDL expects.
size_t streamWrite(SDL_RWops* ctx, const void* data, size_t size, size_t num) {
    auto* s = static_cast<VectorStream*>(ctx->hidden.unknown.data1);
    size_t n = size * num;
    if (s->pos + n > s->out->size()) s->out->resize(s->pos + n);
    std::memcpy(s->out->data() + s->pos, data, n);
    s->pos += n;
    return num;
}

// A target before the start is refused and leaves pos alone. One past the end is accepted; the
// next write fills the gap with zeros through resize.
Sint64 streamSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    auto* s = static_cast<VectorStream*>(ctx->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->out->size());
    Sint64 p = base + offset;
    if (p < 0) return -1;
    s->pos = static_cast<size_t>(p);
    return p;
}

Sint64 streamSize(SDL_RWops* ctx) {
    return Sint64(static_cast<VectorStream*>(ctx->hidden.unknown.data1)->out->size());
}
size_t streamRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Frees only the SDL handle; the VectorStream and its vector belong to encodeWith.
int streamClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface borrows the image's pixels without copying them, so the image must outlive it;
// freeing the surface leaves them alone.
SurfacePtr surfaceOf(const PixelBuffer& image) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                         image.height, 32, image.width * 4,
                                                         SDL_PIXELFORMAT_RGBA32));
}

// `save` must return 0 on success and must not close the stream, which is closed here exactly
// once. The callbacks reach `stream` and `out` by pointer, so both have to stay in scope until
// then.
template <class Save> Result<std::vector<uint8_t>> encodeWith(const PixelBuffer& image, Save save) {
    if (image.empty()) return fail("empty image");
    SurfacePtr surface = surfaceOf(image);
    if (!surface) return fail(SDL_GetError());
    std::vector<uint8_t> out;
    VectorStream stream{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return fail(SDL_GetError());
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    rw->write = streamWrite;
    rw->seek = streamSeek;
    rw->size = streamSize;
    rw->read = streamRead;
    rw->close = streamClose;
    int rc = save(surface.get(), rw);
    SDL_RWclose(rw);
    if (rc != 0) return fail(std::string("image encoding failed: ") + SDL_GetError());
    return out;
}

// For the decoding side only; encoding failures are returned without this log line.
Error refuse(std::string reason) {
    log::error("Can't load texture");
    return fail(std::move(reason));
}

} // namespace

Result<ImageHeader> checkImageHeader(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    return checkImageHeader(bytes, bytes.size(), limits);
}

Result<ImageHeader> checkImageHeader(std::span<const uint8_t> head, size_t fileBytes, const DecodeLimits& limits) {
    if (fileBytes > limits.maxBytes) return refuse("image file too large");
    auto parsed = readImageHeader(head);
    if (!parsed || parsed->width <= 0 || parsed->height <= 0) return refuse("not a PNG or JPG image");
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int. Under the default cap 4096
    // x 4096 just passes and 4097 x 4096 is refused.
    if (int64_t(parsed->width) * parsed->height > limits.maxPixels) return refuse("image has too many pixels");
    return *parsed;
}

Result<PixelBuffer> decodeImage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    auto checked = checkImageHeader(bytes, limits);
    // Plain fail, because checkImageHeader has already logged the refusal.
    if (!checked) return fail(checked.error());
    const ImageHeader header = *checked;

    if (header.format == ImageFormat::Png)
        if (auto structure = checkPngStructure(bytes); !structure) return refuse(structure.error());

    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return refuse(SDL_GetError());
    // Only the decoder of the header's type: a guess from the content could pick another
    // format, whose size the caps above never saw.
    SurfacePtr loaded(header.format == ImageFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    // The loaders leave the stream open, so it is closed here, before the result is tested, to
    // cover failure as well.
    SDL_RWclose(rw);
    if (!loaded) return refuse(std::string("image decoding failed: ") + IMG_GetError());
    // The decoder must agree with the header we checked the caps against.
    if (loaded->w != header.width || loaded->h != header.height)
        return refuse("image size does not match its header");
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return refuse(SDL_GetError());
    PixelBuffer out(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    // Rows are copied singly because a surface's pitch may be wider than width * 4, while the
    // buffer is addressed by pixel.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.at(0, y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba.get());
    return out;
}

Result<std::vector<uint8_t>> encodePng(const PixelBuffer& image) {
    return encodeWith(image, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
}

Result<std::vector<uint8_t>> encodeJpg(const PixelBuffer& image, int quality) {
    // Out-of-range values are clamped: 0 becomes 1 and 150 becomes 100.
    int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    return encodeWith(image, [q](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, q); });
}

} // namespace engine
