/*
 * Turns a tool export into a linked book: its objects become chapter flows, shared characters and
 * locations, meta, string files and an asset grid. The Importer's steps share its members: the
 * early ones index the objects and sort them into chapters, the book-wide ones gather tables, and
 * link() assembles them all. A fault is noted by fail() and the work goes on, so one run can
 * report many. Only an export without objects or without usable chapters ends early. finish() then
 * lints what was linked and hands over the result.
 */
#include "tools/bookc/Importer.h"

#include "tools/bookc/ImportTexts.h"

#include "tools/bookc/AssetGridLinker.h"
#include "tools/bookc/DeadEnds.h"
#include "tools/bookc/ExpressionTranslator.h"
#include "tools/bookc/FlowJson.h"
#include "tools/bookc/Linter.h"
#include "tools/bookc/MetaTable.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <set>

namespace bookc {
namespace {

const char* const kTextFields[] = {"DisplayName", "Text", "MenuText", "StageDirections"};

// One export object with the fields the import keeps asking for. The pointers lead into the
// ToolExport, which must outlive the item. The kind is a number from the kind table: 0 flow
// fragment, 1 dialogue, 2 entity, 3 location, 4 dialogue fragment, 5 instruction, 6 condition, 7
// jump, 8 other.
struct Item {
    const ExportObject* source = nullptr;
    const json* props = nullptr;
    std::string id, type, parent;
    int kind = 8;
    int chapter = -1; // index into the chapters, -1 outside every chapter
};

// Serves a single import: finish() moves the result out, so run() is called once. The export and
// the options are held by reference and must live as long as the Importer.
class Importer {
  public:
    Importer(const ToolExport& source, const ImportOptions& options) : in_(source), options_(options) {}

    ImportResult run() {
        if (in_.objects.empty()) {
            fail(in_.file, "", "the export is empty: its packages hold no objects");
            return finish();
        }
        // The order matters. Lookups by id need index(), chapters() needs every item in place,
        // meta() lists what characters() gathered, and link() needs the languages, the variables'
        // types and the finished meta.
        index();
        settingsObject();
        chapters();
        if (chapters_.empty()) return finish();
        languages();
        characters();
        variables();
        meta();
        link();
        return finish();
    }

  private:
    // ---- messages ----

    void fail(const std::string& file, const std::string& object, std::string message) {
        SourcePos pos;
        pos.file = file;
        pos.object = object;
        // The object id does more than locate the message: finish() uses it to leave that object's
        // lint findings out.
        out_.diagnostics.push_back({pos, std::move(message), "import"});
    }
    void fail(const Item& item, std::string message) { fail(item.source->file, item.id, std::move(message)); }
    SourcePos at(const Item& item) const {
        SourcePos pos;
        pos.file = item.source->file;
        pos.object = item.id;
        return pos;
    }

    // ---- the objects ----

    int kindOf(const std::string& type) const {
        std::string t = type;
        // Follows a template to the class it is made on until a built-in kind turns up. With
        // "Hero" made on "Entity", the first step finds no kind and moves to "Entity", and the
        // second returns 2. The limit of 16 steps ends a chain that loops.
        for (int step = 0; step < 16; ++step) {
            if (int k = kindByName(t); k >= 0) return k;
            auto it = in_.templateClasses.find(t);
            if (it == in_.templateClasses.end()) return 8;
            t = it->second;
        }
        return 8; // a template made on itself
    }

    void index() {
        for (auto& object : in_.objects) {
            Item item;
            item.source = &object;
            const json* props = member(object.json, "Properties");
            const json* type = member(object.json, "Type");
            // Properties are read before the type is checked, so the message about a missing type
            // can still carry the object's id.
            if (props && props->is_object()) {
                item.props = props;
                item.id = text(*props, "Id");
                item.parent = text(*props, "Parent");
            }
            if (!type || !type->is_string() || type->get<std::string>().empty()) {
                fail(object.file, item.id, "the object has no \"Type\"");
                continue;
            }
            item.type = type->get<std::string>();
            // Without an id nothing could refer to the object or place it in a chapter, so it is
            // left out of items_.
            if (!item.props || item.id.empty()) {
                fail(object.file, "",
                     "an object of the type \"" + item.type + "\" has no \"Properties\" with an \"Id\"");
                continue;
            }
            item.kind = kindOf(item.type);
            // The index stored is the one the item gets from the push below. A duplicate is not
            // pushed, so byId_ and items_ stay in step and the first object keeps the id.
            if (auto [it, added] = byId_.emplace(item.id, items_.size()); !added) {
                const Item& first = items_[it->second];
                if (first.kind == 0 && item.kind == 0)
                    fail(item, "two flow fragments have the id " + item.id +
                                   ": each chapter needs an id of its own");
                else
                    fail(item, "two objects have the id " + item.id + " (\"" + first.type + "\" in " +
                                   first.source->file + " and \"" + item.type + "\")");
                continue;
            }
            items_.push_back(item);
        }
    }

    static std::string text(const json& object, const std::string& key) {
        const json* value = member(object, key);
        // An absent or null value reads as "", and a value that is no text reads as its JSON form:
        // the number 5 gives "5".
        if (!value || value->is_null()) return "";
        return value->is_string() ? value->get<std::string>() : value->dump();
    }

    const Item* find(const std::string& id) const {
        auto it = byId_.find(id);
        // The pointer stays good only while items_ does not grow, which holds once index() is
        // done.
        return it == byId_.end() ? nullptr : &items_[it->second];
    }

    const json& feature(const Item& item, const std::string& name) const {
        // Static, so callers may keep the reference when the feature is absent or is no object.
        static const json none = json::object();
        const json* features = member(item.source->json, "Template");
        const json* f = features ? member(*features, name) : nullptr;
        return f && f->is_object() ? *f : none;
    }

    bool hasFeature(const Item& item, const char* name) const {
        const json* features = member(item.source->json, "Template");
        return features && member(*features, name);
    }

    void settingsObject() {
        // Any one of the four features marks the settings object. The first in the export's order
        // is kept, and each further one is an error.
        for (auto& item : items_) {
            bool carries = false;
            for (const char* name : {"BookMeta", "BookTool", "BookStrings", "BookPreview"})
                carries = carries || hasFeature(item, name);
            if (!carries) continue;
            if (settings_)
                fail(item,
                     "a second object carries the book's settings (the first is " + settings_->id + ")");
            else
                settings_ = &item;
        }
    }

    // ---- chapters ----

    bool topLevel(const Item& item) const {
        if (item.kind != 0) return false;
        const Item* parent = find(item.parent);
        // A fragment inside another fragment or a dialogue is part of a chapter. One whose parent
        // is unknown, or is of another kind such as a folder, is a chapter itself.
        return !parent || (parent->kind != 0 && parent->kind != 1);
    }

    void chapters() {
        std::vector<size_t> found;
        for (size_t i = 0; i < items_.size(); ++i)
            if (topLevel(items_[i])) found.push_back(i);
        if (found.empty()) {
            fail(in_.file, "", "the export holds no chapter: no flow fragment stands outside the others");
            return;
        }
        // A given order must name each chapter exactly once: unknown, repeated and missing ones
        // are all errors, and only the valid names enter chapters_.
        if (!options_.chapterOrder.empty()) {
            std::set<std::string> named;
            for (auto& id : options_.chapterOrder) {
                const Item* item = find(id);
                if (!item || !topLevel(*item))
                    fail(in_.file, id,
                         "the chapter order names " + id + ", which is no chapter of the export");
                else if (!named.insert(id).second)
                    fail(in_.file, id, "the chapter order names " + id + " twice");
                else
                    chapters_.push_back(byId_.at(id));
            }
            for (size_t i : found)
                if (!named.count(items_[i].id))
                    fail(items_[i], "chapter " + items_[i].id + " is missing from the chapter order");
        } else {
            // The hierarchy's order; chapters it does not list follow in the export's order.
            std::map<std::string, size_t> place;
            for (size_t i = 0; i < in_.hierarchy.size(); ++i)
                place.emplace(in_.hierarchy[i], i);
            chapters_ = found;
            std::stable_sort(chapters_.begin(), chapters_.end(), [&](size_t a, size_t b) {
                auto pa = place.find(items_[a].id), pb = place.find(items_[b].id);
                // Unlisted chapters get the largest key, and the stable sort keeps them in the
                // export's order. With the hierarchy B, A and the chapters found as A, C, B, the
                // keys are 1, SIZE_MAX and 0, giving B, A, C.
                size_t ka = pa == place.end() ? SIZE_MAX : pa->second,
                       kb = pb == place.end() ? SIZE_MAX : pb->second;
                return ka < kb;
            });
        }
        std::map<std::string, int> chapterOf;
        for (size_t n = 0; n < chapters_.size(); ++n)
            chapterOf[items_[chapters_[n]].id] = static_cast<int>(n);
        for (auto& item : items_) {
            if (item.kind == 2 || item.kind == 3) continue; // shared
            const Item* at = &item;
            // Climbs the parents to the nearest chapter; a chapter finds itself at the first step.
            // The limit of 256 steps ends a loop of parents. An item that reaches no chapter keeps
            // -1, and link() leaves it out.
            for (int depth = 0; at && depth < 256; ++depth) {
                if (auto it = chapterOf.find(at->id); it != chapterOf.end()) {
                    item.chapter = it->second;
                    break;
                }
                at = find(at->parent);
            }
        }
    }

    // ---- book-wide parts ----

    void languages() {
        if (!in_.localised()) {
            std::string name = languageName(options_.inlineLanguage);
            settings_out_.languages.push_back({options_.inlineLanguage, name});
            return;
        }
        // Keeps the order of the export's languages, because stringFilesOf() pairs the two lists
        // by index.
        for (auto& language : in_.languages)
            settings_out_.languages.push_back({language.tag, languageName(language.tag)});
    }

    std::string languageName(const std::string& tag) {
        auto it = options_.languageNames.find(tag);
        // A name from the options wins over the built-in one.
        std::string name = it != options_.languageNames.end() ? it->second : englishLanguageName(tag);
        if (name.empty()) {
            fail(in_.file, "",
                 "the language \"" + tag +
                     "\" has no English name to name its string files; give one (--language " + tag +
                     "=Name)");
            // The tag stands in for the name, so the later steps still have a key for this
            // language's files.
            name = tag;
        }
        return name;
    }

    void characters() {
        int place = 0;
        for (auto& item : items_) {
            if (item.kind == 2) {
                const json& portrait = feature(item, "Portrait");
                // linked() asks for the same display name again below. Both calls give the same
                // key, and the table holds it once.
                metaCharacters_.push_back(json{{"AID", item.id},
                                               {"DisplayName", textKey(item, "DisplayName", shared_)},
                                               {"ClothesVariableName", text(portrait, "ClothesVariableName")},
                                               {"AtlasFileName", text(portrait, "AtlasFileName")},
                                               {"BaseNameInAtlas", text(portrait, "BaseNameInAtlas")}});
                // Only a true Boolean counts; a text such as "true" does not.
                if (const json* weapon = member(portrait, "Weapon");
                    weapon && weapon->is_boolean() && weapon->get<bool>())
                    settings_out_.weaponCharacters.insert(item.id);
                sharedObjs_.push_back(linked(item, shared_));
            } else if (item.kind == 3) {
                // Counts every location, also those with an "ID" of their own. If the first one
                // sets 10 and the second sets none, they get 10 and 2.
                ++place;
                const json& scene = feature(item, "Scene");
                int number = place;
                if (const json* id = member(scene, "ID")) {
                    if (id->is_number_integer())
                        number = id->get<int>();
                    else
                        fail(item, "the location's \"ID\" " + id->dump() + " is no whole number");
                }
                std::string sprite = text(scene, "SpriteName");
                // A location without a sprite name falls back to its technical name, or to its id
                // when it has none either.
                metaLocations_.push_back(json{{"AID", item.id},
                                              {"ID", number},
                                              {"DisplayName", textKey(item, "DisplayName", shared_)},
                                              {"SpriteName", sprite.empty() ? techName(item) : sprite},
                                              {"SoundIdleName", text(scene, "SoundIdleName")}});
                sharedObjs_.push_back(linked(item, shared_));
            }
        }
        // Entities first, then locations, as the meta lists them.
        std::stable_partition(sharedObjs_.begin(), sharedObjs_.end(),
                              [](const json& o) { return o["EType"] == 2; });
    }

    void variables() {
        SourcePos where;
        where.file = in_.variablesFile.empty() ? in_.file : in_.variablesFile;
        // Problems in the declarations go straight into the result's diagnostics. The types kept
        // in kinds_ are what translateCondition() needs for tests that name a variable alone.
        declared_ = variablesOf(in_.globalVariables, where, out_.diagnostics);
        for (auto& v : declared_)
            kinds_[v.fullName()] = v.boolean;
    }

    void meta() {
        SourcePos where = settings_ ? at(*settings_) : SourcePos{in_.file, 0, ""};
        // Holds only the values that passed the checks below. A refused one is reported, and its
        // key takes the fallback when the meta is built.
        std::map<std::string, json> given;
        if (settings_)
            for (auto& [key, value] : feature(*settings_, "BookMeta").items()) {
                const MetaKey* k = findMetaKey(key);
                if (!k)
                    fail(*settings_, "BookMeta: \"" + key + "\" is no meta key");
                else if (k->type == MetaType::Computed)
                    fail(*settings_, "BookMeta: \"" + key + "\" is made by the import, not set");
                else if (auto read = metaValueFromJson(k->type, value))
                    given[key] = *read;
                else
                    fail(*settings_, "BookMeta: \"" + key + "\" cannot be " + value.dump());
            }
        // Without a settings object this is an empty object, so the lookups below find nothing and
        // the fail() on *settings_ is not reached with a null pointer.
        const json& tool = settings_ ? feature(*settings_, "BookTool") : json::object();
        auto version = [&](const char* key) {
            std::string v = text(tool, key);
            // A version that is absent or empty counts as "1"; a number is taken as its text, so 3
            // gives "3".
            return v.empty() ? std::string("1") : v;
        };
        if (const json* portraits = member(tool, "Portraits")) {
            if (*portraits == "full-height")
                settings_out_.fullHeightPortraits = true;
            else if (*portraits != "standard")
                fail(*settings_, "BookTool: \"Portraits\" is \"standard\" or \"full-height\"");
        }
        if (const json* allow = member(tool, "Allow"); allow && allow->is_array())
            for (auto& rule : *allow)
                if (rule.is_string()) settings_out_.allowed.insert(rule.get<std::string>());

        // The id from the options comes first, then the project's technical name, then its name.
        std::string id = options_.bookId;
        if (id.empty()) id = text(in_.project, "TechnicalName");
        if (id.empty()) id = text(in_.project, "Name");
        if (id.empty())
            fail(in_.file, "", "the export's project names no book id (\"TechnicalName\"); give one (--id)");

        json entryPoints = json::array();
        for (size_t n : chapters_)
            entryPoints.push_back(items_[n].id);
        meta_ = json::object();
        // Walking the table of known keys gives each of them a value: one made here, one set by
        // the settings object, or the table's fallback.
        for (auto& k : metaKeys()) {
            std::string key = k.key;
            if (key == "UniqueID")
                meta_[key] = id;
            else if (key == "Version")
                meta_[key] = json{{"BinVersion", version("BinVersion")},
                                  {"PreviewVersion", version("PreviewVersion")},
                                  {"BaseResourcesVersion", version("BaseResourcesVersion")},
                                  {"OffersVersion", nullptr}};
            else if (key == "ChaptersEntryPoints")
                meta_[key] = entryPoints;
            else if (key == "Characters")
                meta_[key] = metaCharacters_;
            else if (key == "Locations")
                meta_[key] = metaLocations_;
            else
                meta_[key] = given.count(key) ? given[key] : k.fallback;
        }
        // Kept for link(), which gives this position to the finished book's meta values.
        metaPos_ = where;
    }

    // ---- texts ----

    static std::string techName(const Item& item) {
        std::string tech = text(*item.props, "TechnicalName");
        return tech.empty() ? item.id : tech;
    }

    std::string textKey(const Item& item, const char* field, StringTable& table) {
        std::string value = text(*item.props, field);
        // An empty field makes no key, so no string file gets an entry for it.
        if (value.empty()) return "";
        // In a localised export the field already holds a key. Otherwise a key is made from the
        // object and the field: "Hello" in the "Text" of DFr_1 is stored under "DFr_1.Text", and
        // that key is returned.
        if (in_.localised()) {
            table.add(value);
            return value;
        }
        std::string key = techName(item) + "." + field;
        table.add(key);
        table.inlineTexts[key] = value;
        return key;
    }

    std::map<std::string, json> stringFiles(const StringTable& table,
                                            const std::map<std::string, std::string>* keyOf = nullptr) const {
        return stringFilesOf(table, settings_out_.languages, in_, keyOf);
    }

    // Book strings and preview texts: a feature's properties, each a localisation key or the
    // text itself.
    void namedTexts(const char* featureName, StringTable& table, std::map<std::string, std::string>& keyOf) {
        if (!settings_) return;
        for (auto& [name, value] : feature(*settings_, featureName).items()) {
            if (!value.is_string()) {
                fail(*settings_, std::string(featureName) + ": \"" + name + "\" is not a text");
                continue;
            }
            // The string files use the property's name as key. With localisation, keyOf leads from
            // that name to the export's key; without it, the text itself is stored under the name.
            if (in_.localised()) {
                keyOf[name] = value.get<std::string>();
            } else {
                keyOf[name] = name;
                table.inlineTexts[name] = value.get<std::string>();
            }
            table.add(name);
        }
    }

    // ---- linked objects ----

    json pins(const Item& item, const char* key) {
        // A missing list or one that is no array gives no pins. A script on a pin is reported, and
        // the linked pin's text is left empty in any case.
        json out = json::array();
        const json* list = member(*item.props, key);
        if (!list || !list->is_array()) return out;
        for (auto& pin : *list) {
            std::string pinId = text(pin, "Id");
            std::string script = trim(text(pin, "Text"));
            if (!script.empty())
                fail(item, "pin " + pinId + " carries the script \"" + script +
                               "\": the reader runs no pin scripts; put it in an Instruction or a Condition");
            json connections = json::array();
            if (const json* cs = member(pin, "Connections"); cs && cs->is_array())
                for (auto& c : *cs)
                    connections.push_back(json{{"Label", text(c, "Label")},
                                               {"TargetPin", text(c, "TargetPin")},
                                               {"Target", text(c, "Target")}});
            // A pin that names no owner belongs to the object it stands on.
            std::string owner = text(pin, "Owner");
            out.push_back(json{{"Text", ""},
                               {"Id", pinId},
                               {"Owner", owner.empty() ? item.id : owner},
                               {"Connections", connections}});
        }
        return out;
    }

    std::string expression(const Item& item) {
        std::string script = text(*item.props, "Expression");
        // A script of blanks alone counts as none, so it is no error on any kind of object.
        if (trim(script).empty()) return "";
        if (item.kind != 5 && item.kind != 6) {
            fail(item, "the script \"" + script + "\" stands on a " + kindName(item.kind) +
                           ", where the reader never runs it");
            return "";
        }
        // Conditions need the variables' types, so variables() must have run before a chapter's
        // objects are linked.
        Translation t = item.kind == 5 ? translateInstruction(script) : translateCondition(script, kinds_);
        if (t.ok()) return t.script;
        fail(item, "cannot translate \"" + script + "\" into the story script: " + t.error);
        return script; // kept as written, for the reader of the linked file
    }

    json linked(const Item& item, StringTable& table) {
        const json& p = *item.props;
        json color{{"r", 1.0}, {"g", 1.0}, {"b", 1.0}, {"a", 1.0}};
        // Each channel is taken by itself: one that is missing or no number stays at 1.0, and the
        // others still apply.
        if (const json* c = member(p, "Color"); c && c->is_object())
            for (const char* channel : {"r", "g", "b", "a"})
                if (const json* v = member(*c, channel); v && v->is_number()) color[channel] = *v;
        json attachments = json::array();
        if (const json* list = member(p, "Attachments"); list && list->is_array())
            for (auto& a : *list)
                attachments.push_back(a.is_string() ? a.get<std::string>() : a.dump());
        // A chapter's flow fragment and the shared objects stand in folders the book has not.
        bool outside = item.kind == 2 || item.kind == 3 ||
                       (item.chapter >= 0 && items_[chapters_[item.chapter]].id == item.id);
        // Every object gets the same full set of properties whatever its kind, with empty values
        // for what it lacks. The entries are worked out from top to bottom, so the table meets the
        // keys as display name, text, menu text, stage directions.
        json props{{"TechnicalName", text(p, "TechnicalName")},
                   {"Id", item.id},
                   {"DisplayName", textKey(item, "DisplayName", table)},
                   {"Parent", outside ? "" : item.parent},
                   {"Attachments", attachments},
                   {"Color", color},
                   {"Text", textKey(item, "Text", table)},
                   {"ExternalId", text(p, "ExternalId")},
                   {"ShortId", text(p, "ShortId")},
                   {"InputPins", pins(item, "InputPins")},
                   {"OutputPins", pins(item, "OutputPins")},
                   {"MenuText", textKey(item, "MenuText", table)},
                   {"StageDirections", textKey(item, "StageDirections", table)},
                   {"Speaker", text(p, "Speaker")},
                   {"Expression", expression(item)},
                   {"Target", text(p, "Target")},
                   {"TargetPin", text(p, "TargetPin")}};
        return json{{"Type", item.type}, {"EType", item.kind}, {"Properties", props}};
    }

    void link() {
        CompiledBook& c = out_.book.compiled;
        // Each chapter collects its own keys. linked() fills the table while it builds the
        // objects, so the string files can be made only after this loop.
        std::vector<StringTable> chapterTables(chapters_.size());
        std::vector<json> flows(chapters_.size(), json::array());
        for (auto& item : items_) {
            if (item.chapter < 0) continue;
            flows[item.chapter].push_back(linked(item, chapterTables[item.chapter]));
            c.origins[item.id] = at(item);
        }
        // Shared objects were linked in characters(), so only their origins are still to be noted.
        for (auto& item : items_)
            if (item.kind == 2 || item.kind == 3) c.origins[item.id] = at(item);

        std::map<std::string, std::string> stringKeys, previewKeys;
        StringTable bookStrings, previewTable;
        namedTexts("BookStrings", bookStrings, stringKeys);
        namedTexts("BookPreview", previewTable, previewKeys);

        Book variablesOwner; // what the reader's own variables depend on
        // The variable table is worked out from a Book, so a small one is filled with the
        // characters' clothes variables, the gender setting and the declared variables.
        for (auto& m : metaCharacters_) {
            Character character;
            character.clothesVar = m["ClothesVariableName"];
            variablesOwner.characters.push_back(character);
        }
        MetaValue genders;
        genders.value = meta_["MainHeroHasDifferentGenders"];
        variablesOwner.meta.push_back({"MainHeroHasDifferentGenders", genders});
        variablesOwner.variables = declared_;
        c.variables = variableTable(variablesOwner);

        c.meta = meta_;
        c.base = json{{"GlobalVariables", globalVariables(c.variables)}, {"SharedObjs", sharedObjs_}};
        c.sharedStrings = stringFiles(shared_);
        // Book strings join the shared strings language by language. Where both hold the same key,
        // the book string replaces the shared text.
        for (auto& [language, file] : stringFiles(bookStrings, &stringKeys))
            for (auto& [key, value] : file["Data"].items())
                c.sharedStrings[language]["Data"][key] = value;
        c.previewStrings = stringFiles(previewTable, &previewKeys);

        std::vector<GridChapter> grid(chapters_.size());
        for (size_t n = 0; n < chapters_.size(); ++n) {
            const Item& ff = items_[chapters_[n]];
            // Runs before the flow is copied into the chapter, so that the chapter gets the
            // changed objects.
            leaveDeadEnds(flows[n]);
            CompiledChapter chapter;
            // Chapters are numbered from 1, while their index runs from 0.
            chapter.number = static_cast<int>(n) + 1;
            chapter.entryId = ff.id;
            chapter.flow = json{{"Objects", flows[n]}};
            chapter.strings = stringFiles(chapterTables[n]);
            c.chapters.push_back(std::move(chapter));
            // Characters and locations listed on the chapter's fragment are handed to the grid as
            // extras; entries that are no text are skipped.
            const json& listed = feature(ff, "AssetGrid");
            for (auto& id : jsonList(listed, "CharactersIDs"))
                if (id.is_string()) grid[n].extraCharacters.push_back(id);
            for (auto& id : jsonList(listed, "LocationsIDs"))
                if (id.is_string()) grid[n].extraLocations.push_back(id);
        }
        // A second loop on purpose: the grid points into c.chapters, and a push_back after taking
        // a pointer could move the chapters and leave it dangling.
        for (size_t n = 0; n < chapters_.size(); ++n)
            grid[n].flow = &c.chapters[n].flow;
        c.grid = linkAssetGrid(c.meta, grid);

        SourcePos where;
        where.file = in_.file;
        describeLinkedBook(out_.book, settings_out_, where);
        // Comes after describeLinkedBook(), so these positions replace the ones it gave and a
        // finding on a meta value leads to the settings object.
        for (auto& [key, value] : out_.book.book.meta)
            value.pos = metaPos_;
    }

    ImportResult finish() {
        out_.settings = settings_out_;
        // After an early end there are no chapters, and the linter is not run on an empty book.
        if (!out_.book.compiled.chapters.empty()) {
            // An object the import already faulted is not linted again: its linked form is
            // only what could be made of it.
            std::set<std::string> faulted;
            // Only messages that name an object count here; a book-wide one silences no lint
            // finding.
            for (auto& d : out_.diagnostics)
                if (!d.pos.object.empty()) faulted.insert(d.pos.object);
            // Findings without an object are always kept.
            for (auto& d : lintBook(out_.book.book, out_.book.compiled))
                if (d.pos.object.empty() || !faulted.count(d.pos.object)) out_.diagnostics.push_back(d);
        }
        return std::move(out_);
    }

    const ToolExport& in_;
    const ImportOptions& options_;
    std::vector<Item> items_;
    std::map<std::string, size_t> byId_;
    // Points into items_, so it is set only after index() has finished filling that list.
    const Item* settings_ = nullptr;
    // Indexes into items_, in reading order. An item's chapter number is a place in this list.
    std::vector<size_t> chapters_;
    ToolSettings settings_out_;
    std::vector<Variable> declared_;
    VariableKinds kinds_;
    // The keys of characters and locations, which belong to no single chapter.
    StringTable shared_;
    json metaCharacters_ = json::array(), metaLocations_ = json::array(), sharedObjs_ = json::array();
    json meta_;
    SourcePos metaPos_;
    ImportResult out_;
};

} // namespace

ImportResult importExport(const ToolExport& source, const ImportOptions& options) {
    return Importer(source, options).run();
}

} // namespace bookc
