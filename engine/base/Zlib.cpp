// zlib compress/decompress over zlib's streaming API, chunk by chunk.
#include "engine/base/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine::zlib {

// An empty input still runs the outer loop once, with a chunk of 0 and Z_FINISH, so it gives a
// complete zlib stream. An empty result therefore only comes from a failed deflateInit.
std::string compress(std::string_view bytes) {
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) return {};
    std::string out;
    char buf[16384];
    size_t offset = 0;
    int flush;
    do {
        // avail_in is a uInt, narrower than size_t on 64-bit platforms, so a huge input goes in by
        // pieces that are sure to fit.
        const size_t chunk = std::min<size_t>(bytes.size() - offset, UINT_MAX / 2);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
        z.avail_in = static_cast<uInt>(chunk);
        offset += chunk;
        flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        // A full buffer means deflate may hold more output, so it is called again until it leaves
        // room; by then it has also taken the whole chunk.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

Result<std::string> decompress(std::string_view stream, size_t maxOutput) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail("zlib: cannot start");
    std::string out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), UINT_MAX));
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t produced = sizeof buf - z.avail_out;
        // Tested before the append, so out never grows past maxOutput. With a limit of 20000, a
        // first block of 16384 is kept and a second full one, making 32768, is refused.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&z);
            return fail("zlib: output larger than the limit");
        }
        out.append(buf, produced);
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) {
            rc = Z_BUF_ERROR; // input ended before the stream did
            break;
        }
    }
    const size_t unread = z.avail_in;
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return fail(rc == Z_BUF_ERROR ? "zlib: truncated stream" : "zlib: malformed stream");
    // Input past UINT_MAX was never handed to inflate, so unread alone would not show it.
    if (unread != 0 || stream.size() > UINT_MAX) return fail("zlib: data after the end of the stream");
    return out;
}

} // namespace engine::zlib
