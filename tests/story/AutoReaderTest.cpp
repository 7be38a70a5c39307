// The automatic reader on the compiled and imported sample books: every chapter is read to
// its end through every choice entry and both outputs of every condition, and the fragments
// it reaches are the fragments the book compiler says are reachable.
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"
#include "engine/content/Bundle.h"
#include "story/AutoRead.h"
#include "story/BookFilesContent.h"
#include "tools/bookc/Reachability.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

using namespace sessiontest;

namespace {

const std::string kServerFolder = std::string(STORIES_BINARY_DIR) + "/content/server/bundles/android";

std::string lower(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

nlohmann::ordered_json chapterFlow(const std::string& id, int n) {
    const std::string key = lower(id);
    auto bundle = engine::Bundle::openFile(kServerFolder + "/" + key + "/v1/" + key + "_chapter" +
                                           std::to_string(n) + "_v1");
    if (!bundle) throw std::runtime_error(bundle.error());
    const auto* asset =
        (*bundle)->find("Assets/Bundles/" + id + "/Chapter" + std::to_string(n) + "/Flow.json");
    if (!asset) throw std::runtime_error("no flow");
    return nlohmann::ordered_json::parse((*bundle)->readText(*asset).value());
}

// Branch points of a chapter flow: question fragments with their option count (by technical
// name) and conditions (by id, two outputs).
std::map<std::string, int> branchPoints(const nlohmann::ordered_json& flow) {
    std::map<std::string, int> points;
    for (const auto& object : flow["Objects"]) {
        const auto& props = object["Properties"];
        const int type = object["EType"].is_number() ? object["EType"].get<int>() : -1;
        if (type == static_cast<int>(AJType::Condition)) points[props["Id"]] = 2;
        if (type != static_cast<int>(AJType::DialogueFragment) || props["OutputPins"].empty()) continue;
        const auto& connections = props["OutputPins"][0]["Connections"];
        if (connections.size() > 1) points[props["TechnicalName"]] = static_cast<int>(connections.size());
    }
    return points;
}

// Wardrobe items whose menu text an earlier item of the same wardrobe already has: the
// wardrobe shows such an item once, so its twin is never reached.
std::set<std::string> wardrobeTwins(const nlohmann::ordered_json& flow, const BookFilesContent& content) {
    std::map<std::string, std::string> menuText;
    for (const auto& object : flow["Objects"])
        menuText[object["Properties"]["Id"]] =
            content.GetBookLocalizString(object["Properties"].value("MenuText", ""));
    std::set<std::string> twins;
    for (const auto& object : flow["Objects"]) {
        const auto& props = object["Properties"];
        if (props.value("Expression", "").find("Actions.OpenWardrobe") == std::string::npos) continue;
        std::set<std::string> seen;
        for (const auto& connection : props["OutputPins"][0]["Connections"]) {
            const std::string target = connection["Target"];
            if (!seen.insert(menuText[target]).second) twins.insert(target);
        }
    }
    return twins;
}

class SampleBookReading : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleBookReading, EveryChapterIsReadThroughEveryBranch) {
    const std::string id = GetParam();
    auto content = ReadBookFromBundleFolder(kServerFolder, id, "1", "English");
    ASSERT_TRUE(content) << content.error();
    const std::vector<AutoReadChapter> chapters = AutoReadBook(**content);
    ASSERT_EQ(static_cast<int>(chapters.size()), (*content)->ChapterCount());
    for (const AutoReadChapter& chapter : chapters) {
        SCOPED_TRACE(id + " chapter " + std::to_string(chapter.chapterN));
        std::string errors;
        for (const auto& e : chapter.errors)
            errors += e + "\n";
        EXPECT_TRUE(chapter.ok()) << errors;

        const auto flow = chapterFlow(id, chapter.chapterN);
        const auto reachable = bookc::reachableFrom(
            flow, (*content)->GetMeta().ChaptersEntryPoints[static_cast<size_t>(chapter.chapterN - 1)]);
        std::set<std::string> shown;
        for (const auto& fragment : chapter.fragments.ids())
            if (reachable.fragments.count(fragment)) shown.insert(fragment);
        (*content)->SetCurrentChapter(chapter.chapterN);
        std::set<std::string> expected = reachable.fragments;
        for (const std::string& twin : wardrobeTwins(flow, **content))
            expected.erase(twin);
        EXPECT_EQ(shown, expected);

        const std::set<std::string> taken(chapter.branches.begin(), chapter.branches.end());
        for (const auto& [root, count] : branchPoints(flow))
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(taken.count(root + "#" + std::to_string(i))) << root << " output " << i;
    }
}

// Orchard and Lighthouse are imported from the narrative tool's sample exports (one file with
// inline texts; a folder with localisation) and packed by the build.
INSTANTIATE_TEST_SUITE_P(Books, SampleBookReading,
                         ::testing::Values("ForestTale", "RiverRun", "Zozizoze_Mini", "Orchard",
                                           "Lighthouse"));

TEST(AutoRead, ShellModePrintsOneLinePerChapterAndFailsOnAnUnknownBook) {
    std::ostringstream out;
    AutoReadOptions options;
    options.bookId = "RiverRun";
    options.contentFolder = kServerFolder;
    EXPECT_EQ(RunAutoRead(options, out), 0) << out.str();
    EXPECT_NE(out.str().find("RiverRun chapter 1: "), std::string::npos);
    EXPECT_NE(out.str().find("RiverRun chapter 2: "), std::string::npos);

    std::ostringstream missing;
    options.bookId = "NoSuchBook";
    EXPECT_EQ(RunAutoRead(options, missing), 1);
}

TEST(AutoRead, AChoiceOfThreeIsTakenEntryByEntryThenPassed) {
    auto content = compileBook(R"(
character Teller
  name: Narrator
character Main
  atlas: t_main
  name: Hero
location Glade
  sprite: t_glade
  name: Glade
chapter 1
  subchapter at Glade
    Teller: Which?
    choice Main: Pick one
      option: First.
        Teller: One.
      option: Second.
        Teller: Two.
      option: Third.
        Teller: Three.
    Teller: Which again?
    choice Main: Pick again
      option: Left.
        Teller: L.
      option: Right.
        Teller: R.
    Teller: Done.
)");
    const std::vector<AutoReadChapter> chapters = AutoReadBook(*content);
    ASSERT_EQ(chapters.size(), 1u);
    EXPECT_TRUE(chapters[0].ok());
    // The second choice is explored from the first entry of the first; later entries reach
    // it passed already and end there.
    std::vector<std::string> roots;
    for (const auto& branch : chapters[0].branches)
        roots.push_back(branch.substr(branch.size() - 2));
    EXPECT_EQ(roots, (std::vector<std::string>{"#0", "#0", "#1", "#1", "#2"}));
}

// A chapter of one subchapter: two lines, then an optional choice whose options say one line
// each, then `tail` lines after it.
std::string choiceThenTail(int options, int tail) {
    std::string body = R"(
character Teller
  name: Narrator
character Main
  atlas: t_main
  name: Hero
location Glade
  sprite: t_glade
  name: Glade
chapter 1
  subchapter at Glade
    Teller: Before.
    Teller: Still before.
)";
    if (options > 0) {
        body += "    choice Main: Which way?\n";
        for (int i = 0; i < options; ++i)
            body += "      option: Way " + std::to_string(i) + ".\n        Teller: Took way " +
                    std::to_string(i) + ".\n";
    }
    for (int i = 0; i < tail; ++i)
        body += "    Teller: After " + std::to_string(i) + ".\n";
    return body;
}

TEST(AutoRead, CountsEveryObjectItPassesAndEveryDistinctOneReached) {
    // Three more lines after the choice are reached once and passed once per option: every
    // option's branch walks the shared tail again.
    struct Case {
        int options;
        size_t passedMore, reachedMore;
    };
    for (const Case& c : {Case{0, 3, 3}, Case{2, 6, 3}, Case{3, 9, 3}}) {
        SCOPED_TRACE("options " + std::to_string(c.options));
        auto shortBook = compileBook(choiceThenTail(c.options, 1));
        auto longBook = compileBook(choiceThenTail(c.options, 4));
        const AutoReadChapter shortRead = AutoReadBook(*shortBook).at(0);
        const AutoReadChapter longRead = AutoReadBook(*longBook).at(0);
        ASSERT_TRUE(shortRead.ok());
        ASSERT_TRUE(longRead.ok());
        EXPECT_EQ(longRead.objectsPassed - shortRead.objectsPassed, c.passedMore);
        EXPECT_EQ(longRead.objectsReached - shortRead.objectsReached, c.reachedMore);
        if (c.options == 0) {
            EXPECT_EQ(shortRead.objectsPassed, shortRead.objectsReached); // nothing to go back to
        } else {
            EXPECT_GT(shortRead.objectsPassed, shortRead.objectsReached);
        }
        // Every object of the chapter file is reached (the compiler writes none unreachable).
        EXPECT_EQ(longRead.objectsReached, longBook->ChapterFlows[0].Objects.size());
    }
}

} // namespace
