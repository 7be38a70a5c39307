/*
 * Keeps files under one root folder and reports failures as results. Names pass through safeJoin
 * before the disk is touched, and writes go to a temporary file that is renamed over the target
 * once its data is synced. A reader therefore sees either the old content or the new, not a
 * half-written file.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

// Checks the name segment by segment as plain text, without consulting the disk. "a//./b" becomes
// base/a/b, while "a/../b" is refused even though it would end up inside the base.
Result<fs::path> safeJoin(const fs::path& base, std::string_view name) {
    if (name.empty()) return fail("empty file name");
    if (name.find('\0') != std::string_view::npos) return fail("file name holds a NUL byte");
    if (name.front() == '/') return fail("absolute file name: " + std::string(name));
    fs::path joined = base;
    size_t start = 0;
    // The bound includes name.size() so that a trailing slash ends in one last empty segment: for
    // "a/" the second round starts at 2 and adds nothing.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        if (segment == "..") return fail("file name leaves its folder: " + std::string(name));
        if (!segment.empty() && segment != ".") joined /= fs::path(std::string(segment));
        start = end + 1;
    }
    // Names such as "." pass the checks above but add no segment, and would otherwise stand for
    // the folder itself.
    if (joined == base) return fail("file name names no file: " + std::string(name));
    return joined;
}

fs::path DataFolder::defaultRoot(std::string_view appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path home;
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        home = xdg;
    } else {
        const char* h = std::getenv("HOME");
        // Without a usable HOME the data lands under the current working directory.
        home = fs::path(h && *h ? h : ".") / ".local" / "share";
    }
    return home / fs::path(std::string(appName));
}

Result<void> DataFolder::createDirectories(std::string_view name) const {
    fs::path target = root_;
    if (!name.empty()) {
        auto joined = resolve(name);
        if (!joined) return fail(joined.error());
        target = *joined;
    }
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return fail("cannot create " + target.string() + ": " + ec.message());
    return {};
}

bool DataFolder::exists(std::string_view name) const {
    // A refused name and a failed lookup both count as not existing.
    auto joined = resolve(name);
    std::error_code ec;
    return joined && fs::exists(*joined, ec);
}

Result<std::vector<std::uint8_t>> DataFolder::readBytes(std::string_view name) const {
    auto joined = resolve(name);
    if (!joined) return fail(joined.error());
    std::ifstream in(*joined, std::ios::binary);
    if (!in) return fail("cannot read " + joined->string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read " + joined->string());
    return bytes;
}

Result<void> DataFolder::writeBytes(std::string_view name, std::string_view bytes) const {
    return writeBytes(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

Result<void> DataFolder::writeBytes(std::string_view name, std::span<const std::uint8_t> bytes) const {
    auto joined = resolve(name);
    if (!joined) return fail(joined.error());
    std::error_code ec;
    fs::create_directories(joined->parent_path(), ec);
    if (ec) return fail("cannot create " + joined->parent_path().string() + ": " + ec.message());

    static std::atomic<unsigned> counter{0};
    fs::path temp = *joined;
    // The process id separates running processes and the counter separates calls within one. The
    // file sits in the target's own folder because a rename cannot cross file systems.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL fails rather than reusing a file left under that name. The owner-only mode carries
    // over to the final file, since the rename keeps the temporary file's permissions.
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot write " + temp.string() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // An interrupted write is repeated, and a short one continues from the bytes already
        // written.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Synced before the rename, so that after a crash the final name does not point to data that
    // never reached the disk.
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    // Taken before close() and remove(), which can change errno.
    int savedErrno = errno;
    // close() stands on the left so that it runs even after a failed write; otherwise the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return fail("cannot write " + joined->string() + ": " + std::strerror(savedErrno));
    }
    fs::rename(temp, *joined, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return fail("cannot replace " + joined->string() + ": " + ec.message());
    }
    return {};
}

Result<void> DataFolder::deleteContents() const {
    std::error_code ec;
    if (fs::exists(root_, ec)) {
        // The listing is finished before anything is removed, so deletion does not disturb the
        // iterator. The first failure stops the loop and leaves the remaining entries in place.
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        if (ec) return fail("cannot list " + root_.string() + ": " + ec.message());
        for (const fs::path& entry : entries) {
            // remove_all does not follow symbolic links, so a link inside cannot drag
            // anything outside the folder with it.
            fs::remove_all(entry, ec);
            if (ec) return fail("cannot delete " + entry.string() + ": " + ec.message());
        }
    }
    // Also creates the root when it did not exist at the start.
    return createDirectories();
}

} // namespace engine
