// Building a choice from a fragment's successors: entry kinds read from each option's
// script, prices with the premium multiplier, conditions, gains and the odds left.
#include "story/DialogChoice.h"

#include "FlowBuilders.h"
#include "story/BookFiles.h"

#include <gtest/gtest.h>

namespace {

// build() turns a list of scripts into a DialogChoice: options() fills the string tables, then the
// constructor gets them with the variables, the pricing and the speaker. GoogleTest makes a new
// fixture object for each test, so a changed balance ends with its test, but within one test it
// carries over from row to row.
class ChoiceTest : public ::testing::Test {
  protected:
    BookContentFiles strings;
    StoryVariables variables = {
        {"Currency.Premium", 10}, {"Currency.Gold", 5}, {"Currency.Cost", 7}, {"Currency.Keys", 1}};
    // PriceEntries uses the three multipliers in turn: 1.5 for a plain option, 2.5 for a card, 3
    // for the wardrobe. Changing the 1.5 also moves the 30 in the recounting test.
    PremiumPriceRule pricing{true, 1.5f, 2.5f, 3.f};
    AJMetaCharacterData speaker{"ch1", "name_key", "Hero", "atlas", "Main"};

    // Options opt0..optN with texts "text i" and the given scripts; option 0 asks `menu`.
    std::vector<AJObjRef> options(const std::vector<std::string>& scripts,
                                  const std::string& menu = "Which way?") {
        std::vector<AJObjRef> list;
        strings.ChapterStrings.Data["menu_key"] = menu;
        for (size_t i = 0; i < scripts.size(); ++i) {
            std::string n = std::to_string(i);
            AJObj o = flowtest::fragment("opt" + n, "D", {});
            // The object only views its texts and this key is a temporary, so it is copied into
            // storage that lasts the whole run. The literal menu key below needs no copy.
            o.Properties.Text = flowtest::keep("text_" + n);
            o.Properties.StageDirections = flowtest::keep("sd_" + n);
            if (i == 0) o.Properties.MenuText = "menu_key";
            // The player's name replaces pname: with "Ann", option 1 reads "Go Ann way 1".
            strings.SharedStrings.Data["text_" + n] = "Go pname way " + n;
            strings.ChapterStrings.Data["sd_" + n] = scripts[i];
            list.push_back(std::make_shared<AJObj>(o));
        }
        return list;
    }
    DialogChoice build(const std::vector<std::string>& scripts, const std::string& menu = "Which way?",
                       bool wardrobe = false) {
        return DialogChoice("root_tech", options(scripts, menu), "Ann", "Hero Name", speaker, strings,
                            {variables, pricing, wardrobe});
    }
};

TEST_F(ChoiceTest, ChoiceCarriesQuestionSpeakerAndTextsWithThePlayerName) {
    DialogChoice choice = build({"", ""});
    EXPECT_EQ(choice.RootTechID, "root_tech");
    EXPECT_EQ(choice.MenuText, "Which way?");
    EXPECT_EQ(choice.SpeakerName, "name_key");
    EXPECT_EQ(choice.SpeakerLocalizedName, "Hero Name");
    EXPECT_EQ(choice.SpeakerData.AID, "ch1");
    EXPECT_EQ(choice.Type, EDialogChoiceType::Normal);
    ASSERT_EQ(choice.Entries.size(), 2u);
    EXPECT_EQ(choice.Entries[1]->Text, "Go Ann way 1");
}

// Only the script of option 0 decides: in the third row the timer is on option 1 and the choice
// stays Normal. The timer marks the whole choice, so the entry that carries it is still a Normal
// entry.
TEST_F(ChoiceTest, TimerOnTheFirstOptionMakesATimedChoice) {
    struct Case {
        std::vector<std::string> scripts;
        EDialogChoiceType type;
    };
    for (const Case& c : std::vector<Case>{{{"timer;", ""}, EDialogChoiceType::WithTimer},
                                           {{"timer_5", ""}, EDialogChoiceType::WithTimer},
                                           {{"", "timer;"}, EDialogChoiceType::Normal}}) {
        DialogChoice choice = build(c.scripts);
        EXPECT_EQ(choice.Type, c.type) << c.scripts[0];
        EXPECT_EQ(choice.Entries[0]->Type, EChoiceEntryType::Normal);
    }
}

// A price wins over the other commands in its script, before or after it: "Cards;" alone is
// Normal, but with "premium -= 2;" added the entry is WithPrice. A gain counts as a price too, and
// text that fits no known form falls through to WithCondition.
TEST_F(ChoiceTest, EntryKindComesFromTheOptionScript) {
    using K = EChoiceEntryType;
    struct Case {
        std::string script;
        K kind;
    };
    std::vector<Case> cases = {
        {"", K::Normal},
        {"Keys -= 1;", K::Normal},
        {"Cards;", K::Normal},
        {"t3;", K::Normal},
        {"12", K::Normal},
        {"timer;", K::Normal},
        {"Cards;premium -= 2;", K::WithPrice},
        {"premium -= 2;Keys -= 1;", K::WithPrice},
        {"gold += 5", K::WithPrice},
        {"gold > 4", K::WithCondition},
        {"t;", K::WithCondition}, // no number left: not a tutorial marker
        {"something odd", K::WithCondition},
    };
    for (const auto& c : cases) {
        DialogChoice choice = build({"", c.script});
        EXPECT_EQ(choice.Entries[1]->Type, c.kind) << c.script;
    }
}

TEST_F(ChoiceTest, PriceEntries) {
    struct Case {
        std::string script;
        std::string menu;
        bool wardrobe;
        int price;
        EShopSection currency;
        EChoiceEntryPriceType diff;
        bool enough, bad, card;
    };
    using P = EChoiceEntryPriceType;
    // VIP is what these rows expect when the price is not in hearts, as for gold or for an amount
    // given by a variable's name.
    const auto H = EShopSection::Hearts, none = EShopSection::VIP;
    // Halves go to the even number: 3 x 1.5 = 4.5 gives 4 and 3 x 2.5 = 7.5 gives 8, so rounding
    // halves up would break the 4. A variable as the amount skips the multiplier, and an unknown
    // name costs 0, which leaves EnoughResources true with BadParse set. The gold rows spend the
    // balance of 5 exactly, then one more.
    std::vector<Case> cases = {
        {"premium -= 2;", "Q", false, 3, H, P::Minus, true, false, false},  // 2 x 1.5
        {"premium -= 3;", "Q", false, 4, H, P::Minus, true, false, false},  // 4.5 to the even 4
        {"premium -= 3;", "", false, 8, H, P::Minus, true, false, true},    // card: 7.5 to the even 8
        {"premium -= 2;", "Q", true, 6, H, P::Minus, true, false, false},   // wardrobe
        {"PREMIUM -= 8", "Q", false, 12, H, P::Minus, false, false, false}, // 12 > 10 hearts
        {"Cards;premium -= 2;", "Q", false, 3, H, P::Minus, true, false, false},
        {"premium -= Currency.Cost", "Q", false, 7, none, P::Minus, true, false, false}, // unpriced
        {"premium -= Nope", "Q", false, 0, none, P::Minus, true, true, false},
        {"gold -= 5", "Q", false, 5, none, P::Minus, true, false, false},
        {"gold -= 6", "Q", false, 6, none, P::Minus, false, false, false},
        {"gold += 50", "Q", false, 50, none, P::Plus, true, false, false}, // a gain is always affordable
        {"premium += 2", "Q", false, 3, H, P::Plus, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + " menu '" + c.menu + "'");
        DialogChoice choice = build({c.script, ""}, c.menu, c.wardrobe);
        auto* entry = choice.EntryAs<ChoiceEntryWithPrice>(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->PriceValue, c.price);
        EXPECT_EQ(entry->currency, c.currency);
        EXPECT_EQ(entry->DiffType, c.diff);
        EXPECT_EQ(entry->EnoughResources, c.enough);
        EXPECT_EQ(entry->BadParse, c.bad);
        EXPECT_EQ(entry->isUniqueCard, c.card);
        EXPECT_EQ(entry->indexEntries, 0);
    }
    DialogChoice second = build({"", "premium -= 2"});
    EXPECT_EQ(second.EntryAs<ChoiceEntryWithPrice>(1)->indexEntries, 1);
    EXPECT_EQ(second.EntryAs<ChoiceEntryWithCondition>(1), nullptr);
}

// The balance goes in twice, as a variable and as the second argument, and the two must agree. The
// price stays 20 x 1.5 = 30: with 20 hearts the odds are 20 - 30 = -10, with 30 they reach 0 and
// the entry becomes affordable.
TEST_F(ChoiceTest, RecountingOddsFollowsTheBalance) {
    variables["Currency.Premium"] = 20;
    DialogChoice choice = build({"premium -= 20", ""}); // 30 with the multiplier
    auto* entry = choice.EntryAs<ChoiceEntryWithPrice>(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->EnoughResources);
    entry->RecountOddsResources(variables, 20);
    EXPECT_EQ(entry->oddsResourcesValue, -10);
    variables["Currency.Premium"] = 30;
    entry->RecountOddsResources(variables, 30);
    EXPECT_TRUE(entry->EnoughResources);
    EXPECT_EQ(entry->oddsResourcesValue, 0);
    EXPECT_EQ(entry->ConditionToString(), "Стоимость: 30 premium");
}

TEST_F(ChoiceTest, ConditionEntries) {
    using C = EChoiceEntryCompareType;
    struct Case {
        std::string script;
        int gold;
        C type;
        int value, display;
        bool result, bad;
    };
    // The display value is the nearest whole number that passes: > 4 shows 5, < 4 shows 3, the
    // other comparisons show their own value. An unknown name on the right reads as 0, so 5 >= 0
    // holds although BadParse is set. A single = is no comparison, so the value stays 0 and the
    // result false.
    std::vector<Case> cases = {
        {"gold > 4", 5, C::More, 4, 5, true, false},
        {"gold > 4", 4, C::More, 4, 5, false, false},
        {"gold < 4", 3, C::Less, 4, 3, true, false},
        {"gold >= 5;", 5, C::MoreOrEqual, 5, 5, true, false},
        {"gold == Currency.Cost", 7, C::Equal, 7, 7, true, false},
        {"gold >= 2 && gold == 100", 5, C::MoreOrEqual, 2, 2, true, false}, // judged by the first alone
        {"gold == 100 || gold >= 2", 5, C::Equal, 100, 100, false, false},
        {"gold >= Nope", 5, C::MoreOrEqual, 0, 0, true, true},
        {"gold = 5", 5, C::Equal, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script + " with gold " + std::to_string(c.gold));
        variables["Currency.Gold"] = c.gold;
        DialogChoice choice = build({"", c.script});
        auto* entry = choice.EntryAs<ChoiceEntryWithCondition>(1);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->CompareCurrency, c.bad && c.script == "gold = 5" ? "" : "gold");
        EXPECT_EQ(entry->CompareType, c.type);
        EXPECT_EQ(entry->CompareValue, c.value);
        EXPECT_EQ(entry->CompareDisplayValue, c.display);
        EXPECT_EQ(entry->CompareResult, c.result);
        EXPECT_EQ(entry->BadParse, c.bad);
    }
}

// Unlike the single condition entry, which is judged by its first comparison, this one joins the
// results of its parts. With 5 gold, gold > 100 fails and gold > 1 holds, so the || text passes
// and the && text does not. One part without a comparison makes the whole entry a bad parse.
TEST(ChoiceEntryWithMultiCondition, JudgesEveryPart) {
    StoryVariables vars = {{"Currency.Gold", 5}};
    ChoiceEntryWithMultiCondition anyOf("t", "gold > 100 || gold > 1", vars);
    EXPECT_TRUE(anyOf.OrMode);
    EXPECT_TRUE(anyOf.CompareResult);
    ChoiceEntryWithMultiCondition allOf("t", "gold > 100 && gold > 1", vars);
    EXPECT_FALSE(allOf.CompareResult);
    EXPECT_EQ(allOf.SubEntries.size(), 2u);
    EXPECT_FALSE(allOf.BadParse);
    ChoiceEntryWithMultiCondition broken("t", "gold > 1 && gold", vars);
    EXPECT_TRUE(broken.BadParse);
    EXPECT_EQ(allOf.ConditionToString(), "");
}

TEST(WardrobeEntry, MinusOneIsTheCurrentCloth) {
    EXPECT_TRUE(WardrobeEntry{}.IsItCurrentCloth());
    EXPECT_FALSE((WardrobeEntry{3, 10, false}).IsItCurrentCloth());
}

} // namespace
