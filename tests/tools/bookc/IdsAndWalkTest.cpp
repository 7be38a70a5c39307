// Ids survive recompiles and edits elsewhere; the reachable set follows the reader's walk.
#include "TestSupport.h"

#include "tools/bookc/Reachability.h"

#include <map>

namespace bookc::test {
namespace {

// Ends inside an open subchapter, so the tests can append further lines at the same four-space
// indentation and have them join the chapter after "First.".
const char* kHead = R"(book Walk_Test
languages en=English ru=Russian
preview BookName: W
  ru: В
preview BookDescription: D
  ru: Д
character Teller
character Main
  atlas: wt_main
location Hall
var Currency.Gold = 0
chapter 1
  subchapter
    Teller: First.
      ru: Первая.
)";

// Starts with its own indentation because it is glued straight onto kHead or onto a line inserted
// between the two.
const char* kTail = R"(    Main: Shall we?
      ru: Пойдём?
    choice Main: Go?
        ru: Идти?
      option [premium -= 2]: Yes.
          ru: Да.
      option: No.
          ru: Нет.
    Teller: Last.
      ru: Последняя.
)";

// TechnicalName -> Id of every object of chapter 1.
std::map<std::string, std::string> ids(const std::string& source) {
    BuildResult result = buildSource(source, "walk.book");
    EXPECT_TRUE(result.ok()) << joinDiagnostics(result.diagnostics);
    std::map<std::string, std::string> out;
    // The EXPECT above does not stop the function, so a failed build has to return an empty map
    // before chapters[0] is read.
    if (result.compiled.chapters.empty()) return out;
    for (auto& o : result.compiled.chapters[0].flow["Objects"])
        out[o["Properties"]["TechnicalName"]] = o["Properties"]["Id"];
    return out;
}

TEST(Ids, AnInsertedLineLeavesTheOtherObjectsAlone) {
    auto before = ids(std::string(kHead) + kTail);
    auto after = ids(std::string(kHead) + "    Teller: Inserted.\n      ru: Вставка.\n" + kTail);
    // Without this an empty map would make the loop below check nothing.
    ASSERT_FALSE(before.empty());
    // One inserted line must add exactly one object, leaving no room for helpers created on the
    // side.
    EXPECT_EQ(after.size(), before.size() + 1);
    for (auto& [tech, id] : before) {
        auto it = after.find(tech);
        // Has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(it, after.end()) << tech << " changed its name";
        EXPECT_EQ(it->second, id) << tech;
    }
}

TEST(Ids, IdenticalLinesGetDistinctIds) {
    // Repeats the line that kHead ends with, text and translation alike, so an id made from the
    // content alone would come out twice.
    auto list = ids(std::string(kHead) + "    Teller: First.\n      ru: Первая.\n" + kTail);
    std::set<std::string> unique;
    for (auto& [tech, id] : list)
        EXPECT_TRUE(unique.insert(id).second) << tech;
}

// Both branches are expected although Currency.Gold starts at 0, so the walk follows the two
// outputs of a condition without evaluating it. "AfterEnd." stands behind end and "Skipped."
// behind the jump, and neither may appear.
TEST(Walk, ReachesEveryBranchButStopsAtEndAndAfterJumps) {
    std::string source = std::string(kHead) + R"(    if Currency.Gold > 0
      Teller: Rich.
        ru: Богато.
      end
      Teller: AfterEnd.
        ru: ПослеКонца.
    else
      Teller: Poor.
        ru: Бедно.
    jump Tail
    Teller: Skipped.
      ru: Пропуск.
    label Tail
    Teller: Tail.
      ru: Хвост.
  subchapter
    Teller: Second subchapter.
      ru: Вторая глава.
)";
    BuildResult result = buildSource(source, "walk.book");
    ASSERT_TRUE(result.ok()) << joinDiagnostics(result.diagnostics);
    const auto& chapter = result.compiled.chapters[0];
    const auto& strings = chapter.strings.at("English")["Data"];
    Reachable reach = reachableFrom(chapter.flow, chapter.entryId);
    std::set<std::string> shown;
    // reach.fragments holds ids; turning them back into English text lets the expected set be read
    // against the script above.
    for (auto& o : chapter.flow["Objects"])
        if (reach.fragments.count(o["Properties"]["Id"]))
            shown.insert(strings[o["Properties"]["Text"].get<std::string>()]);
    EXPECT_EQ(shown, (std::set<std::string>{"First.", "Rich.", "Poor.", "Tail.", "Second subchapter."}));
    EXPECT_TRUE(reach.endsChapter);
}

} // namespace
} // namespace bookc::test
