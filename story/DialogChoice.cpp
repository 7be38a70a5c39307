#include "story/DialogChoice.h"

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "story/DynamicReplaceContentHelper.h"
#include "story/ScriptText.h"
#include "story/StorySeams.h"

#include <algorithm>
#include <array>

using storytext::contains;

namespace {

// The operand of an option script: a literal, or the full name of a story variable.
bool readOperand(const std::string& text, const StoryVariables& variables, int& value) {
    if (auto number = engine::number::parseInt(text)) {
        value = *number;
        return true;
    }
    auto it = variables.find(text);
    if (it == variables.end()) return false;
    value = it->second;
    return true;
}

} // namespace

ChoiceEntryWithCondition::ChoiceEntryWithCondition(std::string text, std::string_view script,
                                                   const StoryVariables& variables)
    : ChoiceEntry(std::move(text), EChoiceEntryType::WithCondition) {
    auto split = SplitAtFirstOperator(script, ComparisonOperators());
    if (!split) {
        BadParse = true;
    } else {
        CompareCurrency = storytext::trimBlanksAndSemicolons(split->left);
        CompareType = static_cast<EChoiceEntryCompareType>(split->index);
        BadParse = !readOperand(storytext::trimBlanksAndSemicolons(split->right), variables, CompareValue);
    }
    CompareDisplayValue = CompareValue;
    if (CompareType == EChoiceEntryCompareType::More) CompareDisplayValue = CompareValue + 1;
    if (CompareType == EChoiceEntryCompareType::Less) CompareDisplayValue = CompareValue - 1;
    // Without an operator there is nothing to compare; the option stays locked.
    if (split) CompareResult = CheckChoiceCondition(variables, CompareCurrency, CompareValue, CompareType);
    if (BadParse) engine::log::error("CONDITION PARSE ERROR! " + std::string(script));
}

std::string ChoiceEntryWithCondition::ConditionToString() const {
    return "Условие: " + CompareCurrency + " " + CompareTypeName(CompareType) + " " +
           std::to_string(CompareValue);
}

ChoiceEntryWithPrice::ChoiceEntryWithPrice(std::string text, std::string_view script, int index,
                                           bool uniqueCard, const ChoiceBuildContext& context)
    : ChoiceEntry(std::move(text), EChoiceEntryType::WithPrice), indexEntries(index),
      isUniqueCard(uniqueCard) {
    static constexpr std::array<std::string_view, 2> ops = {"-=", "+="};
    auto split = SplitAtFirstOperator(script, ops);
    if (!split) {
        BadParse = true;
    } else {
        DiffType = static_cast<EChoiceEntryPriceType>(split->index);
        PriceCurrency = storytext::trimBlanksAndSemicolons(split->left);
        std::string amount = storytext::trimBlanksAndSemicolons(split->right);
        if (auto number = engine::number::parseInt(amount)) {
            PriceValue = *number;
            if (storytext::toLowerAscii(PriceCurrency) == "premium") {
                PriceValue =
                    context.Pricing.MupltiplyPremiumChoice(PriceValue, isUniqueCard, context.isWardrobe);
                currency = EShopSection::Hearts;
            }
        } else if (auto it = context.Variables.find(amount); it != context.Variables.end()) {
            PriceValue = it->second;
        } else {
            BadParse = true;
        }
    }
    EnoughResources = DiffType == EChoiceEntryPriceType::Plus ||
                      CheckChoiceCondition(context.Variables, PriceCurrency, PriceValue,
                                           EChoiceEntryCompareType::MoreOrEqual);
    if (BadParse) engine::log::error("CONDITION PARSE ERROR! " + std::string(script));
}

void ChoiceEntryWithPrice::RecountOddsResources(const StoryVariables& variables, int heartsBalance) {
    EnoughResources =
        CheckChoiceCondition(variables, PriceCurrency, PriceValue, EChoiceEntryCompareType::MoreOrEqual);
    oddsResourcesValue = heartsBalance - PriceValue;
}

std::string ChoiceEntryWithPrice::ConditionToString() const {
    return std::string(DiffType == EChoiceEntryPriceType::Minus ? "Стоимость: " : "Вы получите: ") +
           std::to_string(PriceValue) + " " + PriceCurrency;
}

ChoiceEntryWithMultiCondition::ChoiceEntryWithMultiCondition(std::string text, std::string_view script,
                                                             const StoryVariables& variables)
    : ChoiceEntry(std::move(text), EChoiceEntryType::WithMultiCondition), OrMode(contains(script, "||")) {
    std::string joined = storytext::replaceAll(storytext::replaceAll(script, "&&", "|"), "||", "|");
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        SubEntries.emplace_back(Text, std::string_view(joined).substr(start, end - start), variables);
        start = end + 1;
    }
    CompareResult = !OrMode;
    for (const auto& part : SubEntries) {
        BadParse = BadParse || part.BadParse;
        if (OrMode && part.CompareResult) CompareResult = true;
        if (!OrMode && !part.CompareResult) CompareResult = false;
    }
}

namespace {

bool isPlainScript(const std::string& script) {
    return script.empty() || contains(script, "timer;") || contains(script, "timer_5") ||
           contains(script, "Cards;") ||
           engine::number::parseInt(storytext::removeChars(script, "t;")).has_value();
}

} // namespace

namespace {

std::vector<BookObjectTexts> lookUpTexts(const std::vector<AJObjRef>& options, const IBookStrings& strings) {
    std::vector<BookObjectTexts> texts;
    texts.reserve(options.size());
    for (const AJObjRef& option : options) {
        const AJObjProps& props = option->Properties;
        const std::string& text = strings.GetBookLocalizString(props.Text);
        texts.push_back({&text, &strings.GetBookLocalizString(props.StageDirections),
                         &strings.GetBookLocalizString(props.MenuText), contains(text, "name")});
    }
    return texts;
}

} // namespace

DialogChoice::DialogChoice(std::string rootTechId, const std::vector<AJObjRef>& options,
                           const std::string& playerName, std::string speakerLocalizedName,
                           const AJMetaCharacterData& speakerData, const IBookStrings& strings,
                           const ChoiceBuildContext& context)
    : DialogChoice(std::move(rootTechId), lookUpTexts(options, strings), playerName, std::move(speakerLocalizedName),
                   speakerData, context) {}

DialogChoice::DialogChoice(std::string rootTechId, const std::vector<BookObjectTexts>& options,
                           const std::string& playerName, std::string speakerLocalizedName,
                           const AJMetaCharacterData& speakerData, const ChoiceBuildContext& context)
    : RootTechID(std::move(rootTechId)), SpeakerData(speakerData), SpeakerName(speakerData.DisplayName),
      SpeakerLocalizedName(std::move(speakerLocalizedName)) {
    for (size_t i = 0; i < options.size(); ++i) {
        std::string text =
            options[i].MayNamePlayer ? storytext::replaceAll(*options[i].Text, "pname", playerName) : *options[i].Text;
        const std::string& stage = *options[i].StageDirections;
        if (i == 0) {
            MenuText = *options[i].MenuText;
            if (contains(stage, "timer;") || contains(stage, "timer_5")) Type = EDialogChoiceType::WithTimer;
        }
        std::string script = storytext::removeAll(stage, DynamicReplaceContentHelper::EXPRESSION_SPEND_TICKET_SHORT);
        bool priced = contains(script, "-=") || contains(script, "+=");
        if (priced && contains(script, "Cards;")) script = storytext::removeAll(script, "Cards;");

        if (isPlainScript(script)) {
            Entries.push_back(std::make_shared<ChoiceEntry>(std::move(text)));
        } else if (priced) {
            Entries.push_back(std::make_shared<ChoiceEntryWithPrice>(
                std::move(text), script, static_cast<int>(i), MenuText.empty(), context));
        } else {
            size_t cut = std::min(script.find("&&"), script.find("||"));
            Entries.push_back(std::make_shared<ChoiceEntryWithCondition>(
                std::move(text), std::string_view(script).substr(0, cut), context.Variables));
        }
    }
}
