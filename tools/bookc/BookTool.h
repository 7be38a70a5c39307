#pragma once
// The whole tool as one call: parse a book source, compile it, lint it. Packing and
// writing follow in Packer.h once a build has no diagnostics.
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/Model.h"

#include <string>
#include <string_view>

namespace bookc {

struct BuildResult {
    Book book;
    CompiledBook compiled;
    Diagnostics diagnostics; // syntax, compile and lint messages, in that order
    bool ok() const { return diagnostics.empty(); }
};

BuildResult buildSource(std::string_view source, const std::string& file);
BuildResult buildFile(const std::string& path);
// For books assembled in code (BookBuilder): compile and lint.
BuildResult buildBook(Book book);

} // namespace bookc
