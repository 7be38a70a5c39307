// bookc: compiles book sources, lints them, and packs their content bundles.
//
//   bookc [--server DIR] [--packaged DIR] [--fonts DIR] [--export DIR] [--lint]
//         [--reachable N] [--sprites] BOOK.book...
#include "tools/bookc/Art.h"
#include "tools/bookc/BookTool.h"
#include "tools/bookc/Packer.h"
#include "tools/bookc/Reachability.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

int usage() {
    std::cerr << "usage: bookc [--server DIR] [--packaged DIR] [--fonts DIR] [--export DIR] [--lint]\n"
                 "             [--reachable CHAPTER] [--sprites] BOOK.book...\n";
    return 2;
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The export files as plain files, for reading them without unzipping a bundle.
bool exportFiles(const bookc::CompiledBook& c, const std::filesystem::path& dir) {
    auto root = dir / c.id;
    bool ok = writeText(root / "Bin/Meta.json", c.meta.dump(2)) &&
              writeText(root / "Bin/Base.json", c.base.dump(2)) &&
              writeText(root / "Bin/AssetsByChapters.json", c.grid.dump(2));
    for (auto& [language, strings] : c.sharedStrings)
        ok = ok && writeText(root / "Bin/SharedStrings" / (language + ".json"), strings.dump(2));
    for (auto& chapter : c.chapters) {
        auto folder = root / ("Chapter" + std::to_string(chapter.number));
        ok = ok && writeText(folder / "Flow.json", chapter.flow.dump(2));
        for (auto& [language, strings] : chapter.strings)
            ok = ok && writeText(folder / "Strings" / (language + ".json"), strings.dump(2));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    bookc::PackOptions options;
    std::filesystem::path exportDir;
    bool lintOnly = false, sprites = false;
    int reachable = 0;
    std::vector<std::string> books;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--server")
            options.serverDir = value();
        else if (arg == "--packaged")
            options.packagedDir = value();
        else if (arg == "--fonts")
            options.fontDir = value();
        else if (arg == "--export")
            exportDir = value();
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

    int failures = 0;
    for (auto& path : books) {
        bookc::BuildResult result = bookc::buildFile(path);
        if (!result.ok()) {
            std::cerr << bookc::joinDiagnostics(result.diagnostics);
            ++failures;
            continue;
        }
        if (sprites)
            for (auto& c : result.book.characters)
                for (auto& atlas : bookc::characterAtlases(result.book, c))
                    for (auto& s : atlas.sprites)
                        std::cout << c.name << "\t" << atlas.name << "\t" << s.name << "\n";
        if (reachable > 0) {
            if (reachable > static_cast<int>(result.compiled.chapters.size())) {
                std::cerr << path << ": no chapter " << reachable << "\n";
                ++failures;
                continue;
            }
            auto& chapter = result.compiled.chapters[reachable - 1];
            for (auto& id : bookc::reachableFrom(chapter.flow, chapter.entryId).fragments)
                std::cout << id << "\n";
        }
        if (lintOnly) continue;
        if (!exportDir.empty() && !exportFiles(result.compiled, exportDir)) {
            std::cerr << path << ": cannot write the export files to " << exportDir << "\n";
            ++failures;
            continue;
        }
        if (options.serverDir.empty() && options.packagedDir.empty()) continue;
        auto bundles = bookc::packBook(result.book, result.compiled, options);
        auto written = bookc::writeBundles(bundles, options);
        if (!written) {
            std::cerr << path << ": " << written.error() << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
