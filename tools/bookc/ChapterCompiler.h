#pragma once
// Turns one chapter of a Book into its flow objects and strings: a FlowFragment holding one
// Dialogue per subchapter, each holding the lines, choices, instructions, conditions and
// jumps, wired as the reader walks them.
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Ids.h"

namespace bookc {

struct ChapterContext {
    const Book& book;
    IdMaker& ids;
    const std::map<std::string, std::string>& characterIds;
    const std::map<std::string, std::string>& locationIds;
    std::map<std::string, SourcePos>& origins;
    Diagnostics& diagnostics;
};

CompiledChapter compileChapter(const Chapter& chapter, ChapterContext& context);

} // namespace bookc
