/*
 * Converts between the items-list JSON and an ordered list of pairs. Reading first fills records
 * with optional fields, so that an absent field can be told from an empty text, and then checks
 * them in order; one bad item fails the whole file.
 */
#include "foundation/startup/SaverLoaderObjectBase.h"

#include "engine/json/Json.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace {

struct VersionItem {
    std::optional<std::string> key;
    std::optional<std::string> value;
    template <class V> void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

struct VersionFile {
    std::optional<std::vector<VersionItem>> items;
    template <class V> void Fields(V& v) { v("items", items); }
};

} // namespace

engine::Result<StringDictionary> SaverLoaderObjectBase::FromJson(const std::string& json) {
    const size_t first = json.find_first_not_of(" \t\r\n");
    // Empty or blank text and a top-level array are turned away here, before the parser runs.
    if (first == std::string::npos || json[first] != '{') return engine::fail("not a JSON object");
    VersionFile file;
    engine::json::ReadOptions options;
    options.ignoreCase = false;
    // This covers a name repeated inside one JSON object; two items with the same "key" text are
    // caught by Find() in the loop below.
    options.refuseDuplicateKeys = true;
    if (auto read = engine::json::read(json, file, options); !read) return engine::fail(read.error());
    if (!file.items) return engine::fail("no \"items\" list");
    StringDictionary out;
    for (const VersionItem& item : *file.items) {
        if (!item.key || !item.value) return engine::fail("an item lacks a text key or value");
        if (Find(out, *item.key)) return engine::fail("the key \"" + *item.key + "\" is given twice");
        out.emplace_back(*item.key, *item.value);
    }
    return out;
}

std::string SaverLoaderObjectBase::ToJson(const StringDictionary& dictionary) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    // Each inner pair starts with a string, so the braces build an object: the entry a, 1 becomes
    // {"key":"a","value":"1"}.
    for (const auto& [key, value] : dictionary)
        items.push_back({{"key", key}, {"value", value}});
    nlohmann::ordered_json out;
    out["items"] = std::move(items);
    return out.dump();
}

// The result points into the dictionary and is valid only until that is changed or destroyed.
const std::string* SaverLoaderObjectBase::Find(const StringDictionary& dictionary, const std::string& key) {
    for (const auto& entry : dictionary)
        if (entry.first == key) return &entry.second;
    return nullptr;
}
