/*
 * Turns a linked book into the JSON of the narrative tool's export, either as one value or as a
 * folder of files. Both ways run ExportBuilder, which appends folders, the settings object, shared
 * objects and chapter objects to one list, then derives the hierarchy from that list and gathers
 * the texts by language. The one-file form nests the parts directly, while the folder form writes
 * them apart and names them in a manifest. toolSettingsOf supplies the settings for a book
 * compiled from source.
 */
#include "tools/bookc/ExportWriter.h"

#include "tools/bookc/AssetGridLinker.h"
#include "tools/bookc/FileIo.h"
#include "tools/bookc/FlowJson.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/MetaTable.h"

#include <algorithm>
#include <set>

namespace bookc {
namespace {

namespace fs = std::filesystem;

struct ExportParts {
    json project, settings, variables, definitions, objects, hierarchy;
    std::vector<std::pair<std::string, json>> localisation; // tag -> {key: text}
};

// What each chapter lists in the grid beyond first use: its entry less what linking the
// flows alone (with the earlier chapters' listings) gives.
std::vector<GridChapter> gridListings(const CompiledBook& c) {
    // Chapters are done in order, as each linking needs the extras already found for the chapters
    // before it.
    std::vector<GridChapter> chapters(c.chapters.size());
    const json& grid = jsonList(c.grid, "Chapters");
    for (size_t i = 0; i < chapters.size(); ++i) {
        chapters[i].flow = &c.chapters[i].flow;
        // The copy takes in the earlier chapters' extras and the current chapter with its extras
        // still empty, so the last entry shows what the flows alone would list.
        std::vector<GridChapter> prefix(chapters.begin(), chapters.begin() + static_cast<long>(i) + 1);
        const json linked = jsonList(linkAssetGrid(c.meta, prefix), "Chapters").at(i);
        if (i >= grid.size()) continue;
        // If the book's grid lists A and B for this chapter and linking gives only A, B is kept as
        // an extra, in the grid's order.
        auto extra = [&](const char* key, std::vector<std::string>& out) {
            const json& plain = jsonList(linked, key);
            for (auto& id : jsonList(grid[i], key))
                if (std::find(plain.begin(), plain.end(), id) == plain.end()) out.push_back(id);
        };
        extra("CharactersIDs", chapters[i].extraCharacters);
        extra("LocationsIDs", chapters[i].extraLocations);
    }
    return chapters;
}

// Finds the entry of a meta list by its AID, or null if none matches. The result points into the
// meta data, so it must not outlive it.
const json* metaEntry(const json& meta, const char* list, const std::string& aid) {
    for (auto& entry : jsonList(meta, list))
        if (jsonText(entry, "AID") == aid) return &entry;
    return nullptr;
}

// Collects the export's objects in one list while build runs. It keeps references to the book and
// the settings, so both must outlive it, and build appends to the list without emptying it, so one
// builder serves one call.
class ExportBuilder {
  public:
    ExportBuilder(const LinkedBook& book, const ToolSettings& settings)
        : c_(book.compiled), settings_(settings), id_(jsonText(book.compiled.meta, "UniqueID")) {}

    // The hierarchy is read off the object list, so it has to come after the last add. Folders
    // come first because their ids are the parents given to objects that follow.
    ExportParts build() {
        ExportParts parts;
        parts.project =
            json{{"Name", id_}, {"DetailName", id_}, {"Guid", idOf("project")}, {"TechnicalName", id_}};
        parts.settings = json{{"ExportFormat", "full"}, {"Localization", true}};
        parts.variables = jsonList(c_.base, "GlobalVariables");
        parts.definitions = json::array({json{{"Type", "BookSettings"}, {"Class", "Document"}}});

        std::string flow = folder("Flow"), characters = folder("Characters"), locations = folder("Locations");
        settingsObject();
        for (auto& o : jsonList(c_.base, "SharedObjs")) {
            int kind = flowKind(o);
            json features = json::object();
            std::string aid = jsonText(jsonObject(o, "Properties"), "Id");
            if (kind == 2)
                if (const json* m = metaEntry(c_.meta, "Characters", aid)) {
                    json portrait{{"AtlasFileName", (*m)["AtlasFileName"]},
                                  {"BaseNameInAtlas", (*m)["BaseNameInAtlas"]},
                                  {"ClothesVariableName", (*m)["ClothesVariableName"]}};
                    if (settings_.weaponCharacters.count(aid)) portrait["Weapon"] = true;
                    features["Portrait"] = portrait;
                }
            if (kind == 3)
                if (const json* m = metaEntry(c_.meta, "Locations", aid))
                    features["Scene"] = json{{"ID", (*m)["ID"]},
                                             {"SpriteName", (*m)["SpriteName"]},
                                             {"SoundIdleName", (*m)["SoundIdleName"]}};
            // Kind 3 goes to the locations folder and every other shared kind to the characters
            // folder.
            add(o, kind == 3 ? locations : characters, features);
        }
        auto listings = gridListings(c_);
        for (size_t n = 0; n < c_.chapters.size(); ++n)
            for (auto& o : jsonList(c_.chapters[n].flow, "Objects")) {
                json features = json::object();
                // A chapter's entry fragment hangs under the Flow folder; the other objects keep
                // the parent they were linked with.
                bool entry = jsonText(jsonObject(o, "Properties"), "Id") == c_.chapters[n].entryId;
                if (entry && (!listings[n].extraCharacters.empty() || !listings[n].extraLocations.empty()))
                    features["AssetGrid"] = json{{"CharactersIDs", listings[n].extraCharacters},
                                                 {"LocationsIDs", listings[n].extraLocations}};
                add(o, entry ? flow : jsonText(jsonObject(o, "Properties"), "Parent"), features);
            }
        parts.objects = objects_;
        parts.hierarchy = json{{"Id", idOf("project")}, {"Type", "Project"}, {"Children", children("")}};
        parts.localisation = localisation();
        return parts;
    }

  private:
    // The id depends only on the book id and the name. The low 48 bits come from the hash and the
    // top 16 are fixed to 0x0300, so a hash of 0x123456789abcdef0 gives 0x030056789abcdef0. The
    // project's Guid and the hierarchy's root agree because both ask for the same name.
    std::string idOf(const std::string& name) const {
        return hexId((hash64(id_ + "|export|" + name) & 0x0000ffffffffffffull) | 0x0300000000000000ull);
    }

    std::string folder(const std::string& name) {
        std::string id = idOf("folder|" + name);
        objects_.push_back(
            json{{"Type", "UserFolder"},
                 {"Properties", {{"TechnicalName", name}, {"Id", id}, {"DisplayName", ""}, {"Parent", ""}}}});
        return id;
    }

    // Works on a copy of the properties, so the linked book keeps its own parents. An object
    // without features gets no Template key at all.
    void add(const json& linked, const std::string& parent, const json& features) {
        json props = jsonObject(linked, "Properties");
        props["Parent"] = parent;
        json o{{"Type", linked["Type"]}, {"Properties", props}};
        if (!features.empty()) o["Template"] = features;
        objects_.push_back(std::move(o));
    }

    void settingsObject() {
        json meta = json::object();
        // Computed keys are not carried over. The contains test keeps absent keys absent and also
        // guards the lookup, since operator[] on a const object must not be given a missing key.
        for (auto& k : metaKeys())
            if (k.type != MetaType::Computed && c_.meta.contains(k.key)) meta[k.key] = c_.meta[k.key];
        const json& version = jsonObject(c_.meta, "Version");
        json tool{{"BinVersion", version.value("BinVersion", "1")},
                  {"PreviewVersion", version.value("PreviewVersion", "1")},
                  {"BaseResourcesVersion", version.value("BaseResourcesVersion", "1")},
                  {"Portraits", settings_.fullHeightPortraits ? "full-height" : "standard"},
                  {"Allow", settings_.allowed}};
        // Book strings: the shared strings that name no shared object.
        std::set<std::string> names;
        for (auto& o : jsonList(c_.base, "SharedObjs"))
            names.insert(jsonText(jsonObject(o, "Properties"), "DisplayName"));
        // Both tables take their keys from the first language alone, and stay empty when the book
        // has no language. A value is the key under which localisation stores the text, hence the
        // "Preview." prefix for preview texts.
        json strings = json::object(), preview = json::object();
        if (!settings_.languages.empty()) {
            const std::string first = settings_.languages[0].englishName;
            if (auto it = c_.sharedStrings.find(first); it != c_.sharedStrings.end())
                for (auto& [key, text] : jsonObject(it->second, "Data").items())
                    if (!names.count(key)) strings[key] = key;
            if (auto it = c_.previewStrings.find(first); it != c_.previewStrings.end())
                for (auto& [key, text] : jsonObject(it->second, "Data").items())
                    preview[key] = "Preview." + key;
        }
        objects_.push_back(json{
            {"Type", "BookSettings"},
            {"Properties",
             {{"TechnicalName", "BookSettings"},
              {"Id", idOf("settings")},
              {"DisplayName", ""},
              {"Parent", ""}}},
            {"Template",
             {{"BookMeta", meta}, {"BookTool", tool}, {"BookStrings", strings}, {"BookPreview", preview}}}});
    }

    // Searches the whole list for each parent and recurses into what it finds. An object whose
    // parent is neither empty nor listed does not appear in the tree.
    json children(const std::string& parent) const {
        json out = json::array();
        for (auto& o : objects_) {
            const json& p = o["Properties"];
            if (p.value("Parent", "") != parent) continue;
            std::string id = p["Id"];
            // Keeps an object that is its own parent, such as one with both id and parent empty,
            // from recursing without end.
            if (id == parent) continue;
            out.push_back(json{{"Id", id}, {"Type", o["Type"]}, {"Children", children(id)}});
        }
        return out;
    }

    // Gives each language one flat table, even when no file matches its English name. Shared
    // strings go in first, then chapters in order, then previews, so for an equal key the later
    // text wins.
    std::vector<std::pair<std::string, json>> localisation() const {
        std::vector<std::pair<std::string, json>> out;
        for (auto& language : settings_.languages) {
            json texts = json::object();
            auto take = [&](const std::map<std::string, json>& files, const std::string& prefix) {
                auto it = files.find(language.englishName);
                if (it == files.end()) return;
                for (auto& [key, text] : jsonObject(it->second, "Data").items())
                    texts[prefix + key] = text;
            };
            take(c_.sharedStrings, "");
            for (auto& chapter : c_.chapters)
                take(chapter.strings, "");
            take(c_.previewStrings, "Preview.");
            out.push_back({language.tag, texts});
        }
        return out;
    }

    const CompiledBook& c_;
    const ToolSettings& settings_;
    std::string id_;
    json objects_ = json::array();
};

engine::Result<void> writeJson(const fs::path& path, const json& value) {
    return writeFileBytes(path, value.dump(1));
}

} // namespace

json fullExport(const LinkedBook& book, const ToolSettings& settings) {
    ExportParts parts = ExportBuilder(book, settings).build();
    json localisation = json::object();
    for (auto& [tag, texts] : parts.localisation)
        localisation[tag] = texts;
    return json{
        {"Settings", parts.settings},
        {"Project", parts.project},
        {"GlobalVariables", parts.variables},
        {"ObjectDefinitions", parts.definitions},
        {"Packages",
         json::array({json{
             {"Name", "Main"}, {"Description", ""}, {"IsDefaultPackage", true}, {"Models", parts.objects}}})},
        {"Hierarchy", parts.hierarchy},
        {"Localization", localisation}};
}

// Stops at the first file that cannot be written and returns its error; files written before it
// stay on disk. Language files come first, then the manifest and the remaining files.
engine::Result<void> writeExportFolder(const LinkedBook& book, const ToolSettings& settings,
                                       const fs::path& folder) {
    ExportParts parts = ExportBuilder(book, settings).build();
    auto file = [](const char* name) { return json{{"FileName", name}}; };
    json languages = json::array();
    for (auto& [tag, texts] : parts.localisation) {
        std::string name = "loc_" + tag + ".json";
        languages.push_back(json{{"Language", tag}, {"FileName", name}});
        if (auto w = writeJson(folder / name, texts); !w) return w;
    }
    json manifest{
        {"Settings", parts.settings},
        {"Project", parts.project},
        {"GlobalVariables", file("global_variables.json")},
        {"ObjectDefinitions", file("object_definitions.json")},
        {"Hierarchy", file("hierarchy.json")},
        {"Packages", json::array({json{{"Name", "Main"},
                                       {"Description", ""},
                                       {"IsDefaultPackage", true},
                                       {"Files", {{"Objects", file("package_main_objects.json")}}}}})},
        {"Localization", languages}};
    for (auto& [name, value] : std::vector<std::pair<const char*, json>>{
             {"manifest.json", manifest},
             {"global_variables.json", json{{"GlobalVariables", parts.variables}}},
             {"object_definitions.json", json{{"ObjectDefinitions", parts.definitions}}},
             {"hierarchy.json", json{{"Hierarchy", parts.hierarchy}}},
             {"package_main_objects.json", json{{"Objects", parts.objects}}}})
        if (auto w = writeJson(folder / name, value); !w) return w;
    return {};
}

ToolSettings toolSettingsOf(const Book& book, const CompiledBook& compiled) {
    ToolSettings settings;
    settings.languages = book.languages;
    settings.fullHeightPortraits = book.fullHeightPortraits;
    settings.allowed = book.allowed;
    // Weapon carriers are stored by compiled id because build looks them up that way; a character
    // that got no id is passed over.
    for (auto& c : book.characters)
        if (c.weapon)
            if (auto it = compiled.characterIds.find(c.name); it != compiled.characterIds.end())
                settings.weaponCharacters.insert(it->second);
    return settings;
}

} // namespace bookc
