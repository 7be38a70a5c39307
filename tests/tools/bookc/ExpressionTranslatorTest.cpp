// The narrative tool's scripts become the story script where it can say the same, and
// anything else is refused with its reason.
#include "tools/bookc/ExpressionTranslator.h"

#include <gtest/gtest.h>

#include <vector>

namespace bookc {
namespace {

// Feeds scripts from tables of rows through translateInstruction and translateCondition and
// compares what comes back. A row with a reason expects a refusal whose error contains that part;
// an accepted row expects the exact story text. Both functions answer with a Translation, whose
// ok() decides whether the script or the error is compared. Failures are reported without
// stopping, so one run shows all the rows that fail.
struct Case {
    std::string tool;
    std::string story; // "" when refused
    std::string why;   // part of the reason when refused
};

TEST(ExpressionTranslator, InstructionsSayTheSameInTheStoryScript) {
    // Accepted scripts come out in one form, with a semicolon after each statement and with
    // comments and empty statements dropped. A plain assignment becomes a compound one when the
    // target is an operand: Gold = 2 + Gold gives Gold += 2, while Gold = Silver + 2 is refused
    // because the target takes no part in the sum.
    for (const Case& c : std::vector<Case>{
             {"Currency.Gold += 3; Music.Adventure = true;", "Currency.Gold += 3; Music.Adventure = true;",
              ""},
             {"Currency.Gold++", "Currency.Gold += 1;", ""},
             {"--Currency.Gold;", "Currency.Gold -= 1;", ""},
             {"Currency.Gold = Currency.Gold + 2", "Currency.Gold += 2;", ""},
             {"Currency.Gold = 2 + Currency.Gold", "Currency.Gold += 2;", ""},
             {"Currency.Gold = Currency.Gold - Currency.Fee", "Currency.Gold -= Currency.Fee;", ""},
             {"Currency.Karma = Currency.Karma / 2", "Currency.Karma /= 2;", ""},
             {"Currency.Gold -= -4", "Currency.Gold -= -4;", ""},
             {"Remember.Met = True // she will remember\n", "Remember.Met = true;", ""},
             {"/* a checkpoint */ Checkpoint; Restart;\nEND", "Checkpoint; Restart; END;", ""},
             {"Location.loc = 3;;", "Location.loc = 3;", ""},
             {"  ", "", ""},
             // What the story script cannot say.
             {"Currency.Gold *= 2", "", "multiplies"},
             {"Currency.Gold = Currency.Gold * 2", "", "multiplies"},
             {"Currency.Gold %= 2", "", "remainder"},
             {"Currency.Gold = Currency.Silver + 2", "", "computes \"+\""},
             {"Currency.Gold = random(1, 6)", "", "calls random()"},
             {"print(\"hello\")", "", "calls print()"},
             {"Remember.Met = !Remember.Met", "", "negates a value"},
             {"Remember.Met += true", "", "booleans are only set with \"=\""},
             {"Currency.Gold = 1.5", "", "not a whole number"},
             {"Currency.Name = \"Anna\"", "", "uses the text"},
             {"Currency.Gold = 3000000000", "", "outside the story script's whole numbers"},
             {"Currency.Gold += 1 Currency.Gold += 2", "", "expected \";\""},
             {"Sparkle", "", "\"Sparkle\" stands alone"},
             {"Currency.Gold = (Currency.Gold == 2)", "", "uses a test"},
             {"Currency.Gold # 2", "", "cannot read \"#\""},
         }) {
        Translation t = translateInstruction(c.tool);
        if (c.why.empty()) {
            EXPECT_TRUE(t.ok()) << c.tool << ": " << t.error;
            EXPECT_EQ(t.script, c.story) << c.tool;
        } else {
            EXPECT_FALSE(t.ok()) << c.tool << " gave " << t.script;
            // Just a part of the message is looked for, so its other wording can change without
            // touching the table.
            EXPECT_NE(t.error.find(c.why), std::string::npos) << c.tool << ": " << t.error;
        }
    }
}

TEST(ExpressionTranslator, ConditionsBecomeAllOfOrAnyOfTests) {
    // The flag tells booleans from numbers and decides what a bare name means: Remember.Met
    // becomes == true, Currency.Gold becomes != 0. Currency.Silver is not listed, yet comparing it
    // is accepted; a bare unlisted name is refused.
    const VariableKinds variables = {{"Remember.Met", true}, {"Currency.Gold", false}};
    // The result is a flat list joined by one operator, so inner groups are opened and negation is
    // pushed down to the single tests. Mixing counts after that: !(a || b) && c turns into three
    // tests joined by && and passes, while a && b || c is refused. A number on the left swaps
    // sides, so 10 <= Gold becomes Gold >= 10.
    for (const Case& c : std::vector<Case>{
             {"Currency.Gold >= 3 && Remember.Met == false", "Currency.Gold >= 3 && Remember.Met == false",
              ""},
             {"Remember.Met", "Remember.Met == true", ""},
             {"!Remember.Met", "Remember.Met == false", ""},
             {"Currency.Gold", "Currency.Gold != 0", ""},
             {"!Currency.Gold || Remember.Met", "Currency.Gold == 0 || Remember.Met == true", ""},
             {"10 <= Currency.Gold", "Currency.Gold >= 10", ""},
             {"(Currency.Gold > 1 && (Remember.Met)) && Currency.Gold < 9",
              "Currency.Gold > 1 && Remember.Met == true && Currency.Gold < 9", ""},
             // A negated group turns over.
             {"!(Currency.Gold < 0 && Remember.Met)", "Currency.Gold >= 0 || Remember.Met == false", ""},
             {"!(Currency.Gold == 1 || Currency.Gold > 7)", "Currency.Gold != 1 && Currency.Gold <= 7", ""},
             {"!(Currency.Gold > 1 || Remember.Met) && Currency.Gold < 9",
              "Currency.Gold <= 1 && Remember.Met == false && Currency.Gold < 9", ""},
             {"Currency.Gold == Currency.Silver", "Currency.Gold == Currency.Silver", ""},
             {"", "", ""},
             // What the story script cannot say.
             {"Currency.Gold > 1 && Remember.Met || Currency.Gold < 0", "", "mixes \"&&\" and \"||\""},
             {"Currency.Gold + 1 > 3", "", "computes \"+\""},
             {"Currency.Gold = 3", "", "assigns with \"=\""},
             {"true", "", "tests the constant true"},
             {"1 == 2", "", "compares 1 with 2"},
             {"Remember.Unknown", "", "declares no such variable"},
             {"getProp(self, \"x\") > 2", "", "calls getProp()"},
             {"Currency.Gold > 2 Currency.Gold < 5", "", "goes on after its end"},
         }) {
        Translation t = translateCondition(c.tool, variables);
        // The row with everything empty expects success, because an empty condition translates to
        // an empty script. A row with a condition but neither story nor reason would count as
        // refused.
        bool refused = !c.why.empty() || (c.story.empty() && !c.tool.empty());
        if (!refused) {
            EXPECT_TRUE(t.ok()) << c.tool << ": " << t.error;
            EXPECT_EQ(t.script, c.story) << c.tool;
        } else {
            EXPECT_FALSE(t.ok()) << c.tool << " gave " << t.script;
            EXPECT_NE(t.error.find(c.why), std::string::npos) << c.tool << ": " << t.error;
        }
    }
}

} // namespace
} // namespace bookc
