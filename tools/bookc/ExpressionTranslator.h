#pragma once
// Translates the narrative tool's scripts (C-like: "Currency.Gold++;", "x = x + 2;",
// "!Remember.Met && (Currency.Gold >= 3)") into the story script the reader runs
// ("Currency.Gold += 1;", "Remember.Met == false && Currency.Gold >= 3"), where the story
// script can say the same. What it cannot say (multiplication, function calls, texts,
// tests mixing "&&" and "||", ...) is an error with its reason, never dropped.
#include <map>
#include <string>

namespace bookc {

struct Translation {
    std::string script; // the story script, when translated
    std::string error;  // why it cannot be, "" when translated
    bool ok() const { return error.empty(); }
};

// The book's variables by full name: true for Boolean ones. Tests that name a variable by
// itself ("Remember.Met", "!Currency.Gold") need its type.
using VariableKinds = std::map<std::string, bool>;

// An Instruction's expression: statements written "V op X;" and joined by blanks. The
// reader's own keywords ("Checkpoint", "Restart", "END") stand as bare words.
Translation translateInstruction(const std::string& toolScript);

// A Condition's expression: comparisons joined by " && " or by " || ".
Translation translateCondition(const std::string& toolScript, const VariableKinds& variables);

} // namespace bookc
