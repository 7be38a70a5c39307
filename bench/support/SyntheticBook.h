#pragma once
// A large book generated in code and compiled with the book compiler, shared by the
// benchmarks that read or walk chapters. Built once per process, on first use.
#include <string>
#include <vector>

namespace benchdata {

struct SyntheticChapter {
    int number = 0;
    std::string entryId;     // the chapter's flow fragment
    std::string flowText;    // "Chapter<n>/Flow.json" as the packer writes it
    std::string stringsText; // "Chapter<n>/Strings/English.json"
    size_t objects = 0;
};

struct SyntheticBook {
    std::string id;
    std::string metaText;          // "Bin/Meta.json"
    std::string baseText;          // "Bin/Base.json"
    std::string sharedStringsText; // "Bin/SharedStrings/English.json"
    std::vector<SyntheticChapter> chapters;
    size_t objects = 0; // over every chapter
};

// The book source: `chapters` chapters of `subchapters` subchapters each; a subchapter
// holds lines, an instruction, a condition with both branches, a forward jump and a
// three-way choice, about 30 flow objects.
std::string syntheticBookSource(int chapters, int subchapters);

// Three chapters of about 5,000 flow objects each. Throws when the compiler reports
// anything, so a benchmark never measures a broken book.
const SyntheticBook& largeBook();

} // namespace benchdata
