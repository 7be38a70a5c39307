#pragma once
// The in-memory form of a book source: what the parser produces, what the builder API
// assembles in code, and what the compiler and linter read. Plain data, no behaviour.
#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bookc {

// Where a thing was written, for messages that name it: a line of a book source, or an
// object of a narrative tool's export (the file that holds it and its id).
struct SourcePos {
    std::string file;
    int line = 0;
    std::string object; // export object id, "" for none
};

// One text in every language, keyed by language tag ("en", "ru").
using Text = std::map<std::string, std::string>;

struct Language {
    std::string tag;         // "en"
    std::string englishName; // "English": names the string files
};

struct Character {
    std::string name;       // the speaker name used in lines
    std::string base;       // BaseNameInAtlas ("Main", "Teller", "Sec_Wolf", ...)
    std::string atlas;      // AtlasFileName, "" for none, "a,b" for two atlases
    std::string clothesVar; // ClothesVariableName
    bool weapon = false;    // draws a "Weapon" layer
    Text displayName;
    SourcePos pos;
};

struct Location {
    std::string name;
    int id = 0;           // the number "Location.loc" names it by
    std::string sprite;   // SpriteName
    std::string ambience; // SoundIdleName
    bool ambiencePacked = true;
    Text displayName;
    SourcePos pos;
};

struct Variable {
    std::string ns;
    std::string name;
    bool boolean = false;
    int value = 0;
    bool automatic = false; // declared by the tool, not by the source
    SourcePos pos;
    std::string fullName() const { return ns + "." + name; }
};

enum class NodeKind { Line, Choice, Wardrobe, Instruction, Condition, Jump };

struct Node;
using Block = std::vector<Node>;

// One option of a choice or one item of a wardrobe.
struct Option {
    std::string script; // stage directions as written: "premium -= 2", "gold >= 10", "timer;"
    std::string card;   // "Forest_1": the branch opens the card "Cards.Forest_1"
    int outfit = -2;    // wardrobe only: cloth number, -1 for "current"
    Text text;          // button text (empty for wardrobe items)
    Block body;
    SourcePos pos;
};

struct Node {
    NodeKind kind = NodeKind::Line;
    SourcePos pos;
    std::string label; // jump target name, "" for none

    // Line
    std::string speaker;
    std::string emotion = "Standart";
    std::optional<std::array<int, 3>> rgb; // explicit colour instead of the emotion's
    std::string tutorial;                  // "t1;"
    Text text;

    // Choice, Wardrobe (speaker is the options' speaker)
    Text question;
    std::vector<Option> options;

    // Instruction (statements joined with "; "), Condition (expression)
    std::string expression;
    std::vector<Variable> autoVars; // variables a shorthand statement relies on

    // Condition
    Block yes, no;

    // Jump: a label, or "chapter" for the chapter's start
    std::string target;
};

struct Subchapter {
    std::string location;     // location name, "" for none
    std::string mainOverride; // character name, "" for none
    Block body;
    SourcePos pos;
};

struct Chapter {
    int number = 0;
    std::vector<Subchapter> subchapters;
    std::vector<std::string> gridCharacters; // listed beyond first use
    std::vector<std::string> gridLocations;
    std::vector<std::string> gridRawIds; // ids listed verbatim (may name nothing)
    SourcePos pos;
};

struct MetaValue {
    std::string raw; // as written after "="
    SourcePos pos;
    // Read from an export or a linked book: the value itself, already of its key's type.
    std::optional<nlohmann::ordered_json> value;
};

struct Book {
    std::string id;
    std::vector<Language> languages;
    std::string binVersion = "1";
    std::string previewVersion = "1";
    std::string baseResourcesVersion = "1";
    bool fullHeightPortraits = false;
    std::set<std::string> allowed; // linter rules waived on purpose
    std::vector<std::pair<std::string, MetaValue>> meta;
    std::vector<std::pair<std::string, Text>> strings; // shared book strings
    std::vector<std::pair<std::string, Text>> preview; // preview descriptions
    std::vector<Character> characters;
    std::vector<Location> locations;
    std::vector<Variable> variables;
    std::vector<Chapter> chapters;
    SourcePos pos;

    const Character* character(const std::string& name) const {
        for (auto& c : characters)
            if (c.name == name) return &c;
        return nullptr;
    }
    const Location* location(const std::string& name) const {
        for (auto& l : locations)
            if (l.name == name) return &l;
        return nullptr;
    }
    const MetaValue* metaValue(const std::string& key) const {
        for (auto& [k, v] : meta)
            if (k == key) return &v;
        return nullptr;
    }
};

} // namespace bookc
