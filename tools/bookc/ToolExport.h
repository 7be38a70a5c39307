#pragma once
// Reads the narrative tool's full export in either of its shapes into one in-memory form:
//   - one JSON file: {"Settings", "Project", "GlobalVariables", "ObjectDefinitions",
//     "Packages":[{"Name","Description","IsDefaultPackage","Models":[...]}], "Hierarchy",
//     "Localization":{"<tag>":{"<key>":"<text>"}}};
//   - a folder whose "manifest.json" holds "Settings" and "Project" and names the files of
//     the rest: {"GlobalVariables":{"FileName"}, "ObjectDefinitions":{"FileName"},
//     "Hierarchy":{"FileName"}, "Packages":[{"Name",...,"Files":{"Objects":{"FileName"}}}],
//     "Localization":[{"Language":"<tag>","FileName"}]}.
// Keys are matched without regard to letter case; sections the importer has no use for are
// skipped. Files named by a manifest must lie inside its folder.
#include "tools/bookc/Diagnostics.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bookc {

struct ExportObject {
    nlohmann::ordered_json json; // {"Type", "Properties", "Template"?} as the export holds it
    std::string file;            // the file that holds it, for messages
};

struct ExportLanguage {
    std::string tag; // "en"
    std::map<std::string, std::string> texts;
};

struct ToolExport {
    std::string file; // the one file or the manifest, for messages about the whole export
    nlohmann::ordered_json project = nlohmann::ordered_json::object();
    nlohmann::ordered_json globalVariables = nlohmann::ordered_json::array(); // AJNamespace shapes
    std::string variablesFile;
    std::map<std::string, std::string> templateClasses; // a template type -> the class it is made on
    std::vector<ExportObject> objects;                  // every package's models, in package order
    std::vector<std::string> hierarchy;                 // object ids, depth first
    std::vector<ExportLanguage> languages;              // none: the texts are written inline
    bool localised() const { return !languages.empty(); }
};

// `path`: the one file, or the folder holding "manifest.json" (or that manifest itself).
ToolExport readToolExport(const std::filesystem::path& path, Diagnostics& diagnostics);

// The member of `object` at `key` regardless of letter case; null when there is none.
const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, const std::string& key);

} // namespace bookc
