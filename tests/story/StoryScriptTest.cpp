// The story script: parsing assignments and comparisons, applying them to the story
// variables (premium, karma, negative currencies), the keyword statements and the effects
// an instruction object reports, and condition objects.
#include "story/StoryScript.h"

#include "engine/base/Log.h"
#include "story/AJFlowPlayer.h"
#include "story/BookFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// General.B serves as a variable operand, General.Zero as a divisor of 0, and the absence of any
// Unknown.* name is what the failing cases rely on. Returned by value, so a test may change its
// copy.
StoryVariables sampleVariables() {
    return {{"General.A", 10},    {"General.B", 4},      {"General.Zero", 0},        {"Currency.Premium", 50},
            {"Currency.Gold", 3}, {"Currency.Karma", 5}, {"Actions.OpenWardrobe", 0}};
}

struct ParseCase {
    std::string text;
    bool bad;
    std::string variable;
    DInstuctionAction action;
    int value;
    DInstuctionVarType type;
};

// Names are case-sensitive, blanks and closing semicolons are dropped, and true or false is
// accepted with "=" alone. A failed parse still keeps the variable name as far as it was read,
// whereas a text without an operator leaves it empty.
TEST(AInstructionParse, EveryStatementFormAndItsFailures) {
    using A = DInstuctionAction;
    using T = DInstuctionVarType;
    // The last entry fails because its operand does not fit 32 bits. In General.A=General.B the
    // value is 4, the content of the second variable at the time of parsing.
    std::vector<ParseCase> cases = {
        {"General.A += 5;", false, "General.A", A::Plus, 5, T::Integer},
        {"  General.A -= 2  ", false, "General.A", A::Minus, 2, T::Integer},
        {"General.A /= 2", false, "General.A", A::Divide, 2, T::Integer},
        {"General.A = 7;;", false, "General.A", A::Equal, 7, T::Integer},
        {"General.A += -4", false, "General.A", A::Plus, -4, T::Integer},
        {"General.A=General.B", false, "General.A", A::Equal, 4, T::Integer},
        {"General.A = true", false, "General.A", A::Equal, 1, T::Boolean},
        {"General.A = False", false, "General.A", A::Equal, 0, T::Boolean},
        {"General.A += true", true, "General.A", A::Plus, 1, T::Boolean},
        {"General.A -= false", true, "General.A", A::Minus, 0, T::Boolean},
        {"General.A = Unknown.X", true, "General.A", A::Equal, 0, T::Integer},
        {"Unknown.X = 1", true, "Unknown.X", A::Equal, 0, T::Integer},
        {"general.a = 1", true, "general.a", A::Equal, 0, T::Integer},
        {"General.A 5", true, "", A::Minus, 0, T::Integer},
        {"General.A /= 0", true, "General.A", A::Divide, 0, T::Integer},
        {"General.A /= General.Zero", true, "General.A", A::Divide, 0, T::Integer},
        {"General.A += 99999999999", true, "General.A", A::Plus, 0, T::Integer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::log::Capture capture;
        AInstruction ins(c.text, sampleVariables());
        EXPECT_EQ(ins.BadParse, c.bad);
        // Checked in both directions: a failed parse must log the error and a good one must not.
        EXPECT_EQ(capture.contains(engine::log::Level::Error, "INSTRUCTION PARSE ERROR!"), c.bad);
        EXPECT_EQ(ins.Variable, c.variable);
        // Without a variable name no operator was found, so the action has no meaning to compare.
        if (!c.variable.empty()) {
            EXPECT_EQ(ins.ActionType, c.action);
        }
        // Value and type are compared for good parses only; what the table gives for failed ones
        // is not checked.
        if (!c.bad) {
            EXPECT_EQ(ins.Value, c.value);
            EXPECT_EQ(ins.VarType, c.type);
        }
    }
}

// The unique card and wardrobe factors take the place of the general multiplier and do not add to
// it: 3 x 2 = 6 and 3 x 3 = 9, although the multiplier is 1.5 in both cases. Exact halves go to
// the even number.
TEST(AInstructionParse, PremiumOperandsArePricedByTheirKind) {
    struct Case {
        std::string text;
        float multiplier;
        bool card, wardrobe;
        int value;
    };
    std::vector<Case> cases = {
        {"Currency.Premium -= 3", 1.5f, false, false, 4}, // 4.5 goes to the even 4
        {"Currency.Premium -= 3", 2.5f, false, false, 8}, // 7.5 goes to the even 8
        {"Currency.Premium -= 5", 1.5f, false, false, 8},
        {"Currency.Premium -= 3", 0.f, false, false, 3},          // a multiplier of 0 counts as 1
        {"Currency.Premium -= 3", 1.5f, true, false, 6},          // unique card: coefficient 2
        {"Currency.Premium -= 3", 1.5f, false, true, 9},          // wardrobe: multiplier 3
        {"Currency.Premium -= General.B", 1.5f, false, false, 4}, // a variable operand is not priced
        {"Currency.Gold -= 3", 1.5f, false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " x" + std::to_string(c.multiplier));
        InstructionPricing pricing;
        // The leading `true` switches the rule on, followed by the general multiplier, the unique
        // card factor and the wardrobe factor.
        pricing.Rule = {true, c.multiplier, 2.f, 3.f};
        pricing.isUniqueCard = c.card;
        pricing.isWardrobe = c.wardrobe;
        AInstruction ins(c.text, sampleVariables(), pricing);
        EXPECT_FALSE(ins.BadParse);
        EXPECT_EQ(ins.Value, c.value);
        EXPECT_EQ(ins.isUniqueCard, c.card);
    }
    // Only the multiplier is set and the switch keeps its default, so the price stays at 3 and
    // does not become 15.
    InstructionPricing noCatalogue;
    noCatalogue.Rule.PremiumChoicesCostMultiplier = 5;
    EXPECT_EQ(AInstruction("Currency.Premium -= 3", sampleVariables(), noCatalogue).Value, 3);
}

// "<=" and ">=" have to be recognised before "<" and ">"; otherwise "General.A <= 3" would split
// at "<" and leave "= 3" as the operand. An unknown left side fails beside a literal but passes
// beside a known variable.
TEST(ACondition, ParsesEachOperatorInOrderAndChecksTheVariable) {
    using C = EChoiceEntryCompareType;
    struct Case {
        std::string text;
        bool bad;
        std::string variable;
        C type;
        int value;
    };
    std::vector<Case> cases = {
        {"General.A == 10", false, "General.A", C::Equal, 10},
        {"General.A != 3;", false, "General.A", C::NonEqual, 3},
        {"General.A <= 3", false, "General.A", C::LessOrEqual, 3},
        {"General.A < 3", false, "General.A", C::Less, 3},
        {"General.A >= -3", false, "General.A", C::MoreOrEqual, -3},
        {"General.A > 3", false, "General.A", C::More, 3},
        {"General.A == true", false, "General.A", C::Equal, 1},
        {"General.A >= General.B", false, "General.A", C::MoreOrEqual, 4},
        {"Unknown.X == 1", true, "Unknown.X", C::Equal, 1},
        {"Unknown.X >= General.B", false, "Unknown.X", C::MoreOrEqual, 4},
        {"General.A >= Unknown.Y", true, "General.A", C::MoreOrEqual, 0},
        {"General.A = 3", true, "", C::Equal, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::log::Capture capture;
        ACondition cond(c.text, sampleVariables());
        EXPECT_EQ(cond.BadParse, c.bad);
        EXPECT_EQ(capture.contains("CONDITION PARSE ERROR!"), c.bad);
        EXPECT_EQ(cond.Variable, c.variable);
        // Unlike the instruction test, type and value are compared after failures too: Equal and 0
        // are what remains when no operator or no operand is found.
        EXPECT_EQ(cond.CompareType, c.type);
        EXPECT_EQ(cond.Value, c.value);
    }
}

// The two sides are read at different times. The operand becomes a number while parsing, whereas
// the variable on the left is looked up when the condition is checked.
TEST(ACondition, AVariableOperandIsTakenAtParseTime) {
    StoryVariables vars = sampleVariables();
    ACondition cond("General.A > General.B", vars);
    // If the operand were read late, the check would be 10 > 100 and fail; with the stored 4 it is
    // 10 > 4.
    vars["General.B"] = 100;
    EXPECT_EQ(cond.Value, 4);
    EXPECT_TRUE(CheckArticyCondition(vars, cond.Variable, cond.Value, cond.CompareType));
}

// The order of arguments matters for the four inequalities: `v` is the variable's value, `x` the
// operand. Equal numbers appear with "<=", ">=" and ">" to fix which of them include the limit.
TEST(CompareStoryValue, VariableOnTheLeftOperandOnTheRight) {
    using C = EChoiceEntryCompareType;
    struct Case {
        int v, x;
        C type;
        bool expected;
    };
    for (const Case& c : std::vector<Case>{{3, 3, C::Equal, true},
                                           {3, 4, C::Equal, false},
                                           {3, 4, C::NonEqual, true},
                                           {3, 4, C::LessOrEqual, true},
                                           {4, 4, C::LessOrEqual, true},
                                           {4, 3, C::Less, false},
                                           {3, 4, C::Less, true},
                                           {4, 4, C::MoreOrEqual, true},
                                           {3, 4, C::MoreOrEqual, false},
                                           {5, 4, C::More, true},
                                           {4, 4, C::More, false}}) {
        EXPECT_EQ(CompareStoryValue(c.v, c.x, c.type), c.expected)
            << c.v << " " << CompareTypeName(c.type) << " " << c.x;
    }
    StoryVariables vars = {{"Currency.Premium", 7}};
    // A choice names its currency by the short form. Both spellings lead to Currency.Premium, so
    // the prefix is added and the case of the first letter does not matter.
    EXPECT_TRUE(CheckChoiceCondition(vars, "premium", 7, C::Equal));
    EXPECT_TRUE(CheckChoiceCondition(vars, "Premium", 7, C::Equal));
    EXPECT_TRUE(CheckChoiceCondition(vars, "gold", 0, C::Equal)); // unknown reads 0
}

// A part that does not parse is left out and not counted as false: "Broken && General.A == 10" is
// decided by its second part alone. An empty expression, or an empty part after a closing "&&",
// therefore does not block the way.
TEST(ConditionExpression, AllOfUnlessAnyPartIsJoinedByOr) {
    struct Case {
        std::string expression;
        bool expected;
    };
    std::vector<Case> cases = {
        {"General.A == 10", true},
        {"General.A == 10 && General.B == 5", false},
        {"General.A == 10 || General.B == 5", true},
        {"General.A == 1 && General.B == 1 || General.B == 4", true}, // one "||" makes it any-of
        {"General.A == 1 || General.B == 1", false},
        {"Broken && Also broken", true},  // nothing counts in an all-of test
        {"Broken || Also broken", false}, // nor in an any-of test
        {"Broken && General.A == 10", true},
        {"Unknown.X == General.Zero", true}, // an unknown left side reads 0
        {"General.A == 10 &&", true},
        {"", true},
    };
    // One capture spans the whole table, so the check after the loop says that the broken parts
    // were logged somewhere in it, not by which case.
    engine::log::Capture capture;
    for (const auto& c : cases)
        EXPECT_EQ(CheckConditionExpression(c.expression, sampleVariables()), c.expected) << c.expression;
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "ERROR DURING PARSE CONDITION"));
}

// Keywords are searched for anywhere in the statement, with case observed and in a fixed order.
// That is why General.LEGEND counts as END while General.end does not, and why a name holding both
// Checkpoint and Restart is a checkpoint. Story variables must be named with this in mind.
TEST(StatementKinds, FirstKeywordFoundDecides) {
    using K = EStatementKind;
    struct Case {
        std::string statement;
        K kind;
    };
    std::vector<Case> cases = {
        {"Checkpoint", K::Checkpoint},
        {"General.Checkpoint_Restart = 1", K::Checkpoint},
        {"Restart", K::Restart},
        {"END", K::EndOfBook},
        {"General.LEGEND = 1", K::EndOfBook},
        {"General.end = 1", K::Assignment},
        {"pname", K::PlayerName},
        {"Actions.OpenWardrobe = true", K::Wardrobe},
        {"Actions.OpenWardrobe = false", K::Assignment},
        {"General.A += 1", K::Assignment},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyStatement(c.statement), c.kind) << c.statement;

    // Only the semicolon separates statements. Blanks around them and empty ones between double
    // semicolons are dropped.
    EXPECT_THAT(SplitInstructionExpression(" General.A += 1;\r\n General.B -= 2 ;;\n"),
                ElementsAre("General.A += 1", "General.B -= 2"));
    // Line breaks are removed and not treated as separators, so a missing semicolon glues two
    // lines into one statement.
    EXPECT_THAT(SplitInstructionExpression("General.A += 1\nGeneral.B += 2"),
                ElementsAre("General.A += 1General.B += 2"));
}

// No value means that the statement leaves the music alone, while Silence is a change in its own
// right. A Music.* word set to true without a match gives Silence, and so does setting any of them
// to false. Adventure is tried before Battle, which decides Adventure_Battle.
TEST(StatementKinds, MusicWords) {
    struct Case {
        std::string statement;
        std::optional<EMusicType> music;
    };
    std::vector<Case> cases = {
        {"Music.Drama = true", EMusicType::Drama},
        {"Music.Adventure_Battle = true", EMusicType::Adventure},
        {"Music.Battle = true", EMusicType::Battle},
        {"Music.Fear = true", EMusicType::Fear},
        {"Music.Romance = true", EMusicType::Romantic},
        {"Music.Something = true", EMusicType::Silence},
        {"Music.Drama = false", EMusicType::Silence},
        {"Music.Silence = 1", EMusicType::Silence},
        {"Music.Drama = 1", std::nullopt},
        {"Sound.Drama = true", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MusicChangeOf(c.statement), c.music) << c.statement;
}

// An instruction object run against a real flow player, with its neighbours recorded.
class ScriptRun : public ::testing::Test,
                  public IStoryScriptEffects,
                  public IFlowPlayerHost,
                  public IStoryEconomy,
                  public IStoryAnalytics {
  protected:
    // Must stay declared ahead of `player`, which is given its address and so needs it to be
    // constructed first and destroyed last.
    BookContentFiles book;
    // The fixture passes itself as the neighbours, so whatever the player reports lands in the
    // same `log` as the effects of the instruction.
    AJFlowPlayer player{{&book, this, this, nullptr}};
    // One list for all callbacks, which lets a test check their order across interfaces, for
    // instance that the economy is asked before a plate is shown.
    std::vector<std::string> log;
    // Empty unless a test sets it; Currency.Karma is then handled like any other currency, without
    // a top limit.
    std::optional<KarmaIndicator> karma;
    bool rewardMark = false;
    bool skipNext = false;
    InstructionPricing pricing;
    engine::log::Capture quiet;

    // The tests with tables call this again for each case to put the variables back to their
    // starting values. It does not touch `log`, `hearts`, `pricing` or the marks, so those must be
    // reset by the test itself.
    void SetUp() override {
        book.Base.GlobalVariables = {
            {"Currency",
             "",
             {{"Gold", "Integer", "3", ""},
              {"Karma", "Integer", "5", ""},
              {"HideCurrencyX", "Integer", "0", ""}}},
            {"General", "", {{"A", "Integer", "10", ""}, {"Big", "Integer", "2147483600", ""}}},
            {"Remember", "", {{"Choice1", "Boolean", "false", ""}}},
            {"Cards", "", {{"Card1", "Boolean", "false", ""}}},
            {"Location", "", {{"loc", "Integer", "0", ""}}},
            {"Music", "", {{"Drama", "Boolean", "false", ""}}},
            {"Actions", "", {{"OpenWardrobe", "Boolean", "false", ""}}},
        };
        // The middle number is the premium balance and has to agree with the initial `hearts`, or
        // the story and the economy would start apart.
        player.Init("Book1", this, {}, {}, {2, 50, 0});
    }
    EInstructionOutcome run(const std::string& expression) {
        return RunInstruction(player, expression, *this);
    }
    int value(const std::string& name) const { return player.GetVariableValueByName(name); }

    // IStoryScriptEffects
    void OnCheckpoint() override { log.push_back("checkpoint"); }
    void OnRestart() override { log.push_back("restart"); }
    void OnEndOfBook() override { log.push_back("end"); }
    void OnOpenWardrobe() override { log.push_back("wardrobe"); }
    InstructionPricing GetInstructionPricing() const override { return pricing; }
    // Works once and only for a premium statement; others pass by without using up the mark.
    bool SkipInstruction(const AInstruction& ins) override {
        if (!skipNext || ins.Variable.find("Currency.Premium") == std::string::npos) return false;
        skipNext = false;
        return true;
    }
    void OnCurrencyChanged(const std::string& v, int delta) override {
        log.push_back("plate " + v + " " + std::to_string(delta));
    }
    void OnRemember() override { log.push_back("remember"); }
    void OnCard(const std::string& v) override { log.push_back("card " + v); }
    void OnLocation(int id) override { log.push_back("location " + std::to_string(id)); }
    void OnMusic(EMusicType m) override { log.push_back("music " + std::to_string(static_cast<int>(m))); }
    // IFlowPlayerHost
    void EndCurrentChapter() override {}
    std::string GetBookID() const override { return "Book1"; }
    int GetCurrentChapterN() const override { return 2; }
    std::string GetCurrentChapterVersion() const override { return "v3"; }
    std::optional<KarmaIndicator> GetKarmaIndicator() const override { return karma; }
    bool IsRewardButtonMarked() const override { return rewardMark; }
    // Half the price: a premium operand of 5 becomes 2.5 and is charged as 2.
    float GetCostRewardButtonChoise() const override { return 0.5f; }
    void ClearRewardButtonMark() override { rewardMark = false; }
    // IStoryEconomy: the balance comes back into the flow as the accounting does it, which
    // refuses a spend the balance does not cover.
    int hearts = 50;
    bool UseCurrencies(EShopSection section, int amount) override {
        // Logged ahead of the check, so a refused spend still leaves its "use" entry, and the
        // missing plate after it is what shows the refusal.
        log.push_back("use " + std::to_string(static_cast<int>(section)) + " " + std::to_string(amount));
        // The sum is a plain int, so a test with extreme amounts has to choose `hearts` such that
        // it fits.
        if (hearts + amount < 0) return false;
        hearts += amount;
        // This is how the new balance reaches Currency.Premium: the variable is set from the
        // balance, not by the instruction's own arithmetic.
        player.SetPremiumVars({2, hearts, 0});
        return true;
    }
    // IStoryAnalytics
    void SendNegativeVariableEvent(const std::string& book, const std::string& version,
                                   const std::string& name, int v, const std::string& tech) override {
        // The technical name comes last and is empty when no object is loaded, which explains the
        // blank at the end of the expected entries.
        log.push_back("negative " + book + " " + version + " " + name + " " + std::to_string(v) + " " + tech);
    }
};

// Division sends halves upwards, unlike the pricing: 10 / 4 = 2.5 gives 3 and -5 / 2 = -2.5 gives
// -2. Sums stop at the 32-bit limit, so 2147483600 + 100 becomes 2147483647. A plate shows the
// operand and not the difference, hence 2 for Gold /= 2 although gold went from 3 to 2.
TEST_F(ScriptRun, AssignmentsChangeVariablesAndReportTheirEffect) {
    struct Case {
        std::string expression;
        std::string variable;
        int expected;
        std::vector<std::string> log;
    };
    // Gold -= 5 shows the whole path for a currency: 3 - 5 = -2 is reported to analytics as it is,
    // the variable is then stored as 0, and the plate still shows -5. Plain assignment to a
    // currency shows no plate, nor does a name containing HideCurrency.
    std::vector<Case> cases = {
        {"General.A += 5;", "General.A", 15, {}},
        {"General.A -= 12;", "General.A", -2, {}}, // only currencies stop at 0
        {"General.A = General.Big;", "General.A", 2147483600, {}},
        {"General.Big += 100;", "General.Big", 2147483647, {}},
        {"General.A /= 4;", "General.A", 3, {}}, // 2.5 up to 3
        {"General.A = -5; General.A /= 2", "General.A", -2, {}},
        {"Currency.Gold += 4", "Currency.Gold", 7, {"plate Currency.Gold 4"}},
        {"Currency.Gold /= 2", "Currency.Gold", 2, {"plate Currency.Gold 2"}},
        {"Currency.Gold = 9", "Currency.Gold", 9, {}},
        {"Currency.Gold -= 5",
         "Currency.Gold",
         0,
         {"negative Book1 v3 Currency.Gold -2 ", "plate Currency.Gold -5"}},
        {"Currency.HideCurrencyX += 2", "Currency.HideCurrencyX", 2, {}},
        {"Remember.Choice1 = true", "Remember.Choice1", 1, {"remember"}},
        {"Cards.Card1 = true", "Cards.Card1", 1, {"card Cards.Card1"}},
        {"Location.loc = 3", "Location.loc", 3, {"location 3"}},
        {"Music.Drama = true", "Music.Drama", 1, {"music 3"}},
        {"Music.Missing = true", "Music.Drama", 0, {"music 0"}}, // the parse fails, the music changes
        {"Music.Drama = 1", "Music.Drama", 1, {}},
        {"General.A /= 0; General.A += 1", "General.A", 11, {}},
        {"Nonsense; General.A += 1", "General.A", 11, {}},
        {"Actions.OpenWardrobe = false", "Actions.OpenWardrobe", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // Starts each case from the same table; otherwise General.A would carry over from one
        // expression to the next.
        SetUp();
        log.clear();
        EXPECT_EQ(run(c.expression), EInstructionOutcome::Finished);
        EXPECT_EQ(value(c.variable), c.expected);
        EXPECT_EQ(log, c.log);
    }
}

// General.A tells how far the list ran. A checkpoint or the player's name lets the rest go on,
// giving 11, while END and the wardrobe stop it: a statement behind them leaves no trace.
TEST_F(ScriptRun, KeywordStatements) {
    struct Case {
        std::string expression;
        EInstructionOutcome outcome;
        std::vector<std::string> log;
        int a; // General.A afterwards
    };
    std::vector<Case> cases = {
        {"Checkpoint; General.A += 1", EInstructionOutcome::Finished, {"checkpoint"}, 11},
        {"Restart;", EInstructionOutcome::Finished, {"restart"}, 10},
        {"General.A += 1; END; General.A += 1", EInstructionOutcome::EndOfBook, {"end"}, 11},
        {"General.LEGEND += 1; General.A += 1", EInstructionOutcome::EndOfBook, {"end"}, 10},
        {"pname; General.A += 1", EInstructionOutcome::Finished, {}, 11},
        {"Actions.OpenWardrobe = true; General.A += 1",
         EInstructionOutcome::OpenedWardrobe,
         {"wardrobe"},
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        SetUp();
        log.clear();
        EXPECT_EQ(run(c.expression), c.outcome);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(value("General.A"), c.a);
    }
}

// Premium belongs to the economy, so just += and -= have a meaning. "=" and "/=" are rejected with
// an error and change nothing, and a spend beyond the balance is asked for but refused.
TEST_F(ScriptRun, PremiumIsSpentOrCreditedThroughTheEconomyNeverSet) {
    struct Case {
        std::string expression;
        std::vector<std::string> log;
        int hearts;
    };
    std::vector<Case> cases = {
        {"Currency.Premium -= 20; Music.Drama = true",
         {"use 1 -20", "plate Currency.Premium -20", "music 3"},
         30},
        {"Currency.Premium += 5", {"use 1 5", "plate Currency.Premium 5"}, 55},
        {"Currency.Premium = 5", {}, 50},
        {"Currency.Premium /= 2", {}, 50},
        {"Currency.Premium -= 60", {"use 1 -60"}, 50}, // refused: nothing spent, nothing shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        SetUp();
        hearts = 50;
        log.clear();
        // A capture per case, so that an error logged for one expression is not found again when
        // the next is checked.
        engine::log::Capture capture;
        run(c.expression);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(value("Currency.Premium"), c.hearts);
        // The empty log stands for the two rejected operators. A refused spend has its "use" entry
        // and must not log this error.
        EXPECT_EQ(capture.contains(engine::log::Level::Error, "premium"), c.log.empty());
    }
}

// Negating -2147483648 gives 2147483648, one more than an int can hold, so it is computed in 64
// bits and cut to 2147483647. With += the sum is 3 - 2147483648 = -2147483645, which is reported
// before the currency is set to 0.
TEST_F(ScriptRun, CurrencyArithmeticRunsIn64BitsAndIsClampedToThe32BitRange) {
    struct Case {
        std::string expression;
        std::vector<std::string> log;
        std::string variable;
        int expected;
    };
    const std::string min = "-2147483648";
    std::vector<Case> cases = {
        {"Currency.Gold -= " + min, {"plate Currency.Gold 2147483647"}, "Currency.Gold", 2147483647},
        {"Currency.Gold += " + min,
         {"negative Book1 v3 Currency.Gold -2147483645 ", "plate Currency.Gold -2147483648"},
         "Currency.Gold",
         0},
        {"Currency.Premium -= " + min,
         {"use 1 2147483647", "plate Currency.Premium 2147483647"},
         "Currency.Premium",
         2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        SetUp();
        // Zero and not 50, because the fixture's own int sum of balance and 2147483647 would
        // overflow with anything above 0.
        hearts = 0;
        // Brings the flow in line with the changed balance, since SetUp() has just put 50 there.
        player.SetPremiumVars({2, hearts, 0});
        log.clear();
        run(c.expression);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(value(c.variable), c.expected);
    }
}

// The first statement skips the economy but keeps its plate; the second finds the mark used up and
// is charged, so the balance is 50 - 3 = 47.
TEST_F(ScriptRun, AnAlreadyPaidPremiumChoiceIsNotChargedAgainButStillShown) {
    skipNext = true;
    run("Currency.Premium -= 20; Currency.Premium -= 3");
    EXPECT_THAT(log, ElementsAre("plate Currency.Premium -20", "use 1 -3", "plate Currency.Premium -3"));
    EXPECT_EQ(value("Currency.Premium"), 47);
}

// The economy and the plate both see the priced amount: 3 x 1.5 = 4.5, which goes to the even 4.
// The card and wardrobe factors of 1 have no part in it.
TEST_F(ScriptRun, PremiumStatementsArePricedWhenParsed) {
    pricing.Rule = {true, 1.5f, 1.f, 1.f};
    run("Currency.Premium -= 3");
    EXPECT_THAT(log, ElementsAre("use 1 -4", "plate Currency.Premium -4"));
}

// The mark holds for one premium statement: the first is charged 5 x 0.5 = 2.5, rounded to 2, and
// the second its full 5.
TEST_F(ScriptRun, RewardButtonCorrectsThePremiumOperandOnceAndIsCleared) {
    rewardMark = true;
    run("Currency.Premium -= 5; Currency.Premium -= 5");
    EXPECT_THAT(
        log, ElementsAre("use 1 -2", "plate Currency.Premium -2", "use 1 -5", "plate Currency.Premium -5"));
    EXPECT_FALSE(rewardMark);
}

// Karma is limited on both sides before it is stored: 5 + 10 = 15 is cut to 8, and 8 - 20 = -12 to
// 0. The limit comes ahead of the check for negative currencies, so there is no "negative" entry,
// while the plate keeps the full -20.
TEST_F(ScriptRun, KarmaStaysWithinZeroAndItsTopLimit) {
    karma = KarmaIndicator{"Currency.Karma", 8};
    run("Currency.Karma += 10");
    EXPECT_EQ(value("Currency.Karma"), 8);
    log.clear();
    run("Currency.Karma -= 20");
    EXPECT_EQ(value("Currency.Karma"), 0);
    EXPECT_THAT(log, ElementsAre("plate Currency.Karma -20")); // clamped before it could go negative
}

TEST_F(ScriptRun, NegativeCurrencyReportNamesTheCurrentObject) {
    BookContentFiles& files = book;
    AJObj o;
    o.EType = AJType::Instruction;
    o.Properties.Id = "i1";
    o.Properties.TechnicalName = "Instr_01";
    files.ChapterFlow.Objects = {std::make_shared<AJObj>(o)};
    // The order counts: the objects are put into the chapter first, then indexed, and only then
    // can "i1" be found and made current.
    player.LoadChapterObjects();
    player.Load("i1");
    run("Currency.Gold -= 10");
    // The report is the first entry, ahead of the plate, with 3 - 10 = -7 as the value before it
    // is raised to 0. Its last word is the technical name of the loaded object.
    EXPECT_EQ(log.at(0), "negative Book1 v3 Currency.Gold -7 Instr_01");
}

} // namespace
