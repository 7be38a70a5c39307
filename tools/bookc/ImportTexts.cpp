/*
 * Collects string keys and builds one JSON object of texts per language. A StringTable is filled
 * through add() first and handed to stringFilesOf() when it is complete.
 */
#include "tools/bookc/ImportTexts.h"

#include "tools/bookc/TextUtil.h"

#include <algorithm>

namespace bookc {

// The search keeps each key once, at the place where it was first added.
void StringTable::add(const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

std::map<std::string, json> stringFilesOf(const StringTable& table, const std::vector<Language>& languages,
                                          const ToolExport& source,
                                          const std::map<std::string, std::string>* keyOf) {
    std::map<std::string, json> files;
    for (size_t i = 0; i < languages.size(); ++i) {
        json data = json::object();
        for (auto& key : table.keys) {
            if (!source.localised()) {
                // Each listed key needs an inline text here, since at() throws when it is missing.
                data[key] = table.inlineTexts.at(key);
                continue;
            }
            // The languages are matched by index, so both lists must stand in the same order.
            auto& texts = source.languages.at(i).texts;
            // A key without a text in this language is left out of its file.
            if (auto it = texts.find(keyOf ? keyOf->at(key) : key); it != texts.end()) data[key] = it->second;
        }
        files[languages[i].englishName] = json{{"Data", data}};
    }
    return files;
}

std::string englishLanguageName(const std::string& tag) {
    // The game's own languages, by the names its string files carry.
    static const std::map<std::string, std::string> names = {
        {"ru", "Russian"},  {"en", "English"}, {"de", "Deutsch"},    {"fr", "French"},
        {"es", "Spanish"},  {"pl", "Polish"},  {"pt", "Portuguese"}, {"tr", "Turkish"},
        {"ja", "Japanese"}, {"it", "Italian"}, {"id", "Indonesian"}};
    auto it = names.find(lower(tag));
    return it == names.end() ? "" : it->second;
}

} // namespace bookc
