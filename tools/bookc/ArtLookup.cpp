/*
 * Turns a book into a list of wanted art names, matches each one against an index of files by file
 * name, and sorts the results into found, to be generated, or problems. lookUpArt drives it:
 * artNeeds makes the list, ArtFolder::find picks the files, then looksLike and readSpriteList
 * check their content. A need ends in exactly one of the three lists, so a file that fails its
 * check is reported and not also listed for generation. copyArt takes the finished report and
 * copies just the found entries.
 */
#include "tools/bookc/ArtLookup.h"

#include "tools/bookc/FileIo.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace bookc {
namespace {

namespace fs = std::filesystem;

// The order is a preference: find takes the first extension that matches, so with both x.png and
// x.jpg present the .png is used.
std::vector<std::string> extensions(ArtKind kind) {
    if (kind == ArtKind::Ambience) return {".wav", ".ogg"};
    if (kind == ArtKind::Atlas) return {".png"};
    return {".png", ".jpg", ".jpeg"};
}

// The file is what its extension says, by its first bytes.
bool looksLike(const fs::path& file, const std::string& extension) {
    // A short or unopened file gives a smaller gcount, so h holds only the bytes really read and
    // the comparisons fail on it.
    std::ifstream in(file, std::ios::binary);
    char head[12] = {};
    in.read(head, sizeof head);
    std::string h(head, static_cast<size_t>(in.gcount()));
    if (extension == ".png") return h.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
    if (extension == ".jpg" || extension == ".jpeg") return h.rfind("\xff\xd8\xff", 0) == 0;
    // Bytes 4 to 7 hold the RIFF size and are skipped. The length test comes first because substr
    // throws when its start lies past the end.
    if (extension == ".wav") return h.size() == 12 && h.rfind("RIFF", 0) == 0 && h.substr(8, 4) == "WAVE";
    if (extension == ".ogg") return h.rfind("OggS", 0) == 0;
    return false;
}

SourcePos at(const fs::path& file) {
    SourcePos pos;
    pos.file = file.filename().string();
    return pos;
}

} // namespace

const char* artKindName(ArtKind kind) {
    switch (kind) {
    case ArtKind::LocationPicture:
        return "location picture";
    case ArtKind::Ambience:
        return "ambience clip";
    case ArtKind::Atlas:
        return "character atlas";
    case ArtKind::Card:
        return "card picture";
    }
    return "";
}

std::vector<ArtNeed> artNeeds(const Book& book, const CompiledBook& compiled) {
    std::vector<ArtNeed> needs;
    // Keyed by kind as well as name, so one name can be needed both as a location picture and as a
    // card.
    std::set<std::pair<int, std::string>> seen;
    auto need = [&](ArtKind kind, const std::string& name) {
        if (!name.empty() && seen.insert({static_cast<int>(kind), name}).second)
            needs.push_back({kind, name});
    };
    for (auto& l : book.locations) {
        need(ArtKind::LocationPicture, l.sprite);
        if (l.ambiencePacked) need(ArtKind::Ambience, l.ambience);
    }
    // An atlas field shorter than three characters counts as naming no atlas. A longer one may
    // name several: "Anna,Bob" gives two needs.
    for (auto& c : book.characters)
        if (c.atlas.size() >= 3)
            for (auto& name : split(c.atlas, ','))
                need(ArtKind::Atlas, name);
    for (auto& chapter : compiled.chapters)
        for (auto& card : chapter.cards) {
            need(ArtKind::Card, card);
            need(ArtKind::Card, card + "_preview");
        }
    return needs;
}

ArtFolder::ArtFolder(const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    std::vector<fs::path> all;
    // The error_code forms keep the walk from throwing on an unreadable folder. An error ends the
    // walk, and the files gathered so far are still indexed.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) all.push_back(it->path());
    // Directory order is unspecified, and emplace keeps the first entry for a name. Sorting makes
    // a/x.png win over b/x.png on each run.
    std::sort(all.begin(), all.end());
    for (auto& file : all)
        files_.emplace(file.filename().string(), file);
}

std::optional<FoundArt> ArtFolder::find(const ArtNeed& need) const {
    for (auto& extension : extensions(need.kind)) {
        auto it = files_.find(need.name + extension);
        if (it == files_.end()) continue;
        FoundArt found{need, it->second, {}};
        if (need.kind == ArtKind::Atlas) {
            // The list comes from the same index, so it is matched by name alone, whichever folder
            // it lies in.
            auto list = files_.find(need.name + ".json");
            if (list == files_.end()) continue; // a picture without its sprite list is no atlas
            found.sprites = list->second;
        }
        return found;
    }
    return std::nullopt;
}

ArtReport lookUpArt(const Book& book, const CompiledBook& compiled, const ArtFolder& folder) {
    ArtReport report;
    for (auto& need : artNeeds(book, compiled)) {
        auto found = folder.empty() ? std::nullopt : folder.find(need);
        if (!found) {
            report.generated.push_back(need);
            continue;
        }
        std::string extension = lower(found->file.extension().string());
        if (!looksLike(found->file, extension)) {
            report.problems.push_back(
                {at(found->file),
                 std::string("the ") + artKindName(need.kind) + " \"" + need.name + "\" is not a " +
                     (extension == ".wav" || extension == ".ogg" ? "sound" : "picture") + " of its kind (" +
                     extension + ")",
                 "art"});
            continue;
        }
        // Only atlases have a sprites path. The parsed list is dropped here; the call just proves
        // that it can be read.
        if (!found->sprites.empty() && !readSpriteList(found->sprites)) {
            report.problems.push_back({at(found->sprites),
                                       "the sprite list of the atlas \"" + need.name +
                                           "\" is not {\"sprites\":[{\"name\",\"x\",\"y\",\"w\",\"h\"}...]}",
                                       "art"});
            continue;
        }
        report.found.push_back(*found);
    }
    return report;
}

// Files land flat in artDir under their own names. copy_file refuses to copy a file onto itself,
// so artDir must not be the folder the files were found in. The first failed copy ends the work
// and leaves the earlier copies in place.
engine::Result<void> copyArt(const ArtReport& report, const fs::path& artDir) {
    std::error_code ec;
    fs::create_directories(artDir, ec);
    for (auto& found : report.found)
        for (const fs::path& file : {found.file, found.sprites}) {
            if (file.empty()) continue;
            fs::copy_file(file, artDir / file.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) return engine::fail("cannot copy " + file.string() + ": " + ec.message());
        }
    return {};
}

std::optional<std::vector<SpriteRect>> readSpriteList(const fs::path& file) {
    auto text = readFileBytes(file);
    if (!text) return std::nullopt;
    // With exceptions off, broken JSON yields a discarded value, which the is_object test below
    // turns away.
    auto tree = nlohmann::json::parse(*text, nullptr, false);
    if (!tree.is_object() || !tree.contains("sprites") || !tree["sprites"].is_array()) return std::nullopt;
    std::vector<SpriteRect> sprites;
    for (auto& s : tree["sprites"]) {
        // One bad entry rejects the whole list, so callers never get a partial atlas.
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return std::nullopt;
        SpriteRect rect;
        rect.name = s["name"];
        // The first element spells out std::pair to give the list its type. A fraction such as
        // "x": 1.5 is not an integer and rejects the list.
        for (auto [key, field] : {std::pair{"x", &rect.x}, {"y", &rect.y}, {"w", &rect.w}, {"h", &rect.h}}) {
            if (!s.contains(key) || !s[key].is_number_integer()) return std::nullopt;
            *field = s[key];
        }
        // Pivots are optional: when missing or not a number, the SpriteRect default stays.
        if (s.contains("pivotX") && s["pivotX"].is_number()) rect.pivotX = s["pivotX"];
        if (s.contains("pivotY") && s["pivotY"].is_number()) rect.pivotY = s["pivotY"];
        sprites.push_back(rect);
    }
    return sprites;
}

} // namespace bookc
