#include "tools/bookc/Compiler.h"

#include "tools/bookc/ChapterCompiler.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/MetaTable.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <set>

namespace bookc {
namespace {

void addStrings(const Book& book, std::map<std::string, json>& files, const std::string& key,
                const Text& text) {
    const std::string& firstTag = book.languages[0].tag;
    std::string fallback = text.count(firstTag) ? text.at(firstTag) : "";
    for (auto& language : book.languages) {
        auto it = text.find(language.tag);
        files[language.englishName]["Data"][key] = it != text.end() ? it->second : fallback;
    }
}

json sharedObject(int etype, const char* type, const std::string& tech, const std::string& id,
                  const std::string& displayName) {
    json color{{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}};
    json props{{"TechnicalName", tech},
               {"Id", id},
               {"DisplayName", displayName},
               {"Parent", ""},
               {"Attachments", json::array()},
               {"Color", color},
               {"Text", ""},
               {"ExternalId", ""},
               {"ShortId", std::to_string(hash64(id) & 0xffffffu)},
               {"InputPins", json::array()},
               {"OutputPins", json::array()},
               {"MenuText", ""},
               {"StageDirections", ""},
               {"Speaker", ""},
               {"Expression", ""},
               {"Target", ""},
               {"TargetPin", ""}};
    return json{{"Type", type}, {"EType", etype}, {"Properties", props}};
}

void collectAutoVars(const Block& block, std::vector<Variable>& out) {
    for (auto& node : block) {
        out.insert(out.end(), node.autoVars.begin(), node.autoVars.end());
        for (auto& option : node.options) {
            if (!option.card.empty()) {
                Variable v;
                v.ns = "Cards";
                v.name = option.card;
                v.boolean = true;
                v.automatic = true;
                out.push_back(v);
            }
            collectAutoVars(option.body, out);
        }
        collectAutoVars(node.yes, out);
        collectAutoVars(node.no, out);
    }
}

// First use of characters and locations in a chapter, in source order.
struct Uses {
    std::vector<std::string> characters, locations;
    void character(const std::string& name) {
        if (!name.empty() && std::find(characters.begin(), characters.end(), name) == characters.end())
            characters.push_back(name);
    }
    void location(const std::string& name) {
        if (!name.empty() && std::find(locations.begin(), locations.end(), name) == locations.end())
            locations.push_back(name);
    }
    void block(const Block& nodes) {
        for (auto& node : nodes) {
            if (node.kind == NodeKind::Line || node.kind == NodeKind::Choice ||
                node.kind == NodeKind::Wardrobe)
                character(node.speaker);
            if (node.kind == NodeKind::Instruction && !node.target.empty()) location(node.target);
            for (auto& option : node.options)
                block(option.body);
            block(node.yes);
            block(node.no);
        }
    }
};

} // namespace

std::array<int, 3> emotionColor(const std::string& emotion) {
    if (emotion == "Angry") return {255, 0, 0};
    if (emotion == "Happy") return {0, 110, 20};
    if (emotion == "Sad") return {41, 6, 88};
    if (emotion == "Surprised") return {255, 134, 0};
    return {255, 255, 255};
}

std::string stageScript(const std::string& written) {
    std::string s = trim(written);
    if (s.empty()) return "";
    if (s == "timer") return "timer;";
    if (s == "cards") return "Cards;";
    if (s.back() != ';') s += ";";
    return s;
}

json metaValueOf(const Book& book, const std::string& key) {
    const MetaKey* k = findMetaKey(key);
    if (!k) return nullptr;
    if (const MetaValue* written = book.metaValue(key))
        if (auto value = readMetaValue(k->type, written->raw)) return *value;
    return k->fallback;
}

std::vector<Variable> variableTable(const Book& book) {
    std::vector<Variable> automatic;
    auto add = [&](const std::string& ns, const std::string& name, bool boolean) {
        Variable v;
        v.ns = ns;
        v.name = name;
        v.boolean = boolean;
        v.automatic = true;
        automatic.push_back(v);
    };
    add("Currency", "Keys", false);
    add("Currency", "Premium", false);
    if (metaValueOf(book, "MainHeroHasDifferentGenders") == json(true)) add("General", "Gender", false);
    for (auto& c : book.characters)
        if (!c.clothesVar.empty()) add("Clothes", c.clothesVar, false);
    for (auto& chapter : book.chapters)
        for (auto& sub : chapter.subchapters)
            collectAutoVars(sub.body, automatic);

    std::set<std::string> declared;
    for (auto& v : book.variables)
        declared.insert(v.fullName());
    std::vector<Variable> table;
    std::set<std::string> seen;
    for (auto& v : automatic)
        if (!declared.count(v.fullName()) && seen.insert(v.fullName()).second) table.push_back(v);
    for (auto& v : book.variables)
        if (seen.insert(v.fullName()).second) table.push_back(v);
    return table;
}

CompiledBook compileBook(const Book& book, Diagnostics& diagnostics) {
    CompiledBook out;
    out.id = book.id;
    if (book.languages.empty()) return out;
    IdMaker ids(book.id);
    for (auto& language : book.languages) {
        out.sharedStrings[language.englishName] = json{{"Data", json::object()}};
        out.previewStrings[language.englishName] = json{{"Data", json::object()}};
    }

    // Shared objects: every character and location.
    json shared = json::array();
    json metaCharacters = json::array(), metaLocations = json::array();
    for (auto& c : book.characters) {
        std::string tech = ids.technicalName("Ent", "entity|" + c.name);
        std::string id = ids.idFor(tech);
        std::string nameKey = tech + ".DisplayName";
        Text name = c.displayName.empty() ? Text{{book.languages[0].tag, c.name}} : c.displayName;
        addStrings(book, out.sharedStrings, nameKey, name);
        shared.push_back(sharedObject(2, "Entity", tech, id, nameKey));
        metaCharacters.push_back(json{{"AID", id},
                                      {"DisplayName", nameKey},
                                      {"ClothesVariableName", c.clothesVar},
                                      {"AtlasFileName", c.atlas},
                                      {"BaseNameInAtlas", c.base}});
        out.characterIds[c.name] = id;
        out.origins[id] = c.pos;
    }
    for (auto& l : book.locations) {
        std::string tech = ids.technicalName("Loc", "location|" + l.name);
        std::string id = ids.idFor(tech);
        std::string nameKey = tech + ".DisplayName";
        Text name = l.displayName.empty() ? Text{{book.languages[0].tag, l.name}} : l.displayName;
        addStrings(book, out.sharedStrings, nameKey, name);
        shared.push_back(sharedObject(3, "Location", tech, id, nameKey));
        metaLocations.push_back(json{{"AID", id},
                                     {"ID", l.id},
                                     {"DisplayName", nameKey},
                                     {"SpriteName", l.sprite},
                                     {"SoundIdleName", l.ambience}});
        out.locationIds[l.name] = id;
        out.origins[id] = l.pos;
    }
    for (auto& [key, text] : book.strings)
        addStrings(book, out.sharedStrings, key, text);
    for (auto& [key, text] : book.preview)
        addStrings(book, out.previewStrings, key, text);

    // Base: variables grouped by namespace in order of first appearance.
    out.variables = variableTable(book);
    json namespaces = json::array();
    std::vector<std::string> order;
    for (auto& v : out.variables)
        if (std::find(order.begin(), order.end(), v.ns) == order.end()) order.push_back(v.ns);
    for (auto& ns : order) {
        json vars = json::array();
        for (auto& v : out.variables)
            if (v.ns == ns)
                vars.push_back(
                    json{{"Variable", v.name},
                         {"Type", v.boolean ? "Boolean" : "Integer"},
                         {"Value", v.boolean ? (v.value ? "True" : "False") : std::to_string(v.value)},
                         {"Description", ""}});
        namespaces.push_back(json{{"Namespace", ns}, {"Description", ""}, {"Variables", vars}});
    }
    out.base = json{{"GlobalVariables", namespaces}, {"SharedObjs", shared}};

    // Chapters.
    json entryPoints = json::array();
    ChapterContext context{book, ids, out.characterIds, out.locationIds, out.origins, diagnostics};
    for (auto& chapter : book.chapters) {
        out.chapters.push_back(compileChapter(chapter, context));
        entryPoints.push_back(out.chapters.back().entryId);
    }

    // Asset grid: each chapter lists what it uses first, plus what the source lists on purpose.
    json chapters = json::array();
    std::set<std::string> seenCharacters, seenLocations;
    auto introLocation = [&]() -> std::string {
        int intro = metaValueOf(book, "IntroLocation").get<int>();
        if (intro <= 0) intro = 16;
        return intro <= static_cast<int>(book.locations.size()) ? book.locations[intro - 1].name : "";
    };
    for (size_t i = 0; i < book.chapters.size(); ++i) {
        const Chapter& chapter = book.chapters[i];
        Uses uses;
        if (i == 0) {
            // The intro draws the hero over the intro location before the first line.
            for (auto& c : book.characters)
                if (c.base == "Main") uses.character(c.name);
            uses.location(introLocation());
        }
        for (auto& sub : chapter.subchapters) {
            uses.location(sub.location);
            uses.character(sub.mainOverride);
            uses.block(sub.body);
        }
        json characters = json::array(), locations = json::array();
        for (auto& name : uses.characters) {
            auto it = out.characterIds.find(name);
            if (it != out.characterIds.end() && seenCharacters.insert(name).second)
                characters.push_back(it->second);
        }
        for (auto& name : chapter.gridCharacters) {
            auto it = out.characterIds.find(name);
            if (it == out.characterIds.end())
                diagnostics.push_back({chapter.pos, "grid lists unknown character \"" + name + "\"", ""});
            else if (std::find(characters.begin(), characters.end(), it->second) == characters.end())
                characters.push_back(it->second);
        }
        for (auto& raw : chapter.gridRawIds)
            characters.push_back(raw);
        for (auto& name : uses.locations) {
            auto it = out.locationIds.find(name);
            if (it != out.locationIds.end() && seenLocations.insert(name).second)
                locations.push_back(it->second);
        }
        for (auto& name : chapter.gridLocations) {
            auto it = out.locationIds.find(name);
            if (it == out.locationIds.end())
                diagnostics.push_back({chapter.pos, "grid lists unknown location \"" + name + "\"", ""});
            else if (std::find(locations.begin(), locations.end(), it->second) == locations.end())
                locations.push_back(it->second);
        }
        chapters.push_back(json{{"CharactersIDs", characters}, {"LocationsIDs", locations}});
    }
    out.grid = json{{"Chapters", chapters}};

    // Meta, in the file's key order.
    out.meta = json::object();
    for (auto& k : metaKeys()) {
        std::string key = k.key;
        if (key == "UniqueID")
            out.meta[key] = book.id;
        else if (key == "Version")
            out.meta[key] = json{{"BinVersion", book.binVersion},
                                 {"PreviewVersion", book.previewVersion},
                                 {"BaseResourcesVersion", book.baseResourcesVersion},
                                 {"OffersVersion", nullptr}};
        else if (key == "ChaptersEntryPoints")
            out.meta[key] = entryPoints;
        else if (key == "Characters")
            out.meta[key] = metaCharacters;
        else if (key == "Locations")
            out.meta[key] = metaLocations;
        else
            out.meta[key] = metaValueOf(book, key);
    }
    return out;
}

} // namespace bookc
