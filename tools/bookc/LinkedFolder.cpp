/*
 * Saves a linked book as a folder of JSON files and reads such a folder back. Writing collects
 * relative paths with pointers to the JSON values and dumps them one after another. Reading loads
 * the settings first, because the language names in them decide which string files are opened,
 * then the book-wide files, then one folder per chapter. Problems are gathered as diagnostics, and
 * the book is described only when none was found. Both directions spell out the same paths
 * separately, so a change to a path in one has to be made in the other.
 */
#include "tools/bookc/LinkedFolder.h"

#include "tools/bookc/FileIo.h"
#include "tools/bookc/FlowJson.h"

namespace bookc {
namespace {

namespace fs = std::filesystem;

const char* const kSettingsFile = "bookc.json";

// Meant for a single read: once ok_ is false nothing sets it back, so a second read() on the same
// object would stop early.
class FolderReader {
  public:
    // A path written as "books/demo/" has an empty filename, so its parent "books/demo" is taken
    // and label_ becomes "demo/". label_ is built from folder_, which works because folder_ is
    // declared before it; keep the members in that order.
    FolderReader(const fs::path& folder, Diagnostics& diagnostics)
        : folder_(folder.filename().empty() ? folder.parent_path() : folder),
          label_(folder_.filename().string() + "/"), diagnostics_(diagnostics) {}

    LinkedFolder read() {
        LinkedFolder out;
        settings(out.settings);
        CompiledBook& c = out.book.compiled;
        c.meta = file("Bin/Meta.json");
        c.base = file("Bin/Base.json");
        c.grid = file("Bin/AssetsByChapters.json");
        // Strings are keyed by the language's English name, not its tag, and the same name is the
        // file name.
        for (auto& language : out.settings.languages) {
            const std::string name = language.englishName;
            c.sharedStrings[name] = file("Bin/SharedStrings/" + name + ".json");
            c.previewStrings[name] = file("Preview/Strings/" + name + ".json");
        }
        // By now every unreadable book-wide file has its own diagnostic. The result returned here
        // is incomplete, so a caller has to look at the diagnostics before using it.
        if (!ok_) return out;
        kinds("Bin/Base.json", jsonList(c.base, "SharedObjs"), c);
        // The number of entry points decides how many chapters are read: three entries mean
        // Chapter1/ to Chapter3/ must exist.
        const json& entries = jsonList(c.meta, "ChaptersEntryPoints");
        for (size_t i = 0; i < entries.size(); ++i) {
            CompiledChapter chapter;
            chapter.number = static_cast<int>(i) + 1;
            // An entry that is not a string gives an empty id, since get<std::string>() would
            // throw on it.
            chapter.entryId = entries[i].is_string() ? entries[i].get<std::string>() : "";
            const std::string folder = "Chapter" + std::to_string(chapter.number) + "/";
            chapter.flow = file(folder + "Flow.json");
            for (auto& language : out.settings.languages)
                chapter.strings[language.englishName] =
                    file(folder + "Strings/" + language.englishName + ".json");
            kinds(folder + "Flow.json", jsonList(chapter.flow, "Objects"), c);
            c.chapters.push_back(std::move(chapter));
        }
        // The description is made only from a book whose files all parsed and whose objects all
        // have an id and a kind.
        if (!ok_) return out;
        SourcePos where;
        where.file = label_ + "Bin/Meta.json";
        describeLinkedBook(out.book, out.settings, where);
        return out;
    }

  private:
    void error(const std::string& file, const std::string& object, std::string message) {
        SourcePos pos;
        pos.file = label_ + file;
        pos.object = object;
        diagnostics_.push_back({pos, std::move(message), "linked"});
        ok_ = false;
    }

    // Hands back an empty object on failure, so the caller can go on and report further bad files
    // in the same run; ok_ remembers that this one failed.
    json file(const std::string& relative) {
        auto text = readFileBytes(folder_ / relative);
        if (!text) {
            error(relative, "", "cannot read the file");
            return json::object();
        }
        // With exceptions turned off, malformed text yields a discarded value. That is no object
        // either, so the test below catches both bad syntax and a wrong top-level type.
        json value = json::parse(*text, nullptr, false);
        if (!value.is_object()) {
            error(relative, "", "the file is not a JSON object");
            return json::object();
        }
        return value;
    }

    // Every object has an id and a kind, as the reader requires; where each stands.
    void kinds(const std::string& file, const json& objects, CompiledBook& c) {
        for (size_t i = 0; i < objects.size(); ++i) {
            std::string id = jsonText(jsonObject(objects[i], "Properties"), "Id");
            if (id.empty()) error(file, "", "object " + std::to_string(i) + " has no \"Id\"");
            if (flowKind(objects[i]) < 0) error(file, id, "the object has no kind (\"EType\")");
            SourcePos pos;
            pos.file = label_ + file;
            pos.object = id;
            // emplace keeps the first position for an id that comes again. The shared objects are
            // read before the chapters, so theirs wins.
            c.origins.emplace(id, pos);
        }
    }

    void settings(ToolSettings& out) {
        json s = file(kSettingsFile);
        for (auto& language : jsonList(s, "Languages"))
            out.languages.push_back({jsonText(language, "Tag"), jsonText(language, "EnglishName")});
        // Without a language no string file would be asked for, and the book would seem complete
        // with no text at all.
        if (out.languages.empty()) error(kSettingsFile, "", "names no \"Languages\"");
        // Only the exact word "full-height" turns this on; the writer's "standard" and other words
        // leave it off.
        out.fullHeightPortraits = jsonText(s, "Portraits") == "full-height";
        for (auto& rule : jsonList(s, "Allow"))
            if (rule.is_string()) out.allowed.insert(rule.get<std::string>());
        for (auto& aid : jsonList(s, "Weapons"))
            if (aid.is_string()) out.weaponCharacters.insert(aid.get<std::string>());
    }

    fs::path folder_;
    std::string label_;
    Diagnostics& diagnostics_;
    bool ok_ = true;
};

} // namespace

engine::Result<void> writeLinkedFolder(const LinkedBook& book, const ToolSettings& settings,
                                       const fs::path& folder) {
    const CompiledBook& c = book.compiled;
    // The pointers refer to JSON inside the caller's book, which saves copying whole chapters;
    // they hold as long as the book is not changed during the call.
    std::vector<std::pair<std::string, const json*>> files = {
        {"Bin/Meta.json", &c.meta}, {"Bin/Base.json", &c.base}, {"Bin/AssetsByChapters.json", &c.grid}};
    for (auto& [language, strings] : c.sharedStrings)
        files.push_back({"Bin/SharedStrings/" + language + ".json", &strings});
    for (auto& [language, strings] : c.previewStrings)
        files.push_back({"Preview/Strings/" + language + ".json", &strings});
    for (auto& chapter : c.chapters) {
        std::string dir = "Chapter" + std::to_string(chapter.number) + "/";
        files.push_back({dir + "Flow.json", &chapter.flow});
        for (auto& [language, strings] : chapter.strings)
            files.push_back({dir + "Strings/" + language + ".json", &strings});
    }
    json languages = json::array();
    for (auto& l : settings.languages)
        languages.push_back(json{{"Tag", l.tag}, {"EnglishName", l.englishName}});
    json tool{{"Languages", languages},
              {"Portraits", settings.fullHeightPortraits ? "full-height" : "standard"},
              {"Allow", settings.allowed},
              {"Weapons", settings.weaponCharacters}};
    // The first failed write ends the call with its error. Files written before it stay in the
    // folder.
    for (auto& [path, value] : files)
        if (auto w = writeFileBytes(folder / path, value->dump(2)); !w) return w;
    return writeFileBytes(folder / kSettingsFile, tool.dump(2));
}

bool isLinkedFolder(const fs::path& folder) {
    std::error_code ec;
    // The overload with an error code returns false instead of throwing when the path cannot be
    // examined.
    return fs::is_regular_file(folder / "Bin/Meta.json", ec);
}

LinkedFolder readLinkedFolder(const fs::path& folder, Diagnostics& diagnostics) {
    return FolderReader(folder, diagnostics).read();
}

} // namespace bookc
