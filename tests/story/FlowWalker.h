#pragma once
// Walks one chapter of a book through every branch of every choice and both outputs of
// every condition, as a reader taking each way in turn would: a branch point is saved as
// (object id, variables, balances) and each of its ways is played from a reload of that
// state with Load and Play by index. Reusable with any book's files (the sample books).
#include "story/AJFlowPlayer.h"
#include "story/AJLinkerMeta.h"
#include "story/BookFiles.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace flowtest {

enum class WalkEnd {
    LeftFlowFragment, // the chapter ended by leaving its flow fragment
    LeftSubchapter,   // the chapter ended by leaving a subchapter into a flow fragment
    EndOfBook,        // an "END" statement
    Rejoined,         // reached a branch point already explored
    Looped,           // reached an object already passed on this path (a restart, a jump back)
    Failed,           // a lookup or content error; `message` says which
};

struct WalkPathEnd {
    WalkEnd kind;
    std::string objectId; // the object the path stood on when it ended
    std::string message;
    StoryVariables variables = {}; // the story variables when the path ended
};

struct FlowWalkReport {
    std::vector<WalkPathEnd> ends;
    std::set<std::string> reached;
    std::map<std::string, int> choices;    // question fragment (or wardrobe instruction) id -> option count
    std::map<std::string, int> conditions; // condition id -> 2
    std::set<std::pair<std::string, int>> taken; // (branch point id, way) actually played
    std::vector<std::string> problems;           // option scripts that fail to parse, missing speakers

    // Every option of every choice and both outputs of every condition met were played.
    bool everyWayTaken() const;
    int count(WalkEnd kind) const;
};

struct WalkOptions {
    SafeCurrenciesData balances{5, 100, 0};
    const IBookStrings* strings = nullptr; // when given, choices are built to check their scripts
    const AJLinkerMeta* meta = nullptr;    // when given, a choice's speaker must be a meta character
    PremiumPriceRule pricing;
    size_t maxSteps = 100000;
};

FlowWalkReport WalkChapter(const AJLinkerOutputBase& base, const AJLinkerOutputChapterFlow& flow,
                           const std::string& entryId, const WalkOptions& options = {});

const char* WalkEndName(WalkEnd kind);

} // namespace flowtest
