// Book launches through the home screen against the backend stand-in, tapped as a player
// would: a launch that fails at any step (no connection, the book's bundle, the chapter
// bundle, a book file that does not read) brings the home screen back with the error
// message, the loading screen gone and nothing charged; the launch tried again opens the
// book and takes its price once, and no other launch ever takes it.
#include "GameHarness.h"
#include "GamePlayer.h"

#include "economy/CalendarHandler.h"
#include "economy/StorePopUpPage.h"
#include "engine/base/Log.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/BookLoadingScreenController.h"
#include "home/CoverBookHandler.h"
#include "home/PreviewBookHandler.h"
#include "home/UIManager.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace e2e {
namespace {

constexpr const char* Book = "RiverRun";
const std::string BundlesPath = "/bundles/android/riverrun/";
const std::string BinBundle = BundlesPath + "v1/riverrun_bin_v1";
const std::string ChapterBundle = BundlesPath + "v1/riverrun_chapter1_v1";
const std::string StartBookChapter = "/bundles/android/foresttale/v1/foresttale_chapter1_v1";

// The book's bin bundle with one of its files replaced.
std::string BinBundleWith(const std::string& file, const std::string& content) {
    const std::string source = std::string(STORIES_BINARY_DIR) + "/content/server" + BinBundle;
    const std::string copy = ::testing::TempDir() + "changed_bin.zip";
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    int error = 0;
    zip_t* archive = zip_open(copy.c_str(), 0, &error);
    EXPECT_NE(archive, nullptr);
    zip_source_t* text = zip_source_buffer(archive, content.data(), content.size(), 0);
    EXPECT_GE(zip_file_add(archive, ("Assets/Bundles/RiverRun/Bin/" + file).c_str(), text, ZIP_FL_OVERWRITE),
              0);
    EXPECT_EQ(zip_close(archive), 0);
    std::ifstream in(copy, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class BookLaunch : public ::testing::Test {
  protected:
    // A returning player on the home screen with today's gift taken.
    std::unique_ptr<GameRun> AtHome() {
        world.storeConsent();
        world.packageNoBundles(); // the stand-in serves every bundle
        {
            auto first = std::make_unique<GameRun>(world, world.defaults()); // opens the start book
            EXPECT_TRUE(first->runUntil([&] { return first->openBook().has_value(); }, 120));
        }
        auto run = std::make_unique<GameRun>(world, world.defaults());
        EXPECT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        run->run(3); // the gift of the day, checked last
        if (CalendarHandler* calendar = CalendarHandler::calendar.get()) {
            run->tap(calendar->close->object());
            InfoPopUpHandler* thanks = nullptr;
            EXPECT_TRUE(run->runUntil(
                [&] { return (thanks = InfoWith(*run, Localiz::G("SocialNetworkResult"))) != nullptr; }, 10));
            if (thanks) Close(*run, *thanks);
        }
        run->run(1);
        return run;
    }

    static void Close(GameRun& run, InfoPopUpHandler& info) {
        ASSERT_FALSE(info.buttons().empty());
        engine::Ref<InfoPopUpHandler> open(&info);
        run.tap(info.buttons().front()->object());
        EXPECT_TRUE(run.runUntil([&] { return !open || !open->object().activeInHierarchy(); }, 5));
    }

    // Opens the book's preview from its cover and presses its first (start) button.
    static void StartFromPreview(GameRun& run) {
        PreviewBookHandler* preview = FindActive<PreviewBookHandler>(run);
        if (!preview) {
            CoverBookHandler* cover =
                FindActive<CoverBookHandler>(run, [](CoverBookHandler& c) { return c.bookID == Book; });
            ASSERT_NE(cover, nullptr);
            ASSERT_TRUE(run.tap(cover->object()));
            ASSERT_TRUE(
                run.runUntil([&] { return (preview = FindActive<PreviewBookHandler>(run)) != nullptr; }, 5));
            run.run(2); // its entry
        }
        ButtonTemplateHandler* start =
            preview->buttonsParent->getComponentInChildren<ButtonTemplateHandler>();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(run.tap(start->object()));
    }

    static bool LoadingScreenUp(GameRun& run) {
        return FindActive<BookLoadingScreenController>(run) != nullptr;
    }

    // Waits for the launch to fail and checks where it leaves the player.
    static void ExpectFailedAndUncharged(GameRun& run, const std::string& message, int tickets) {
        InfoPopUpHandler* info = nullptr;
        ASSERT_TRUE(run.runUntil([&] { return (info = InfoWith(run, message)) != nullptr; }, 60));
        run.run(1);
        EXPECT_FALSE(LoadingScreenUp(run)) << "the loading screen is hidden";
        EXPECT_TRUE(run.atHome());
        EXPECT_FALSE(run.openBook().has_value());
        EXPECT_EQ(SLS::Instance()->Tickets, tickets) << "nothing charged";
        Close(run, *info);
    }

    static int Tickets() { return SLS::Instance()->Tickets; }

    GameWorld world;
};

TEST_F(BookLaunch, ARefusedChapterBundleBringsTheHomeBackUnchargedAndTheNextLaunchChargesOnce) {
    auto run = AtHome();
    const int tickets = Tickets();
    ASSERT_GE(tickets, 1);
    world.backend().script(ChapterBundle, {500, "refused", "text/plain"});
    StartFromPreview(*run);
    ExpectFailedAndUncharged(*run, Localiz::G("BookLoadErrorText"), tickets);

    world.backend().unscript(ChapterBundle);
    StartFromPreview(*run);
    ASSERT_TRUE(run->runUntil([&] { return run->openBook() == std::optional<std::string>(Book); }, 60));
    EXPECT_FALSE(run->atHome());
    run->run(5);
    EXPECT_EQ(Tickets(), tickets - 1) << "the price of the launch that opened, once";
    EXPECT_FALSE(LoadingScreenUp(*run));
}

TEST_F(BookLaunch, EveryFailingStepHidesTheLoadingScreenAndChargesNothing) {
    auto run = AtHome();
    const int tickets = Tickets();
    // A field of the wrong type; an asset grid without the chapter to be read.
    const std::string unreadable = BinBundleWith("Base.json", R"({"GlobalVariables": 5, "SharedObjs": []})");
    const std::string noGrid = BinBundleWith("AssetsByChapters.json", R"({"Chapters": []})");
    struct Step {
        const char* name;
        std::function<void()> fail, mend;
        std::string message;
        const char* logged; // what the log names besides the book and the step
    } steps[] = {
        {"no connection", [&] { world.setReachable(false); }, [&] { world.setReachable(true); },
         Localiz::G("NoConnectionText"), "connection check"},
        {"the book's bundle",
         [&] {
             world.backend().script(BinBundle, {503, "busy", "text/plain"});
         },
         [&] { world.backend().unscript(BinBundle); }, Localiz::G("BookLoadErrorText"), "book bundles"},
        {"a book file that does not read",
         [&] {
             world.backend().script(BinBundle, {200, unreadable, "application/octet-stream"});
         },
         [&] { world.backend().unscript(BinBundle); }, Localiz::G("BookLoadErrorText"),
         "Bin/Base.json: GlobalVariables"},
        {"a book without the chapter's assets",
         [&] {
             world.backend().script(BinBundle, {200, noGrid, "application/octet-stream"});
         },
         [&] { world.backend().unscript(BinBundle); }, Localiz::G("BookLoadErrorText"), "asset grid"},
        {"the chapter bundle",
         [&] {
             world.backend().script(ChapterBundle, {404, "gone", "text/plain"});
         },
         [&] { world.backend().unscript(ChapterBundle); }, Localiz::G("BookLoadErrorText"),
         "chapter bundles"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        engine::log::Capture log;
        step.fail();
        StartFromPreview(*run);
        ExpectFailedAndUncharged(*run, step.message, tickets);
        EXPECT_TRUE(log.contains(engine::log::Level::Error, std::string("LoadBook ") + Book)) << "the book";
        EXPECT_TRUE(log.contains(engine::log::Level::Error, step.logged));
        step.mend();
    }
    StartFromPreview(*run);
    ASSERT_TRUE(run->runUntil([&] { return run->openBook() == std::optional<std::string>(Book); }, 60));
    run->run(5);
    EXPECT_EQ(Tickets(), tickets - 1);
}

TEST_F(BookLaunch, AnotherLaunchNeverTakesTheFailedLaunchsPrice) {
    auto run = AtHome();
    const int tickets = Tickets();
    world.backend().script(ChapterBundle, {500, "refused", "text/plain"});
    StartFromPreview(*run);
    ExpectFailedAndUncharged(*run, Localiz::G("BookLoadErrorText"), tickets);

    // The start book goes on for free from the continue-reading button.
    UIManager* home = UIManager::Instance();
    ASSERT_TRUE(run->tap(home->backButton->object())); // the preview closes
    run->run(2);
    ASSERT_TRUE(run->tap(home->backToReading->object()));
    ASSERT_TRUE(
        run->runUntil([&] { return run->openBook() == std::optional<std::string>("ForestTale"); }, 60));
    run->run(5);
    EXPECT_EQ(Tickets(), tickets);
}

TEST_F(BookLaunch, ContinueReadingChargesANewChapterOnlyWhenItOpensAndOnce) {
    auto run = AtHome();
    // The start book's first chapter is over: the next one is due, for a ticket.
    BookLoadData* record = SLS::Instance()->FindBookData("ForestTale");
    ASSERT_NE(record, nullptr);
    record->StartedAndFinishedChapters = {1, 1};
    const int tickets = Tickets();
    ASSERT_GE(tickets, 1);
    UIManager* home = UIManager::Instance();

    world.backend().script(StartBookChapter, {500, "refused", "text/plain"});
    ASSERT_TRUE(run->tap(home->backToReading->object()));
    ExpectFailedAndUncharged(*run, Localiz::G("BookLoadErrorText"), tickets);

    world.backend().unscript(StartBookChapter);
    ASSERT_TRUE(run->tap(home->backToReading->object()));
    ASSERT_TRUE(
        run->runUntil([&] { return run->openBook() == std::optional<std::string>("ForestTale"); }, 60));
    run->run(5);
    EXPECT_EQ(Tickets(), tickets - 1);
}

TEST_F(BookLaunch, APriceNoLongerCoveredWhenTheBookOpensClosesItWithTheStore) {
    auto run = AtHome();
    StartFromPreview(*run);
    ASSERT_TRUE(run->runUntil([&] { return LoadingScreenUp(*run); }, 5));
    SLS::Instance()->Tickets = 0; // spent while the book loads
    StorePopUpPage* store = nullptr;
    ASSERT_TRUE(run->runUntil([&] { return (store = FindActive<StorePopUpPage>(*run)) != nullptr; }, 60));
    run->run(2);
    UIManager* home = UIManager::Instance();
    EXPECT_EQ(home->currentMenuState, MenuStates::Home);
    EXPECT_FALSE(home->IsReadingState);
    EXPECT_FALSE(LoadingScreenUp(*run));
    EXPECT_EQ(Tickets(), 0) << "nothing taken, and no debt";
}

// A cover tapped the moment the player is back home from a book, while the home still fades
// in: the book that opens is not left under its loading screen and takes taps.
TEST_F(BookLaunch, ABookLaunchedRightAfterLeavingOneHidesItsLoadingScreen) {
    world.storeConsent();
    world.packageNoBundles();
    GameRun run(world, world.defaults()); // opens the start book
    ASSERT_TRUE(run.runUntil([&] { return run.openBook().has_value(); }, 120));
    Player player(run, "relaunch");
    const auto homeButtonOnTop = [&] {
        engine::Object* button = run.find("HomeButton");
        return button && run.onTop(*button);
    };
    player.readUntil(homeButtonOnTop, 40);
    ASSERT_TRUE(homeButtonOnTop());
    player.tap(run.find("HomeButton"));
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 5));
    run.dismissStartPopUps(); // the gift of the day
    ASSERT_TRUE(run.launchFromHome("ForestTale"));
    ASSERT_TRUE(run.runUntil([&] { return !run.atHome(); }, 30)) << "the book opens again";
    EXPECT_TRUE(run.runUntil([&] { return !LoadingScreenUp(run); }, 5)) << "the loading screen hides";
    // The book takes taps: reading on brings its own way back on top, which leads home.
    player.readUntil(homeButtonOnTop, 40);
    ASSERT_TRUE(homeButtonOnTop()) << "the book's own button takes the tap";
    player.tap(run.find("HomeButton"));
    EXPECT_TRUE(run.runUntil([&] { return run.atHome(); }, 5));
}

} // namespace
} // namespace e2e
