/*
 * Turns one comparison of the story script into a plain condition and evaluates such comparisons
 * against the variable table. A statement loses its semicolons, is split at an operator, and its
 * right side is tried as an integer, then a boolean, then a variable name, so the finished
 * condition holds an int whatever was written. A statement that can't be read ends with BadParse
 * set and an error in the log, so the flag has to be looked at before the other members mean
 * anything.
 */
#include "story/ACondition.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "story/ScriptText.h"

#include <array>

const char* CompareTypeName(EChoiceEntryCompareType type) {
    switch (type) {
    case EChoiceEntryCompareType::Equal:
        return "Equal";
    case EChoiceEntryCompareType::NonEqual:
        return "NonEqual";
    case EChoiceEntryCompareType::LessOrEqual:
        return "LessOrEqual";
    case EChoiceEntryCompareType::Less:
        return "Less";
    case EChoiceEntryCompareType::MoreOrEqual:
        return "MoreOrEqual";
    case EChoiceEntryCompareType::More:
        return "More";
    }
    return "";
}

bool CompareStoryValue(int v, int x, EChoiceEntryCompareType type) {
    switch (type) {
    case EChoiceEntryCompareType::Equal:
        return v == x;
    case EChoiceEntryCompareType::NonEqual:
        return v != x;
    case EChoiceEntryCompareType::LessOrEqual:
        return v <= x;
    case EChoiceEntryCompareType::Less:
        return v < x;
    case EChoiceEntryCompareType::MoreOrEqual:
        return v >= x;
    case EChoiceEntryCompareType::More:
        return v > x;
    }
    // A type outside the enum, such as a cast 6, makes the test fail rather than pass.
    return false;
}

bool CheckArticyCondition(const StoryVariables& variables, const std::string& name, int value,
                          EChoiceEntryCompareType type) {
    auto it = variables.find(name);
    return CompareStoryValue(it == variables.end() ? 0 : it->second, value, type);
}

bool CheckChoiceCondition(const StoryVariables& variables, const std::string& currency, int value,
                          EChoiceEntryCompareType type) {
    return CheckArticyCondition(variables, storytext::ConvertLowerCurNameToArticyName(currency), value, type);
}

std::optional<OperatorSplit> SplitAtFirstOperator(std::string_view text,
                                                  std::span<const std::string_view> ops) {
    // The order of the list decides, not the position in the text, so an operator must stand
    // before any shorter one it contains. With "<" tried before "<=", "Trust <= 3" would split
    // into "Trust" and "= 3".
    for (size_t i = 0; i < ops.size(); ++i) {
        size_t at = text.find(ops[i]);
        if (at == std::string_view::npos) continue;
        OperatorSplit split;
        split.index = static_cast<int>(i);
        split.left = storytext::trim(text.substr(0, at));
        split.right = storytext::trim(text.substr(at + ops[i].size()));
        return split;
    }
    return std::nullopt;
}

std::span<const std::string_view> ComparisonOperators() {
    // Each place must equal the number of its comparison in EChoiceEntryCompareType, because
    // ACondition casts the index. "General.Trust >= 3" misses the first four and matches at 4,
    // MoreOrEqual.
    static constexpr std::array<std::string_view, 6> ops = {"==", "!=", "<=", "<", ">=", ">"};
    return ops;
}

std::string PrepareStatementText(std::string_view text) {
    std::string out = storytext::trim(text);
    while (!out.empty() && out.back() == ';')
        out.pop_back();
    return storytext::removeAll(out, ";");
}

ACondition::ACondition(std::string_view text, const StoryVariables& variables) {
    std::string prepared = PrepareStatementText(text);
    auto split = SplitAtFirstOperator(prepared, ComparisonOperators());
    if (!split) {
        BadParse = true;
    } else {
        Variable = split->left;
        CompareType = static_cast<EChoiceEntryCompareType>(split->index);
        if (auto number = engine::number::parseInt(split->right)) {
            Value = *number;
            BadParse = !variables.contains(Variable);
        } else if (auto flag = engine::number::parseBool(split->right)) {
            // Booleans are stored as 0 and 1, so "Flag == true" becomes a comparison with 1.
            Value = *flag ? 1 : 0;
            BadParse = !variables.contains(Variable);
        } else if (auto it = variables.find(split->right); it != variables.end()) {
            // The left variable is not looked up here; a missing one reads as 0 when tested.
            Value = it->second;
        } else {
            BadParse = true;
        }
    }
    if (BadParse) engine::log::error("CONDITION PARSE ERROR! " + std::string(text));
}
