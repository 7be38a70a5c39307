#pragma once
// Reads the book source format (see tools/bookc/README.md) into a Book. Syntax errors are
// reported as diagnostics naming the line; the result is whatever could be read.
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/Model.h"

#include <string>
#include <string_view>

namespace bookc {

// `file` is only used in messages.
Book parseBook(std::string_view source, const std::string& file, Diagnostics& diagnostics);

// Reads a file and parses it; a file that cannot be read is one diagnostic.
Book parseBookFile(const std::string& path, Diagnostics& diagnostics);

} // namespace bookc
