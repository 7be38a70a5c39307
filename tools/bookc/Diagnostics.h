#pragma once
// Messages about a book source, each naming the file and line it is about.
#include "tools/bookc/Model.h"

#include <string>
#include <vector>

namespace bookc {

struct Diagnostic {
    SourcePos pos;
    std::string message;
    std::string rule; // linter rule name, "" for syntax errors

    // "ForestTale.book:12: message"
    std::string text() const {
        std::string where = pos.file.empty() ? "<book>" : pos.file;
        if (pos.line > 0) where += ":" + std::to_string(pos.line);
        return where + ": " + message;
    }
};

using Diagnostics = std::vector<Diagnostic>;

inline std::string joinDiagnostics(const Diagnostics& list) {
    std::string out;
    for (auto& d : list)
        out += d.text() + "\n";
    return out;
}

} // namespace bookc
