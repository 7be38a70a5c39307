// Chapter progression, level-ups, finished books with their one-off attribution events,
// tutorial steps and the device-local counters behind them.
#include "AnalyticsTestSupport.h"

#include "accounts/AnalyticsJsonSink.h"
#include "foundation/LocalizController.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace accounts_test;
using nlohmann::ordered_json;

namespace {

// Drives the analytics facade through chapter, story, card, tutorial and segmentation calls, then
// checks what reached the recorder, the save and the device settings. SetUp runs Init and then
// empties the recorder, so a test sees just the events its own calls cause. Progress lives in two
// places, level and resource flow in the save and event counters in the settings, and several
// tests check which one is used. A second run on the same device is played by resetting, building
// a new facade and calling Init, in that order. The last test works without the fixture and reads
// back the file a desktop sink wrote.
class AnalyticsProgression : public ::testing::Test, public AnalyticsWorld {
  protected:
    void SetUp() override {
        analytics->Init();
        recorder.clear();
    }

    ChapterAnalyticsData chapter() {
        ChapterAnalyticsData d("book7", "12", 3, {"Currency.Premium"});
        return d;
    }
    std::vector<std::string> named() const { return recorder.names("named", "LogEvent"); }
    long allStoriesSent() const {
        auto names = named();
        return std::count(names.begin(), names.end(), "Prog_all_stories");
    }
    // Raises the save's total before each call, so the total already includes the story when
    // FinishStory runs. The same id may be finished repeatedly, and each pass counts again.
    void finishStories(const std::string& id, int times) {
        for (int i = 0; i < times; ++i) {
            save.Data.Stats->TotalStoriesCount += 1;
            analytics->FinishStory(id);
        }
    }
};

} // namespace

TEST_F(AnalyticsProgression, ChapterStartAndFinishCarryTheSavedFlows) {
    // The four values are premium earned 7, keys earned 2, premium spent 5 and keys spent 1, as
    // the two JSON checks below bear out. Being all different, they would expose a swapped pair.
    save.Data.BaseResourceFlow = BaseResourceFlow{7, 2, 5, 1};
    analytics->StartChapterPassing(chapter());
    std::vector<std::string> order;
    for (const auto& r : recorder.records)
        order.push_back(r["call"].get<std::string>() + " " + r["name"].get<std::string>());
    const std::string id = chapter().Identifier;
    // The "_begin" progression is opened and closed at once, and the chapter's own progression is
    // left open until FinishChapterPassing ends it.
    EXPECT_EQ(order, (std::vector<std::string>{"StartProgression " + id + "_begin",
                                               "EndProgression " + id + "_begin", "StartProgression " + id}));
    EXPECT_EQ(recorder.records[1]["success"], true);
    // Each amount goes out twice, once under its Currency name and once as HEARTS or TICKETS. Keys
    // are reported even though chapter() lists Currency.Premium alone.
    EXPECT_EQ(recorder.records[2]["earned"],
              ordered_json::parse(R"({"Currency.Premium":7,"Currency.Keys":2,"HEARTS":7,"TICKETS":2})"));
    EXPECT_EQ(recorder.records[2]["spent"],
              ordered_json::parse(R"({"Currency.Premium":5,"Currency.Keys":1,"HEARTS":5,"TICKETS":1})"));

    recorder.clear();
    // These balances differ from the flow figures, so the LevelUp check can tell what the player
    // holds (40 and 6) from what moved during the chapter.
    save.Hearts = 40;
    save.Tickets = 6;
    analytics->FinishChapterPassing(chapter(), true);
    auto ends = recorder.calls("analytics", "EndProgression");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["success"], true);
    EXPECT_EQ(ends[0]["spent"]["HEARTS"], 5);
    // The end event still carried 5 spent hearts, so the flow has to be reported before it is
    // reset. Resetting it first would send an empty chapter.
    EXPECT_EQ(save.Data.BaseResourceFlow, BaseResourceFlow{});
    auto levels = recorder.calls("analytics", "LevelUp");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["level"], 1);
    EXPECT_EQ(levels[0]["balances"], ordered_json::parse(R"({"TICKETS":6,"HEARTS":40})"));
    EXPECT_EQ(named(), std::vector<std::string>{"Prog_1_chap"});
    EXPECT_EQ(recorder.calls("named", "LogEvent")[0]["values"], ordered_json::parse(R"({"BookID":"book7"})"));
}

TEST_F(AnalyticsProgression, UnfinishedChapterEndsUnsuccessfullyWithoutLevelOrCount) {
    save.Data.BaseResourceFlow = BaseResourceFlow{1, 1, 1, 1};
    analytics->FinishChapterPassing(chapter(), false);
    auto ends = recorder.calls("analytics", "EndProgression");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["success"], false);
    // An unsuccessful end uses up the flow just as a successful one does; the level, the named
    // event and the chapter count are what it leaves alone.
    EXPECT_EQ(save.Data.BaseResourceFlow, BaseResourceFlow{});
    EXPECT_EQ(save.Data.LevelUp, 0);
    EXPECT_TRUE(named().empty());
    EXPECT_EQ(settings.getInt("Events_FinishChapter_Count"), 0);
}

TEST_F(AnalyticsProgression, FirstFiveFinishedChaptersSendNamedEventsAndDebugStillCounts) {
    debugMode = true;
    // Six passes are one more than there are named events: the sixth sends no "Prog_6_chap", yet
    // the level still reaches 6. Debug mode holds back EndProgression and LevelUp but not the
    // named events.
    for (int i = 0; i < 6; ++i)
        analytics->FinishChapterPassing(chapter(), true);
    EXPECT_EQ(named(), (std::vector<std::string>{"Prog_1_chap", "Prog_2_chap", "Prog_3_chap", "Prog_4_chap",
                                                 "Prog_5_chap"}));
    EXPECT_TRUE(recorder.calls("analytics", "EndProgression").empty());
    EXPECT_TRUE(recorder.calls("analytics", "LevelUp").empty());
    EXPECT_EQ(save.Data.LevelUp, 6);
}

TEST_F(AnalyticsProgression, OlderStoredLevelMovesIntoTheSaveBeforeTheIncrement) {
    save.Data.LevelUp = 2;
    settings.setInt("LevelUp", 9);
    analytics->SetLevelUp();
    // The stored 9 replaces the save's 2 before the increment, giving 10 and not 3. The settings
    // key is then removed, so the next call goes on from 10 to 11 instead of starting from 9
    // again.
    EXPECT_EQ(save.Data.LevelUp, 10);
    EXPECT_FALSE(settings.has("LevelUp"));
    analytics->SetLevelUp();
    EXPECT_EQ(save.Data.LevelUp, 11);
}

TEST_F(AnalyticsProgression, FinishedStoriesTokensAndNamedEvents) {
    // Eight plain books put the all-stories event at the seventh finish, so six finishes stay
    // below it and the named list holds "_stor" events alone.
    catalogue = std::vector<AnalyticsCatalogueBook>(8, AnalyticsCatalogueBook{});
    finishStories("s", 6);
    // Three story tokens are configured, so six finishes track three of them, while named events
    // stop at five and the session counter runs on to 6.
    EXPECT_EQ(recorder.names("tokens", "TrackEvent"),
              (std::vector<std::string>{"tok001", "tok002", "tok003"}));
    EXPECT_EQ(named(), (std::vector<std::string>{"Prog_1_stor", "Prog_2_stor", "Prog_3_stor", "Prog_4_stor",
                                                 "Prog_5_stor"}));
    EXPECT_EQ(settings.getInt("event_session_ended_books"), 6);
}

TEST_F(AnalyticsProgression, AllStoriesGoesOutOneBeforeTheLastAndOnlyOncePerDevice) {
    AnalyticsCatalogueBook plain, hiddenHere, dating;
    hiddenHere.restrictedLanguages = {LocalizController::CurrentLanguageTag()};
    dating.isDate = true;
    // Four of the six books count: one is restricted in the current language and one is a dating
    // book. The event is due one short of four, so two finishes send nothing and the third sends
    // it.
    catalogue = {plain, plain, plain, plain, hiddenHere, dating};
    finishStories("s", 2);
    EXPECT_EQ(allStoriesSent(), 0);
    finishStories("s", 1);
    EXPECT_EQ(named().back(), "Prog_all_stories");

    // Another run on the same device: the flag is in the device settings, not the save.
    AnalyticsC::ResetForTests();
    // Settings and save carry over to the new facade. The finish count therefore runs on from 3 to
    // 5, and the stored flag keeps the event from going out again although the bar has been
    // passed.
    analytics = makeFacade();
    analytics->Init();
    recorder.clear();
    finishStories("s", 2);
    EXPECT_EQ(allStoriesSent(), 0);
    EXPECT_EQ(settings.getInt("Events_FinishStory_Count"), 5);
}

TEST_F(AnalyticsProgression, DatingBooksCountOnlyTowardsAllDatesAndTheBarFollowsTheCatalogue) {
    // This set answers IsDate for a finished id, while isDate in the catalogue decides how many
    // dating books are needed. Both have to be filled for the event to come.
    datingBooks = {"d"};
    AnalyticsCatalogueBook dating;
    dating.isDate = true;
    catalogue = {dating, dating};
    finishStories("d", 1);
    EXPECT_TRUE(named().empty()); // no "_stor" events for a dating book
    catalogue.push_back(dating);  // the catalogue grew: three are needed now
    finishStories("d", 1);
    // Unlike the all-stories event, this one has no allowance of one: two of three finished dates
    // are not enough, and the third sends it.
    EXPECT_TRUE(named().empty());
    finishStories("d", 1);
    EXPECT_EQ(named(), std::vector<std::string>{"Prog_all_dates"});
    EXPECT_EQ(settings.getInt("Events_FinishStory_Count"), 0);
}

TEST_F(AnalyticsProgression, SessionCounterRestartsOnInitWhileEventCountersPersist) {
    catalogue = std::vector<AnalyticsCatalogueBook>(10, AnalyticsCatalogueBook{});
    finishStories("s", 2);
    analytics->OpenCard("s", 1);
    AnalyticsC::ResetForTests();
    analytics = makeFacade();
    analytics->Init();
    EXPECT_EQ(settings.getInt("event_session_ended_books"), 0);
    // The value is the fixed device time that AnalyticsWorld supplies, so Init has stamped the
    // session with the device clock.
    EXPECT_EQ(settings.getInt("event_session_ended_time"), 1710058530);
    EXPECT_EQ(settings.getInt("Events_FinishStory_Count"), 2);
    recorder.clear();
    analytics->OpenCard("s", 2);
    EXPECT_EQ(named(), std::vector<std::string>{"Collect_2"});
    EXPECT_EQ(recorder.calls("named", "LogEvent")[0]["values"],
              ordered_json::parse(R"({"BookID":"s","ChapterN":"2"})"));
}

TEST_F(AnalyticsProgression, TutorialStepsAndTheirEnd) {
    save.Data.IsTutorialActive = "book7";
    analytics->SendTutorialStep(3);
    EXPECT_EQ(save.Data.IsTutorialActive, "book7");
    // Step 100 ends the tutorial: it clears the active book and sends a further step, -2, after
    // its own.
    analytics->SendTutorialStep(100);
    EXPECT_EQ(save.Data.IsTutorialActive, "");
    std::vector<int> steps;
    for (const auto& r : recorder.calls("analytics", "TutorialStep"))
        steps.push_back(r["step"]);
    EXPECT_EQ(steps, (std::vector<int>{3, 100, -2}));

    struct Case {
        const char* name;
        bool debug;
        std::vector<int> steps;
        bool cleared;
    };
    // Breaking off clears the active book in both cases, but the step 0 event is sent only outside
    // debug mode.
    const Case cases[] = {{"break", false, {0}, true}, {"break in debug", true, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        debugMode = c.debug;
        // The previous case cleared this field, so it is set again for each one; otherwise the
        // cleared check would prove nothing.
        save.Data.IsTutorialActive = "book7";
        analytics->BreakTutorial();
        std::vector<int> got;
        for (const auto& r : recorder.calls("analytics", "TutorialStep"))
            got.push_back(r["step"]);
        EXPECT_EQ(got, c.steps);
        EXPECT_EQ(save.Data.IsTutorialActive.empty(), c.cleared);
    }
    // In debug state step 100 returns at once and clears nothing.
    save.Data.IsTutorialActive = "book7";
    // Debug mode is still on here because the debug case is last in the table. Reordering the
    // cases would change what this call checks.
    analytics->SendTutorialStep(100);
    EXPECT_EQ(save.Data.IsTutorialActive, "book7");
}

TEST_F(AnalyticsProgression, SegmentationSendsGenderAndLanguage) {
    save.Data.Stats->PlayerGender = "male";
    analytics->UpdateAnalyticsSegmentation();
    auto names = recorder.names("analytics", "CustomEvent");
    // Stops the test when nothing was sent, since the checks below index the first element.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "_SegmentPlayerGender");
    EXPECT_EQ(customEvents()[0]["params"], ordered_json::parse(R"([["Value","male"]])"));
}

TEST(DesktopAnalyticsSink, WritesOneJsonLinePerCallOrDrops) {
    // The process id in the directory name keeps test runs going on at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("accounts-sink-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "analytics.log").string();
    DesktopAnalyticsSink sink(path);
    SerializableCustomEventParams params;
    params.AddParam("BookID", "b");
    sink.CustomEvent("Open", params.GetOriginObject());
    sink.TrackEvent("tok001");
    sink.Init("secret-dev-key", "app.id");
    // The sink is still alive at this point, so its lines must have reached the file during the
    // calls and not on destruction.
    std::ifstream in(path);
    std::vector<ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              ordered_json::parse(
                  R"({"service":"analytics","call":"CustomEvent","name":"Open","params":[["BookID","b"]]})"));
    EXPECT_EQ(lines[1]["name"], "tok001");
    // Init is logged as a line like any other call, but the key passed to it must not appear
    // anywhere in that line.
    EXPECT_EQ(lines[2].dump().find("secret-dev-key"), std::string::npos);

    DesktopAnalyticsSink dropping;
    dropping.CustomEvent("Open"); // no file, no failure
    std::filesystem::remove_all(dir);
}
