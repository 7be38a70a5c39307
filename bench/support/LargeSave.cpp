/*
 * Builds the same large save on every call, with every value derived from loop indices and fixed
 * constants rather than from a clock or random source. largeSave() fills the top-level data and
 * journals, calling book() for each book; that in turn uses snapshot() for its saved positions and
 * hexId() for object ids. Book names follow one pattern, "Book_" and a number from 0 to 19, so the
 * journals refer to books that exist in the save.
 */
#include "bench/support/LargeSave.h"

#include "bench/support/QuietLog.h"

#include <string>

namespace benchdata {
namespace {

const engine::DateTime kStart(2023, 3, 14, 9, 30, 0, 0, engine::DateTimeKind::Local);

// The unsigned product wraps at 32 bits, and the odd multiplier keeps different inputs different.
// It fills at most 8 of the 10 digits: 1 gives "0x0100009E3779B1".
std::string hexId(int n) {
    char text[24];
    std::snprintf(text, sizeof text, "0x0100%010X", static_cast<unsigned>(n) * 2654435761u);
    return text;
}

StorySnapshot snapshot(int book, int chapter, ESnapshotType type) {
    StorySnapshot s;
    s.Type = type;
    static const char* const spaces[] = {"Currency", "Remember", "General", "Clothes", "Cards"};
    // Spreads 20 variables evenly, four to a space, with values from 0 to 6. In book 3, i = 7 sets
    // "General.Variable7" to 10 % 7 = 3.
    for (int i = 0; i < 20; ++i)
        s.GlobalVariables[std::string(spaces[i % 5]) + ".Variable" + std::to_string(i)] = (book + i) % 7;
    s.EntryObjectID = hexId(book * 1000 + chapter);
    s.CurrentChapterIndex = chapter;
    s.CurrentSubchapterID = hexId(book * 1000 + chapter + 500);
    if (book % 3 == 0) s.CurrentOverridedMainID = hexId(book);
    s.CurrentMusic = EMusicType::Silence;
    s.CurrentLocationAID = hexId(book * 7 + chapter);
    return s;
}

BookLoadData book(int n) {
    BookLoadData b("Book_" + std::to_string(n));
    b.SetSnapshot(ESnapshotType::LastDialogPhrase, snapshot(n, 4, ESnapshotType::LastDialogPhrase));
    b.SetSnapshot(ESnapshotType::LastCheckpoint, snapshot(n, 4, ESnapshotType::LastCheckpoint));
    b.SetSnapshot(ESnapshotType::LastChapterStart, snapshot(n, 4, ESnapshotType::LastChapterStart));
    for (int chapter = 0; chapter < 5; ++chapter)
        b.SaveChapterSnapshot(chapter, snapshot(n, chapter, ESnapshotType::LastChapterStart));
    b.readingProgress = ReadingProgress::Pause;
    // Agrees with the snapshots above, which cover chapter indices 0 to 4 and place the reader at
    // index 4, the fifth chapter.
    b.StartedAndFinishedChapters = {5, 4};
    b.PlayerName = std::string("Alex"); // from a temporary: GCC 12 misreports a literal here (-Wrestrict)
    b.BinVersion = std::string("3");
    AJGridAssetJSON grid;
    // The grid counts chapters from 1 and covers ten, more than the five that have snapshots.
    for (int chapter = 1; chapter <= 10; ++chapter) {
        b.SetChapterVersion(chapter, "2");
        AJGridAssetChapterJSON entry;
        for (int i = 0; i < 3; ++i)
            entry.CharactersIDs.push_back(hexId(n * 100 + chapter * 10 + i));
        entry.LocationsIDs.push_back(hexId(n * 100 + chapter));
        grid.Chapters.push_back(entry);
    }
    b.SetAssetsGridV2(grid);
    return b;
}

} // namespace

SaveLoadData largeSave() {
    QuietLog quiet; // setting a book's asset grid logs the grid
    SaveLoadData data;
    data.Settings = SettingsData();
    // Assigned before the lines below reach into it through the arrow.
    data.Currencies = CurrenciesData();
    data.Currencies->Hearts = 125;
    data.Currencies->Tickets = 4;
    data.ChapterAnalytics = ChapterAnalyticsData();
    data.BaseResourceFlow = ::BaseResourceFlow();
    for (int n = 0; n < 20; ++n) {
        data.Books.push_back(book(n));
        data.RecentBooks.push_back("Book_" + std::to_string(n));
    }
    UserStats stats;
    stats.PlayedTime = 123456.5f;
    stats.FirstLoadDateTime = kStart;
    for (int i = 0; i < 20; ++i)
        stats.OpenedBooks.push_back("Book_" + std::to_string(i));
    // Sessions start 7.5 hours apart, so the last of the 300 begins 2242.5 hours after kStart,
    // about 93 days.
    for (int i = 0; i < 300; ++i)
        stats.SessionJournalList.push_back({kStart.addHours(i * 7.5), 600.25f + static_cast<float>(i)});
    for (int i = 0; i < 150; ++i)
        stats.adJournalList.push_back({"ads_pack_" + std::to_string(i % 4), kStart.addHours(i * 11.0)});
    for (int i = 0; i < 30; ++i) {
        OfferJournal offer;
        offer.offerType = OfferType::None;
        offer.acctivationDateTime = kStart.addDays(i);
        offer.durationInseconds = 86400;
        stats.offerJournalList.push_back(offer);
    }
    // Because 10 divides 20, a book gets the same chapter each time it recurs: book 13 is always
    // paired with chapter 4.
    for (int i = 0; i < 150; ++i)
        stats.ReadingTrakerList.emplace_back("Book_" + std::to_string(i % 20), i % 10 + 1,
                                             kStart.addHours(i * 5.0));
    for (int i = 0; i < 20; ++i)
        stats.PlayerRatingTrackers.push_back({"Book_" + std::to_string(i), i % 6, i % 2 == 0});
    data.Stats = stats;
    // Cutting 8 characters drops "0x010000" and keeps the 8 varying digits, so i = 1 gives
    // "DFr_9E3779B1".
    for (int i = 0; i < 100; ++i)
        data.PremiumChoicesData.emplace_back("Book_" + std::to_string(i % 20), "DFr_" + hexId(i).substr(8),
                                             i % 3);
    data.TimeSave = 1700000000;
    return data;
}

} // namespace benchdata
