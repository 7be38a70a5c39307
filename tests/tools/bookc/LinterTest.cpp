// Broken sources are rejected with a message naming the file, the line and the rule.
#include "TestSupport.h"

#include <sstream>

namespace bookc::test {
namespace {

// Builds small book sources with one fault each and checks that the diagnostics name it. A Case
// holds the extra lines and the expected report; compose() joins them to kHeader, buildSource()
// compiles the text in memory, and lineOf() finds the expected line by searching the same text, so
// no line number is written by hand. The parameterised test looks for one matching diagnostic
// among those returned. The separate tests at the end cover what must not be reported, a book id
// that kHeader cannot express, and the waiving of a rule.
const char* kHeader = R"(book Lint_Test
languages en=English ru=Russian
preview BookName: L
  ru: Л
preview BookDescription: D
  ru: Д
character Teller
character Main
  atlas: lt_main
  clothes: Main
location Hall
var Currency.Gold = 0
)";

// One row of the table below. The expected line is given as marker text rather than a number, so
// adding a line to kHeader moves the expectation with the source and no row needs editing.
struct Case {
    const char* name;
    // Follows kHeader directly, so it must end in a newline when it isn't empty; otherwise
    // "chapter 1" would be glued to its last line.
    std::string header; // extra top-level lines
    std::string body;   // lines of the one subchapter, indented by four
    // Must not occur earlier in the source. DuplicateVariable therefore searches for "var
    // Currency.Gold = 1" with its value, since kHeader already holds "var Currency.Gold = 0".
    std::string marker; // the reported line is the first one holding this text
    // Compared for equality, so "" matches only a diagnostic whose rule is empty; it does not mean
    // that any rule will do.
    std::string rule;   // "" for syntax and compile errors
    // Only a part of the expected message; the test searches for it inside the full text.
    std::string message;
};

std::string compose(const Case& c) {
    return std::string(kHeader) + c.header + "chapter 1\n  subchapter at Hall\n" + c.body;
}

// Counts from 1, as the diagnostics do, which leaves 0 free to mean that no line holds the marker.
int lineOf(const std::string& source, const std::string& marker) {
    std::istringstream in(source);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(marker) != std::string::npos) return n;
    return 0;
}

const std::string kLine = "    Teller: Hello.\n      ru: Привет.\n";

class BrokenSource : public ::testing::TestWithParam<Case> {};

// The file name given to buildSource() is the one expected back in the text of the diagnostics.
// Other diagnostics may appear beside the expected one, as a fault can break more than one rule.
TEST_P(BrokenSource, IsRejectedNamingItsLine) {
    const Case& c = GetParam();
    std::string source = compose(c);
    BuildResult result = buildSource(source, "lint.book");
    int line = lineOf(source, c.marker);
    ASSERT_GT(line, 0) << "marker not in the source";
    bool found = false;
    // Line, rule and message must all match on the same diagnostic; a right message on a wrong
    // line does not count.
    for (auto& d : result.diagnostics)
        if (d.pos.line == line && d.rule == c.rule && d.message.find(c.message) != std::string::npos) {
            found = true;
            // A rfind() from position 0 can only match at the start, so a result of 0 means that
            // the text begins with, for example, "lint.book:17: ".
            EXPECT_EQ(d.text().rfind("lint.book:" + std::to_string(line) + ": ", 0), 0u) << d.text();
        }
    // Prints everything that was reported, so a changed wording or a shifted line can be told from
    // a rule that did not fire.
    EXPECT_TRUE(found) << "expected [" << c.rule << "] at line " << line << ": " << c.message << "\ngot:\n"
                       << joinDiagnostics(result.diagnostics);
}

// The reported line is not always the one with the odd value: UnsafeVersion expects the "book"
// line although "versions" stands further down, and both loop cases expect the first statement
// after the label. Some literals are split in the middle of an indentation: "   " and "   option:
// B" join to the six spaces an option needs, so keep the sum when rewrapping. Each name becomes
// part of a test name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Linter, BrokenSource,
    ::testing::Values(
        Case{"KeywordInVariableName", "var General.LEGEND = 0\n", kLine + "    do General.LEGEND = 1\n",
             "var General.LEGEND", "keywords", "contains \"END\""},
        Case{"KeywordInsideStatement", "var General.Checkpointed = 0\n",
             kLine + "    do General.Checkpointed = 1\n", "do General.Checkpointed", "keywords",
             "takes it for that keyword"},
        Case{"EffectWordOutsideItsNamespace", "var General.CardsSeen = 0\n", kLine, "var General.CardsSeen",
             "keywords", "outside the Cards namespace"},
        Case{"ChargeWithoutPrice", "", kLine + "    do Currency.Premium -= 2\n", "do Currency.Premium",
             "premium", "no option priced"},
        Case{"GainOnHearts", "", kLine + "    do Currency.Premium += 1\n", "do Currency.Premium", "premium",
             "only changes by \"-=\""},
        Case{"PricedGainOnHeartsOption", "",
             kLine + "    choice Main: Q\n        ru: В\n      option [premium += 2]: A\n          ru: А\n   "
                     "   option: B\n          ru: Б\n",
             "option [premium += 2]", "premium", "only changes by \"-=\""},
        Case{"DivideByZero", "", kLine + "    do Currency.Gold /= 0\n", "do Currency.Gold", "divide-by-zero",
             "divides by 0"},
        Case{"UndeclaredAssignment", "", kLine + "    do Currency.Silver += 1\n", "do Currency.Silver",
             "undeclared", "\"Currency.Silver\" is not declared"},
        Case{"UndeclaredInCondition", "", kLine + "    if Remember.Nope == true\n" + kLine,
             "if Remember.Nope", "undeclared", "\"Remember.Nope\" is not declared"},
        Case{"UndeclaredOptionCurrency", "",
             kLine + "    choice Main: Q\n        ru: В\n      option [silver >= 2]: A\n          ru: А\n    "
                     "  option: B\n          ru: Б\n",
             "option [silver", "undeclared", "Currency.Silver"},
        Case{"UnknownOptionScript", "",
             kLine + "    choice Main: Q\n        ru: В\n      option [premium]: A\n          ru: А\n      "
                     "option: B\n          ru: Б\n",
             "option [premium]", "script", "none the reader knows"},
        Case{"SpeakerMissingFromMeta", "", "    Anna: Hi.\n      ru: Привет.\n", "Anna: Hi", "",
             "is not a character of the book"},
        Case{"SpeakerWithoutAtlas", "character Ghost\n", "    Ghost: Boo.\n      ru: Бу.\n", "Ghost: Boo",
             "atlas", "no atlas"},
        Case{"DuplicateVariable", "var Currency.Gold = 1\n", kLine, "var Currency.Gold = 1", "duplicates",
             "declared twice"},
        Case{"MissingTranslation", "", "    Teller: Untranslated.\n", "Untranslated", "strings",
             "no Russian text"},
        Case{"JumpToNoLabel", "", kLine + "    jump Nowhere\n", "jump Nowhere", "", "no such label"},
        Case{"ChoiceNotAfterALine", "",
             "    do Currency.Gold += 1\n    choice Main: Q\n        ru: В\n      option: A\n          ru: "
             "А\n      option: B\n          ru: Б\n",
             "choice Main", "", "right after the line"},
        Case{"ChoiceWithOneOption", "",
             kLine + "    choice Main: Q\n        ru: В\n      option: A\n          ru: А\n", "choice Main",
             "", "two or more options"},
        Case{"UnknownLocationNumber", "var Location.loc = 0\n", kLine + "    do Location.loc = 9\n",
             "do Location.loc", "location", "names no location number"},
        Case{"ClothNumberOutOfRange", "", kLine + "    do Clothes.Main = 7\n", "do Clothes.Main", "clothes",
             "outside the 5 clothes names"},
        Case{"IntroLocationOutOfRange", "meta IntroLocation = 5\n", kLine, "meta IntroLocation",
             "intro-location", "has 1"},
        Case{"FirstCurrencyNotKeys", "meta CurrenciesInOrderOfUI = premium, keys\n", kLine, "meta Currencies",
             "first-currency", "does not start with \"keys\""},
        Case{"UnknownMetaKey", "meta WardrobeEnabeld = true\n", kLine, "WardrobeEnabeld", "meta",
             "unknown meta key"},
        Case{"UnsafeVersion", "versions bin=../1\n", kLine, "book Lint_Test", "safe-names",
             "bin version \"../1\""},
        Case{"TabIndentation", "", "\tTeller: Tabbed.\n", "Tabbed", "", "tab in indentation"},
        Case{"LoopThatNeverPauses", "",
             kLine + "    label Top\n    checkpoint\n    do Currency.Gold += 1\n    jump Top\n", "checkpoint",
             "loop", "for ever without a line"},
        Case{"ConditionLoopThatNeverPauses", "",
             kLine + "    label Again\n    if Currency.Gold > 5\n      do Currency.Gold += 1\n    jump Again\n",
             "if Currency.Gold", "loop", "for ever without a line"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The counterpart of the two loop cases above: each pass through Top shows a line. Gold goes 1, 2,
// 3, and at 3 the condition fails and the flow reaches the last line. Only the "loop" rule is
// checked, so another diagnostic would not fail this test.
TEST(Linter, ALoopWithALineInItPasses) {
    const std::string source = std::string(kHeader) + "chapter 1\n  subchapter at Hall\n" + kLine +
                               "    label Top\n    do Currency.Gold += 1\n" + kLine + "    if Currency.Gold < 3\n"
                               "      jump Top\n" + kLine;
    BuildResult result = buildSource(source, "lint.book");
    for (auto& d : result.diagnostics)
        EXPECT_NE(d.rule, "loop") << d.text();
}

TEST(Linter, UnsafeBookIdIsRejected) {
    BuildResult result = buildSource(
        "book ../evil\nlanguages en=English\nchapter 1\n  subchapter\n    Teller: x\ncharacter Teller\n",
        "evil.book");
    bool found = false;
    for (auto& d : result.diagnostics)
        found = found || (d.rule == "safe-names" && d.pos.line == 1);
    EXPECT_TRUE(found) << joinDiagnostics(result.diagnostics);
}

// Uses the same meta line that FirstCurrencyNotKeys expects to be rejected, so a clean build here
// can only come from the "allow" line.
TEST(Linter, AllowWaivesOnlyTheNamedRule) {
    // Only header and body matter, as compose() reads nothing else. The "allow" line follows the
    // line it waives.
    Case c{"", "meta CurrenciesInOrderOfUI = premium, keys\nallow first-currency\n", kLine, "", "", ""};
    BuildResult waived = buildSource(compose(c), "lint.book");
    EXPECT_TRUE(waived.ok()) << joinDiagnostics(waived.diagnostics);

    // Adds a second fault under a rule that isn't waived. Exactly one diagnostic must remain,
    // which shows both that the waiver still holds and that it doesn't spread.
    c.header += "var General.LEGEND = 0\n";
    BuildResult other = buildSource(compose(c), "lint.book");
    ASSERT_EQ(other.diagnostics.size(), 1u) << joinDiagnostics(other.diagnostics);
    EXPECT_EQ(other.diagnostics[0].rule, "keywords");
}

} // namespace
} // namespace bookc::test
