// Which bundles a launch asks the bundle server for, started by a tap on the home's
// continue-reading button: the invisible and the separate-edition-without-tickets modes open
// a book one chapter before its saved one (never before chapter 1), and a book read in the
// middle of a chapter loads the catalogue's release, not the versions it was saved with.
#include "GameHarness.h"

#include "economy/CalendarHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameController.h"
#include "home/UIManager.h"
#include "story/BookController.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace e2e {
namespace {

constexpr const char* Book = "ForestTale"; // the start book, three chapters
const std::string BookBundles = "/bundles/android/foresttale/";

class LaunchRules : public ::testing::Test {
  protected:
    void SetUp() override {
        world.storeConsent();
        world.packageNoBundles(); // every bundle comes from the stand-in, which records it
        GameRun first(world, world.defaults());
        ASSERT_TRUE(
            first.runUntil([&] { return first.openBook() == std::optional<std::string>(Book); }, 120));
    }
    void TearDown() override {
        BookController::InvisibleBookMode = false;
        GameController::SeparateVersion_WithoutTicketsMode = false;
    }

    // A run on the home screen whose saved position in the book is in `chapter`, part way.
    std::unique_ptr<GameRun> AtHomeIn(int chapter, const std::string& savedBinVersion = "1") {
        auto run = std::make_unique<GameRun>(world, world.defaults());
        EXPECT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        run->run(3);
        if (CalendarHandler* calendar = CalendarHandler::calendar.get()) {
            run->tap(calendar->close->object());
            run->run(2);
            for (int i = 0; i < 3; ++i)
                if (auto* info = FirstInfo(*run)) {
                    run->tap(info->buttons().front()->object());
                    run->run(1);
                }
        }
        BookLoadData* record = SLS::Instance()->FindBookData(Book);
        EXPECT_NE(record, nullptr);
        if (!record) return run;
        // The saved position: the start of that chapter.
        StorySnapshot last;
        last.Type = ESnapshotType::LastDialogPhrase;
        last.CurrentChapterIndex = chapter - 1;
        record->SetSnapshot(ESnapshotType::LastDialogPhrase, last);
        record->StartedAndFinishedChapters = {chapter, chapter - 1};
        record->readingProgress = ReadingProgress::Pause;
        record->BinVersion = savedBinVersion;
        requestsBefore = world.backend().requests().size();
        return run;
    }

    static InfoPopUpHandler* FirstInfo(GameRun& run) {
        InfoPopUpHandler* found = nullptr;
        run.engine().visitAll([&](engine::Object& o) {
            if (found || !o.activeInHierarchy()) return false;
            if (auto* info = o.getComponent<InfoPopUpHandler>(); info && !info->buttons().empty())
                found = info;
            return !found;
        });
        return found;
    }

    // Taps the continue-reading button and lets the launch run its course.
    void Continue(GameRun& run) {
        ASSERT_TRUE(run.tap("ContinueReading"));
        run.runUntil([&] { return UIManager::Instance()->currentMenuState == MenuStates::OnReadingStories; },
                     20);
    }

    // The book's bundles asked for since AtHomeIn, by file name.
    std::vector<std::string> BundlesAsked() {
        std::vector<std::string> out;
        const auto all = world.backend().requests();
        for (size_t i = requestsBefore; i < all.size(); ++i)
            if (all[i].path.rfind(BookBundles, 0) == 0) out.push_back(all[i].path.substr(BookBundles.size()));
        return out;
    }
    std::set<int> ChaptersAsked() {
        std::set<int> out;
        static const std::regex chapter("_chapter([0-9]+)_");
        for (const std::string& name : BundlesAsked()) {
            std::smatch m;
            if (std::regex_search(name, m, chapter)) out.insert(std::stoi(m[1]));
        }
        return out;
    }

    GameWorld world;
    size_t requestsBefore = 0;
};

TEST_F(LaunchRules, TheInvisibleAndSeparateEditionModesOpenTheChapterBeforeTheSavedOne) {
    struct Case {
        const char* name;
        bool invisible, separate;
        int saved;
        std::set<int> loaded;
    } cases[] = {
        {"standard edition, chapter 3", false, false, 3, {1, 2, 3}},
        {"separate edition without tickets, chapter 3", false, true, 3, {1, 2}},
        {"invisible mode, chapter 3", true, false, 3, {1, 2}},
        {"separate edition without tickets, chapter 1", false, true, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = AtHomeIn(c.saved);
        BookController::InvisibleBookMode = c.invisible;
        GameController::SeparateVersion_WithoutTicketsMode = c.separate;
        Continue(*run);
        EXPECT_EQ(ChaptersAsked(), c.loaded);
        BookController::InvisibleBookMode = false;
        GameController::SeparateVersion_WithoutTicketsMode = false;
    }
}

TEST_F(LaunchRules, ABookReadPartWayLoadsTheCatalogueReleaseNotItsSavedVersions) {
    auto run = AtHomeIn(2, "0"); // saved with a release the catalogue no longer lists
    Continue(*run);
    ASSERT_EQ(UIManager::Instance()->currentMenuState, MenuStates::OnReadingStories);
    const std::vector<std::string> asked = BundlesAsked();
    auto askedFor = [&](const std::string& fragment) {
        return std::any_of(asked.begin(), asked.end(),
                           [&](const std::string& name) { return name.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(askedFor("foresttale_bin_v1"));
    EXPECT_FALSE(askedFor("_v0")) << "the saved versions are not kept";
    EXPECT_EQ(run->openBook(), std::optional<std::string>(Book));
}

} // namespace
} // namespace e2e
