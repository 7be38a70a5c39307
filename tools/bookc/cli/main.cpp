// bookc: compiles book sources and linked books, lints them, packs their content bundles,
// and imports the narrative tool's export.
//
//   bookc [--server DIR] [--packaged DIR] [--fonts DIR] [--export DIR] [--full-export DIR]
//         [--full-export-folder DIR] [--lint] [--reachable N] [--sprites] BOOK...
//   bookc import [--assets DIR] [--chapters ID,ID...] [--language TAG=NAME]... [--id BOOK_ID]
//         --out DIR EXPORT
#include "tools/bookc/Art.h"
#include "tools/bookc/ArtLookup.h"
#include "tools/bookc/BookTool.h"
#include "tools/bookc/ExportWriter.h"
#include "tools/bookc/FileIo.h"
#include "tools/bookc/ImportCommand.h"
#include "tools/bookc/LinkedFolder.h"
#include "tools/bookc/Linter.h"
#include "tools/bookc/Packer.h"
#include "tools/bookc/Reachability.h"

#include <cstdlib>
#include <iostream>

namespace {

namespace fs = std::filesystem;

// Returns 2, so a bad command line can be told from the 1 that main returns when a book fails.
int usage() {
    std::cerr
        << "usage: bookc [--server DIR] [--packaged DIR] [--fonts DIR] [--export DIR] [--full-export DIR]\n"
           "             [--full-export-folder DIR] [--lint] [--reachable CHAPTER] [--sprites] BOOK...\n"
           "       bookc import [--assets DIR] [--chapters ID,ID...] [--language TAG=NAME]... [--id "
           "BOOK_ID]\n"
           "             --out DIR EXPORT\n"
           "BOOK is a book source (.book) or a linked book's folder (what bookc import writes).\n";
    return 2;
}

// A book as the packer takes it, from a source or from a linked folder.
struct LoadedBook {
    bookc::LinkedBook linked;
    bookc::ToolSettings settings;
    bookc::Diagnostics diagnostics;
    // Filled only for a linked folder; a book built from source leaves it as constructed.
    bookc::ArtFolder art;
};

// Brings both kinds of input to the same shape, so main needs no further case for where a book
// came from. Problems are not printed here but left in diagnostics for main to judge.
LoadedBook load(const std::string& path) {
    LoadedBook out;
    if (bookc::isLinkedFolder(path)) {
        auto folder = bookc::readLinkedFolder(path, out.diagnostics);
        out.linked = std::move(folder.book);
        out.settings = std::move(folder.settings);
        // Linting waits for a read without diagnostics, so a half-read book is not linted and the
        // read errors are not overwritten.
        if (out.diagnostics.empty()) out.diagnostics = bookc::lintBook(out.linked.book, out.linked.compiled);
        out.art = bookc::ArtFolder(fs::path(path) / "Art");
        return out;
    }
    bookc::BuildResult result = bookc::buildFile(path);
    // The settings must be taken before the next line moves the book and its compiled form out of
    // result.
    out.settings = bookc::toolSettingsOf(result.book, result.compiled);
    out.linked = {std::move(result.book), std::move(result.compiled)};
    out.diagnostics = std::move(result.diagnostics);
    return out;
}

bool writeJsonFile(const fs::path& path, const bookc::json& value) {
    return bookc::writeFileBytes(path, value.dump(1)).ok();
}

} // namespace

int main(int argc, char** argv) {
    // Handled ahead of the option loop, which would otherwise take "import" for a book path.
    if (argc > 1 && std::string(argv[1]) == "import")
        return bookc::runImportCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);

    bookc::PackOptions options;
    fs::path exportDir, fullExportDir, fullExportFolderDir;
    bool lintOnly = false, sprites = false;
    int reachable = 0;
    std::vector<std::string> books;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i past the value, so the loop does not see it again as an option or a book. With
        // nothing left it returns "", which leaves a directory option unset and makes --reachable
        // 0, meaning off.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--server")
            options.serverDir = value();
        else if (arg == "--packaged")
            options.packagedDir = value();
        else if (arg == "--fonts")
            options.fontDir = value();
        else if (arg == "--export")
            exportDir = value();
        else if (arg == "--full-export")
            fullExportDir = value();
        else if (arg == "--full-export-folder")
            fullExportFolderDir = value();
        else if (arg == "--lint")
            lintOnly = true;
        else if (arg == "--sprites")
            sprites = true;
        else if (arg == "--reachable")
            reachable = std::atoi(value().c_str());
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            books.push_back(arg);
    }
    if (books.empty()) return usage();

    // Books are handled independently: a failure is counted and the next book still runs, and the
    // count only decides the exit status at the end.
    int failures = 0;
    for (auto& path : books) {
        LoadedBook loaded = load(path);
        // Any diagnostic stops the book here, before listings, exports or bundles are produced
        // from it.
        if (!loaded.diagnostics.empty()) {
            std::cerr << bookc::joinDiagnostics(loaded.diagnostics);
            ++failures;
            continue;
        }
        const bookc::Book& book = loaded.linked.book;
        const bookc::CompiledBook& compiled = loaded.linked.compiled;
        if (sprites)
            for (auto& c : book.characters)
                for (auto& atlas : bookc::characterAtlases(book, c))
                    for (auto& s : atlas.sprites)
                        std::cout << c.name << "\t" << atlas.name << "\t" << s.name << "\n";
        if (reachable > 0) {
            // Chapters are numbered from 1 on the command line. With 3 chapters, 3 reads index 2
            // and 4 is refused, so this test must come before the lookup below.
            if (reachable > static_cast<int>(compiled.chapters.size())) {
                std::cerr << path << ": no chapter " << reachable << "\n";
                ++failures;
                continue;
            }
            auto& chapter = compiled.chapters[reachable - 1];
            for (auto& id : bookc::reachableFrom(chapter.flow, chapter.entryId).fragments)
                std::cout << id << "\n";
        }
        // Placed after the listings, so --sprites and --reachable still print together with
        // --lint, while nothing is written to disk.
        if (lintOnly) continue;
        // Carries success from one export to the next: after the first failure the remaining
        // exports and the bundles of this book are skipped. It starts true so that a run without
        // export options goes on to packing.
        bool written = true;
        if (!exportDir.empty())
            written = bookc::writeLinkedFolder(loaded.linked, loaded.settings, exportDir / book.id).ok();
        if (written && !fullExportDir.empty())
            written = writeJsonFile(fullExportDir / (book.id + ".json"),
                                    bookc::fullExport(loaded.linked, loaded.settings));
        if (written && !fullExportFolderDir.empty())
            written =
                bookc::writeExportFolder(loaded.linked, loaded.settings, fullExportFolderDir / book.id).ok();
        if (!written) {
            std::cerr << path << ": cannot write the export files\n";
            ++failures;
            continue;
        }
        // Packing needs at least one of the two target directories; a run that only exports ends
        // here and counts as a success.
        if (options.serverDir.empty() && options.packagedDir.empty()) continue;
        // A fresh copy for each book keeps one book's art pointer from carrying over to the next.
        // The pointer refers to `loaded`, which lives until the end of this pass and so outlasts
        // both packing and writing.
        bookc::PackOptions bookOptions = options;
        if (!loaded.art.empty()) bookOptions.art = &loaded.art;
        auto bundles = bookc::packBook(book, compiled, bookOptions);
        auto result = bookc::writeBundles(bundles, bookOptions);
        if (!result) {
            std::cerr << path << ": " << result.error() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
