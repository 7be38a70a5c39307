#pragma once
// What an option's stage directions ask of it, read once per text: the entry kind and the
// script's operator and operands as written. Judging them against the story variables is
// left to the entry built at each showing of the choice, since the variables change.
#include "story/BookObjectTexts.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// An option script split at the first operator of a list, its sides trimmed of blanks and
// semicolons.
struct ChoiceScriptParts {
    std::string Script; // as written, for the parse error
    bool Split = false; // an operator of the list was found
    int Operator = 0;   // its place in the list
    std::string Left, Right;
    std::string Variable;      // the flow variable Left names ("gold" reads "Currency.Gold")
    bool Premium = false;      // Left is "premium" in any case
    std::optional<int> Number; // Right as a whole number

    ChoiceScriptParts() = default;
    ChoiceScriptParts(std::string_view script, std::span<const std::string_view> ops);
};

// "-=", "+=", in the order they are tried.
std::span<const std::string_view> PriceOperators();

struct ChoiceOptionScript {
    enum class Kind { Plain, Priced, Condition };
    Kind Type = Kind::Plain;
    bool StartsTimer = false; // on a choice's first option, the choice is timed
    ChoiceScriptParts Parts;  // of a priced or conditional option (a compound condition's first part)

    explicit ChoiceOptionScript(const std::string& stageDirections);
};

// A choice's option as a choice is built from it: its strings and the script read from them.
struct ChoiceOption {
    BookObjectTexts Texts;
    std::shared_ptr<const ChoiceOptionScript> Script;
};
