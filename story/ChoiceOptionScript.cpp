/*
 * Sorts an option's stage directions into plain, priced or conditional and splits the last two at
 * an operator. The timer flag comes from the untouched text. The plain test runs before the price
 * test, and what remains after both is a condition.
 */
#include "story/ChoiceOptionScript.h"

#include "engine/base/NumberText.h"
#include "story/ACondition.h"
#include "story/DynamicReplaceContentHelper.h"
#include "story/ScriptText.h"

#include <algorithm>
#include <array>

using storytext::contains;

ChoiceScriptParts::ChoiceScriptParts(std::string_view script, std::span<const std::string_view> ops)
    : Script(script) {
    if (auto split = SplitAtFirstOperator(script, ops)) {
        Split = true;
        Operator = split->index;
        Left = storytext::trimBlanksAndSemicolons(split->left);
        Right = storytext::trimBlanksAndSemicolons(split->right);
        Premium = storytext::toLowerAscii(Left) == "premium";
        Number = engine::number::parseInt(Right);
    }
    Variable = storytext::ConvertLowerCurNameToArticyName(Left);
}

std::span<const std::string_view> PriceOperators() {
    static constexpr std::array<std::string_view, 2> ops = {"-=", "+="};
    return ops;
}

namespace {

bool isPlainScript(const std::string& script) {
    return script.empty() || contains(script, "timer;") || contains(script, "timer_5") ||
           contains(script, "Cards;") ||
           engine::number::parseInt(storytext::removeChars(script, "t;")).has_value();
}

} // namespace

ChoiceOptionScript::ChoiceOptionScript(const std::string& stage)
    : StartsTimer(contains(stage, "timer;") || contains(stage, "timer_5")) {
    // Ticket spending goes first: its own "-=" would otherwise make "Keys -= 1;" a price, while
    // now it leaves an empty, plain script.
    std::string script = storytext::removeAll(stage, DynamicReplaceContentHelper::EXPRESSION_SPEND_TICKET_SHORT);
    const bool priced = contains(script, "-=") || contains(script, "+=");
    // Without this a priced script that also holds "Cards;" would pass as plain.
    if (priced && contains(script, "Cards;")) script = storytext::removeAll(script, "Cards;");
    if (isPlainScript(script)) return;
    if (priced) {
        Type = Kind::Priced;
        Parts = ChoiceScriptParts(script, PriceOperators());
        return;
    }
    Type = Kind::Condition;
    // An absent operator gives npos, the largest value, so the earlier real one wins: "a > 1 && b
    // < 2" is cut to "a > 1 ".
    const size_t cut = std::min(script.find("&&"), script.find("||"));
    Parts = ChoiceScriptParts(std::string_view(script).substr(0, cut), ComparisonOperators());
}
