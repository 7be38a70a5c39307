/*
 * Lists a resources folder once, turns its files into entries with a path, name and kind, and then
 * serves lookups and reads from that list. load() works in two rounds: ordinary files become
 * entries first, then the region files are applied to the pictures they belong to. Contents of
 * ordinary files are not read until a caller asks, and are read from disk anew on each call.
 * Lookups scan the entries in sorted path order, so the first match is the same on each run.
 */
#include "engine/content/Resources.h"

#include "engine/base/Log.h"
#include "engine/json/Json.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAtlasSuffix = ".atlas.json";

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Expects the extension in lower case with its dot. The template test comes first, as the table
// would call the same ".json" file Text; an unlisted extension is Bytes.
AssetKind kindOf(const std::string& extension, bool underTemplates) {
    static const std::map<std::string, AssetKind> byExtension = {
        {".png", AssetKind::Sprite}, {".jpg", AssetKind::Sprite}, {".jpeg", AssetKind::Sprite},
        {".json", AssetKind::Text},  {".txt", AssetKind::Text},   {".csv", AssetKind::Text},
        {".xml", AssetKind::Text},   {".wav", AssetKind::Audio},  {".ogg", AssetKind::Audio},
        {".mp3", AssetKind::Audio},  {".flac", AssetKind::Audio}, {".ttf", AssetKind::Font},
        {".otf", AssetKind::Font},   {".ttc", AssetKind::Font},
    };
    if (underTemplates && extension == ".json") return AssetKind::Template;
    auto it = byExtension.find(extension);
    return it == byExtension.end() ? AssetKind::Bytes : it->second;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

Result<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    // Copied through the stream buffer in blocks: byte by byte it cost as much as the parse.
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // For an empty file the copy sets the fail state on bytes, not on in, so the result is an
    // empty text rather than an error.
    if (in.bad()) return fail("cannot read " + file.string());
    return std::move(bytes).str();
}

// The first folder may be left out: "UI/Cards/Back" is matched by itself and by "Cards/Back", but
// not by "Back".
bool pathMatches(const std::string& entryPath, std::string_view wanted) {
    if (entryPath == wanted) return true;
    size_t slash = entryPath.find('/');
    return slash != std::string::npos && std::string_view(entryPath).substr(slash + 1) == wanted;
}

} // namespace

Result<Resources> Resources::load(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return fail("no resources folder at " + root.string());

    std::vector<std::string> files; // relative, generic form
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string leaf = it->path().filename().string();
        // Dot files are left out, and a dot folder is not entered, so nothing below it is listed
        // either.
        if (!leaf.empty() && leaf[0] == '.') {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        // The listing's paths start with root: no need to resolve links for each file.
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(root).generic_string());
    }
    if (ec) return fail("cannot list " + root.string() + ": " + ec.message());
    // The file system gives no fixed order. Sorting decides which of two equal names the lookups
    // find, the same on each machine.
    std::sort(files.begin(), files.end());

    Resources resources;
    resources.root_ = root;
    // Region files are set aside because each one changes a picture's entry, which may not exist
    // yet at this point of the loop.
    std::vector<std::string> regionFiles;
    for (const std::string& rel : files) {
        if (endsWith(rel, kAtlasSuffix)) {
            regionFiles.push_back(rel);
            continue;
        }
        ResourceEntry entry;
        fs::path relPath(rel);
        entry.extension = lower(relPath.extension().string());
        entry.file = root / relPath;
        // The length is that of the extension as written, and only the last one goes:
        // "UI/Card.big.png" becomes "UI/Card.big".
        std::string withoutExtension = rel.substr(0, rel.size() - relPath.extension().string().size());
        entry.info.path = withoutExtension;
        entry.info.name = fileStem(rel);
        // rfind from position 0 can only match at the start, so this is a prefix test. The added
        // slash keeps out a folder whose name merely begins the same way.
        bool underTemplates = rel.rfind(std::string(kTemplatesFolder) + "/", 0) == 0;
        entry.info.kind = kindOf(entry.extension, underTemplates);
        resources.entries_.push_back(std::move(entry));
    }

    for (const std::string& rel : regionFiles) {
        // "UI/Cards.atlas.json" gives "UI/Cards", the stored path of "UI/Cards.png".
        std::string base = rel.substr(0, rel.size() - kAtlasSuffix.size());
        auto picture =
            std::find_if(resources.entries_.begin(), resources.entries_.end(), [&](const ResourceEntry& e) {
                // The kind is tested too, since paths lack extensions and a "UI/Cards.txt" would
                // have the same one. If both a .jpg and a .png exist, the .jpg sorts first and
                // gets the regions.
                return e.info.path == base && e.info.kind == AssetKind::Sprite;
            });
        // A leftover region file is only logged, whereas one that has a picture but cannot be read
        // or checked fails the whole load.
        if (picture == resources.entries_.end()) {
            log::warning("resources: region file without a picture: " + rel);
            continue;
        }
        auto text = readFile(root / rel);
        if (!text) return fail(text.error());
        AtlasRecord regions;
        json::ReadOptions exactKeys;
        exactKeys.ignoreCase = false;
        if (auto read = json::read(*text, regions, exactKeys); !read)
            return fail(rel + ": not a readable region file: " + read.error());
        // Writes straight into the entry; a half-filled one does no harm, because failing here
        // discards all of resources.
        if (auto read = readAtlasRegions(regions, picture->info); !read)
            return fail(rel + ": " + read.error());
        // Without regions the file only gives the whole picture its slice border.
        if (regions.sprites) picture->info.kind = AssetKind::Atlas;
    }
    return resources;
}

// The wanted path has no extension, so files differing only in that all match; kind can tell them
// apart, else the first is returned.
const ResourceEntry* Resources::findByPath(std::string_view path, std::optional<AssetKind> kind) const {
    for (const ResourceEntry& e : entries_) {
        if ((!kind || e.info.kind == *kind) && pathMatches(e.info.path, path)) return &e;
    }
    return nullptr;
}

const ResourceEntry* Resources::findByName(std::string_view name, std::optional<AssetKind> kind) const {
    for (const ResourceEntry& e : entries_) {
        if ((!kind || e.info.kind == *kind) && e.info.name == name) return &e;
    }
    return nullptr;
}

// A path match anywhere comes before a name match, even one earlier in the list.
const ResourceEntry* Resources::find(std::string_view pathOrName, std::optional<AssetKind> kind) const {
    if (const ResourceEntry* e = findByPath(pathOrName, kind)) return e;
    return findByName(pathOrName, kind);
}

// Case matters, and an empty fragment is found in each name, so it returns all entries of the
// kind. The pointers lead into entries_.
std::vector<const ResourceEntry*> Resources::findNameContaining(std::string_view fragment,
                                                                std::optional<AssetKind> kind) const {
    std::vector<const ResourceEntry*> out;
    for (const ResourceEntry& e : entries_) {
        if ((!kind || e.info.kind == *kind) && e.info.name.find(fragment) != std::string::npos)
            out.push_back(&e);
    }
    return out;
}

// Goes by the kind after loading: a picture that was given regions is listed under Atlas, no
// longer under Sprite.
std::vector<const ResourceEntry*> Resources::all(AssetKind kind) const {
    std::vector<const ResourceEntry*> out;
    for (const ResourceEntry& e : entries_) {
        if (e.info.kind == kind) out.push_back(&e);
    }
    return out;
}

Result<std::string> Resources::readText(const ResourceEntry& entry) const {
    return readFile(entry.file);
}

// The file is opened in binary mode, so the text holds its exact bytes and can be copied over one
// by one.
Result<std::vector<std::uint8_t>> Resources::readBytes(const ResourceEntry& entry) const {
    auto text = readFile(entry.file);
    if (!text) return fail(text.error());
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

Result<nlohmann::json> Resources::readJson(const ResourceEntry& entry) const {
    auto text = readFile(entry.file);
    if (!text) return fail(text.error());
    // The last argument turns parse exceptions off; a syntax fault then gives a discarded value,
    // which is tested next. The message adds the extension because info.path is stored without it.
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
    if (value.is_discarded()) return fail(entry.info.path + entry.extension + ": not valid JSON");
    return value;
}

} // namespace engine
