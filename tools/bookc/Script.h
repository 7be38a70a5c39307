#pragma once
// The story script as the reader splits it: instruction statements, condition parts and
// option stage directions. The linter uses this to see a book the way the reader will.
#include <optional>
#include <string>
#include <vector>

namespace bookc {

// Statements of an instruction: line breaks removed, split at ";", trimmed, empty dropped.
std::vector<std::string> statements(const std::string& expression);

// The keyword a statement is taken for, by the reader's first substring match:
// "Checkpoint", "Restart", "END", "pname", "Actions.OpenWardrobe" (with "true"), or "" for
// an assignment.
std::string statementKeyword(const std::string& statement);

struct Assignment {
    std::string variable;
    std::string op; // "-=", "+=", "/=", "="
    std::string operand;
};
// The first of "-=", "+=", "/=", "=" found splits the statement; nullopt without any.
std::optional<Assignment> parseAssignment(const std::string& statement);

struct Comparison {
    std::string variable;
    std::string op; // "==", "!=", "<=", "<", ">=", ">"
    std::string operand;
};
std::optional<Comparison> parseComparison(const std::string& part);

// Parts of a condition, split at "&&" and "||".
std::vector<std::string> conditionParts(const std::string& expression);

// An option's stage directions as the reader classifies them.
struct OptionScript {
    enum Kind { Plain, Price, Gain, Condition, Invalid } kind = Plain;
    std::string currency; // bare lower-case name
    std::string op;
    std::string operand;
    bool compound = false; // "&&"/"||": only the first part counts
};
OptionScript classifyOptionScript(const std::string& script);

} // namespace bookc
