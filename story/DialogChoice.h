#pragma once
// A choice as the story engine resolves it from a fragment's successors and the reading
// screen shows it: one entry per option, plain, conditional or priced, and the wardrobe's
// items.
#include "story/ACondition.h"
#include "story/AJLinkerMeta.h"
#include "story/AJObj.h"
#include "story/BookObjectTexts.h"
#include "story/ChoiceOptionScript.h"
#include "story/PremiumPriceRule.h"
#include "story/StoryCurrencies.h"

#include <memory>
#include <string>
#include <vector>

class IBookStrings;

enum class EDialogChoiceType { Normal = 0, WithTimer = 1 };
enum class EChoiceEntryType { Normal = 0, WithCondition = 1, WithPrice = 2, WithMultiCondition = 3 };
enum class EChoiceEntryPriceType { Minus = 0, Plus = 1 };

// What the entries of one choice are judged against when the choice is built.
struct ChoiceBuildContext {
    const StoryVariables& Variables;
    PremiumPriceRule Pricing;
    bool isWardrobe = false; // the session marked this choice as the wardrobe
};

// A plain option, and the base of the other kinds (told apart by Type).
struct ChoiceEntry {
    std::string Text;
    EChoiceEntryType Type = EChoiceEntryType::Normal;

    ChoiceEntry() = default;
    explicit ChoiceEntry(std::string text, EChoiceEntryType type = EChoiceEntryType::Normal)
        : Text(std::move(text)), Type(type) {}
    virtual ~ChoiceEntry() = default;
    virtual std::string ConditionToString() const { return ""; }
};

struct ChoiceEntryWithCondition : ChoiceEntry {
    std::string CompareCurrency; // bare name: "premium", "keys" or a book currency
    EChoiceEntryCompareType CompareType = EChoiceEntryCompareType::Equal;
    int CompareValue = 0;
    int CompareDisplayValue = 0; // + 1 for ">", - 1 for "<"
    bool CompareResult = false;
    bool BadParse = false;

    ChoiceEntryWithCondition(std::string text, std::string_view script, const StoryVariables& variables);
    ChoiceEntryWithCondition(std::string text, const ChoiceScriptParts& script, const StoryVariables& variables);
    std::string ConditionToString() const override;
};

struct ChoiceEntryWithPrice : ChoiceEntry {
    std::string PriceCurrency;
    EChoiceEntryPriceType DiffType = EChoiceEntryPriceType::Minus;
    int PriceValue = 0;                        // for "premium" already priced by the premium rule
    EShopSection currency = EShopSection::VIP; // Hearts for a numeric "premium" amount
    bool EnoughResources = false;
    bool BadParse = false;
    int indexEntries = 0;
    int oddsResourcesValue = 0;
    bool isUniqueCard = false;

    ChoiceEntryWithPrice(std::string text, std::string_view script, int index, bool uniqueCard,
                         const ChoiceBuildContext& context);
    ChoiceEntryWithPrice(std::string text, const ChoiceScriptParts& script, int index, bool uniqueCard,
                         const ChoiceBuildContext& context);
    // Affordability against the flow variables, and what the hearts balance leaves.
    void RecountOddsResources(const StoryVariables& variables, int heartsBalance);
    std::string ConditionToString() const override;
};

// Complete, but options use only the first part of a compound script.
struct ChoiceEntryWithMultiCondition : ChoiceEntry {
    bool OrMode = false;
    std::vector<ChoiceEntryWithCondition> SubEntries;
    bool CompareResult = false;
    bool BadParse = false;

    ChoiceEntryWithMultiCondition(std::string text, std::string_view script, const StoryVariables& variables);
};

struct DialogChoice {
    std::string RootTechID;
    std::string MenuText;
    AJMetaCharacterData SpeakerData;
    std::string SpeakerName;
    std::string SpeakerLocalizedName;
    EDialogChoiceType Type = EDialogChoiceType::Normal;
    std::vector<std::shared_ptr<ChoiceEntry>> Entries;

    DialogChoice() = default;
    // One entry per option, in option order; the speaker is the first option's.
    DialogChoice(std::string rootTechId, const std::vector<AJObjRef>& options, const std::string& playerName,
                 std::string speakerLocalizedName, const AJMetaCharacterData& speakerData,
                 const IBookStrings& strings, const ChoiceBuildContext& context);
    // An option's strings and the script read from them, as the caller keeps them.
    using Option = ChoiceOption;
    // The same with the options' strings looked up and their scripts read by the caller.
    DialogChoice(std::string rootTechId, const std::vector<Option>& options, const std::string& playerName,
                 std::string speakerLocalizedName, const AJMetaCharacterData& speakerData,
                 const ChoiceBuildContext& context);

    // The entry as its kind, or null when it is of another kind.
    template <class T> T* EntryAs(size_t index) const { return dynamic_cast<T*>(Entries.at(index).get()); }
};

struct WardrobeEntry {
    int ClothID = -1;        // -1: the cloth the hero wears now
    int PriceInPremium = -1; // -1: free
    bool WasPaid = false;

    bool IsItCurrentCloth() const { return ClothID == -1; }
};
