/*
 * Turns a choice's options into entries and judges each against the story variables as it is
 * built. Strings and scripts are looked up first, then one entry is made per option by the
 * script's kind. Condition and price entries take an already split script and keep the verdict in
 * their own fields; a script that cannot be read is logged and flagged by BadParse instead of
 * stopping the build. A price can be judged again through RecountOddsResources, while a condition
 * keeps its first result.
 */
#include "story/DialogChoice.h"

#include "engine/base/Log.h"
#include "story/ScriptText.h"
#include "story/StorySeams.h"

using storytext::contains;

namespace {

// The operand of an option script: a literal, or the full name of a story variable.
bool readOperand(const ChoiceScriptParts& script, const StoryVariables& variables, int& value) {
    // A number wins over a variable; on failure value is left untouched, so the caller's default
    // stays.
    if (script.Number) {
        value = *script.Number;
        return true;
    }
    auto it = variables.find(script.Right);
    if (it == variables.end()) return false;
    value = it->second;
    return true;
}

} // namespace

ChoiceEntryWithCondition::ChoiceEntryWithCondition(std::string text, std::string_view script,
                                                   const StoryVariables& variables)
    : ChoiceEntryWithCondition(std::move(text), ChoiceScriptParts(script, ComparisonOperators()), variables) {}

ChoiceEntryWithCondition::ChoiceEntryWithCondition(std::string text, const ChoiceScriptParts& script,
                                                   const StoryVariables& variables)
    : ChoiceEntry(std::move(text), EChoiceEntryType::WithCondition) {
    if (!script.Split) {
        BadParse = true;
    } else {
        CompareCurrency = script.Left;
        // The place in ComparisonOperators() is cast straight to the enum, so that list and
        // EChoiceEntryCompareType must keep the same order.
        CompareType = static_cast<EChoiceEntryCompareType>(script.Operator);
        BadParse = !readOperand(script, variables, CompareValue);
    }
    CompareDisplayValue = CompareValue;
    // For whole numbers "> 5" means at least 6 and "< 5" at most 4, so those are shown;
    // CompareValue stays 5 for the check.
    if (CompareType == EChoiceEntryCompareType::More) CompareDisplayValue = CompareValue + 1;
    if (CompareType == EChoiceEntryCompareType::Less) CompareDisplayValue = CompareValue - 1;
    // Without an operator there is nothing to compare; the option stays locked.
    if (script.Split) CompareResult = CheckArticyCondition(variables, script.Variable, CompareValue, CompareType);
    if (BadParse) engine::log::error("CONDITION PARSE ERROR! " + script.Script);
}

std::string ChoiceEntryWithCondition::ConditionToString() const {
    return "Условие: " + CompareCurrency + " " + CompareTypeName(CompareType) + " " +
           std::to_string(CompareValue);
}

ChoiceEntryWithPrice::ChoiceEntryWithPrice(std::string text, std::string_view script, int index, bool uniqueCard,
                                           const ChoiceBuildContext& context)
    : ChoiceEntryWithPrice(std::move(text), ChoiceScriptParts(script, PriceOperators()), index, uniqueCard, context) {}

ChoiceEntryWithPrice::ChoiceEntryWithPrice(std::string text, const ChoiceScriptParts& script, int index,
                                           bool uniqueCard, const ChoiceBuildContext& context)
    : ChoiceEntry(std::move(text), EChoiceEntryType::WithPrice), indexEntries(index),
      isUniqueCard(uniqueCard) {
    if (!script.Split) {
        BadParse = true;
    } else {
        // Place 0 is "-=" and place 1 is "+=", matching Minus and Plus; reordering
        // PriceOperators() would swap costs and gains.
        DiffType = static_cast<EChoiceEntryPriceType>(script.Operator);
        PriceCurrency = script.Left;
        if (script.Number) {
            PriceValue = *script.Number;
            // The premium rule applies to a literal amount only; an amount read from a variable is
            // taken as it stands and leaves currency at VIP.
            if (script.Premium) {
                PriceValue =
                    context.Pricing.MupltiplyPremiumChoice(PriceValue, isUniqueCard, context.isWardrobe);
                currency = EShopSection::Hearts;
            }
        } else if (auto it = context.Variables.find(script.Right); it != context.Variables.end()) {
            PriceValue = it->second;
        } else {
            BadParse = true;
        }
    }
    // A gain needs no funds. A cost is compared after the premium rule has set PriceValue, so the
    // final price must be covered: 15 against 10 held fails.
    EnoughResources = DiffType == EChoiceEntryPriceType::Plus ||
                      CheckArticyCondition(context.Variables, script.Variable, PriceValue,
                                           EChoiceEntryCompareType::MoreOrEqual);
    if (BadParse) engine::log::error("CONDITION PARSE ERROR! " + script.Script);
}

// Uses the price fixed at construction and refreshes only the verdict and the remainder, which
// goes negative on a shortfall: a balance of 10 and a price of 15 give -5.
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
    // One bar per separator lets a single find cut both kinds; a "||" left whole would yield an
    // empty part between its bars, which has no operator and sets BadParse.
    std::string joined = storytext::replaceAll(storytext::replaceAll(script, "&&", "|"), "||", "|");
    size_t start = 0;
    // The <= also admits a start at the very end, so an empty script still gives one part and
    // SubEntries is never empty. "a>1|b<2" has 7 characters: parts start at 0 and 4, then start is
    // 8 and the loop ends.
    while (start <= joined.size()) {
        size_t end = joined.find('|', start);
        if (end == std::string::npos) end = joined.size();
        SubEntries.emplace_back(Text, std::string_view(joined).substr(start, end - start), variables);
        start = end + 1;
    }
    // Starts from the neutral value: true until a part fails for "and", false until one holds for
    // "or". The loop has no early exit because BadParse is gathered from all parts.
    CompareResult = !OrMode;
    for (const auto& part : SubEntries) {
        BadParse = BadParse || part.BadParse;
        if (OrMode && part.CompareResult) CompareResult = true;
        if (!OrMode && !part.CompareResult) CompareResult = false;
    }
}

namespace {

// Keeps the addresses of the strings, so the references that strings returns must stay valid until
// the choice is built.
std::vector<DialogChoice::Option> lookUpOptions(const std::vector<AJObjRef>& options, const IBookStrings& strings) {
    std::vector<DialogChoice::Option> looked;
    looked.reserve(options.size());
    for (const AJObjRef& option : options) {
        const AJObjProps& props = option->Properties;
        const std::string& text = strings.GetBookLocalizString(props.Text);
        const std::string& stage = strings.GetBookLocalizString(props.StageDirections);
        // Testing for "name" is a cheap filter for "pname", which contains it; a false hit only
        // costs a replace that changes nothing.
        looked.push_back({{&text, &stage, &strings.GetBookLocalizString(props.MenuText), contains(text, "name")},
                          std::make_shared<const ChoiceOptionScript>(stage)});
    }
    return looked;
}

} // namespace

DialogChoice::DialogChoice(std::string rootTechId, const std::vector<AJObjRef>& options,
                           const std::string& playerName, std::string speakerLocalizedName,
                           const AJMetaCharacterData& speakerData, const IBookStrings& strings,
                           const ChoiceBuildContext& context)
    : DialogChoice(std::move(rootTechId), lookUpOptions(options, strings), playerName,
                   std::move(speakerLocalizedName), speakerData, context) {}

DialogChoice::DialogChoice(std::string rootTechId, const std::vector<Option>& options,
                           const std::string& playerName, std::string speakerLocalizedName,
                           const AJMetaCharacterData& speakerData, const ChoiceBuildContext& context)
    : RootTechID(std::move(rootTechId)), SpeakerData(speakerData), SpeakerName(speakerData.DisplayName),
      SpeakerLocalizedName(std::move(speakerLocalizedName)) {
    Entries.reserve(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        const BookObjectTexts& texts = options[i].Texts;
        const ChoiceOptionScript& script = *options[i].Script;
        std::string text = texts.MayNamePlayer ? storytext::replaceAll(*texts.Text, "pname", playerName) : *texts.Text;
        // Must come before the entries are made: every priced option, the first included, passes
        // MenuText.empty() as its uniqueCard.
        if (i == 0) {
            MenuText = *texts.MenuText;
            if (script.StartsTimer) Type = EDialogChoiceType::WithTimer;
        }
        switch (script.Type) {
        case ChoiceOptionScript::Kind::Plain:
            Entries.push_back(std::make_shared<ChoiceEntry>(std::move(text)));
            break;
        case ChoiceOptionScript::Kind::Priced:
            Entries.push_back(std::make_shared<ChoiceEntryWithPrice>(std::move(text), script.Parts, static_cast<int>(i),
                                                                     MenuText.empty(), context));
            break;
        case ChoiceOptionScript::Kind::Condition:
            Entries.push_back(
                std::make_shared<ChoiceEntryWithCondition>(std::move(text), script.Parts, context.Variables));
            break;
        }
    }
}
