// A book read to the middle of a chapter comes back the same after the whole game is torn
// down; a book whose content turns out incomplete is rewound and relaunched.
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace sessiontest;

namespace {

// The instruction between "One." and "Two." gives the numbers checked after reopening: gold 0 + 3
// = 3 and premium 20 - 5 = 15. The move to Cave comes after it, so the restored location differs
// from the one the chapter starts in.
const char* kBook = R"(
character Teller
  name: Narrator
character Main
  atlas: t_main
  name: Hero
location Glade
  sprite: t_glade
  ambience: t_birds
  name: Glade
location Cave
  sprite: t_cave
  ambience: t_drips
  name: Cave
var Currency.Gold = 0
meta CurrenciesInOrderOfUI = keys, premium, gold
chapter 1
  subchapter at Glade
    music adventure
    Teller: One.
    do Currency.Gold += 3; Currency.Premium -= 5
    location Cave
    Teller: Two.
    Teller: Three.
    Teller: Four.
chapter 2
  subchapter at Glade
    Teller: Next chapter.
chapter 3
  subchapter at Glade
    card Forest_1
    Teller: A picture.
)";

// Owns a folder with a random name, so that test runs side by side do not share a settings file,
// and removes it with its contents on destruction.
class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("reading-session-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing, which inside a destructor
        // would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// Two sessions run one after the other on the same settings file. What the second one shows can
// only come from that file and the compiled content, since the first has been destroyed by then.
TEST(ReadingPersistence, ReopeningAfterATearDownShowsTheSameFragmentValuesLocationAndMusic) {
    auto content = compileBook(kBook);
    // Declared before both sessions and so destroyed after them: the folder goes only when no
    // session still uses the file in it.
    TempFolder folder;
    const std::string settings = folder.file("settings.sqlite");
    engine::log::Capture quiet;
    StorySnapshot before;
    std::string location;
    {
        Session s(*content, {.settingsPath = settings, .startHearts = 20});
        s.open();
        ASSERT_TRUE(s.tapUntil("Three."));
        // Copied by value, because the controller that owns the snapshot is gone at the end of
        // this block.
        before = *s.bc->GetLastPointSnapshot();
        location = s.bc->CurrentLocationAID;
        EXPECT_EQ(s.hearts(), 15);
    }
    Session s(*content, {.settingsPath = settings, .startHearts = 99});
    EXPECT_EQ(s.hearts(), 15); // the balance comes from the save, not a new player's start
    s.open();
    EXPECT_EQ(s.lastText(), "Three.");
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 3);
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Premium"), 15);
    EXPECT_EQ(s.bc->CurrentLocationAID, location);
    EXPECT_EQ(s.screen().locations.back(), location);
    EXPECT_EQ(s.bc->CurrentMusic, EMusicType::Adventure);
    EXPECT_EQ(s.bc->GetLastPointSnapshot()->GlobalVariables, before.GlobalVariables);
    // One more tap shows that the flow position was restored too, not just the text on screen.
    s.tap();
    EXPECT_EQ(s.lastText(), "Four.");
}

// One starting state for the solver and the expected result. The indices count chapters from 0,
// and an empty optional means that the record has no snapshot of that kind.
struct RecoveryCase {
    const char* name;
    std::optional<int> lastIndex, startIndex;
    LoadBookExceptionTypeE type;
    int available;
    int target; // -1: no last-dialogue snapshot afterwards
};

class BookRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// Calls the solver directly on a hand-made record, without opening the book. In each case the
// chapter start snapshot is dropped and the download state cleared; only the chapter index of the
// last dialogue snapshot differs.
TEST_P(BookRecovery, RewindsToAChapterStartAndRelaunches) {
    const RecoveryCase c = GetParam();
    auto content = compileBook(kBook);
    engine::log::Capture quiet;
    Session s(*content);
    AvailableBookInfo info;
    info.UID = "Tiny";
    info.Profile.AvailableChaptersCount = c.available;
    ServerManager::AvailableBooks.push_back(info);
    BookLoadData record("Tiny");
    StorySnapshot snapshot;
    snapshot.EntryObjectID = "somewhere";
    if (c.lastIndex) {
        snapshot.CurrentChapterIndex = *c.lastIndex;
        record.SetSnapshot(ESnapshotType::LastDialogPhrase, snapshot);
    }
    if (c.startIndex) {
        // The same snapshot object is reused for the second slot, so its type must be changed
        // before it is stored there.
        snapshot.Type = ESnapshotType::LastChapterStart;
        snapshot.CurrentChapterIndex = *c.startIndex;
        record.SetSnapshot(ESnapshotType::LastChapterStart, snapshot);
    }
    // The version, the grid and the BookID below are filled in only so that the checks can see the
    // recovery clear them.
    record.DownloadedChaptersVersion[1] = "1";
    record.AssetsGridV2 = AJGridAssetJSON{};
    s.sls->SetBookData("Tiny", record);
    s.bc->BookID = "Tiny";

    s.solver->Activate("Tiny", LoadBookException{"Tiny", 3, "", c.type, "missing"});

    const BookLoadData after = s.sls->GetBookData("Tiny");
    EXPECT_EQ(after.GetSnapshot(ESnapshotType::LastChapterStart), nullptr);
    const StorySnapshot* last = after.GetSnapshot(ESnapshotType::LastDialogPhrase);
    if (c.target < 0) {
        EXPECT_EQ(last, nullptr);
    } else {
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->CurrentChapterIndex, c.target);
    }
    EXPECT_TRUE(after.NeedToInitializeNewChapter);
    EXPECT_TRUE(after.DownloadedChaptersVersion.empty());
    EXPECT_FALSE(after.AssetsGridV2.has_value());
    EXPECT_TRUE(s.bc->BookID.empty()); // the next opening rebuilds
    EXPECT_EQ(s.services.launches, std::vector<std::string>{"Tiny"});
}

// A missing object keeps the later of the two indices: 1 and 2 give 2. A missing bundle moves one
// chapter on, 2 to 3, but not past the last available one: with 3 chapters the highest index is 2,
// so it stays at 2. The case names become test names, which googletest allows only letters, digits
// and underscores in.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookRecovery,
    ::testing::Values(
        RecoveryCase{"MissingBundleMovesOn", 2, 2, LoadBookExceptionTypeE::NoChapterInABundles, 5, 3},
        RecoveryCase{"MissingBundleAtTheLastAvailable", 2, 2, LoadBookExceptionTypeE::NoChapterInABundles, 3,
                     2},
        RecoveryCase{"MissingObjectReopensTheChapter", 2, 2, LoadBookExceptionTypeE::NoAObjectInBundle, 5, 2},
        RecoveryCase{"LaterOfTheTwoSnapshots", 1, 2, LoadBookExceptionTypeE::NoAObjectInBundle, 5, 2},
        RecoveryCase{"WithoutAChapterStartTheLastPositionIsPointed", 2, std::nullopt,
                     LoadBookExceptionTypeE::NoChapterInABundles, 5, 3},
        RecoveryCase{"WithoutAnySnapshotOnlyFlagsAndRelaunches", std::nullopt, std::nullopt,
                     LoadBookExceptionTypeE::NoAObjectInBundle, 5, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// What the launch entry does before it opens a due next chapter.
void openChapter(Session& s, int chapterN) {
    // Chapters are numbered from 1 here but stored from 0, so opening chapter 3 writes index 2
    // into the snapshot.
    s.content.SetCurrentChapter(chapterN);
    BookLoadData record = s.sls->GetBookData("Tiny");
    if (StorySnapshot* last = record.GetSnapshot(ESnapshotType::LastDialogPhrase))
        last->CurrentChapterIndex = chapterN - 1;
    record.NeedToInitializeNewChapter = true;
    record.WasCurrentChapterPaid = true;
    // The record is a local copy; without writing it back, OpenBook would not see the new index
    // and flags.
    s.sls->SetBookData("Tiny", record);
    s.bc->OpenBook("Tiny", false);
}

// The solver takes its time from the engine, which runs on the manual clock, so stepping frames is
// enough to move past the ten seconds.
TEST(BookRecoveryGuard, AMissingChapterBundleRelaunchesOnceWithinTenSecondsAndAgainAfter) {
    auto content = compileBook(kBook);
    content->MissingChapterBundles = {3};
    engine::log::Capture quiet;
    Session s(*content);
    s.sls->Data.Stats->BookLoadSolverExistAtFirstInstall = true;
    s.open();
    ASSERT_TRUE(s.tapUntil("Four."));
    s.tap(); // chapter 1 ends
    openChapter(s, 2);
    EXPECT_EQ(s.lastText(), "Next chapter.");
    s.tap(); // chapter 2 ends
    // Chapter 3 opens on a card whose picture is in the missing bundle.
    EXPECT_THROW(openChapter(s, 3), std::exception);
    EXPECT_EQ(s.services.launches.size(), 1u);
    EXPECT_EQ(s.services.count("SendBookLoadSolverEvent"), 1);
    const BookLoadData record = s.sls->GetBookData("Tiny");
    EXPECT_EQ(record.GetSnapshot(ESnapshotType::LastChapterStart), nullptr);
    ASSERT_NE(record.GetSnapshot(ESnapshotType::LastDialogPhrase), nullptr);
    // No catalogue: 12 chapters assumed, so the chapter after the one whose bundle is missing.
    EXPECT_EQ(record.GetSnapshot(ESnapshotType::LastDialogPhrase)->CurrentChapterIndex, 3);

    s.step(150); // 5 s later the same failure only fails
    // openChapter first sets the index back from 3 to 2, so each attempt meets the same missing
    // bundle.
    EXPECT_THROW(openChapter(s, 3), std::exception);
    EXPECT_EQ(s.services.launches.size(), 1u);
    s.step(180); // 11 s after the first recovery it recovers again
    EXPECT_THROW(openChapter(s, 3), std::exception);
    EXPECT_EQ(s.services.launches.size(), 2u);
}

} // namespace
