#pragma once
// Reads a zip archive kept in a file or in memory. Opening reads the central directory and
// checks it against every entry's local header (same name and method, data inside the file,
// no two entries overlapping); an entry's bytes are read on request, stored or deflated, and
// a whole entry is checked against its declared size and its CRC. Only what content bundles
// use: no zip64, encryption or archives split over several files. Reads may run on several
// threads at once (positioned reads, no shared stream).
#include "engine/base/Result.h"

#include <cstddef>
#include <cstdint>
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
        std::uint64_t dataOffset = 0;
    };

    static Result<ZipReader> openFile(const std::string& path);
    static Result<ZipReader> openBytes(std::vector<std::uint8_t> bytes);

    ZipReader(ZipReader&& other) noexcept;
    ZipReader& operator=(ZipReader&& other) noexcept;
    ~ZipReader();

    // In central directory order.
    const std::vector<Entry>& entries() const { return entries_; }

    // The entry's first `count` bytes (count <= entry.size) into `out`. Reading the whole
    // entry also fails when its data is shorter or longer than declared or fails its CRC.
    Result<void> read(const Entry& entry, std::uint64_t count, std::uint8_t* out) const;

  private:
    ZipReader() = default;
    Result<void> readAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const;
    Result<void> readDirectory();
    Result<void> inflateEntry(const Entry& entry, std::uint64_t count, std::uint8_t* out) const;

    int fd_ = -1;                     // a file's, kept open while the reader lives
    std::vector<std::uint8_t> bytes_; // an archive in memory
    std::uint64_t size_ = 0;
    std::vector<Entry> entries_;
};

} // namespace engine
