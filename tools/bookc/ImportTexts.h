#pragma once
// The texts of an import: which keys each string file holds, and the files themselves, in
// each language of the export (its localisation's texts by key, or the texts written
// inline, under the keys made for them).
#include "tools/bookc/Compiler.h"
#include "tools/bookc/ToolExport.h"

#include <map>
#include <string>
#include <vector>

namespace bookc {

struct StringTable {
    std::vector<std::string> keys;                  // in the order first met
    std::map<std::string, std::string> inlineTexts; // by key, for an export without localisation
    void add(const std::string& key);
};

// {"Data": {key: text}} by language name. `keyOf` gives the localisation key of each of the
// table's keys where they differ (book strings and preview texts).
std::map<std::string, json> stringFilesOf(const StringTable& table, const std::vector<Language>& languages,
                                          const ToolExport& source,
                                          const std::map<std::string, std::string>* keyOf = nullptr);

// The English name that names a language's string files ("ru" -> "Russian"); "" for a tag
// the game has no language for.
std::string englishLanguageName(const std::string& tag);

} // namespace bookc
