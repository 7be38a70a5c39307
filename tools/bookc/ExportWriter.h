#pragma once
// Writes a linked book out in the narrative tool's full export shape (the shapes are told in
// ToolExport.h), localised in the book's languages: folders for the flow, the characters and
// the locations; an object carrying the book's settings as template features; the
// characters' and locations' meta data as "Portrait" and "Scene" features; what a chapter
// lists in the asset grid beyond first use as its flow fragment's "AssetGrid" feature; and
// the hierarchy. Importing what it writes gives the same linked files again.
#include "engine/base/Result.h"
#include "tools/bookc/LinkedBook.h"

#include <filesystem>

namespace bookc {

// The one-file shape.
json fullExport(const LinkedBook& book, const ToolSettings& settings);

// The folder shape: `folder`/manifest.json and the files it names.
engine::Result<void> writeExportFolder(const LinkedBook& book, const ToolSettings& settings,
                                       const std::filesystem::path& folder);

// The settings of a book compiled from a source.
ToolSettings toolSettingsOf(const Book& book, const CompiledBook& compiled);

} // namespace bookc
