#pragma once
// The meta file's settable keys, their types and defaults, in the file's key order.
// The computed keys (UniqueID, Version, ChaptersEntryPoints, Characters, Locations) are
// filled by the compiler and cannot be set from a source.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace bookc {

enum class MetaType { Text, Int, Bool, TextList, IntList, Computed };

struct MetaKey {
    const char* key;
    MetaType type;
    nlohmann::ordered_json fallback;
};

const std::vector<MetaKey>& metaKeys();
const MetaKey* findMetaKey(const std::string& key);

// Reads a written value ("true", "28", "White, Asian", "255, 232, 185, 255") as its type;
// nullopt when it does not read as one.
std::optional<nlohmann::ordered_json> readMetaValue(MetaType type, const std::string& raw);

// Takes a value given as JSON (an export's property, a linked meta file) as its type: the
// value itself when it is one, nullopt when not. Integers may come as whole numbers.
std::optional<nlohmann::ordered_json> metaValueFromJson(MetaType type, const nlohmann::ordered_json& value);

} // namespace bookc
