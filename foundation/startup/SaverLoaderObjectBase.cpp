#include "foundation/startup/SaverLoaderObjectBase.h"

#include <nlohmann/json.hpp>

engine::Result<StringDictionary> SaverLoaderObjectBase::FromJson(const std::string& json) {
    const nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return engine::fail("not a JSON object");
    auto items = data.find("items");
    if (items == data.end() || !items->is_array()) return engine::fail("no \"items\" list");
    StringDictionary out;
    for (const nlohmann::json& item : *items) {
        if (!item.is_object()) return engine::fail("an item is not an object");
        auto key = item.find("key");
        auto value = item.find("value");
        if (key == item.end() || !key->is_string() || value == item.end() || !value->is_string())
            return engine::fail("an item lacks a text key or value");
        const std::string k = key->get<std::string>();
        if (Find(out, k)) return engine::fail("the key \"" + k + "\" is given twice");
        out.emplace_back(k, value->get<std::string>());
    }
    return out;
}

std::string SaverLoaderObjectBase::ToJson(const StringDictionary& dictionary) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& [key, value] : dictionary)
        items.push_back({{"key", key}, {"value", value}});
    nlohmann::ordered_json out;
    out["items"] = std::move(items);
    return out.dump();
}

const std::string* SaverLoaderObjectBase::Find(const StringDictionary& dictionary, const std::string& key) {
    for (const auto& entry : dictionary)
        if (entry.first == key) return &entry.second;
    return nullptr;
}
