/*
 * Looks up values in JSON trees by key and type, giving an empty value instead of failing, and
 * maps flow kinds between number and name through one table.
 */
#include "tools/bookc/FlowJson.h"

namespace bookc {
namespace {

using json = nlohmann::ordered_json;

// A kind's number is its place in this list, so the order must match the numbers used in "EType".
const char* const kKinds[] = {"FlowFragment", "Dialogue",  "Entity", "Location", "DialogueFragment",
                              "Instruction",  "Condition", "Jump",   "Other"};

} // namespace

std::string jsonText(const json& object, const char* key) {
    if (!object.is_object()) return "";
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

const json& jsonList(const json& object, const char* key) {
    // Static, because the caller gets a reference that must outlive the call.
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

const json& jsonObject(const json& object, const char* key) {
    static const json empty = json::object();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

int kindByName(const std::string& name) {
    for (int k = 0; k < 9; ++k)
        if (name == kKinds[k]) return k;
    return -1;
}

const char* kindName(int kind) {
    return kind >= 0 && kind < 9 ? kKinds[kind] : "no kind";
}

int flowKind(const json& object) {
    if (!object.is_object()) return -1;
    auto it = object.find("EType");
    if (it == object.end()) return -1;
    if (it->is_number_integer()) {
        int k = it->get<int>();
        // A number outside the table reads as no kind: 8 stays 8, 9 becomes -1.
        return k >= 0 && k < 9 ? k : -1;
    }
    return it->is_string() ? kindByName(it->get<std::string>()) : -1;
}

} // namespace bookc
