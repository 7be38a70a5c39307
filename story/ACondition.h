#pragma once
// One comparison of the story script ("General.Trust >= 3") parsed against the story
// variables, and the comparisons every condition of the story engine uses.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The story variables by full name ("Currency.Premium"); booleans are 0 and 1.
using StoryVariables = std::map<std::string, int>;

enum class EChoiceEntryCompareType {
    Equal = 0,
    NonEqual = 1,
    LessOrEqual = 2,
    Less = 3,
    MoreOrEqual = 4,
    More = 5
};

const char* CompareTypeName(EChoiceEntryCompareType type);

// The variable's value v against the operand x: Equal v == x, LessOrEqual v <= x, ...
bool CompareStoryValue(int variableValue, int value, EChoiceEntryCompareType type);
// On a full variable name; a variable the table lacks reads as 0.
bool CheckArticyCondition(const StoryVariables& variables, const std::string& name, int value,
                          EChoiceEntryCompareType type);
// On a bare currency name: "premium" and "Premium" both read "Currency.Premium".
bool CheckChoiceCondition(const StoryVariables& variables, const std::string& currency, int value,
                          EChoiceEntryCompareType type);

// The text split at the first operator of the list (in list order) that occurs in it.
struct OperatorSplit {
    int index = 0; // place of the operator in the list
    std::string left, right;
};
std::optional<OperatorSplit> SplitAtFirstOperator(std::string_view text,
                                                  std::span<const std::string_view> ops);
// "==", "!=", "<=", "<", ">=", ">", in the order they are tried.
std::span<const std::string_view> ComparisonOperators();

// Blanks trimmed, trailing ";" trimmed, every other ";" removed.
std::string PrepareStatementText(std::string_view text);

struct ACondition {
    std::string Variable;
    EChoiceEntryCompareType CompareType = EChoiceEntryCompareType::Equal;
    int Value = 0;
    bool BadParse = false;

    ACondition() = default;
    // Parses at once; an operand naming a variable takes its value now.
    ACondition(std::string_view text, const StoryVariables& variables);
};
