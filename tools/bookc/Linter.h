#pragma once
// Rejects what the reader would misread: keywords hidden in names ("LEGEND" ends the book),
// a price without its charge, undeclared variables, unknown speakers, a short grid, "/="
// by 0, changes of the hearts balance other than "-=", unsafe ids, missing strings, ...
// Each diagnostic names the source line and its rule; `allow <rule>` in a source waives a
// rule the book breaks on purpose.
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/Model.h"

namespace bookc {

Diagnostics lintBook(const Book& book, const CompiledBook& compiled);

// Clothes names a character's cloth number indexes: the meta's ClothesSpriteNames, or
// "0".."4" when that list has one entry or none.
std::vector<std::string> clothesNames(const Book& book);

} // namespace bookc
