#pragma once
// Which objects of a compiled chapter the reader can reach from its start, taking every
// branch of every choice and condition, following jumps, and stopping at "END". The
// automatic reader's test compares this with what it was shown.
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace bookc {

struct Reachable {
    std::set<std::string> objects;   // every object id reached
    std::set<std::string> fragments; // the DialogueFragments among them (lines and options)
    bool endsChapter = false;        // some path leaves the chapter
};

// `flow` is a chapter's Flow.json; `entryId` its FlowFragment (the meta's entry point).
Reachable reachableFrom(const nlohmann::ordered_json& flow, const std::string& entryId);

// Each loop the reader would go round for ever without a line, an option or a wardrobe to
// wait on: the ids along it, in walking order.
std::vector<std::vector<std::string>> neverPausingLoops(const nlohmann::ordered_json& flow);

} // namespace bookc
