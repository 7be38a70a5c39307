/*
 * Rebuilds the tool's `Book` model from the JSON files of a compiled book, so that code written
 * for the model can work on a book that has no source text. `describeLinkedBook` does this in one
 * pass and also fills the compiled book's name tables, variables, cards and origins. The other two
 * public functions read the global variables and the opened cards from their JSON, and it calls
 * both. Values that cannot be read become defaults, raw text or empty results, and only
 * `variablesOf` reports them.
 */
#include "tools/bookc/LinkedBook.h"

#include "tools/bookc/FlowJson.h"
#include "tools/bookc/MetaTable.h"
#include "tools/bookc/Script.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>

namespace bookc {
namespace {

// Takes a JSON integer or a string holding one, such as " 12 ". A JSON number with a fraction
// part, even 3.0, gives no value.
std::optional<int> integerOf(const json& value) {
    if (value.is_number_integer()) return value.get<int>();
    if (value.is_string()) return parseInt(trim(value.get<std::string>()));
    return std::nullopt;
}

// Strings are trimmed and compared without regard to case, so " True " is true; the number 1 gives
// no value.
std::optional<bool> booleanOf(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return std::nullopt;
    std::string text = lower(trim(value.get<std::string>()));
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

} // namespace

// A variable whose value does not read is reported but kept, as 0 or false, so that scripts naming
// it still find it declared. One without a name or with another type is reported and left out.
std::vector<Variable> variablesOf(const json& globalVariables, const SourcePos& where,
                                  Diagnostics& diagnostics) {
    std::vector<Variable> out;
    auto error = [&](const std::string& message) { diagnostics.push_back({where, message, "variables"}); };
    // Anything but an array is taken as having no namespaces, without a diagnostic.
    for (auto& ns : globalVariables.is_array() ? globalVariables : json::array()) {
        std::string space = jsonText(ns, "Namespace");
        // The variables of a nameless namespace are still read, with an empty `ns`.
        if (space.empty()) error("a namespace of the global variables has no name");
        for (auto& v : jsonList(ns, "Variables")) {
            Variable variable;
            variable.ns = space;
            variable.name = jsonText(v, "Variable");
            variable.pos = where;
            std::string name = variable.fullName();
            std::string type = jsonText(v, "Type");
            // `v` is const, and the JSON library does not allow `[]` on a const object for an
            // absent key, hence the `contains` test.
            const json value = v.contains("Value") ? v["Value"] : json("");
            if (variable.name.empty()) {
                error("a variable of namespace \"" + space + "\" has no name");
                continue;
            }
            if (type == "Integer") {
                auto n = integerOf(value);
                if (!n) error("variable " + name + ": " + value.dump() + " is no whole number");
                variable.value = n.value_or(0);
            } else if (type == "Boolean") {
                auto b = booleanOf(value);
                if (!b) error("variable " + name + ": " + value.dump() + " is neither true nor false");
                // Booleans share the integer field as 1 or 0; this flag tells them apart from an
                // Integer holding the same number.
                variable.boolean = true;
                variable.value = b.value_or(false) ? 1 : 0;
            } else {
                error("variable " + name + " is of the type \"" + type +
                      "\": the story script has whole numbers (Integer) and booleans (Boolean) only");
                continue;
            }
            out.push_back(variable);
        }
    }
    return out;
}

// Gives the full variable names, prefix included, each once and in order of first appearance.
// Setting Cards.Sun to true in two objects yields one "Cards.Sun"; setting it to false yields
// nothing.
std::vector<std::string> cardsOpened(const json& flow) {
    std::vector<std::string> cards;
    for (auto& o : jsonList(flow, "Objects")) {
        // Only objects of kind 5 carry the instructions looked for here.
        if (flowKind(o) != 5) continue;
        for (auto& s : statements(jsonText(jsonObject(o, "Properties"), "Expression"))) {
            auto a = parseAssignment(s);
            if (a && startsWith(a->variable, "Cards.") && a->op == "=" && a->operand == "true" &&
                std::find(cards.begin(), cards.end(), a->variable) == cards.end())
                cards.push_back(a->variable);
        }
    }
    return cards;
}

// The order matters: the character table must be complete before the grid is read, and the origins
// are completed at the end. `linked.book` is replaced as a whole, so nothing it held before
// survives.
void describeLinkedBook(LinkedBook& linked, const ToolSettings& settings, const SourcePos& where) {
    CompiledBook& c = linked.compiled;
    Book book;
    book.id = jsonText(c.meta, "UniqueID");
    c.id = book.id;
    const json& version = jsonObject(c.meta, "Version");
    book.binVersion = jsonText(version, "BinVersion");
    book.previewVersion = jsonText(version, "PreviewVersion");
    book.baseResourcesVersion = jsonText(version, "BaseResourcesVersion");
    book.languages = settings.languages;
    book.fullHeightPortraits = settings.fullHeightPortraits;
    book.allowed = settings.allowed;
    book.pos = where;

    for (auto& key : metaKeys()) {
        // Computed keys are not settable in a book, so they are not copied back. Keys of the meta
        // file that `metaKeys` does not list are passed over as well.
        if (key.type == MetaType::Computed || !c.meta.contains(key.key)) continue;
        MetaValue value;
        value.pos = where;
        value.value = metaValueFromJson(key.type, c.meta[key.key]);
        // A value that does not convert to the key's type is kept as its JSON text, so it is not
        // lost without a trace.
        if (!value.value) value.raw = c.meta[key.key].dump();
        book.meta.push_back({key.key, std::move(value)});
    }

    // Prefers a recorded position; otherwise it makes one from `where` that names the object, so a
    // diagnostic can still tell which object it concerns.
    auto origin = [&](const std::string& id) {
        auto it = c.origins.find(id);
        if (it != c.origins.end()) return it->second;
        SourcePos pos = where;
        pos.object = id;
        return pos;
    };
    // Both tables are built anew from the meta file, so names left from an earlier filling do not
    // linger.
    c.characterIds.clear();
    c.locationIds.clear();
    for (auto& m : jsonList(c.meta, "Characters")) {
        Character character;
        character.name = jsonText(m, "AID");
        character.base = jsonText(m, "BaseNameInAtlas");
        character.atlas = jsonText(m, "AtlasFileName");
        character.clothesVar = jsonText(m, "ClothesVariableName");
        character.weapon = settings.weaponCharacters.count(character.name) > 0;
        character.pos = origin(character.name);
        // In the linked shape the AID is both name and id, so each entry maps to itself.
        c.characterIds[character.name] = character.name;
        book.characters.push_back(std::move(character));
    }
    for (auto& m : jsonList(c.meta, "Locations")) {
        Location location;
        location.name = jsonText(m, "AID");
        // An absent or non-integer ID becomes 0.
        location.id = m.contains("ID") && m["ID"].is_number_integer() ? m["ID"].get<int>() : 0;
        location.sprite = jsonText(m, "SpriteName");
        location.ambience = jsonText(m, "SoundIdleName");
        location.pos = origin(location.name);
        c.locationIds[location.name] = location.name;
        book.locations.push_back(std::move(location));
    }

    Diagnostics ignored; // the variables' own faults are reported where they are read
    c.variables = variablesOf(jsonList(c.base, "GlobalVariables"), where, ignored);
    book.variables = c.variables;

    const json& grid = jsonList(c.grid, "Chapters");
    // Grid rows match chapters by position: row 0 belongs to chapter number 1. Chapters beyond the
    // end of the grid get no raw ids.
    for (size_t i = 0; i < c.chapters.size(); ++i) {
        Chapter chapter;
        chapter.number = static_cast<int>(i) + 1;
        chapter.pos = origin(c.chapters[i].entryId);
        // Keeps only ids that are not characters of the meta file. With characters A and B, a row
        // of A, X, B leaves X.
        if (i < grid.size())
            for (auto& id : jsonList(grid[i], "CharactersIDs"))
                if (id.is_string() && !c.characterIds.count(id.get<std::string>()))
                    chapter.gridRawIds.push_back(id.get<std::string>());
        // A list that is already filled is kept; only an empty one is derived from the flow.
        if (c.chapters[i].cards.empty()) c.chapters[i].cards = cardsOpened(c.chapters[i].flow);
        book.chapters.push_back(std::move(chapter));
    }

    // The first language decides which preview keys exist and their order; a key found only in
    // another language's file is dropped.
    if (!book.languages.empty()) {
        auto first = c.previewStrings.find(book.languages[0].englishName);
        if (first != c.previewStrings.end())
            for (auto& [key, ignoredText] : jsonObject(first->second, "Data").items()) {
                Text text;
                for (auto& language : book.languages) {
                    auto file = c.previewStrings.find(language.englishName);
                    if (file == c.previewStrings.end()) continue;
                    std::string value = jsonText(jsonObject(file->second, "Data"), key.c_str());
                    // A language with no text for the key gets no entry, so an absent tag means a
                    // missing translation. The key itself is added even if no language has a text.
                    if (!value.empty()) text[language.tag] = value;
                }
                book.preview.push_back({key, text});
            }
    }

    // `emplace` leaves recorded origins untouched and fills only the gaps. After both loops each
    // shared and chapter object has an origin under its id, which is what `LinkChecker` looks up
    // when it reports.
    for (auto& o : jsonList(c.base, "SharedObjs"))
        c.origins.emplace(jsonText(jsonObject(o, "Properties"), "Id"),
                          origin(jsonText(jsonObject(o, "Properties"), "Id")));
    for (auto& chapter : c.chapters)
        for (auto& o : jsonList(chapter.flow, "Objects")) {
            std::string id = jsonText(jsonObject(o, "Properties"), "Id");
            c.origins.emplace(id, origin(id));
        }
    linked.book = std::move(book);
}

} // namespace bookc
