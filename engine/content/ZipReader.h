#pragma once
// Reads a zip archive kept in a file or in memory. Opening reads the central directory and
// checks that the entries' places leave room for each one's header and data, no two
// overlapping; each entry's local header is checked against the directory (same name and
// method, its data ending before the next entry) at open when it is at hand (an archive in
// memory, a header within the last bytes read for the directory), otherwise at the entry's
// first read, which fails on a mismatch: a file of a thousand entries opens in one read. The
// bytes read for the directory stay at hand until releaseDirectoryRead(), so an entry lying
// in them (a bundle's manifest written last) is read without going to the file again. An
// entry's bytes are read on request, stored or deflated, and a whole entry is checked
// against its declared size and its CRC. Only what content bundles use: no zip64,
// encryption or archives split over several files. Reads may run on several threads at
// once (positioned reads, no shared stream).
#include "engine/base/Result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
  public:
    struct Entry {
        std::string name;
        std::uint64_t size = 0; // uncompressed
        std::uint64_t compressedSize = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0; // 0 stored, 8 deflated
        std::uint64_t headerOffset = 0;
    };

    static Result<ZipReader> openFile(const std::string& path);
    static Result<ZipReader> openBytes(std::vector<std::uint8_t> bytes);

    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;
    ~ZipReader();

    // In central directory order.
    const std::vector<Entry>& entries() const { return entries_; }

    // The entry's (one of entries()) first `count` bytes (count <= entry.size) into `out`.
    // Fails when its local header does not match the directory; reading the whole entry also
    // fails when its data is shorter or longer than declared or fails its CRC.
    Result<void> read(const Entry& entry, std::uint64_t count, std::uint8_t* out) const;
    // Drops the bytes kept from the directory read; later reads go to the file. Not while
    // reads run on other threads.
    void releaseDirectoryRead();

  private:
    ZipReader() = default;
    Result<void> readAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;
    Result<void> readDirectory();
    // Where the entry's data starts, its local header checked once (the local header's
    // bytes as read: `header`, or read here when null).
    Error overlap(std::size_t index) const;
    Result<std::uint64_t> dataOffset(std::size_t index, const std::uint8_t* header = nullptr) const;
    // The entry's first `wanted` bytes of data when the directory read holds them, else null.
    const std::uint8_t* heldInTail(std::size_t index, std::uint64_t wanted) const;
    // `held`: the compressed data already in memory (null: read from `from`).
    Result<void> inflateEntry(const Entry& entry, std::uint64_t from, const std::uint8_t* held, std::uint64_t count,
                              std::uint8_t* out) const;

    int fd_ = -1;                     // a file's, kept open while the reader lives
    std::vector<std::uint8_t> bytes_; // an archive in memory
    std::uint64_t size_ = 0;
    // A file's last bytes as read for the directory, from tailStart_ (empty once released).
    std::vector<std::uint8_t> tail_;
    std::uint64_t tailStart_ = 0;
    std::vector<Entry> entries_;
    // By entry: the entry after it in the archive (none: the directory follows), and the
    // offset its data must end by.
    std::vector<std::size_t> following_;
    std::vector<std::uint64_t> limits_;
    // By entry: where its data starts once its local header was found good, 0 before.
    std::unique_ptr<std::atomic<std::uint64_t>[]> dataOffsets_;
};

} // namespace engine
