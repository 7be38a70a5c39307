#pragma once
// One assignment statement of the story script ("Currency.Gold += 5") parsed against the
// story variables; premium operands come out already priced.
#include "story/ACondition.h"
#include "story/PremiumPriceRule.h"

#include <optional>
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

// What a statement's text alone decides: the same at every run of the statement, so the
// script keeps it with the text and only binds it to the variables and prices of the run.
struct AInstructionText {
    std::string Prepared; // the text as it is split
    bool HasOperator = false;
    std::string Variable;
    DInstuctionAction ActionType = DInstuctionAction::Minus;
    std::string Operand;
    std::optional<int> Number;
    std::optional<bool> Flag;
    bool Premium = false; // the variable names a premium amount

    explicit AInstructionText(std::string_view text);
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
    // The same for a statement already split; `text` is the statement as written.
    AInstruction(const AInstructionText& parsed, std::string_view text, const StoryVariables& variables,
                 const InstructionPricing& pricing = {});
};
