#pragma once
// Checks of how a book's flow objects connect, as the reader follows them (rule names in
// brackets): every connection reaches an object of its own chapter or a shared one
// [connections]; the reader follows only the first connection of anything but a choice's
// line or a wardrobe [connections]; output pins it never reads [connections]; a condition,
// subchapter or line that leads nowhere [dead-end]; a flow fragment inside a chapter
// [nested-chapter]; the shared objects' names in every language [strings].
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Diagnostics.h"

namespace bookc {

Diagnostics checkLinks(const Book& book, const CompiledBook& compiled);

} // namespace bookc
