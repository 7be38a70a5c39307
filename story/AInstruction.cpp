/*
 * Parses an assignment in two stages. The first depends on the text alone: it splits the statement
 * and reads the operand as a number or a flag, so its result can be reused at every run. The
 * second binds that result to the current variables and prices and yields the final int, or
 * BadParse with a logged error.
 */
#include "story/AInstruction.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "story/ScriptText.h"

#include <array>

AInstructionText::AInstructionText(std::string_view text) : Prepared(PrepareStatementText(text)) {
    // The places match DInstuctionAction, which the index is cast to. "=" must be last because the
    // other three contain it: "Gold += 5" would otherwise split into "Gold +" and "5".
    static constexpr std::array<std::string_view, 4> ops = {"-=", "+=", "/=", "="};
    auto split = SplitAtFirstOperator(Prepared, ops);
    if (!split) return;
    HasOperator = true;
    Variable = std::move(split->left);
    ActionType = static_cast<DInstuctionAction>(split->index);
    Operand = std::move(split->right);
    Number = engine::number::parseInt(Operand);
    if (!Number) Flag = engine::number::parseBool(Operand);
    Premium = storytext::contains(storytext::toLowerAscii(Variable), ".premium");
}

AInstruction::AInstruction(std::string_view text, const StoryVariables& variables,
                           const InstructionPricing& pricing)
    : AInstruction(AInstructionText(text), text, variables, pricing) {}

AInstruction::AInstruction(const AInstructionText& parsed, std::string_view text, const StoryVariables& variables,
                           const InstructionPricing& pricing)
    : isUniqueCard(pricing.isUniqueCard) {
    if (!parsed.HasOperator) {
        engine::log::error("bad sign index " + parsed.Prepared);
        BadParse = true;
    } else {
        Variable = parsed.Variable;
        ActionType = parsed.ActionType;
        // A statement can't introduce a variable: the left side must already be in the table.
        if (!variables.contains(Variable)) {
            engine::log::error("bad parse var name " + Variable);
            BadParse = true;
        } else if (parsed.Number) {
            Value = *parsed.Number;
            // Pricing applies to literal numbers; an operand that names a variable is taken at its
            // stored value.
            if (parsed.Premium)
                Value = pricing.Rule.MupltiplyPremiumChoice(Value, pricing.isUniqueCard, pricing.isWardrobe);
        } else if (parsed.Flag) {
            Value = *parsed.Flag ? 1 : 0;
            VarType = DInstuctionVarType::Boolean;
            // A boolean can be assigned but not added, subtracted or divided by, so "Flag += true"
            // is a bad statement.
            BadParse = ActionType != DInstuctionAction::Equal;
        } else if (auto it = variables.find(parsed.Operand); it != variables.end()) {
            Value = it->second;
        } else {
            BadParse = true;
        }
        // A division by 0 has no result; the statement is dropped like any other bad one.
        if (!BadParse && ActionType == DInstuctionAction::Divide && Value == 0) BadParse = true;
    }
    if (BadParse) engine::log::error("INSTRUCTION PARSE ERROR! " + std::string(text));
}
