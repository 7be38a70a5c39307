/*
 * Gathers a bundle's assets in memory and writes them as one zip with a JSON manifest. add() and
 * addSliced() append to assets_, and both manifest() and write() walk that list, so the order of
 * the calls fixes the order of the entries and of the manifest. write() builds the manifest
 * itself, and the zip's contents are only written out by zip_close, so a failure before that
 * discards the pending archive.
 */
#include "tools/bookc/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <memory>
#include <string_view>

namespace bookc {
namespace {

// Pictures and coded sounds are compressed by their own format: deflating them again saves
// well under 1 % and makes every read inflate them.
bool storedAsIs(std::string_view path) {
    static constexpr std::array<std::string_view, 5> kCoded = {".png", ".jpg", ".jpeg", ".ogg", ".mp3"};
    // Taken from the whole path: for "a.b/c" this gives ".b/c", which matches no coded format, so
    // the entry is deflated.
    const size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(path.substr(dot));
    // Lower-cased on a copy, so "Cover.PNG" counts as ".png". The unsigned char parameter keeps
    // tolower from getting a negative value, which is undefined.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kCoded.begin(), kCoded.end(), extension) != kCoded.end();
}

} // namespace

void BundleWriter::add(std::string path, std::string kind, std::string bytes, std::vector<SpriteRect> sprites,
                       std::string name) {
    if (name.empty()) {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // taken.
        std::string file = path.substr(path.find_last_of('/') + 1);
        name = file.substr(0, file.find_last_of('.'));
    }
    // The path is moved only now, after the name was cut from it. The last {} is the zero border
    // that addSliced replaces.
    assets_.push_back(
        {std::move(path), std::move(name), std::move(kind), std::move(bytes), std::move(sprites), {}});
}

void BundleWriter::addSliced(std::string path, std::string bytes, SliceBorder border) {
    add(std::move(path), "sprite", std::move(bytes));
    assets_.back().border = border;
}

nlohmann::ordered_json BundleWriter::manifest() const {
    using json = nlohmann::ordered_json;
    json list = json::array();
    for (auto& a : assets_) {
        json entry{{"path", a.path}, {"name", a.name}, {"kind", a.kind}};
        // Rectangles passed with another kind are not written; an atlas gets its "sprites" array
        // even when it is empty.
        if (a.kind == "atlas") {
            json sprites = json::array();
            for (auto& s : a.sprites)
                sprites.push_back(json{{"name", s.name},
                                       {"x", s.x},
                                       {"y", s.y},
                                       {"w", s.w},
                                       {"h", s.h},
                                       {"pivotX", s.pivotX},
                                       {"pivotY", s.pivotY}});
            entry["sprites"] = sprites;
        }
        if (a.kind == "sprite" && a.border.any())
            entry["border"] = json::array({a.border.left, a.border.bottom, a.border.right, a.border.top});
        list.push_back(entry);
    }
    return json{{"assets", list}};
}

engine::Result<void> BundleWriter::write(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return engine::fail("cannot create " + file.parent_path().string() + ": " + ec.message());
    int error = 0;
    // Truncating drops the entries of an earlier file, so assets since removed do not linger.
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return engine::fail("cannot create " + file.string());
    // Entry data must live until zip_close.
    std::string manifestText = manifest().dump(1);
    const time_t fixedTime = 1704067200; // 2024-01-01
    auto addEntry = [&](const std::string& name, const std::string& data, bool stored) -> bool {
        // The final 0 leaves the buffer with its owner, assets_ or manifestText.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        if (!source) return false;
        zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // Only a successful add takes over the source; after a failure it is still ours to free.
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), fixedTime, 0);
        return !stored ||
               zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    };
    bool ok = true;
    // The && stops at the first failure, so zip_strerror below still describes it.
    for (auto& a : assets_)
        ok = ok && addEntry(a.path, a.bytes, storedAsIs(a.path));
    // Last and stored: the reader's one read of the directory at the file's end brings it along.
    ok = ok && addEntry("manifest.json", manifestText, true);
    if (!ok) {
        // Copied before zip_discard frees the archive that owns the text.
        std::string message = zip_strerror(zip);
        zip_discard(zip);
        return engine::fail("cannot write " + file.string() + ": " + message);
    }
    if (zip_close(zip) != 0) {
        std::string message = zip_strerror(zip);
        // A failed zip_close leaves the archive open, so it must still be discarded.
        zip_discard(zip);
        return engine::fail("cannot write " + file.string() + ": " + message);
    }
    return {};
}

} // namespace bookc
