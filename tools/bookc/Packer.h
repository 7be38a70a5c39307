#pragma once
// Packs a compiled book into its content bundles (preview, baseresources, bin and one per
// chapter) with the generated art and sounds, and writes them out: every bundle to the
// server folder ("bundles/android/<key>"), and the ones the app probes locally to the
// packaged folder ("<key>").
#include "engine/base/Result.h"
#include "tools/bookc/BundleNames.h"
#include "tools/bookc/BundleWriter.h"
#include "tools/bookc/Compiler.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bookc {

class ArtFolder;

struct PackOptions {
    std::filesystem::path serverDir;   // empty: not written
    std::filesystem::path packagedDir; // empty: not written
    std::filesystem::path fontDir;     // DejaVu fonts; empty or missing: no fonts packed
    const ArtFolder* art = nullptr;    // pictures and sounds to pack as they are; the rest is drawn
};

struct PackedBundle {
    BundleKind kind;
    int chapter = 0;
    std::string name;
    std::string key;
    BundleWriter contents;
};

// The bundles of a book, in memory.
std::vector<PackedBundle> packBook(const Book& book, const CompiledBook& compiled,
                                   const PackOptions& options);

// The preview bundle alone (covers, banners, descriptions): all the shelves need of a book.
PackedBundle packPreview(const Book& book, const CompiledBook& compiled, const PackOptions& options);

// Writes them as the options say; returns the keys written.
engine::Result<std::vector<std::string>> writeBundles(const std::vector<PackedBundle>& bundles,
                                                      const PackOptions& options);

} // namespace bookc
