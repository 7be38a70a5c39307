#include "engine/content/ZipReader.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

namespace engine {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50, kCentralSignature = 0x02014b50,
                        kLocalSignature = 0x04034b50;
constexpr std::size_t kEndBytes = 22, kCentralBytes = 46, kLocalBytes = 30;
constexpr std::size_t kMaxCommentBytes = 0xffff;
constexpr std::uint64_t kTailGuessBytes = 4096;
constexpr std::uint16_t kStored = 0, kDeflated = 8;
constexpr std::uint16_t kEncryptedFlag = 1;
constexpr std::size_t kNoEntry = SIZE_MAX;
// A first read takes the local header with the data: room for an extra field of this
// length, and blocks up to this size.
constexpr std::uint64_t kExtraGuessBytes = 64, kMaxBlockBytes = 64u << 10;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

Error broken(const std::string& why) {
    return fail("not a readable zip archive: " + why);
}

} // namespace

Result<ZipReader> ZipReader::openFile(const std::string& path) {
    ZipReader zip;
    zip.fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (zip.fd_ < 0) return fail(std::strerror(errno));
    struct stat st;
    if (::fstat(zip.fd_, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a file");
    zip.size_ = static_cast<std::uint64_t>(st.st_size);
    if (auto read = zip.readDirectory(); !read) return fail(read.error());
    return zip;
}

Result<ZipReader> ZipReader::openBytes(std::vector<std::uint8_t> bytes) {
    ZipReader zip;
    zip.bytes_ = std::move(bytes);
    zip.size_ = zip.bytes_.size();
    if (auto read = zip.readDirectory(); !read) return fail(read.error());
    return zip;
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), bytes_(std::move(other.bytes_)), size_(other.size_),
      tail_(std::move(other.tail_)), tailStart_(other.tailStart_), entries_(std::move(other.entries_)), following_(std::move(other.following_)),
      limits_(std::move(other.limits_)), dataOffsets_(std::move(other.dataOffsets_)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        bytes_ = std::move(other.bytes_);
        size_ = other.size_;
        tail_ = std::move(other.tail_);
        tailStart_ = other.tailStart_;
        entries_ = std::move(other.entries_);
        following_ = std::move(other.following_);
        limits_ = std::move(other.limits_);
        dataOffsets_ = std::move(other.dataOffsets_);
    }
    return *this;
}

ZipReader::~ZipReader() {
    if (fd_ >= 0) ::close(fd_);
}

Result<void> ZipReader::readAt(std::uint64_t offset, std::size_t count, std::uint8_t* out) const {
    if (offset > size_ || count > size_ - offset) return broken("data past the end of the archive");
    if (count == 0) return {}; // an empty entry may hand no buffer at all
    if (fd_ < 0) {
        std::memcpy(out, bytes_.data() + offset, count);
        return {};
    }
    while (count > 0) {
        const ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(std::strerror(errno));
        if (got == 0) return broken("the file got shorter");
        out += got;
        offset += static_cast<std::uint64_t>(got);
        count -= static_cast<std::size_t>(got);
    }
    return {};
}

Result<void> ZipReader::readDirectory() {
    if (size_ < kEndBytes) return broken("too short");
    // The end record closes the file unless a comment follows it, and the directory usually
    // sits right before it: one read of the last bytes mostly holds both. The end record is
    // searched for as far back as the longest comment reaches only when it is not there.
    std::vector<std::uint8_t> tail;
    std::uint64_t tailStart = 0;
    std::size_t at = 0;
    for (std::uint64_t reach : {kTailGuessBytes, std::uint64_t(kEndBytes + kMaxCommentBytes)}) {
        tailStart = size_ - std::min(size_, reach);
        tail.resize(static_cast<std::size_t>(size_ - tailStart));
        if (auto read = readAt(tailStart, tail.size(), tail.data()); !read) return read;
        at = tail.size(); // none found
        for (std::size_t i = tail.size() - kEndBytes + 1; i-- > 0;) {
            if (le32(tail.data() + i) == kEndSignature && i + kEndBytes + le16(tail.data() + i + 20) == tail.size()) {
                at = i;
                break;
            }
        }
        if (at < tail.size() || tailStart == 0) break;
    }
    if (at == tail.size()) return broken("no end of central directory");
    const std::uint8_t* end = tail.data() + at;
    const std::uint64_t endOffset = tailStart + at;
    const std::uint16_t disk = le16(end + 4), directoryDisk = le16(end + 6);
    const std::uint16_t onDisk = le16(end + 8), count = le16(end + 10);
    const std::uint32_t directorySize = le32(end + 12), directoryOffset = le32(end + 16);
    if (count == 0xffff || directorySize == 0xffffffffu || directoryOffset == 0xffffffffu)
        return broken("zip64 archives are not read");
    if (disk != 0 || directoryDisk != 0 || onDisk != count) return broken("split over several files");
    if (std::uint64_t(directoryOffset) + directorySize > endOffset) return broken("central directory out of place");

    std::vector<std::uint8_t> directory;
    if (directoryOffset >= tailStart) {
        const auto from = tail.begin() + static_cast<std::ptrdiff_t>(directoryOffset - tailStart);
        directory.assign(from, from + directorySize);
    } else {
        directory.resize(directorySize);
        if (auto read = readAt(directoryOffset, directory.size(), directory.data()); !read) return read;
    }
    entries_.reserve(count);
    std::size_t pos = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (pos + kCentralBytes > directory.size() || le32(directory.data() + pos) != kCentralSignature)
            return broken("central directory cut short");
        const std::uint8_t* h = directory.data() + pos;
        const std::size_t nameBytes = le16(h + 28), extraBytes = le16(h + 30), commentBytes = le16(h + 32);
        if (pos + kCentralBytes + nameBytes + extraBytes + commentBytes > directory.size())
            return broken("central directory cut short");
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(h + kCentralBytes), nameBytes);
        entry.method = le16(h + 10);
        entry.crc = le32(h + 16);
        entry.compressedSize = le32(h + 20);
        entry.size = le32(h + 24);
        entry.headerOffset = le32(h + 42);
        if (le16(h + 8) & kEncryptedFlag) return broken("entry " + entry.name + " is encrypted");
        if (entry.method != kStored && entry.method != kDeflated)
            return broken("entry " + entry.name + " compressed by method " + std::to_string(entry.method));
        if (entry.compressedSize == 0xffffffffu || entry.size == 0xffffffffu || entry.headerOffset == 0xffffffffu)
            return broken("zip64 archives are not read");
        if (entry.method == kStored && entry.compressedSize != entry.size)
            return broken("stored entry " + entry.name + " with two sizes");
        entries_.push_back(std::move(entry));
        pos += kCentralBytes + nameBytes + extraBytes + commentBytes;
    }

    // Each entry's header and data lie before the next entry's header, the last one's before
    // the directory: checked here as far as the directory tells, and with the length the
    // local header gives its extra field once that is read.
    std::vector<std::size_t> byPlace(entries_.size());
    for (std::size_t i = 0; i < byPlace.size(); ++i)
        byPlace[i] = i;
    std::sort(byPlace.begin(), byPlace.end(),
              [&](std::size_t a, std::size_t b) { return entries_[a].headerOffset < entries_[b].headerOffset; });
    following_.assign(entries_.size(), kNoEntry);
    limits_.assign(entries_.size(), directoryOffset);
    for (std::size_t i = 0; i < byPlace.size(); ++i) {
        const std::size_t at = byPlace[i];
        if (i + 1 < byPlace.size()) {
            following_[at] = byPlace[i + 1];
            limits_[at] = entries_[byPlace[i + 1]].headerOffset;
        }
        const Entry& entry = entries_[at];
        if (entry.headerOffset + kLocalBytes + entry.name.size() + entry.compressedSize > limits_[at])
            return overlap(at);
    }
    dataOffsets_ = std::make_unique<std::atomic<std::uint64_t>[]>(entries_.size());

    // The local headers at hand are checked now: all of an archive in memory, and those the
    // read of the directory brought along.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::uint8_t* header = nullptr;
        if (fd_ >= 0) {
            if (entries_[i].headerOffset < tailStart) continue;
            header = tail.data() + (entries_[i].headerOffset - tailStart);
        }
        if (auto found = dataOffset(i, header); !found) return fail(found.error());
    }
    if (fd_ >= 0) {
        tail_ = std::move(tail);
        tailStart_ = tailStart;
    }
    return {};
}

void ZipReader::releaseDirectoryRead() {
    tail_ = {};
}

const std::uint8_t* ZipReader::heldInTail(std::size_t index, std::uint64_t wanted) const {
    const std::uint64_t data = dataOffsets_[index].load(std::memory_order_acquire);
    if (tail_.empty() || data == 0 || data < tailStart_ || data - tailStart_ + wanted > tail_.size()) return nullptr;
    return tail_.data() + (data - tailStart_);
}

Error ZipReader::overlap(std::size_t index) const {
    const std::size_t next = following_[index];
    if (next == kNoEntry) return broken("data of " + entries_[index].name + " runs into the directory");
    return broken("entries " + entries_[index].name + " and " + entries_[next].name + " overlap");
}

Result<std::uint64_t> ZipReader::dataOffset(std::size_t index, const std::uint8_t* header) const {
    if (const std::uint64_t known = dataOffsets_[index].load(std::memory_order_acquire)) return known;
    const Entry& entry = entries_[index];
    const std::size_t headerBytes = kLocalBytes + entry.name.size();
    std::vector<std::uint8_t> read;
    if (!header) {
        read.resize(headerBytes);
        if (auto got = readAt(entry.headerOffset, read.size(), read.data()); !got)
            return broken("local header of " + entry.name + " out of the archive");
        header = read.data();
    }
    if (le32(header) != kLocalSignature || le16(header + 8) != entry.method || le16(header + 26) != entry.name.size() ||
        std::memcmp(header + kLocalBytes, entry.name.data(), entry.name.size()) != 0)
        return broken("local header of " + entry.name + " differs from the directory");
    const std::uint64_t data = entry.headerOffset + headerBytes + le16(header + 28);
    if (data + entry.compressedSize > limits_[index]) return overlap(index);
    dataOffsets_[index].store(data, std::memory_order_release);
    return data;
}

Result<void> ZipReader::read(const Entry& entry, std::uint64_t count, std::uint8_t* out) const {
    const std::less<const Entry*> before;
    if (entries_.empty() || before(&entry, entries_.data()) || !before(&entry, entries_.data() + entries_.size()))
        return fail("not an entry of this archive");
    const std::size_t index = static_cast<std::size_t>(&entry - entries_.data());
    count = std::min(count, entry.size);
    // A file's entry read for the first time: its local header and the bytes wanted mostly
    // come in one read (unless its extra field is longer than guessed).
    std::vector<std::uint8_t> block;
    const std::uint64_t wanted = entry.method == kStored ? count : entry.compressedSize;
    // the entry's data as far as wanted, already read
    const std::uint8_t* held = fd_ >= 0 ? heldInTail(index, wanted) : nullptr;
    if (fd_ >= 0 && !held && dataOffsets_[index].load(std::memory_order_acquire) == 0) {
        const std::uint64_t span = std::min<std::uint64_t>(limits_[index] - entry.headerOffset,
                                                           kLocalBytes + entry.name.size() + kExtraGuessBytes + wanted);
        if (span <= kMaxBlockBytes) {
            block.resize(static_cast<std::size_t>(span));
            if (auto got = readAt(entry.headerOffset, block.size(), block.data()); !got)
                return broken("local header of " + entry.name + " out of the archive");
            auto from = dataOffset(index, block.data());
            if (!from) return fail(from.error());
            if (*from + wanted <= entry.headerOffset + span) held = block.data() + (*from - entry.headerOffset);
        }
    }
    auto from = dataOffset(index);
    if (!from) return fail(from.error());
    if (entry.method == kStored) {
        if (held) {
            if (count > 0) std::memcpy(out, held, static_cast<std::size_t>(count));
        } else if (auto read = readAt(*from, static_cast<std::size_t>(count), out); !read) {
            return read;
        }
    } else if (auto inflated = inflateEntry(entry, *from, held, count, out); !inflated) {
        return inflated;
    }
    if (count == entry.size &&
        crc32_z(0, out, static_cast<z_size_t>(count)) != entry.crc)
        return fail("CRC error");
    return {};
}

Result<void> ZipReader::inflateEntry(const Entry& entry, std::uint64_t from, const std::uint8_t* held,
                                     std::uint64_t count, std::uint8_t* out) const {
    if (fd_ < 0) held = bytes_.data() + from;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return fail("cannot start inflating");
    struct End {
        z_stream& s;
        ~End() { inflateEnd(&s); }
    } end{stream};
    const bool whole = count == entry.size;
    std::uint8_t spare = 0; // room for a byte past the declared size
    std::vector<std::uint8_t> chunk;
    std::uint64_t offset = from, left = entry.compressedSize, produced = 0;
    while (true) {
        if (stream.avail_in == 0 && left > 0) {
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, 64u << 10));
            if (held) {
                stream.next_in = const_cast<Bytef*>(held + (offset - from));
            } else {
                chunk.resize(take);
                if (auto read = readAt(offset, take, chunk.data()); !read) return read;
                stream.next_in = chunk.data();
            }
            stream.avail_in = static_cast<uInt>(take);
            offset += take;
            left -= take;
        }
        const bool full = produced == count;
        if (full && !whole) return {};
        stream.next_out = full ? &spare : out + produced;
        stream.avail_out = full ? 1u : static_cast<uInt>(std::min<std::uint64_t>(count - produced, 1u << 30));
        const uInt room = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const uInt made = room - stream.avail_out;
        if (full && made > 0) return fail("longer than its declared size");
        if (!full) produced += made;
        if (status == Z_STREAM_END) break;
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && left == 0)
            return fail(whole ? "shorter than its declared size" : "compressed data cut short");
        if (status != Z_OK && status != Z_BUF_ERROR) return fail(stream.msg ? stream.msg : "broken compressed data");
    }
    if (produced < count) return fail("shorter than its declared size");
    return {};
}

} // namespace engine
