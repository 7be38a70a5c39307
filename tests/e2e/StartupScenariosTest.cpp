// Whole-game start-up runs: the real start-up scene and main scene on the manual clock
// against the backend stand-in, from the first launch to the first book or the home screen,
// and the ways the start stops or goes on when something is missing.
#include "GameHarness.h"

#include "engine/json/Json.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameServices.h"
#include "foundation/startup/InitStart.h"
#include "home/CoverBookHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// Compares whole entries, not parts of them: a list holding only "99%" does not contain "9%".
bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Tells whether the start has left its first scene. The tests use it both ways: to show that a
// start went on, and, after a wait, that it was held back.
bool InMainScene(GameRun& run) {
    return run.engine().activeSceneName() == InitStart::MainSceneName;
}

// Taps the first button of a message pop-up (its default "OK").
bool TapFirstButton(GameRun& run, InfoPopUpHandler& info) {
    // An empty list or a null first button gives false instead of a crash, so callers wrap the
    // call in ASSERT_TRUE.
    if (info.buttons().empty() || !info.buttons().front()) return false;
    return run.tap(info.buttons().front()->object());
}

// Each test prepares the world first (consent, save, backend answers) and then launches, since a
// run begins with what it finds there. Launching again on the same world plays the next start of
// the same player.
class Startup : public ::testing::Test {
  protected:
    std::unique_ptr<GameRun> Launch() { return std::make_unique<GameRun>(world, world.defaults()); }
    std::unique_ptr<GameRun> Launch(GameSettings settings) {
        // The settings are taken by value, so a test can launch twice from the same object.
        return std::make_unique<GameRun>(world, settings);
    }
    GameWorld world;
};

// The two blocks are two launches by one player. The first run ends with its block, and the second
// starts from the settings it left behind.
TEST_F(Startup, FirstRunOpensTheStartBookAndTheSecondRunReachesHome) {
    world.storeConsent();
    {
        auto run = Launch();
        ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 120));
        EXPECT_EQ(run->openBook(), std::optional<std::string>("ForestTale")); // the one English start book
        // The expected shares for three books: one loaded gives 15 + 85/3 = 43.3, shown as 43%,
        // and two give 15 + 170/3 = 71.7, shown as 72%, so the figure is rounded to the nearest
        // whole number, not cut off.
        const auto& bar = run->loadingTexts();
        EXPECT_TRUE(Contains(bar, "0%"));
        EXPECT_TRUE(Contains(bar, "10%"));
        // The preview share: 15 % plus 85 % of the books loaded (three sample books; the last
        // book's report comes after the catalogue's 99 %, as the preview chain raises it).
        EXPECT_TRUE(Contains(bar, "43%") && Contains(bar, "72%")) << ::testing::PrintToString(bar);
        EXPECT_TRUE(Contains(bar, "99%"));
        EXPECT_LT(std::find(bar.begin(), bar.end(), "10%"), std::find(bar.begin(), bar.end(), "99%"));
        // The save is written locally; the first save after the minute of the cloud cadence is
        // mirrored to the backend.
        EXPECT_FALSE(run->settings().getString(SaveLoadSystem::PrefsName).empty());
        // Sixty-one seconds on the game's clock pass the one-minute limit, so the save that
        // follows is due for the cloud.
        run->run(61);
        SLS::Save();
        ASSERT_TRUE(run->runUntil([&] { return world.backend().storedSave(1).has_value(); }, 5));
    }
    {
        auto run = Launch();
        ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        EXPECT_FALSE(run->openBook().has_value());
        // A lower bound, so further requests to the same path do not break the test.
        EXPECT_GE(world.backend().countRequests("/api/v1/save/1"), 2u); // loads of both runs
    }
}

TEST_F(Startup, FirstRunWithSeveralStartBooksWarnsThenShowsTheChooser) {
    world.storeConsent();
    GameSettings russian = world.defaults();
    russian.Set("systemLanguage", "Russian"); // two start books for "ru"
    auto run = Launch(russian);
    InfoPopUpHandler* info = nullptr; // the text is looked up once the game's language is set
    ASSERT_TRUE(run->runUntil(
        [&] { return (info = InfoWith(*run, Localiz::G("ProgressSavingWarning"))) != nullptr; }, 120));
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the message starts with the Russian words. It shows that the text was looked up in the right
    // language.
    EXPECT_EQ(info->config().message.rfind("Ваш прогресс", 0), 0u) << info->config().message;
    EXPECT_FALSE(run->visible("FirstStory(Clone)")); // the chooser only after the warning
    EXPECT_FALSE(run->openBook().has_value());
    ASSERT_TRUE(TapFirstButton(*run, *info));
    EXPECT_TRUE(run->runUntil([&] { return run->visible("FirstStory(Clone)"); }, 5));
    EXPECT_TRUE(run->atHome());
}

TEST_F(Startup, DataConsentIsAskedOnceAndTheStartWaitsForIt) {
    // This leaves the data consent open, so its window comes up during the start.
    world.storeConsent(false);
    {
        auto run = Launch();
        // The controller does not exist from the first frame, so its instance is tested before the
        // window is asked for.
        ASSERT_TRUE(run->runUntil(
            [&] { return GameController::instance && GameController::instance->gdprWindow(); }, 60));
        // Five seconds pass with the window left unanswered; a start that did not wait for it
        // could open the book in that time.
        run->run(5);
        EXPECT_FALSE(run->openBook().has_value());
        ASSERT_TRUE(TapFirstButton(*run, *GameController::instance->gdprWindow()));
        EXPECT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 30));
        EXPECT_EQ(run->settings().getInt("GDPRAccepted"), 1);
    }
    // The same world is launched again with the answer stored, so the run has to reach home
    // without the window.
    auto again = Launch();
    EXPECT_TRUE(again->runUntil([&] { return again->atHome(); }, 60));
    EXPECT_FALSE(GameController::instance->gdprWindow());
}

TEST_F(Startup, OfflineAtStartBlocksAndShowsTheMessageAtEveryOutage) {
    // No consent is stored here. That makes the start stop at the consent pop-up once the
    // connection is back, which holds it in place while the second outage is tried.
    world.setReachable(false);
    auto run = Launch();
    // Looked up once the game has set its language.
    auto message = [] { return Localiz::G("NoConnectionLoadingText"); };
    ASSERT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) != nullptr; }, 5));
    run->run(15);
    EXPECT_EQ(world.backend().countRequests("/versions.json"), 0u);
    EXPECT_FALSE(InMainScene(*run));

    world.setReachable(true);
    // Nothing is tapped: the message has to go away by itself when the connection returns.
    ASSERT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) == nullptr; }, 5));
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5)); // consent comes next
    world.setReachable(false);
    EXPECT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) != nullptr; }, 5));
}

TEST_F(Startup, ConsentAcceptedGoesOnAndIsStored) {
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5));
    run->run(1);
    // The version list must not be requested while the consent is unanswered.
    EXPECT_EQ(world.backend().countRequests("/versions.json"), 0u);
    ASSERT_TRUE(run->tap("AcceptButton"));
    run->run(0.2);
    EXPECT_EQ(run->settings().getInt("ShowPolicyNew"), 1);
    EXPECT_EQ(run->settings().getInt("FirstLoad"), 1);
    EXPECT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10));
}

TEST_F(Startup, ConsentRejectedQuits) {
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5));
    run->run(1);
    ASSERT_TRUE(run->tap("RejectButton"));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 2));
    // Compared with "not 1" so that both a missing key and a stored refusal pass.
    EXPECT_NE(run->settings().getInt("ShowPolicyNew"), 1);
}

TEST_F(Startup, MinimumVersionAboveTheAppStopsTheStart) {
    world.storeConsent();
    world.backend().script("/versions.json",
                           {.body = R"({"items":[{"key":"minversion_android","value":"1.5.1"}]})"});
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("NeedUpdatePopUp"); }, 10));
    // The pop-up being visible does not prove that the start has stopped, so ten more seconds are
    // given in which the main scene must not appear and no catalogue may be requested.
    run->run(10);
    EXPECT_FALSE(InMainScene(*run));
    EXPECT_EQ(world.backend().countRequests("/json/"), 0u);
    ASSERT_TRUE(run->tap("ExitButton"));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 2));
}

TEST_F(Startup, FailedVersionDownloadGoesOn) {
    world.storeConsent();
    // Unlike a minimum version that is too high, a failed download must not hold the player back.
    world.backend().script("/versions.json", {.status = 500, .body = "{}"});
    auto run = Launch();
    EXPECT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10));
}

TEST_F(Startup, CatalogueErrorShowsTheErrorAndQuitsWhenClosed) {
    world.storeConsent();
    world.backend().script("/json/uncensoredAppData.json", {.status = 500, .body = "broken"});
    auto run = Launch();
    InfoPopUpHandler* error = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // Finding the message is not enough: the loop also waits for the main scene and for
            // the controller's genreLines to be gone. The instance is tested first because it may
            // still be null.
            return (error = InfoWith(*run, "")) != nullptr && InMainScene(*run) && GameController::instance &&
                   !GameController::instance->genreLines;
        },
        40));
    run->run(2);
    EXPECT_FALSE(run->quitRequested());
    EXPECT_FALSE(run->atHome());
    EXPECT_NE(GameServices::Current().fatalError, "") << "the shell tells this run from a good one";
    // The message is looked up again because two seconds have passed, and the earlier pointer may
    // no longer be the one on screen.
    error = InfoWith(*run, "");
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(TapFirstButton(*run, *error));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 3));
}

TEST_F(Startup, FailedCloudSignInGoesOnWithTheLocalSave) {
    world.storeConsent();
    world.backend().script("/login", {.status = 500, .body = "{}"});
    auto run = Launch();
    EXPECT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 60));
    // Without a sign-in there is no cloud save to ask for, so the start must go on without a
    // single request for it.
    EXPECT_EQ(world.backend().countRequests("/api/v1/save/1"), 0u);
}

TEST_F(Startup, OfflineAtTheConnectionStepShowsTheMessageAndGoesNoFurther) {
    world.storeConsent();
    GameSettings settings = world.defaults();
    // Only the probe address is dead; the world itself stays reachable. The start therefore gets
    // through its first scene and fails at the check in the main scene, unlike after
    // setReachable(false), which stops it before that.
    settings.Set("connectionProbeUrl", "http://127.0.0.1:1/"); // nothing answers there
    auto run = Launch(settings);
    ASSERT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10));
    InfoPopUpHandler* info = nullptr;
    ASSERT_TRUE(run->runUntil([&] { return (info = InfoWith(*run, Localiz::G("NoConnectionText"))) != nullptr; }, 20));
    EXPECT_EQ(info->config().title, Localiz::G("NoConnectionTitle"));
    // Half a minute passes with the message open, to show that the sequence has ended and is not
    // just slow.
    run->run(30);
    EXPECT_FALSE(run->atHome());
    EXPECT_FALSE(run->openBook().has_value());
    EXPECT_EQ(world.backend().countRequests("/json/"), 0u) << "the sequence ends at the check";
    EXPECT_EQ(world.backend().countRequests("/login"), 0u);
}

TEST_F(Startup, ASeparateEditionNeverSignsInToTheCloud) {
    world.storeConsent();
    GameSettings settings = world.defaults();
    settings.Set("applicationIdentifier", "org.stories.book.ForestTale");
    auto run = Launch(settings);
    // Either end will do, a book or the home screen, as the test is only about requests to the
    // cloud.
    ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value() || run->atHome(); }, 60));
    // The same wait makes the ordinary edition mirror its save in the first test of this group, so
    // the absence of requests here comes from the edition and not from the timing.
    run->run(61);
    SLS::Save(); // a save after the cloud's minute: still no cloud copy
    run->run(2);
    EXPECT_EQ(world.backend().countRequests("/login"), 0u);
    EXPECT_EQ(world.backend().countRequests("/api/v1/save"), 0u);
    EXPECT_FALSE(run->settings().getString(SaveLoadSystem::PrefsName).empty()) << "the save stays on the device";
}

TEST_F(Startup, TheProEditionReadsItsOwnMinimumVersion) {
    world.storeConsent();
    GameSettings pro = world.defaults();
    pro.Set("applicationIdentifier", "org.stories.game.pro");
    // Version 9.0.0 stands under the plain key first. The pro edition has to go on regardless,
    // which shows that it does not read that key.
    world.backend().script("/versions.json", {.body = R"({"items":[{"key":"minversion_android","value":"9.0.0"}]})"});
    {
        auto run = Launch(pro);
        EXPECT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10)) << "the plain key is not the pro's";
    }
    // The same number moves to the pro key, and this answer takes the place of the earlier one for
    // the next launch. Now the start must stop.
    world.backend().script("/versions.json",
                           {.body = R"({"items":[{"key":"minversion_androidpro","value":"9.0.0"}]})"});
    auto run = Launch(pro);
    ASSERT_TRUE(run->runUntil([&] { return run->visible("NeedUpdatePopUp"); }, 10));
    run->run(6);
    EXPECT_FALSE(InMainScene(*run));
}

TEST_F(Startup, ATesterBuildReadsTheDebugMinimumVersion) {
    // The flag is static and would carry over into later tests in the same process. The destructor
    // sets it back even when a failed ASSERT_ leaves the test early.
    struct TesterBuild {
        TesterBuild() { GameController::BuildForTesters = true; }
        ~TesterBuild() { GameController::BuildForTesters = false; }
    } testers;
    world.storeConsent();
    // The plain key asks for 1.0.0 and the debug key for 9.0.0, so the update pop-up can come only
    // from the debug key.
    world.backend().script("/versions.json", {.body = R"({"items":[{"key":"minversion_android","value":"1.0.0"},
        {"key":"minversion_android_debug","value":"9.0.0"}]})"});
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("NeedUpdatePopUp"); }, 10));
    run->run(6);
    EXPECT_FALSE(InMainScene(*run));
}

TEST_F(Startup, TheStartUpSceneSpeaksTheSystemLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> shown; // texts of the consent pop-up and the scene behind it
    };
    const Case cases[] = {
        {"English", {"Stories", "Welcome!", "Terms of use", "Privacy policy", "Accept", "Decline"}},
        {"Russian",
         {"Истории", "Добро пожаловать!", "Условия использования", "Политика конфиденциальности", "Принять",
          "Отклонить"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets a world of its own with no consent stored, so the consent pop-up
        // appears in both cases. The fixture's world is not used.
        GameWorld fresh;
        GameSettings settings = fresh.defaults();
        settings.Set("systemLanguage", c.language);
        GameRun run(fresh, settings);
        ASSERT_TRUE(run.runUntil([&] { return run.visible("LicensePopUp"); }, 5));
        run.run(1);
        const std::vector<std::string> texts = run.texts();
        for (const std::string& text : c.shown)
            EXPECT_TRUE(Contains(texts, text)) << text << " in " << ::testing::PrintToString(texts);
        // Cyrillic letters in UTF-8 consist of bytes outside the ASCII range, so they are never
        // counted as a to z. A single lowercase Latin letter is enough to report a text left in
        // English; capitals are not counted.
        if (std::string(c.language) == "Russian")
            for (const std::string& text : texts)
                EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; }), 0)
                    << "English left: " << text;
    }
}

// A save whose ForestTale record caches bundles of a version the catalogue lists as broken.
TEST_F(Startup, ACorruptedBundleInTheCatalogueClearsTheCacheAndKeepsTheProgress) {
    world.storeConsent();
    // The version is read from the first run's save instead of being written out, so the test goes
    // on working when the sample content gets another one.
    std::string version;
    {
        auto run = Launch(); // the first run opens ForestTale and caches its bundles
        ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 120));
        run->run(3);
        auto save = nlohmann::json::parse(run->settings().getString(SaveLoadSystem::PrefsName));
        for (auto& book : save["Books"])
            if (book["ID"] == "ForestTale") version = book.value("BinVersion", std::string());
        ASSERT_FALSE(version.empty());
        // Progress in ForestTale, and a second book cached at the same version.
        for (auto& book : save["Books"])
            if (book["ID"] == "ForestTale") {
                book["PlayerName"] = "Anna";
                book["StartedAndFinishedChapters"] = {2, 1};
                // Pairs that each begin with a string become a JSON object, here with the chapter
                // keys "1" and "2", while the {2, 1} above becomes an array.
                book["DownloadedChaptersVersion"] = {{"1", version}, {"2", version}};
                // The copy is taken after the changes, so the second book has the same version,
                // chapters and progress and differs only in its ID. It has to be a copy because
                // the push_back below may move the array's elements and leave the loop's reference
                // dangling; the break ends the loop before it goes on.
                nlohmann::json river = book;
                river["ID"] = "RiverRun";
                save["Books"].push_back(river);
                break;
            }
        run->settings().setString(SaveLoadSystem::PrefsName, save.dump());
        // The edited save is written out before the block ends, so that the second launch starts
        // from it.
        ASSERT_TRUE(run->settings().save().ok());
    }

    std::ifstream file(std::string(STORIES_BINARY_DIR) + "/content/server/json/uncensoredAppData.json");
    std::stringstream text;
    text << file.rdbuf();
    auto catalogue = nlohmann::json::parse(text.str());
    for (auto& book : catalogue["Books"])
        if (book["UniqueID"] == "ForestTale") book["CorruptedBundle"] = {"0p0", version};
    world.backend().script("/json/uncensoredAppData.json", {.body = catalogue.dump()});

    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->atHome() || run->openBook().has_value(); }, 120));
    auto save = nlohmann::json::parse(run->settings().getString(SaveLoadSystem::PrefsName));
    // These point into the parsed save, which therefore has to stay unchanged until the last
    // check. They stay null when a book is missing, and the ASSERT_ below catches that before they
    // are used.
    const nlohmann::json* forest = nullptr;
    const nlohmann::json* river = nullptr;
    for (const auto& book : save["Books"]) {
        if (book["ID"] == "ForestTale") forest = &book;
        if (book["ID"] == "RiverRun") river = &book;
    }
    ASSERT_TRUE(forest && river);
    // The fallback "?" separates a field that was emptied from one that is missing: only a version
    // present and empty passes.
    EXPECT_EQ(forest->value("BinVersion", std::string("?")), "");
    EXPECT_TRUE((*forest)["DownloadedChaptersVersion"].empty());
    EXPECT_TRUE((*forest)["AssetsGridV2"].is_null());
    EXPECT_EQ((*forest)["PlayerName"], "Anna");
    EXPECT_EQ((*forest)["StartedAndFinishedChapters"], nlohmann::json({2, 1}));
    EXPECT_EQ(river->value("BinVersion", std::string()), version) << "a book not listed keeps its cache";
    EXPECT_EQ((*river)["DownloadedChaptersVersion"].size(), 2u);
}

// A returning player's start-up where one book's preview bundle is missing on the server and
// another book's record gives a number for its author's name: both books are dropped, and the
// start goes on to a home whose shelves hold the rest.
TEST_F(Startup, OneBadBookIsDroppedAndTheOthersReachTheHomeShelves) {
    world.storeConsent();
    // The save lists no books and only carries balances, yet it is enough for the start to lead to
    // the home screen.
    world.storeSave(R"({"Stats":{},"Currencies":{"Hearts":10,"Tickets":5}})");
    // With packaged previews the 404 scripted below would never be met, so the previews have to be
    // fetched.
    world.packageNoBundles(); // the previews come from the backend
    world.backend().script("/bundles/android/riverrun/riverrun_preview_v1", {.status = 404, .body = "Not found"});
    std::ifstream file(std::string(STORIES_BINARY_DIR) + "/content/server/json/uncensoredAppData.json");
    auto catalogue = nlohmann::json::parse(file);
    for (auto& book : catalogue["Books"])
        if (book["UniqueID"] == "Zozizoze_Mini") book["AutherName"] = 5;
    // The changed catalogue must be in place before the launch, because the run downloads it
    // during its start.
    world.backend().script("/json/uncensoredAppData.json", {.body = catalogue.dump()});

    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
    EXPECT_EQ(GameServices::Current().fatalError, "");
    run->dismissStartPopUps();
    std::vector<std::string> covers;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // The list is rebuilt on every try; otherwise a cover seen twice would be listed twice
            // and the exact comparison below would fail. Null references and inactive covers are
            // left out.
            covers.clear();
            for (const auto& ref : CoverBookHandler::AllCoverBooks)
                if (CoverBookHandler* cover = ref.get(); cover && cover->object().activeInHierarchy())
                    covers.push_back(cover->bookID);
            return !covers.empty();
        },
        10));
    // The exact list proves several things at once: both bad books are absent, and the remaining
    // one has a single active cover.
    EXPECT_EQ(covers, std::vector<std::string>{"ForestTale"});
    // Shows that the missing preview really was requested, so the book was dropped after the
    // failed download and not for some other reason.
    EXPECT_GE(world.backend().countRequests("/bundles/android/riverrun/riverrun_preview_v1"), 1u);
    EXPECT_TRUE(run->launchFromHome("ForestTale")) << "the book left opens by a tap on its cover";
}

} // namespace
} // namespace e2e
