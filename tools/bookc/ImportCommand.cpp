/*
 * Carries an import from the command's arguments to a written folder: the export is read,
 * imported, matched with its art and only then written. A stage that finds problems prints them
 * and ends the command with status 1, so an earlier output folder is left alone until reading,
 * importing and the art lookup have all succeeded. Mistakes in the command itself go through
 * usage(), whose result is the exit status 2.
 */
#include "tools/bookc/ImportCommand.h"

#include "tools/bookc/ArtLookup.h"
#include "tools/bookc/Importer.h"
#include "tools/bookc/LinkedFolder.h"
#include "tools/bookc/TextUtil.h"

#include <filesystem>

namespace bookc {
namespace {

namespace fs = std::filesystem;

int usage(std::ostream& errors, const std::string& problem) {
    errors << "bookc import: " << problem << "\n"
           << "usage: bookc import [--assets DIR] [--chapters ID,ID...] [--language TAG=NAME]... [--id "
              "BOOK_ID]\n"
              "                    --out DIR EXPORT\n";
    return 2;
}

} // namespace

int runImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
    ImportOptions options;
    fs::path assets, outDir, source;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool hasValue = i + 1 < args.size();
        // Steps i onto the value, so the loop does not read it again as an argument. Call it once
        // per option, because hasValue was worked out for the old i.
        auto value = [&]() -> std::string { return hasValue ? args[++i] : ""; };
        // This test comes before the option's name is looked up, so an unknown long option in last
        // place is also told that it needs a value.
        if (arg.size() > 2 && arg[0] == '-' && !hasValue) return usage(errors, arg + " needs a value");
        if (arg == "--assets") {
            assets = value();
        } else if (arg == "--out") {
            outDir = value();
        } else if (arg == "--id") {
            options.bookId = value();
        } else if (arg == "--chapters") {
            for (auto& id : split(value(), ','))
                if (!id.empty()) options.chapterOrder.push_back(id);
        } else if (arg == "--language") {
            std::string pair = value();
            auto eq = pair.find('=');
            // There must be text on both sides: in "en=English" the sign stands at 2 and passes,
            // while "=English" has it at 0 and "en=" has it at the end.
            if (eq == std::string::npos || eq == 0 || eq + 1 == pair.size())
                return usage(errors, "a language is written TAG=NAME, as en=English");
            options.languageNames[pair.substr(0, eq)] = pair.substr(eq + 1);
            // The first language named is also the one inline texts are taken to be in:
            // "en=English" brings the map to size 1 and sets en, and a later "de=Deutsch" brings
            // it to 2 and leaves en.
            if (options.languageNames.size() == 1) options.inlineLanguage = pair.substr(0, eq);
        } else if (!arg.empty() && arg[0] == '-') {
            return usage(errors, "unknown option " + arg);
        } else if (source.empty()) {
            source = arg;
        } else {
            return usage(errors, "one export at a time");
        }
    }
    if (source.empty()) return usage(errors, "no export named");
    if (outDir.empty()) return usage(errors, "no --out folder");

    Diagnostics problems;
    ToolExport exported = readToolExport(source, problems);
    if (!problems.empty()) {
        errors << joinDiagnostics(problems);
        return 1;
    }
    ImportResult imported = importExport(exported, options);
    ArtReport art;
    if (imported.ok()) {
        art = lookUpArt(imported.book.book, imported.book.compiled, ArtFolder(assets));
        // Art problems take the same way out as import errors: they become the result's
        // diagnostics, and the result is tested again before anything is written.
        imported.diagnostics = art.problems;
    }
    if (!imported.ok()) {
        errors << joinDiagnostics(imported.diagnostics);
        errors << source.filename().string() << ": " << imported.diagnostics.size() << " error"
               << (imported.diagnostics.size() == 1 ? "" : "s") << "; nothing written\n";
        return 1;
    }
    const CompiledBook& c = imported.book.compiled;
    fs::path folder = outDir / c.id;
    std::error_code ec;
    fs::remove_all(folder, ec); // a new import replaces the last one whole
    auto written = writeLinkedFolder(imported.book, imported.settings, folder);
    // The art goes inside the folder just written, so it is copied second, and not at all when
    // that write failed.
    if (written) written = copyArt(art, folder / "Art");
    if (!written) {
        errors << written.error() << "\n";
        return 1;
    }
    out << "imported " << c.id << ": " << c.chapters.size() << " chapter"
        << (c.chapters.size() == 1 ? "" : "s") << ", " << imported.book.book.characters.size()
        << " characters, " << imported.book.book.locations.size() << " locations into " << folder.string()
        << "\n";
    for (auto& found : art.found)
        out << "art: " << artKindName(found.need.kind) << " \"" << found.need.name << "\" from "
            << found.file.string() << "\n";
    for (auto& need : art.generated)
        out << "generated art: " << artKindName(need.kind) << " \"" << need.name << "\"\n";
    return 0;
}

} // namespace bookc
