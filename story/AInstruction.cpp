#include "story/AInstruction.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "story/ScriptText.h"

#include <array>

AInstruction::AInstruction(std::string_view text, const StoryVariables& variables,
                           const InstructionPricing& pricing)
    : isUniqueCard(pricing.isUniqueCard) {
    static constexpr std::array<std::string_view, 4> ops = {"-=", "+=", "/=", "="};
    std::string prepared = PrepareStatementText(text);
    auto split = SplitAtFirstOperator(prepared, ops);
    if (!split) {
        engine::log::error("bad sign index " + prepared);
        BadParse = true;
    } else {
        Variable = split->left;
        ActionType = static_cast<DInstuctionAction>(split->index);
        if (!variables.contains(Variable)) {
            engine::log::error("bad parse var name " + Variable);
            BadParse = true;
        } else if (auto number = engine::number::parseInt(split->right)) {
            Value = *number;
            if (storytext::contains(storytext::toLowerAscii(Variable), ".premium"))
                Value = pricing.Rule.MupltiplyPremiumChoice(Value, pricing.isUniqueCard, pricing.isWardrobe);
        } else if (auto flag = engine::number::parseBool(split->right)) {
            Value = *flag ? 1 : 0;
            VarType = DInstuctionVarType::Boolean;
            BadParse = ActionType != DInstuctionAction::Equal;
        } else if (auto it = variables.find(split->right); it != variables.end()) {
            Value = it->second;
        } else {
            BadParse = true;
        }
        // A division by 0 has no result; the statement is dropped like any other bad one.
        if (!BadParse && ActionType == DInstuctionAction::Divide && Value == 0) BadParse = true;
    }
    if (BadParse) engine::log::error("INSTRUCTION PARSE ERROR! " + std::string(text));
}
