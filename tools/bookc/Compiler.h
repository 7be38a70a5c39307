#pragma once
// Compiles a Book into the export files the reader loads: Meta.json, Base.json,
// AssetsByChapters.json, SharedStrings/<Language>.json, Chapter<n>/Flow.json and
// Chapter<n>/Strings/<Language>.json, plus the preview descriptions. Problems that make
// the output wrong (an unknown speaker, a jump to no label) are diagnostics.
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/Model.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace bookc {

using json = nlohmann::ordered_json;

struct CompiledChapter {
    int number = 0;
    std::string entryId;                 // the chapter's FlowFragment
    json flow;                           // {"Objects":[...]}
    std::map<std::string, json> strings; // by the language's English name
    std::vector<std::string> cards;      // "Cards.Forest_1": pictures this chapter opens
};

struct CompiledBook {
    std::string id;
    json meta;
    json base;
    json grid;
    std::map<std::string, json> sharedStrings;  // by English name
    std::map<std::string, json> previewStrings; // by English name
    std::vector<CompiledChapter> chapters;
    std::map<std::string, std::string> characterIds; // source name -> AID
    std::map<std::string, std::string> locationIds;
    std::vector<Variable> variables;          // the book's full variable table
    std::map<std::string, SourcePos> origins; // object id -> source line
};

CompiledBook compileBook(const Book& book, Diagnostics& diagnostics);

// The variables the book declares plus those the tool declares for it: the two balance
// mirrors, "General.Gender", each character's "Clothes." variable, and what shorthand
// statements (music, remember, card, location) rely on.
std::vector<Variable> variableTable(const Book& book);

// "Base.json"'s "GlobalVariables": the variables grouped by namespace, in order of first
// appearance.
json globalVariables(const std::vector<Variable>& variables);

// The meta value of `key`, written or default, as the meta file holds it.
json metaValueOf(const Book& book, const std::string& key);

// The emotion colour of a line, 0-255 channels.
std::array<int, 3> emotionColor(const std::string& emotion);

// "premium -= 2" -> "premium -= 2;", "timer" -> "timer;", "cards" -> "Cards;".
std::string stageScript(const std::string& written);

} // namespace bookc
