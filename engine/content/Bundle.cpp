#include "engine/content/Bundle.h"

#include "engine/json/Json.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>

namespace engine {

namespace {

// Every bundle opened in this process, so that unloadAll() can reach those nobody tracks.
std::vector<std::weak_ptr<Bundle>>& liveBundles() {
    static std::vector<std::weak_ptr<Bundle>> list;
    return list;
}

struct Manifest {
    std::optional<std::vector<nlohmann::json>> assets;
    template <class V> void Fields(V& v) { v("assets", assets); }
};

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

Result<std::shared_ptr<Bundle>> Bundle::openFile(const std::string& path, BundleLimits limits) {
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) return fail("cannot open bundle " + path + ": " + zipErrorText(code));
    auto bundle = adopt(archive, {}, limits);
    if (!bundle) return fail(path + ": " + bundle.error());
    return bundle;
}

Result<std::shared_ptr<Bundle>> Bundle::openBytes(std::vector<std::uint8_t> bytes, BundleLimits limits) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (source) zip_source_free(source);
        return fail("cannot open bundle: " + text);
    }
    zip_error_fini(&error);
    // The vector's buffer moves with it, so the source keeps pointing at live bytes.
    return adopt(archive, std::move(bytes), limits);
}

Result<std::shared_ptr<Bundle>> Bundle::adopt(zip* archive, std::vector<std::uint8_t> bytes,
                                              BundleLimits limits) {
    std::shared_ptr<Bundle> bundle(new Bundle());
    bundle->archive_ = archive;
    bundle->bytes_ = std::move(bytes);
    bundle->limits_ = limits;

    zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return fail(std::string("unreadable bundle entry: ") + zip_strerror(archive));
        if (!(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return fail("bundle entry without name or size");
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;
        if (st.size > limits.maxEntryBytes)
            return fail("bundle entry " + name + " holds " + std::to_string(st.size) +
                        " bytes, over the cap of " + std::to_string(limits.maxEntryBytes));
        total += st.size;
        if (total > limits.maxTotalBytes)
            return fail("bundle holds more than " + std::to_string(limits.maxTotalBytes) +
                        " bytes uncompressed");
        bundle->entries_.emplace(std::move(name), Entry{static_cast<std::uint64_t>(i), st.size});
    }
    if (auto manifest = bundle->readManifest(); !manifest) return fail(manifest.error());

    auto& live = liveBundles();
    std::erase_if(live, [](const std::weak_ptr<Bundle>& w) { return w.expired(); });
    live.push_back(bundle);
    return bundle;
}

Bundle::~Bundle() {
    unload();
}

void Bundle::unload() {
    std::lock_guard lock(mutex_);
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
    bytes_.clear();
    bytes_.shrink_to_fit();
    entries_.clear();
    assets_.clear();
}

bool Bundle::isOpen() const {
    std::lock_guard lock(mutex_);
    return archive_ != nullptr;
}

void Bundle::unloadAll() {
    auto live = std::move(liveBundles());
    liveBundles().clear();
    for (auto& weak : live) {
        if (auto bundle = weak.lock()) bundle->unload();
    }
}

Result<void> Bundle::readManifest() {
    auto entry = entries_.find(kManifestName);
    if (entry == entries_.end()) return fail(std::string("bundle has no ") + kManifestName);
    if (entry->second.size > kMaxManifestBytes)
        return fail(std::string(kManifestName) + " holds " + std::to_string(entry->second.size) +
                    " bytes, over its cap of " + std::to_string(kMaxManifestBytes));
    auto text = readEntry<std::string>(entry->second, entry->first);
    if (!text) return fail(text.error());
    // The engine's reader, whose nesting limit holds whatever the text; each entry is then
    // a small tree of its own.
    Manifest manifest;
    json::ReadOptions options;
    options.ignoreCase = false;
    options.refuseDuplicateKeys = true;
    if (auto read = json::read(*text, manifest, options); !read)
        return fail(std::string(kManifestName) + " is not valid JSON: " + read.error());
    if (!manifest.assets) return fail(std::string(kManifestName) + " has no \"assets\" list");
    const std::vector<nlohmann::json>* list = &*manifest.assets;

    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        std::string where = std::string(kManifestName) + " assets[" + std::to_string(i) + "]: ";
        if (!item.is_object()) return fail(where + "must be an object");
        AssetInfo info;
        auto path = item.find("path");
        if (path == item.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
            return fail(where + "\"path\" must be a non-empty text");
        info.path = path->get<std::string>();
        if (entries_.find(info.path) == entries_.end())
            return fail(where + "no entry " + info.path + " in the bundle");
        auto kind = item.find("kind");
        std::optional<AssetKind> parsed;
        if (kind != item.end() && kind->is_string())
            parsed = assetKindFromString(kind->get_ref<const std::string&>());
        if (!parsed)
            return fail(where + "\"kind\" must be one of text, sprite, atlas, audio, font, bytes, template");
        info.kind = *parsed;
        auto name = item.find("name");
        if (name != item.end() && !name->is_string()) return fail(where + "\"name\" must be a text");
        info.name = name != item.end() && !name->get_ref<const std::string&>().empty()
                        ? name->get<std::string>()
                        : fileStem(info.path);
        if (auto regions = readAtlasRegions(item, info); !regions) return fail(where + regions.error());
        assets_.push_back(std::move(info));
    }
    return {};
}

const AssetInfo* Bundle::find(std::string_view pathOrName, std::optional<AssetKind> kind) const {
    auto fits = [&](const AssetInfo& a) { return !kind || a.kind == *kind; };
    for (const AssetInfo& a : assets_) {
        if (a.path == pathOrName && fits(a)) return &a;
    }
    for (const AssetInfo& a : assets_) {
        if (a.name == pathOrName && fits(a)) return &a;
    }
    return nullptr;
}

std::vector<std::string> Bundle::names() const {
    std::vector<std::string> out;
    out.reserve(assets_.size());
    for (const AssetInfo& a : assets_)
        out.push_back(a.name);
    return out;
}

template <class Bytes>
Result<Bytes> Bundle::readEntry(const Entry& entry, const std::string& path, std::uint64_t limit) const {
    const std::uint64_t size = std::min(entry.size, limit);
    zip_file_t* file = zip_fopen_index(archive_, entry.index, 0);
    if (!file) return fail("cannot read " + path + ": " + zip_strerror(archive_));
    Bytes out(static_cast<size_t>(size), '\0');
    std::uint64_t got = 0;
    std::string error;
    while (got < size) {
        zip_int64_t n = zip_fread(file, out.data() + got, size - got);
        if (n < 0) {
            error = zip_file_strerror(file);
            break;
        }
        if (n == 0) {
            error = "shorter than its declared size";
            break;
        }
        got += static_cast<std::uint64_t>(n);
    }
    if (error.empty() && size == entry.size) {
        // The declared size is the cap's basis, so an entry must not run past it; reading
        // to the end also makes libzip check the CRC.
        char extra;
        zip_int64_t n = zip_fread(file, &extra, 1);
        if (n > 0) error = "longer than its declared size";
        if (n < 0) error = zip_file_strerror(file);
    }
    int closed = zip_fclose(file);
    if (error.empty() && closed != 0) error = zipErrorText(closed);
    if (!error.empty()) return fail("cannot read " + path + ": " + error);
    return out;
}

template <class Bytes> Result<Bytes> Bundle::readAsset(const AssetInfo& asset, std::uint64_t limit) const {
    std::lock_guard lock(mutex_);
    if (!archive_) return fail("bundle is unloaded");
    auto entry = entries_.find(asset.path);
    if (entry == entries_.end()) return fail("no entry " + asset.path + " in the bundle");
    return readEntry<Bytes>(entry->second, entry->first, limit);
}

Result<std::string> Bundle::readText(const AssetInfo& asset) const {
    return readAsset<std::string>(asset);
}

Result<std::vector<std::uint8_t>> Bundle::read(const AssetInfo& asset) const {
    return readAsset<std::vector<std::uint8_t>>(asset);
}

Result<std::vector<std::uint8_t>> Bundle::readHead(const AssetInfo& asset, std::size_t count) const {
    return readAsset<std::vector<std::uint8_t>>(asset, count);
}

std::optional<std::uint64_t> Bundle::sizeOf(const AssetInfo& asset) const {
    std::lock_guard lock(mutex_);
    auto entry = entries_.find(asset.path);
    if (entry == entries_.end()) return std::nullopt;
    return entry->second.size;
}

} // namespace engine
