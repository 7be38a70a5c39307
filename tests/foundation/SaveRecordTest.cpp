// The save format: golden texts round-trip byte for byte, unknown keys drop out, missing
// keys keep the creation defaults, and the records' own small operations.
#include "FoundationTestSupport.h"

#include "engine/json/Json.h"
#include "foundation/SaveLoadData.h"

#include <gtest/gtest.h>

using namespace foundation_test;

namespace {

// The tests turn JSON text into save records with this helper, then check the fields, the text
// written back, or the small operations a book or chapter record offers. No save system or
// settings store takes part, so a failure points at the format or the records themselves. A read
// error is reported but does not stop the test; the record is returned as far as it was filled,
// and later checks may then fail as a consequence.
SaveLoadData readSave(const std::string& text) {
    SaveLoadData data;
    auto read = engine::json::read(text, data);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    return data;
}

AJGridAssetChapterJSON chapter(std::vector<std::string> characters, std::vector<std::string> locations) {
    return AJGridAssetChapterJSON{std::move(characters), std::move(locations)};
}

} // namespace

TEST(SaveRecord, GoldenSavesWriteBackToIdenticalText) {
    PinnedWorld world; // local date-times in the fixtures carry the pinned +03:00 zone
    for (const char* name : {"new_player.json", "rich_save.json"}) {
        SCOPED_TRACE(name);
        std::string text = readFixture(name);
        ASSERT_FALSE(text.empty());
        SaveLoadData data = readSave(text);
        // Compared as text, so key order, number format, escapes and nulls all have to match, not
        // just the values.
        EXPECT_EQ(engine::json::write(data), text);
        // The copy has to write the same text too, so a field lost in copying shows up here.
        EXPECT_EQ(engine::json::write(engine::json::copy(data)), text);
    }
}

TEST(SaveRecord, RichSaveKeepsWhatItCarries) {
    PinnedWorld world;
    SaveLoadData data = readSave(readFixture("rich_save.json"));
    ASSERT_EQ(data.Books.size(), 3u);
    const BookLoadData& forest = data.Books[0];
    EXPECT_EQ(forest.Snapshots.size(), 3u);
    // Checked first because a missing kind yields a null pointer, which the next line would
    // follow.
    ASSERT_NE(forest.GetSnapshot(ESnapshotType::LastCheckpoint), nullptr);
    EXPECT_EQ(forest.GetSnapshot(ESnapshotType::LastCheckpoint)->CurrentOverridedMainID,
              "0x0100000000000ABC");
    // Absence is told apart from an empty text: a snapshot without an override holds no value at
    // all.
    EXPECT_FALSE(forest.GetSnapshot(ESnapshotType::LastDialogPhrase)->CurrentOverridedMainID.has_value());
    EXPECT_EQ(forest.SnapshotsByChapters.size(), 2u);
    EXPECT_EQ(forest.GetChapterVersion(12), "2u3");
    // Quotes, a backslash, a line break and Cyrillic in one name check that escapes are undone on
    // reading.
    EXPECT_EQ(forest.PlayerName, "Алиса \"Лиса\" \\ O'Neil\nвторая строка");
    ASSERT_TRUE(data.Stats.has_value());
    ASSERT_EQ(data.Stats->shoppingJournalList.size(), 2u);
    ASSERT_TRUE(data.Stats->shoppingJournalList[0].inAppData.has_value());
    EXPECT_EQ(data.Stats->shoppingJournalList[0].inAppData->saleItemSet->heartsAmount, 20);
    EXPECT_FALSE(data.Stats->shoppingJournalList[1].inAppData.has_value());
    EXPECT_EQ(std::get<1>(data.Stats->ReadingTrakerList.at(0)), 2);
    // A purchase time that was never set is the minimum date, not an absent value.
    EXPECT_TRUE(data.Stats->offerJournalList.at(0).purchaseDateTime.isMinValue());
    // This is 2^53 + 1, the first positive whole number a double cannot hold; passing through one
    // would give 9007199254740992.
    EXPECT_EQ(data.Social_Data->userData.socialId, 9007199254740993);
    EXPECT_EQ(data.CM_Data->GetRsById(12)->bookmark, 14);
    EXPECT_EQ(data.CM_Data->GetRsById(13), nullptr);
    EXPECT_EQ(data.cardsCollection.cardsState.at("Cards.Scene_Ghosts_2"), false);
}

TEST(SaveRecord, UnknownKeysAreDroppedAndMissingKeysKeepTheirDefaults) {
    // Stray keys sit at the top level, inside a book and inside Stats, so dropping is checked at
    // each depth. Sections that are present but nearly empty show the defaults of their fields.
    SaveLoadData data = readSave(R"({"FormatVersion":7,"Books":[{"ID":"B1","LegacyFlag":true}],
        "Stats":{"OldCounter":3},"Currencies":{"Hearts":4},"Social_Data":{},"CM_Data":{"isAuthor":true}})");
    std::string written = engine::json::write(data);
    EXPECT_EQ(written.find("FormatVersion"), std::string::npos);
    EXPECT_EQ(written.find("LegacyFlag"), std::string::npos);
    EXPECT_EQ(written.find("OldCounter"), std::string::npos);

    ASSERT_EQ(data.Books.size(), 1u);
    const BookLoadData& book = data.Books[0];
    EXPECT_TRUE(book.Snapshots.empty());
    EXPECT_TRUE(book.SnapshotsByChapters.empty());
    EXPECT_EQ(book.StartedAndFinishedChapters, (std::vector<int>{0, 0}));
    EXPECT_FALSE(book.AssetsGridV2.has_value());

    EXPECT_EQ(data.Stats->Language, 43);
    EXPECT_EQ(data.Currencies->Hearts, 4);
    EXPECT_EQ(data.Currencies->Energy, -1);
    // The largest 32-bit int serves as the default, so a missing key must not read as 0.
    EXPECT_EQ(data.Currencies->AmountRestoredTickets, 2147483647);
    EXPECT_TRUE(data.Currencies->LastStartedTicketRecoveryTime.isMinValue());
    // An empty section still creates its record with defaults, unlike Settings below, which is
    // absent from the text and so has no value.
    EXPECT_EQ(data.Social_Data->userData.id, -1);
    EXPECT_EQ(data.Social_Data->userData.subId, -1);
    EXPECT_FALSE(data.CM_Data->initData.has_value());
    EXPECT_FALSE(data.Settings.has_value());
    EXPECT_FALSE(data.OffersData.has_value());
    EXPECT_FALSE(data.BaseResourceFlow.has_value());
    // A section without a value is written as null rather than left out, so the set of keys stays
    // the same from save to save.
    EXPECT_NE(written.find(R"("Settings":null)"), std::string::npos);
    EXPECT_NE(written.find(R"("cardsCollection":{"wasRestoreFromPremiumChoices":false,"cardsState":{}})"),
              std::string::npos);
}

TEST(SaveRecord, SnapshotsNeverHoldTwoOfAKind) {
    struct Case {
        std::vector<ESnapshotType> sets;
        // A kind keeps the place of its first call. In the five-call case the third call replaces
        // the checkpoint in slot 0 instead of adding a fourth entry.
        std::vector<ESnapshotType> expectedOrder;
    };
    using T = ESnapshotType;
    const Case cases[] = {
        {{T::LastDialogPhrase}, {T::LastDialogPhrase}},
        {{T::LastDialogPhrase, T::LastDialogPhrase}, {T::LastDialogPhrase}},
        {{T::LastCheckpoint, T::LastDialogPhrase, T::LastCheckpoint, T::LastChapterStart,
          T::LastDialogPhrase},
         {T::LastCheckpoint, T::LastDialogPhrase, T::LastChapterStart}},
    };
    for (const auto& c : cases) {
        BookLoadData book("B");
        int step = 0;
        for (T type : c.sets) {
            StorySnapshot snapshot;
            snapshot.Type = type;
            // The number of the call marks the snapshot, so the check at the end can tell which
            // call's data survived: step4 for the five-call case.
            snapshot.EntryObjectID = "step" + std::to_string(step++);
            book.SetSnapshot(type, snapshot);
        }
        ASSERT_EQ(book.Snapshots.size(), c.expectedOrder.size());
        for (size_t i = 0; i < c.expectedOrder.size(); ++i)
            EXPECT_EQ(book.Snapshots[i].Type, c.expectedOrder[i]);
        // The last call of a kind wins.
        EXPECT_EQ(book.GetSnapshot(c.sets.back())->EntryObjectID, "step" + std::to_string(c.sets.size() - 1));
    }
}

TEST(SaveRecord, ChapterVersionsAndGrids) {
    BookLoadData book("B");
    // A chapter without a stored version gives an empty text, not an error.
    EXPECT_EQ(book.GetChapterVersion(3), "");
    book.InitFirstDownload("2p1");
    book.SetChapterVersion(1, "2p1");
    EXPECT_EQ(book.GetChapterVersion(1), "2p1");
    EXPECT_TRUE(book.isBookWasDownloaded());

    // Chapter numbers count from 1 while the list counts from 0, so chapter 1 below is compared
    // with the c1, c2 entry.
    book.SetAssetsGridV2(AJGridAssetJSON{{chapter({"c1", "c2"}, {"l1"}), chapter({}, {"l2"})}});
    struct Case {
        int chapterNumber;
        AJGridAssetChapterJSON entry;
        bool equal;
    };
    // Lists match when they hold the same ids in whatever order; a shorter list or one different
    // id breaks the match. A chapter past the end is unequal even to an empty entry, so it cannot
    // pass for unchanged.
    const Case cases[] = {
        {1, chapter({"c2", "c1"}, {"l1"}), true}, // another order
        {1, chapter({"c1"}, {"l1"}), false},      // shorter list
        {1, chapter({"c1", "c3"}, {"l1"}), false},
        {1, chapter({"c1", "c2"}, {"l9"}), false},
        {2, chapter({}, {"l2"}), true},
        {3, chapter({}, {}), false}, // beyond the stored grid
    };
    for (const auto& c : cases)
        EXPECT_EQ(book.IsChapterGridsEqual(c.chapterNumber, c.entry), c.equal) << c.chapterNumber;

    // A copy is taken because the calls below may change the stored grid in place.
    AJGridAssetJSON before = *book.AssetsGridV2;
    book.CheckAssetsGridV2Size(AJGridAssetJSON{{chapter({"x"}, {})}});                     // smaller
    book.CheckAssetsGridV2Size(AJGridAssetJSON{{chapter({"x"}, {}), chapter({"y"}, {})}}); // same size
    EXPECT_EQ(engine::json::write(*book.AssetsGridV2), engine::json::write(before));
    // A larger grid only adds what is missing: chapters 1 and 2 keep their stored ids although the
    // new grid has x and y there, and chapter 3 is appended with z.
    book.CheckAssetsGridV2Size(
        AJGridAssetJSON{{chapter({"x"}, {}), chapter({"y"}, {}), chapter({"z"}, {"l3"})}});
    ASSERT_EQ(book.AssetsGridV2->Chapters.size(), 3u);
    EXPECT_EQ(book.AssetsGridV2->Chapters[0].CharactersIDs, (std::vector<std::string>{"c1", "c2"}));
    EXPECT_EQ(book.AssetsGridV2->Chapters[2].CharactersIDs, (std::vector<std::string>{"z"}));

    // Version and ids of a chapter are replaced together, so the stored version does not end up
    // describing another list of assets.
    book.UpdateChapterVersionWithGrid(2, "2p2", chapter({"n"}, {}));
    EXPECT_EQ(book.GetChapterVersion(2), "2p2");
    EXPECT_TRUE(book.IsChapterGridsEqual(2, chapter({"n"}, {})));

    // Clears the grid, the book's version and the chapter versions in one go, after which the book
    // no longer counts as downloaded.
    book.ClearAssetsGridAndDonloadedChapterInfo();
    EXPECT_FALSE(book.IsAssetsGridV2Set());
    EXPECT_EQ(book.BinVersion, "");
    EXPECT_TRUE(book.DownloadedChaptersVersion.empty());
    EXPECT_FALSE(book.isBookWasDownloaded());
}

TEST(SaveRecord, ChapterAnalyticsRecord) {
    ChapterAnalyticsData record("ForestTale", "v1", 3, {"Currency.Premium", "Currency.Keys"});
    // The letter v is put before the version as given, so "v1" yields "vv1".
    EXPECT_EQ(record.Identifier, "ForestTale-3-vv1");
    EXPECT_EQ(record.Identifier2, "ForestTale_3");
    // Every currency named at creation starts in the map with 0, so it can be looked up before
    // anything is spent.
    EXPECT_EQ(record.SpentCurrencies->at("Currency.Keys"), 0);
    // 12.2 seconds are rounded up, hence the 13 below.
    record.AddTimer(12.2f);
    auto spent = record.GetSpentResources();
    EXPECT_EQ(spent.at("Duration"), 13);
    // The duration is added to the returned map only; the record's own spent map stays limited to
    // currencies.
    EXPECT_EQ(record.SpentCurrencies->count("Duration"), 0u);

    ASSERT_TRUE(record.Copy().has_value());
    EXPECT_EQ(*record.Copy(), record);
    ChapterAnalyticsData read;
    // Only the earned map is in the text, so the record has no spent map and Copy gives no value.
    ASSERT_TRUE(engine::json::read(R"({"UniqueID":"B","EarnedCurrencies":{"a":1}})", read).ok());
    EXPECT_FALSE(read.Copy().has_value()); // no spent map
}
