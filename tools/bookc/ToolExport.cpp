/*
 * Collects an export's sections into one ToolExport, whichever shape they come in. read() first
 * fixes the root folder and the message label, which file lookups and diagnostics rest on, then
 * hands over to fromOneFile or fromManifest. Both feed the same section readers (globals,
 * templates, objects, walk, language), so the two shapes differ only in how a section is found.
 * After the top-level object has loaded, a bad section adds a diagnostic and reading goes on, so a
 * caller must look at the diagnostics to know whether the result is whole.
 */
#include "tools/bookc/ToolExport.h"

#include "tools/bookc/FileIo.h"
#include "tools/bookc/TextUtil.h"

#include <optional>

namespace bookc {
namespace {

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class ExportReader {
  public:
    ExportReader(Diagnostics& diagnostics) : diagnostics_(diagnostics) {}

    // Works once per reader, since each return moves out_ away. For a folder "out/Tale" the root
    // is "out/Tale", the label "Tale/" and messages name "Tale/manifest.json"; for "out/tale.json"
    // the label is empty and messages name "tale.json".
    ToolExport read(const fs::path& path) {
        fs::path manifest = fs::is_directory(path) ? path / "manifest.json" : path;
        // A path straight to a "manifest.json" counts as a folder export too, so the file name
        // alone decides here.
        bool folder = fs::is_directory(path) || manifest.filename() == "manifest.json";
        root_ = manifest.parent_path();
        label_ = folder ? root_.filename().string() + "/" : "";
        out_.file = label_ + manifest.filename().string();
        auto top = load(manifest);
        if (!top) return std::move(out_);
        if (!top->is_object()) {
            error(out_.file, "the export is not a JSON object");
            return std::move(out_);
        }
        if (auto* project = member(*top, "Project"); project && project->is_object()) out_.project = *project;
        if (folder)
            fromManifest(*top);
        else
            fromOneFile(*top);
        return std::move(out_);
    }

  private:
    void error(const std::string& file, std::string message) {
        SourcePos pos;
        pos.file = file;
        diagnostics_.push_back({pos, std::move(message), "import"});
    }

    // An empty result means a diagnostic has already been added, so callers just skip the section.
    // Names in messages are relative to root_, with the label in front.
    std::optional<json> load(const fs::path& path) {
        std::string name = label_ + path.lexically_relative(root_).generic_string();
        auto text = readFileBytes(path);
        if (!text) {
            error(name, "cannot read the file");
            return std::nullopt;
        }
        if (trim(*text).empty()) {
            error(name, "the file is empty");
            return std::nullopt;
        }
        // The false turns exceptions off: broken JSON comes back as a discarded value, which has
        // to be tested before use.
        json value = json::parse(*text, nullptr, false);
        if (value.is_discarded()) {
            error(name, "the file is not readable JSON");
            return std::nullopt;
        }
        return value;
    }

    // A file the manifest names, read when it lies inside the export's folder.
    std::optional<json> named(const json* entry, const std::string& what, std::string& file) {
        // No entry at all means the section is absent, which is passed over without a diagnostic;
        // an entry that lacks a file name is reported.
        if (!entry) return std::nullopt;
        const json* name = entry->is_object() ? member(*entry, "FileName") : nullptr;
        if (!name || !name->is_string()) {
            error(out_.file, what + " names no \"FileName\"");
            return std::nullopt;
        }
        // Normalising first folds inner "..", leaving any that climb out at the front, where one
        // comparison finds them. "a/../b.json" becomes "b.json" and is accepted; "a/../../b.json"
        // becomes "../b.json" and is refused.
        fs::path relative = fs::path(name->get<std::string>()).lexically_normal();
        if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
            error(out_.file,
                  what + " file \"" + name->get<std::string>() + "\" lies outside the export's folder");
            return std::nullopt;
        }
        file = label_ + relative.generic_string();
        return load(root_ / relative);
    }

    // A section given in its own file: the file's object holds it under the same key, or is it.
    static const json& section(const json& file, const std::string& key) {
        // The result refers into `file`, so the loaded document must outlive it. {"Hierarchy":
        // {...}} yields the inner value, while a bare list is returned as it is.
        if (file.is_object())
            if (const json* inner = member(file, key)) return *inner;
        return file;
    }

    void fromOneFile(const json& top) {
        if (auto* variables = member(top, "GlobalVariables")) globals(*variables, out_.file);
        if (auto* definitions = member(top, "ObjectDefinitions")) templates(*definitions, out_.file);
        if (auto* packages = member(top, "Packages"); packages && packages->is_array())
            for (auto& package : *packages)
                if (package.is_object())
                    if (auto* models = member(package, "Models")) objects(*models, out_.file);
        if (auto* hierarchy = member(top, "Hierarchy")) walk(*hierarchy);
        if (auto* localisation = member(top, "Localization"); localisation && localisation->is_object())
            for (auto& [tag, texts] : localisation->items())
                language(tag, texts, out_.file);
    }

    void fromManifest(const json& manifest) {
        std::string file;
        // The optional declared in the condition keeps the document alive while globals() reads
        // the reference from section(). `file` is overwritten by each successful lookup, so it is
        // used only inside the matching branch.
        if (auto variables = named(member(manifest, "GlobalVariables"), "GlobalVariables", file))
            globals(section(*variables, "GlobalVariables"), file);
        if (auto definitions = named(member(manifest, "ObjectDefinitions"), "ObjectDefinitions", file))
            templates(section(*definitions, "ObjectDefinitions"), file);
        if (auto hierarchy = named(member(manifest, "Hierarchy"), "Hierarchy", file))
            walk(section(*hierarchy, "Hierarchy"));
        if (auto* packages = member(manifest, "Packages"); packages && packages->is_array())
            for (auto& package : *packages) {
                const json* files = package.is_object() ? member(package, "Files") : nullptr;
                const json* entry = files && files->is_object() ? member(*files, "Objects") : nullptr;
                if (auto models = named(entry, "a package's Objects", file))
                    objects(section(*models, "Objects"), file);
            }
        if (auto* localisation = member(manifest, "Localization"); localisation && localisation->is_array())
            for (auto& entry : *localisation) {
                const json* tag = entry.is_object() ? member(entry, "Language") : nullptr;
                if (!tag || !tag->is_string()) {
                    error(out_.file, "a localisation file names no \"Language\"");
                    continue;
                }
                // The entry itself is passed, because "FileName" stands beside "Language" in it.
                if (auto texts = named(&entry, "the " + tag->get<std::string>() + " localisation", file))
                    language(tag->get<std::string>(), section(*texts, "Texts"), file);
            }
    }

    void globals(const json& list, const std::string& file) {
        out_.variablesFile = file;
        if (list.is_array())
            out_.globalVariables = list;
        else
            error(file, "\"GlobalVariables\" is not a list of namespaces");
    }

    void templates(const json& list, const std::string& file) {
        if (!list.is_array()) return error(file, "\"ObjectDefinitions\" is not a list");
        // Definitions without both strings are skipped silently, and a repeated type keeps the
        // last class given.
        for (auto& definition : list) {
            const json* type = definition.is_object() ? member(definition, "Type") : nullptr;
            const json* base = definition.is_object() ? member(definition, "Class") : nullptr;
            if (type && base && type->is_string() && base->is_string())
                out_.templateClasses[type->get<std::string>()] = base->get<std::string>();
        }
    }

    void objects(const json& list, const std::string& file) {
        if (!list.is_array()) return error(file, "a package's objects are not a list");
        // Each object is copied, since the parsed document is gone once its section has been read.
        for (auto& object : list)
            out_.objects.push_back({object, file});
    }

    // Adds a node's id before those of its children: A holding B and D, with C under B, gives A,
    // B, C, D. A node without a string id is left out, but its children are still visited.
    void walk(const json& node) {
        if (node.is_array()) {
            for (auto& child : node)
                walk(child);
            return;
        }
        if (!node.is_object()) return;
        if (const json* id = member(node, "Id"); id && id->is_string()) out_.hierarchy.push_back(*id);
        if (const json* children = member(node, "Children")) walk(*children);
    }

    // A value that is not a map adds no language, so localised() is unaffected by it. A single bad
    // text is reported and dropped while the rest of the language is kept.
    void language(const std::string& tag, const json& texts, const std::string& file) {
        ExportLanguage lang{tag, {}};
        if (!texts.is_object()) return error(file, "the " + tag + " localisation is not a map of texts");
        for (auto& [key, text] : texts.items())
            if (text.is_string())
                lang.texts[key] = text.get<std::string>();
            else
                error(file, "the " + tag + " text of \"" + key + "\" is not a text");
        out_.languages.push_back(std::move(lang));
    }

    Diagnostics& diagnostics_;
    ToolExport out_;
    fs::path root_;
    std::string label_; // "<folder>/" for a folder export, "" for one file
};

} // namespace

// An exact match wins over one that differs in case: with {"id": 1, "ID": 2}, "ID" finds 2, while
// "Id" falls back to the scan and finds 1, the first in document order. The pointer leads into
// `object` and is good only while that lives unchanged.
const json* member(const json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(key); it != object.end()) return &*it;
    std::string wanted = lower(key);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (lower(it.key()) == wanted) return &*it;
    return nullptr;
}

ToolExport readToolExport(const fs::path& path, Diagnostics& diagnostics) {
    return ExportReader(diagnostics).read(path);
}

} // namespace bookc
