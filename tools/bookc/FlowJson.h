#pragma once
// Reading linked book files and export objects as JSON trees without trusting their shape:
// a missing key or a value of another type reads as empty.
#include <nlohmann/json.hpp>

#include <string>

namespace bookc {

// The text at `key`, "" when absent or not a text.
std::string jsonText(const nlohmann::ordered_json& object, const char* key);
// The array at `key`, an empty one when absent or not an array.
const nlohmann::ordered_json& jsonList(const nlohmann::ordered_json& object, const char* key);
// The object at `key`, an empty one when absent or not an object.
const nlohmann::ordered_json& jsonObject(const nlohmann::ordered_json& object, const char* key);
// A flow object's kind from "EType" (a number or a kind name); -1 without one.
int flowKind(const nlohmann::ordered_json& object);
// The kind named ("DialogueFragment" -> 4); -1 for a name that is no kind.
int kindByName(const std::string& name);
// "DialogueFragment" for 4.
const char* kindName(int kind);

} // namespace bookc
