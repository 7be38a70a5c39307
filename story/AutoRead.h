#pragma once
// The shell mode of the automatic reading of one book (`--auto-read BOOK_ID`):
// every chapter is opened in turn and read by the automatic reader on a manual clock,
// through a reading screen that draws nothing, over a save kept in memory; fast, for the
// content checks. One line per chapter tells the fragments reached and the branches taken.
#include "story/ReachedFragments.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class BookFilesContent;

struct AutoReadOptions {
    std::string bookId;
    std::string contentFolder; // bundles laid out by key (the bundle server's folder)
    std::string version = "1";
    std::string language = "English"; // the strings' language, by its English name
    int maxFramesPerChapter = 200000;
};

struct AutoReadChapter {
    int chapterN = 0;
    ReachedFragments fragments; // dialogue fragments reached
    std::vector<std::string> branches; // "<branch point>#<output>" in the order taken
    size_t objectsPassed = 0;          // flow objects entered, each return to one counted again
    size_t objectsReached = 0;         // distinct flow objects among them
    bool finished = false;             // the reader closed the chapter by itself
    std::vector<std::string> errors;   // failures met while reading it
    bool ok() const { return finished && errors.empty(); }
    static AutoReadChapter Numbered(int n) {
        AutoReadChapter chapter;
        chapter.chapterN = n;
        return chapter;
    }
};

// Reads every chapter of the content, 1 to its last.
std::vector<AutoReadChapter> AutoReadBook(BookFilesContent& content, int maxFramesPerChapter = 200000);

// Reads the book from the folder and prints one line per chapter; 0 when every chapter was
// read to its end without a failure, 1 otherwise.
int RunAutoRead(const AutoReadOptions& options, std::ostream& output);

// One line per chapter: the fragments reached and the branches taken, then "ok" or the
// failures; true when every chapter was read to its end without a failure.
bool PrintAutoReadReport(const std::string& bookId, const std::vector<AutoReadChapter>& chapters,
                         std::ostream& output);
