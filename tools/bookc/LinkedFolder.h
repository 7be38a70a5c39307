#pragma once
// A linked book as a folder, the source the packer takes besides a book source:
//   Bin/Meta.json, Bin/Base.json, Bin/AssetsByChapters.json, Bin/SharedStrings/<Language>.json,
//   Chapter<n>/Flow.json, Chapter<n>/Strings/<Language>.json (the paths they have in the
//   bundles), Preview/Strings/<Language>.json, Art/ (pictures and sounds to pack as they
//   are) and "bookc.json" (what only the tool reads: the languages, the portraits, the linter
//   rules waived, the characters drawn with a weapon).
#include "engine/base/Result.h"
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/LinkedBook.h"

#include <filesystem>

namespace bookc {

engine::Result<void> writeLinkedFolder(const LinkedBook& book, const ToolSettings& settings,
                                       const std::filesystem::path& folder);

// True when the folder holds a linked book ("Bin/Meta.json").
bool isLinkedFolder(const std::filesystem::path& folder);

struct LinkedFolder {
    LinkedBook book;
    ToolSettings settings;
};

// Reads one back and describes its book; unreadable files are diagnostics naming them.
LinkedFolder readLinkedFolder(const std::filesystem::path& folder, Diagnostics& diagnostics);

} // namespace bookc
