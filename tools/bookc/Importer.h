#pragma once
// Turns the narrative tool's full export into a book in the linked shape:
//   - each object's kind from its "Type", or from the class the object definitions give a
//     template type; a type the reader has no kind for is Other;
//   - the chapters are the flow fragments outside any other flow object, in the order of the
//     hierarchy (or the order asked for), each with everything inside it;
//   - every Entity and Location is a shared object and a meta character or location, with
//     the properties its template features give ("Portrait", "Scene");
//   - one object may carry the book's settings as template features: "BookMeta" (meta keys),
//     "BookTool" (versions, portraits, waived linter rules), "BookStrings" and "BookPreview";
//   - texts keep their localisation keys, or get keys made for them when written inline;
//   - Instruction and Condition scripts are translated into the story script;
//   - a dead end inside a subchapter or chapter leaves it, as the tool's flow goes on out of
//     a container whose inner flow ends;
//   - the asset grid is linked from the flows.
// Every problem is a diagnostic naming the file and the object. The result is linted.
#include "tools/bookc/Diagnostics.h"
#include "tools/bookc/LinkedBook.h"
#include "tools/bookc/ToolExport.h"

#include <map>
#include <string>
#include <vector>

namespace bookc {

struct ImportOptions {
    std::string bookId;                               // "": the project's technical name
    std::vector<std::string> chapterOrder;            // chapter flow fragment ids; empty: the hierarchy's
    std::map<std::string, std::string> languageNames; // tag -> English name, beyond the game's own
    std::string inlineLanguage = "en";                // the language texts written inline are in
};

struct ImportResult {
    LinkedBook book;
    ToolSettings settings;
    Diagnostics diagnostics; // import problems, then the linter's
    bool ok() const { return diagnostics.empty(); }
};

ImportResult importExport(const ToolExport& source, const ImportOptions& options);

} // namespace bookc
