#pragma once
// One assignment statement of the story script ("Currency.Gold += 5") parsed against the
// story variables; premium operands come out already priced.
#include "story/ACondition.h"
#include "story/PremiumPriceRule.h"

#include <string>
#include <string_view>

enum class DInstuctionVarType { Integer = 0, Boolean = 1 };
enum class DInstuctionAction { Minus = 0, Plus = 1, Divide = 2, Equal = 3 };

// What pricing a premium operand depends on when the statement is parsed.
struct InstructionPricing {
    PremiumPriceRule Rule;
    bool isUniqueCard = false; // the last priced choice entry taken was a unique card
    bool isWardrobe = false;   // a wardrobe item with a price was just accepted
};

struct AInstruction {
    std::string Variable;
    int Value = 0;
    DInstuctionVarType VarType = DInstuctionVarType::Integer;
    DInstuctionAction ActionType = DInstuctionAction::Minus;
    bool BadParse = false;
    bool isUniqueCard = false;

    AInstruction() = default;
    // Parses at once; an operand naming a variable takes its value now.
    AInstruction(std::string_view text, const StoryVariables& variables,
                 const InstructionPricing& pricing = {});
};
