/*
 * Opens a zip as a bundle, caps its sizes, indexes its entries by name and turns its manifest into
 * the list of assets. Both ways of opening end in adopt(), which must fill and sort entries_
 * before readManifest(), since the manifest is itself found through entry(). A later read goes
 * from the asset's path through entries_ to zip_, under mutex_. unload() empties all three members
 * under the same lock, so a read either finishes first or fails.
 */
#include "engine/content/Bundle.h"

#include "engine/json/Json.h"

#include <algorithm>

namespace engine {

namespace {

// Every bundle opened in this process, so that unloadAll() can reach those nobody tracks.
std::vector<std::weak_ptr<Bundle>>& liveBundles() {
    // Weak pointers keep the list from prolonging a bundle's life; the static is built on first
    // use.
    static std::vector<std::weak_ptr<Bundle>> list;
    return list;
}

// The atlas keys stand beside path, kind and name in the same JSON object, so Fields must also
// hand over the base's fields, or regions in the manifest would go unread.
struct ManifestAsset : AtlasRecord {
    std::optional<std::string> path, kind, name;
    template <class V> void Fields(V& v) {
        v("path", path);
        v("kind", kind);
        v("name", name);
        AtlasRecord::Fields(v);
    }
};

struct Manifest {
    std::optional<std::vector<ManifestAsset>> assets;
    template <class V> void Fields(V& v) { v("assets", assets); }
};

} // namespace

Result<std::shared_ptr<Bundle>> Bundle::openFile(const std::string& path, BundleLimits limits) {
    auto zip = ZipReader::openFile(path);
    if (!zip) return fail("cannot open bundle " + path + ": " + zip.error());
    auto bundle = adopt(std::move(*zip), limits);
    if (!bundle) return fail(path + ": " + bundle.error());
    return bundle;
}

Result<std::shared_ptr<Bundle>> Bundle::openBytes(std::vector<std::uint8_t> bytes, BundleLimits limits) {
    auto zip = ZipReader::openBytes(std::move(bytes));
    if (!zip) return fail("cannot open bundle: " + zip.error());
    return adopt(std::move(*zip), limits);
}

Result<std::shared_ptr<Bundle>> Bundle::adopt(ZipReader zip, BundleLimits limits) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<Bundle> bundle(new Bundle());
    // The reader is moved to its lasting place first, because entries_ takes addresses of its
    // entries below.
    bundle->zip_ = std::make_unique<ZipReader>(std::move(zip));
    bundle->limits_ = limits;

    std::uint64_t total = 0;
    for (const ZipReader::Entry& entry : bundle->zip_->entries()) {
        const std::string& name = entry.name;
        // A name ending in a slash is a folder: it counts towards no cap and cannot be found by
        // entry().
        if (!name.empty() && name.back() == '/') continue;
        if (entry.size > limits.maxEntryBytes)
            return fail("bundle entry " + name + " holds " + std::to_string(entry.size) +
                        " bytes, over the cap of " + std::to_string(limits.maxEntryBytes));
        // The sum is tested after each entry, so with the default limits it stops at 576 MiB at
        // the latest, far from overflowing.
        total += entry.size;
        if (total > limits.maxTotalBytes)
            return fail("bundle holds more than " + std::to_string(limits.maxTotalBytes) +
                        " bytes uncompressed");
        bundle->entries_.push_back(&entry);
    }
    // entry() does a binary search, so this order is required. The stable sort keeps entries of
    // one name in directory order, and the search then finds the first of them.
    std::stable_sort(bundle->entries_.begin(), bundle->entries_.end(),
                     [](const ZipReader::Entry* a, const ZipReader::Entry* b) { return a->name < b->name; });
    if (auto manifest = bundle->readManifest(); !manifest) return fail(manifest.error());
    // The manifest was the one entry wanted with the directory; the rest is read from the file.
    bundle->zip_->releaseDirectoryRead();

    // Gone bundles are dropped whenever the list would grow, so a thousand opens stay linear.
    auto& live = liveBundles();
    if (live.size() == live.capacity())
        std::erase_if(live, [](const std::weak_ptr<Bundle>& w) { return w.expired(); });
    // Only a bundle that passed every check gets here; one that failed is destroyed without being
    // listed.
    live.push_back(bundle);
    return bundle;
}

Bundle::~Bundle() {
    unload();
}

// entries_ points into zip_, so it is emptied before the zip goes. Pointers got from find() dangle
// after this. A second call finds nothing left to do, which lets the destructor call it as well.
void Bundle::unload() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    assets_.clear();
    zip_.reset();
}

bool Bundle::isOpen() const {
    std::lock_guard lock(mutex_);
    return zip_ != nullptr;
}

void Bundle::unloadAll() {
    // The list is taken out whole and the static one cleared, as a moved-from vector has no
    // promised content. lock() then holds each bundle alive while it is unloaded.
    auto live = std::move(liveBundles());
    liveBundles().clear();
    for (auto& weak : live) {
        if (auto bundle = weak.lock()) bundle->unload();
    }
}

// Runs inside adopt(), before anyone else has the bundle, so it uses entry() and readEntry()
// without taking mutex_.
Result<void> Bundle::readManifest() {
    const ZipReader::Entry* manifestEntry = entry(kManifestName);
    if (!manifestEntry) return fail(std::string("bundle has no ") + kManifestName);
    // Checked against the declared size, before readEntry() allocates a buffer of that size.
    if (manifestEntry->size > kMaxManifestBytes)
        return fail(std::string(kManifestName) + " holds " + std::to_string(manifestEntry->size) +
                    " bytes, over its cap of " + std::to_string(kMaxManifestBytes));
    auto text = readEntry<std::string>(*manifestEntry);
    if (!text) return fail(text.error());
    // The whole text is checked first, so a syntax fault anywhere is told as one before any
    // entry's fault, and the reader's nesting limit holds whatever the text.
    Manifest manifest;
    json::ReadOptions options;
    options.ignoreCase = false;
    options.refuseDuplicateKeys = true;
    auto read = json::checkSyntax(*text);
    if (read) read = json::read(*text, manifest, options);
    if (!read) return fail(std::string(kManifestName) + " is not valid JSON: " + read.error());
    if (!manifest.assets) return fail(std::string(kManifestName) + " has no \"assets\" list");

    assets_.reserve(manifest.assets->size());
    for (size_t i = 0; i < manifest.assets->size(); ++i) {
        ManifestAsset& item = (*manifest.assets)[i];
        auto where = [&] { return std::string(kManifestName) + " assets[" + std::to_string(i) + "]: "; };
        AssetInfo info;
        if (!item.path || item.path->empty()) return fail(where() + "\"path\" must be a non-empty text");
        info.path = std::move(*item.path);
        if (!entry(info.path))
            return fail(where() + "no entry " + info.path + " in the bundle");
        std::optional<AssetKind> parsed;
        // A missing kind and an unknown word both leave parsed empty and share one message.
        if (item.kind) parsed = assetKindFromString(*item.kind);
        if (!parsed)
            return fail(where() + "\"kind\" must be one of text, sprite, atlas, audio, font, bytes, template");
        info.kind = *parsed;
        // An empty name counts as none: "Bin/Meta.json" with name "" becomes "Meta".
        info.name = item.name && !item.name->empty() ? std::move(*item.name) : fileStem(info.path);
        // Done for every kind, not just atlases, so a plain sprite can also carry a border and
        // pixelsPerUnit.
        if (auto regions = readAtlasRegions(item, info); !regions) return fail(where() + regions.error());
        assets_.push_back(std::move(info));
    }
    return {};
}

// Two passes, so that a path match late in the list still beats a name match early in it. Within a
// pass the first asset in manifest order wins. No lock is taken, and the pointer holds until
// unload().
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

// The buffer takes the smaller of size and limit: with a limit of 64, an entry of 5000 bytes gives
// 64 and one of 10 gives 10. Bytes may be a string or a byte vector, as both can be built from a
// count and a fill value.
template <class Bytes> Result<Bytes> Bundle::readEntry(const ZipReader::Entry& entry, std::uint64_t limit) const {
    Bytes out(static_cast<size_t>(std::min(entry.size, limit)), '\0');
    auto read = zip_->read(entry, out.size(), reinterpret_cast<std::uint8_t*>(out.data()));
    if (!read) return fail("cannot read " + entry.name + ": " + read.error());
    return out;
}

// The lock is held through the whole read, so unload() waits for it and reads of one bundle take
// turns. Only the asset's path is used, so a copy of the AssetInfo serves as well.
template <class Bytes> Result<Bytes> Bundle::readAsset(const AssetInfo& asset, std::uint64_t limit) const {
    std::lock_guard lock(mutex_);
    if (!zip_) return fail("bundle is unloaded");
    const ZipReader::Entry* found = entry(asset.path);
    if (!found) return fail("no entry " + asset.path + " in the bundle");
    return readEntry<Bytes>(*found, limit);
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
    // An unloaded bundle has no entries, so this search fails without a separate test of zip_.
    const ZipReader::Entry* found = entry(asset.path);
    if (!found) return std::nullopt;
    return found->size;
}

const ZipReader::Entry* Bundle::entry(std::string_view name) const {
    // lower_bound gives the first name not less than the wanted one, which may be a neighbour:
    // among "a" and "c", a search for "b" lands on "c". Hence the equality test.
    auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                               [](const ZipReader::Entry* e, std::string_view n) { return e->name < n; });
    return at != entries_.end() && (*at)->name == name ? *at : nullptr;
}

} // namespace engine
