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

    // "ForestTale.book:12: message", "Orchard.json: object 0x0100000000000A11: message"
    std::string text() const {
        std::string where = pos.file.empty() ? "<book>" : pos.file;
        if (pos.line > 0) where += ":" + std::to_string(pos.line);
        if (!pos.object.empty()) where += ": object " + pos.object;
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
