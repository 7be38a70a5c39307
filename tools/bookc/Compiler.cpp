/*
 * Assembles a whole book: shared objects and strings, variables, chapters, meta and asset grid.
 * The order matters, because each stage reads what earlier ones left in the result: chapters look
 * up character and location ids, the meta lists the chapters' entry points, and the grid is linked
 * from the finished meta and flows. One IdMaker and one origins map serve all stages, so clashing
 * ids show up across the book. emotionColor() and stageScript() are also used by the chapter
 * compiler.
 */
#include "tools/bookc/Compiler.h"

#include "tools/bookc/AssetGridLinker.h"
#include "tools/bookc/ChapterCompiler.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/MetaTable.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <set>

namespace bookc {
namespace {

// Writes the key for every language, using the first language's text where a translation is
// missing. Unlike the chapter builder's key(), it stores the key even when that text is empty.
void addStrings(const Book& book, std::map<std::string, json>& files, const std::string& key,
                const Text& text) {
    const std::string& firstTag = book.languages[0].tag;
    std::string fallback = text.count(firstTag) ? text.at(firstTag) : "";
    for (auto& language : book.languages) {
        auto it = text.find(language.tag);
        files[language.englishName]["Data"][key] = it != text.end() ? it->second : fallback;
    }
}

// Has the same properties as a flow object from ChapterBuilder::toJson, so a property added there
// belongs here too. Pins and parent stay empty because shared objects take no part in the flow,
// and displayName is a string key, not the name.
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

// Goes down into option bodies and both branches of conditions. A card offered by two options is
// collected twice; variableTable() drops the repeats.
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

} // namespace

// Any other word, a misspelt one included, gives white.
std::array<int, 3> emotionColor(const std::string& emotion) {
    if (emotion == "Angry") return {255, 0, 0};
    if (emotion == "Happy") return {0, 110, 20};
    if (emotion == "Sad") return {41, 6, 88};
    if (emotion == "Surprised") return {255, 134, 0};
    return {255, 255, 255};
}

// Brings a script to its written form: "timer" becomes "timer;", "cards" becomes "Cards;" with a
// capital, and " keys -= 10 " becomes "keys -= 10;". The empty check must come before back().
std::string stageScript(const std::string& written) {
    std::string s = trim(written);
    if (s.empty()) return "";
    if (s == "timer") return "timer;";
    if (s == "cards") return "Cards;";
    if (s.back() != ';') s += ";";
    return s;
}

// Tries in turn the value already read, the raw text read by the key's type, and the key's
// default. A raw text that cannot be read therefore ends in the default, without a diagnostic
// here. An unknown key gives null.
json metaValueOf(const Book& book, const std::string& key) {
    const MetaKey* k = findMetaKey(key);
    if (!k) return nullptr;
    if (const MetaValue* written = book.metaValue(key)) {
        if (written->value) return *written->value;
        if (auto value = readMetaValue(k->type, written->raw)) return *value;
    }
    return k->fallback;
}

// Lists automatic variables first, then the declared ones in source order, each full name once.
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

    // Declared names are gathered first so that an automatic variable gives way to its
    // declaration, which keeps its own type and start value. If the source declares Cards.Rose and
    // two options also give that card, the table holds only the declared entry.
    std::set<std::string> declared;
    for (auto& v : book.variables)
        declared.insert(v.fullName());
    std::vector<Variable> table;
    // insert().second is true only for a new name, so the first of several equal ones stays.
    std::set<std::string> seen;
    for (auto& v : automatic)
        if (!declared.count(v.fullName()) && seen.insert(v.fullName()).second) table.push_back(v);
    for (auto& v : book.variables)
        if (seen.insert(v.fullName()).second) table.push_back(v);
    return table;
}

// Groups the variables by namespace, in the order in which namespaces first appear. Currency.Keys,
// General.Gender, Currency.Premium give Currency with Keys and Premium, then General with Gender.
json globalVariables(const std::vector<Variable>& variables) {
    std::vector<std::string> order;
    for (auto& v : variables)
        if (std::find(order.begin(), order.end(), v.ns) == order.end()) order.push_back(v.ns);
    json namespaces = json::array();
    for (auto& ns : order) {
        json vars = json::array();
        // Start values are written as text: a boolean is "True" for any value but 0, an integer is
        // its decimal digits.
        for (auto& v : variables)
            if (v.ns == ns)
                vars.push_back(
                    json{{"Variable", v.name},
                         {"Type", v.boolean ? "Boolean" : "Integer"},
                         {"Value", v.boolean ? (v.value ? "True" : "False") : std::to_string(v.value)},
                         {"Description", ""}});
        namespaces.push_back(json{{"Namespace", ns}, {"Description", ""}, {"Variables", vars}});
    }
    return namespaces;
}

// Problems are added to diagnostics and the work goes on, so a result comes back even for a book
// with errors.
CompiledBook compileBook(const Book& book, Diagnostics& diagnostics) {
    CompiledBook out;
    out.id = book.id;
    // Everything below reads languages[0], so without a language only the id is filled in.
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
        // Without a display name, the name used in the source stands in, given for the first
        // language and passed on to the others by addStrings().
        Text name = c.displayName.empty() ? Text{{book.languages[0].tag, c.name}} : c.displayName;
        addStrings(book, out.sharedStrings, nameKey, name);
        shared.push_back(sharedObject(2, "Entity", tech, id, nameKey));
        metaCharacters.push_back(json{{"AID", id},
                                      {"DisplayName", nameKey},
                                      {"ClothesVariableName", c.clothesVar},
                                      {"AtlasFileName", c.atlas},
                                      {"BaseNameInAtlas", c.base}});
        // The chapters find speakers and attachments through this map, so it must be complete
        // before the first one is compiled.
        out.characterIds[c.name] = id;
        out.origins[id] = c.pos;
    }
    // A location has two identities: "AID" is its object id, used for attachments, and "ID" is the
    // number that flow instructions assign to Location.loc.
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
    // Runs after the generated names, so a book string with the same key replaces them.
    for (auto& [key, text] : book.strings)
        addStrings(book, out.sharedStrings, key, text);
    for (auto& [key, text] : book.preview)
        addStrings(book, out.previewStrings, key, text);

    out.variables = variableTable(book);
    out.base = json{{"GlobalVariables", globalVariables(out.variables)}, {"SharedObjs", shared}};

    // Chapters.
    json entryPoints = json::array();
    // Refers to the maps inside out instead of copying them; the chapters add their own objects to
    // origins.
    ChapterContext context{book, ids, out.characterIds, out.locationIds, out.origins, diagnostics};
    for (auto& chapter : book.chapters) {
        out.chapters.push_back(compileChapter(chapter, context));
        entryPoints.push_back(out.chapters.back().entryId);
    }

    // Meta, in the file's key order.
    out.meta = json::object();
    // Keys computed from the book are filled in here and all others come from metaValueOf(), so
    // each key of the table appears in the meta.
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

    // Asset grid: linked from the flows, plus what the source lists on purpose.
    std::vector<GridChapter> gridChapters;
    // out.chapters has one entry per book chapter in the same order, so one index serves both.
    for (size_t i = 0; i < book.chapters.size(); ++i) {
        const Chapter& chapter = book.chapters[i];
        GridChapter entry;
        // A pointer into out.chapters: that vector must not grow or move until linkAssetGrid() has
        // run.
        entry.flow = &out.chapters[i].flow;
        for (auto& name : chapter.gridCharacters) {
            auto it = out.characterIds.find(name);
            if (it == out.characterIds.end())
                diagnostics.push_back({chapter.pos, "grid lists unknown character \"" + name + "\"", ""});
            else
                entry.extraCharacters.push_back(it->second);
        }
        // Raw ids are passed on as written, without the lookup that names go through.
        entry.extraCharacters.insert(entry.extraCharacters.end(), chapter.gridRawIds.begin(),
                                     chapter.gridRawIds.end());
        for (auto& name : chapter.gridLocations) {
            auto it = out.locationIds.find(name);
            if (it == out.locationIds.end())
                diagnostics.push_back({chapter.pos, "grid lists unknown location \"" + name + "\"", ""});
            else
                entry.extraLocations.push_back(it->second);
        }
        gridChapters.push_back(std::move(entry));
    }
    // Comes last because it reads the finished meta as well as the flows.
    out.grid = linkAssetGrid(out.meta, gridChapters);
    return out;
}

} // namespace bookc
