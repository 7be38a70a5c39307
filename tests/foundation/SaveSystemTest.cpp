// The save system's decisions: which copy a load keeps, what a load repairs, when a save is
// written and mirrored to the cloud, and what a progress reset keeps.
#include "FoundationTestSupport.h"

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/json/Json.h"
#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

using namespace foundation_test;

namespace {

// Small save texts from this helper or written by hand go into in-memory settings or are handed
// over as a cloud copy, and a save system built on them makes its decisions in Init. Whatever a
// cloud copy is to influence has to arrive before that call, and saves write nothing until it has
// finished. Results are read from the live fields, the save record, the settings and a recording
// cloud that lists what was sent. The helper's hearts and book id tell the copies apart, while its
// time stamp and Stats section decide which one may win.
std::string saveText(int hearts, int timeSave, bool withStats, const std::string& bookId) {
    std::string stats = withStats ? R"("Stats":{"EnglishLanguage":true,"Language":10},)" : "";
    return R"({"Currencies":{"Hearts":)" + std::to_string(hearts) + R"(,"Tickets":1},)" + stats +
           R"("Books":[{"ID":")" + bookId + R"("}],"TimeSave":)" + std::to_string(timeSave) + "}";
}

class SaveSystemTest : public ::testing::Test {
  protected:
    SaveSystemTest() : settings(memorySettings()) {
        links.cloudSaveController = &cloud;
        // Captures the fixture, so a test may change the catalogue after construction and the load
        // sees the new values.
        links.catalogue = [this] { return catalogue; };
        catalogue.startAmountHearts = 5;
        catalogue.startAmounTickets = 3;
    }

    // The new system is built before the assignment destroys the old one, and references from
    // earlier calls are dead after that. The settings outlive both, so a second call acts like a
    // restart of the game on the same stored data.
    SaveLoadSystem& make() {
        system = std::make_unique<SaveLoadSystem>(settings, links);
        return *system;
    }

    PinnedWorld world;
    engine::StoredSettings settings;
    RecordingCloud cloud;
    SaveCatalogueValues catalogue;
    SaveSystemLinks links;
    // Declared last and so destroyed first, while the settings, cloud and links it was given still
    // exist.
    std::unique_ptr<SaveLoadSystem> system;
};

} // namespace

TEST_F(SaveSystemTest, LoadKeepsTheRightCopy) {
    enum class Local { None, Present };
    enum class Cloud { None, WithoutStats, OlderWithStats, NewerWithStats, SameTimeWithStats };
    struct Case {
        Local local;
        Cloud cloud;
        int expectedHearts; // 5 new player, 11 local, 22 cloud
        bool firstLoad;
    };
    // A cloud copy without Stats is never taken. One with Stats wins when there is no local save
    // or when its stamp is not older: against a local 1000, 900 loses while 1000 and 1100 win.
    // First load depends on the local save alone, even when the cloud copy is used.
    const Case cases[] = {
        {Local::None, Cloud::None, 5, true},
        {Local::None, Cloud::WithoutStats, 5, true},
        {Local::None, Cloud::OlderWithStats, 22, true},
        {Local::None, Cloud::NewerWithStats, 22, true},
        {Local::Present, Cloud::None, 11, false},
        {Local::Present, Cloud::WithoutStats, 11, false},
        {Local::Present, Cloud::OlderWithStats, 11, false},
        {Local::Present, Cloud::NewerWithStats, 22, false},
        {Local::Present, Cloud::SameTimeWithStats, 22, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "local " << int(c.local) << " cloud " << int(c.cloud));
        settings.deleteAll();
        if (c.local == Local::Present) settings.setString("Data", saveText(11, 1000, true, "LocalBook"));
        // The system is fresh for each case, so a cloud copy from the case before cannot linger.
        SaveLoadSystem& s = make();
        switch (c.cloud) {
        case Cloud::None:
            break;
        case Cloud::WithoutStats:
            s.CloudSaveLoaded(saveText(22, 2000, false, "CloudBook"));
            break;
        case Cloud::OlderWithStats:
            s.CloudSaveLoaded(saveText(22, 900, true, "CloudBook"));
            break;
        case Cloud::NewerWithStats:
            s.CloudSaveLoaded(saveText(22, 1100, true, "CloudBook"));
            break;
        case Cloud::SameTimeWithStats:
            s.CloudSaveLoaded(saveText(22, 1000, true, "CloudBook"));
            break;
        }
        // The cloud copy was only held until now; this call compares the two and chooses.
        s.Init();
        EXPECT_TRUE(s.Initialized);
        EXPECT_EQ(s.Hearts, c.expectedHearts);
        // The live counter and the record must agree after a load, since a save copies the first
        // into the second.
        EXPECT_EQ(s.Data.Currencies->Hearts, c.expectedHearts);
        EXPECT_EQ(s.isFirstLoad, c.firstLoad);
        if (c.expectedHearts == 5)
            EXPECT_TRUE(s.Data.Books.empty());
        else
            EXPECT_EQ(s.Data.Books.at(0).ID, c.expectedHearts == 11 ? "LocalBook" : "CloudBook");
    }
}

TEST_F(SaveSystemTest, ALocalSaveWithoutTimeStampGivesWayToTheCloud) {
    // A stamp of 0 is older than any real one, so even a cloud stamp of 5 beats it.
    settings.setString("Data", saveText(11, 0, true, "LocalBook"));
    SaveLoadSystem& s = make();
    s.CloudSaveLoaded(saveText(22, 5, true, "CloudBook"));
    s.Init();
    EXPECT_EQ(s.Hearts, 22);
}

TEST_F(SaveSystemTest, AnUnreadableStoredSaveIsKeptAsideBeforeANewStateIsBuilt) {
    settings.setInt("GDPRAccepted", 1);
    settings.setInt("ShowPolicyNew", 1);
    settings.setInt("LicenseIDFAAgree", 1);
    settings.setInt("SomeAnalyticsCounter", 9);
    // Cut off in the middle of a value, so the parse fails as a whole: the 12 hearts are not
    // salvaged and the new player's 5 are expected.
    const std::string broken = R"({"Currencies":{"Hearts":12},"Books":[{"ID":)";
    settings.setString("Data", broken);
    engine::log::Capture capture;
    SaveLoadSystem& s = make();
    s.Init();
    EXPECT_TRUE(s.isFirstLoad);
    EXPECT_EQ(s.Hearts, 5);
    EXPECT_EQ(settings.getString("DataCorrupt-1"), broken);
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "DataCorrupt-1"));
    // The new state's wipe keeps consents and the kept-aside text, and nothing else.
    EXPECT_EQ(settings.getInt("GDPRAccepted"), 1);
    EXPECT_EQ(settings.getInt("ShowPolicyNew"), 1);
    EXPECT_EQ(settings.getInt("LicenseIDFAAgree"), 1);
    EXPECT_FALSE(settings.has("FirstLoad"));
    EXPECT_FALSE(settings.has("SomeAnalyticsCounter"));

    s.Save();
    EXPECT_EQ(settings.getString("DataCorrupt-1"), broken);
    // Only the main key is overwritten by the new state.
    EXPECT_NE(settings.getString("Data"), broken);

    // A second unreadable text goes to the next free key; the first one stays.
    settings.setString("Data", "[1,2,3]");
    // The list is valid JSON but not an object, so it counts as unreadable as well. Number 1 is
    // taken by now, so this text must go to number 2.
    SaveLoadSystem& again = make();
    again.Init();
    EXPECT_EQ(settings.getString("DataCorrupt-1"), broken);
    EXPECT_EQ(settings.getString("DataCorrupt-2"), "[1,2,3]");
}

TEST_F(SaveSystemTest, AnUnreadableCloudCopyIsKeptAsideAndLogged) {
    const std::string broken = R"({"Stats":{"PlayedTime":)";
    engine::log::Capture capture;
    SaveLoadSystem& s = make();
    // Set aside as soon as it arrives, before any Init, and not held as a candidate for the load.
    s.CloudSaveLoaded(broken);
    EXPECT_FALSE(s.CloudData.has_value());
    EXPECT_EQ(settings.getString("CloudDataCorrupt-1"), broken);
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "CloudDataCorrupt-1"));
    s.Init(); // no local save either: a new player's state, whose wipe keeps the copy
    EXPECT_EQ(settings.getString("CloudDataCorrupt-1"), broken);
    s.CloudSaveLoaded("  "); // a blank copy holds nothing to keep
    EXPECT_FALSE(settings.has("CloudDataCorrupt-2"));
}

TEST_F(SaveSystemTest, LoadRepairsWhatOlderSavesLack) {
    catalogue.maxLimitCurrency = 500;
    // Versions known to be corrupted, by book. Broken is stored at 1p6, which is listed, so its
    // cached download is dropped; Fine is stored at 2, and only 9 is listed, so it stays.
    catalogue.books = {{"Broken", {"1p5", "1p6"}}, {"Fine", {"9"}}};
    // Has values out of range, lacks several sections, and holds three books that each need a
    // different treatment. It is a readable save, so the repairs run on it instead of a new state
    // being built.
    settings.setString("Data", R"({"Currencies":{"Hearts":-5,"Tickets":900,"Ruby":4},
        "Stats":{"EnglishLanguage":true,"Language":10},
        "OffersData":{"ActiveOffers":[]},
        "Books":[{"ID":"Broken","BinVersion":"1p6","DownloadedChaptersVersion":{"1":"1p6"},"AssetsGridV2":{"Chapters":[]},
                  "SnapshotsByChapters":{"0":{"EntryObjectID":"x"}}},
                 {"ID":"Fine","BinVersion":"2","DownloadedChaptersVersion":{"1":"2"}},
                 {"ID":"Theater_1","BinVersion":"1p20","DownloadedChaptersVersion":{"12":"1p31"}}],
        "TimeSave":7})");
    int restored = 0, loaded = 0, frameRate = 0;
    // The callbacks only count or record, to show that the load calls each card step once and sets
    // the frame rate.
    links.RestoreCards = [&] { ++restored; };
    links.LoadCards = [&] { ++loaded; };
    links.SetTargetFrameRate = [&](int rate) { frameRate = rate; };
    SaveLoadSystem& s = make();
    s.Init();

    EXPECT_EQ(s.Hearts, 0);    // negative repaired
    EXPECT_EQ(s.Tickets, 500); // cut to the catalogue's limit
    EXPECT_EQ(s.Ruby, 4);
    // The repaired amount is in the record as well, not just in the live counter.
    EXPECT_EQ(s.Data.Currencies->Hearts, 0);
    // The section was there without this list; it gets an empty one rather than staying without a
    // value.
    ASSERT_TRUE(s.Data.OffersData->AB_Data.has_value());
    EXPECT_TRUE(s.Data.OffersData->AB_Data->empty());
    // The save had no such section, so the load creates it with its starting values.
    ASSERT_TRUE(s.Data.HOM_Data.has_value());
    EXPECT_EQ(s.Data.HOM_Data->OpenShopTimes, (std::vector<int64_t>{0, 0, 0}));
    EXPECT_EQ(s.Data.HOM_Data->StartOfferData->PhrasesCount, -1);
    EXPECT_EQ(s.Data.HOM_Data->CurrentBgNumber, 1);
    ASSERT_TRUE(s.Data.Social_Data.has_value());
    // The missing social section is built for somebody who already has a save, so it marks an old
    // player whose first entry is behind them.
    EXPECT_TRUE(s.Data.Social_Data->firstEntryMade);
    EXPECT_TRUE(s.Data.Social_Data->userData.oldPlayer);
    ASSERT_TRUE(s.Data.CM_Data.has_value());
    EXPECT_FALSE(s.Data.CM_Data->isAuthor);
    ASSERT_TRUE(s.Data.BaseResourceFlow.has_value());
    // The flag records that the cards were restored, so the count of one restore belongs to it.
    EXPECT_TRUE(s.Data.cardsCollection.wasRestoreFromPremiumChoices);
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(frameRate, 30);

    // Per-chapter snapshots are dropped in ordinary builds; the tester build below keeps them.
    EXPECT_TRUE(s.FindBookData("Broken")->SnapshotsByChapters.empty());
    EXPECT_FALSE(s.FindBookData("Broken")->IsAssetsGridV2Set()); // listed as corrupted
    EXPECT_EQ(s.FindBookData("Broken")->BinVersion, "");
    EXPECT_EQ(s.FindBookData("Fine")->BinVersion, "2");
    // The stored book version 1p20 is lower than the 1p31 of its chapter 12, and the book ends up
    // with the chapter's version.
    EXPECT_EQ(s.FindBookData("Theater_1")->BinVersion, "1p31");
}

TEST_F(SaveSystemTest, ALanguageOtherThanRussianResetsCachedBooksOnce) {
    // The flag is off, so the load turns it on and clears the cached version, since the download
    // belongs to the other language.
    settings.setString("Data", R"({"Stats":{"EnglishLanguage":false},
        "Books":[{"ID":"B","BinVersion":"3","DownloadedChaptersVersion":{"1":"3"},"AssetsGridV2":{"Chapters":[]}}]})");
    SaveLoadSystem& first = make();
    first.Init();
    EXPECT_TRUE(first.Data.Stats->EnglishLanguage);
    EXPECT_EQ(first.FindBookData("B")->BinVersion, "");
    // A new version stands for a download made after the reset. Because the flag was saved as on,
    // the second load must leave it alone.
    first.FindBookData("B")->BinVersion = "4";
    first.Save();

    SaveLoadSystem& second = make();
    second.Init();
    EXPECT_EQ(second.FindBookData("B")->BinVersion, "4");
}

TEST_F(SaveSystemTest, TesterBuildsKeepPerChapterSnapshots) {
    // Set before make(), which hands the links to the system.
    links.edition.BuildForTesters = true;
    settings.setString(
        "Data", R"({"Stats":{"EnglishLanguage":true},"Books":[{"ID":"B","SnapshotsByChapters":{"2":{}}}]})");
    SaveLoadSystem& s = make();
    s.Init();
    EXPECT_EQ(s.FindBookData("B")->SnapshotsByChapters.size(), 1u);
}

TEST_F(SaveSystemTest, SaveCadenceOnTheFrameLoop) {
    // A phone platform is needed here, because elsewhere no save is sent to the cloud.
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    engine::ManualClock clock;
    engine::Engine engine(&clock);
    // The parsed template holds a component of the same type, which must not claim the single
    // instance ahead of the live one.
    auto held =
        engine::Template::fromJson(nlohmann::json::parse(R"({"components":[{"type":"SaveLoadSystem"}]})"));
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(SLS::Instance(), nullptr) << "a copy held by a template is never the instance";
    SaveLoadSystem& s = engine.createObject("Main").addComponent<SaveLoadSystem>();
    // A component added to an object is made without arguments, so settings and links are handed
    // over afterwards, before any load or save.
    s.Configure(settings, links);
    ASSERT_EQ(SLS::Instance(), &s);

    clock.advance(90); // frames before the load: nothing counts, nothing is written
    // Even a forced save is refused here; otherwise an empty state could overwrite a stored save
    // that has not been read yet.
    s.Save(true);
    EXPECT_FALSE(settings.has("Data")) << "nothing is written before the first load completes";
    EXPECT_TRUE(cloud.sent.empty());

    s.Init();
    // The local text is written on every save after the load; only the cloud copy waits for its
    // interval.
    s.Save(false);
    ASSERT_TRUE(settings.has("Data"));
    EXPECT_EQ(settings.getInt("DBGState", -1), 1);
    EXPECT_TRUE(cloud.sent.empty()) << "the cloud timer starts at 0 with the load";

    // One second past the 60 s interval, so an unforced save may send. The 90 s before the load
    // must not count: the played time sent is 61 s, not 151.
    clock.advance(61); // the frames move the played time and the cloud timer
    s.Save(false);
    ASSERT_EQ(cloud.sent.size(), 1u);
    EXPECT_EQ(cloud.sent[0].text, settings.getString("Data"));
    EXPECT_EQ(cloud.sent[0].playedTime, engine::TimeSpan::fromSeconds(61));
    // Just 30 s have passed since the last send.
    clock.advance(30);
    s.Save(false);
    EXPECT_EQ(cloud.sent.size(), 1u) << "a second unforced save within 60 s sends nothing";

    // This setting is mirrored into its own key as 0 or 1, apart from the save text.
    s.Data.Settings->TesterModeDBGState = false;
    // Set to an exact half to show the rounding: 92.5 goes to the even 92, not to 93.
    s.Data.Stats->PlayedTime = 92.5f;
    s.Save(true);
    ASSERT_EQ(cloud.sent.size(), 2u) << "a forced save goes at once";
    EXPECT_EQ(cloud.sent[1].playedTime, engine::TimeSpan::fromSeconds(92)); // half to even
    EXPECT_EQ(settings.getInt("DBGState", -1), 0) << "written with every save";

    // The cloud now leaves a save unanswered, so the third send stays in progress and blocks the
    // later ones.
    cloud.answerAtOnce = false;
    s.Save(true);
    EXPECT_EQ(cloud.sent.size(), 3u);
    clock.advance(61);
    // With the interval over and force set, only the pending cloud save can be what holds this one
    // back.
    s.Save(true);
    s.Save(false);
    EXPECT_EQ(cloud.sent.size(), 3u) << "never while a cloud save is in progress";
    cloud.save = CloudSaveStatus::finished;
    // The refused attempts did not restart the interval: 61 s have passed since the third send, so
    // an unforced save goes out at once.
    s.Save(false);
    EXPECT_EQ(cloud.sent.size(), 4u);
}

TEST_F(SaveSystemTest, NoCloudCopyOffPhonesInSeparateEditionsOrBeforeTheCloudLoadEnds) {
    struct Case {
        const char* name;
        RuntimePlatform platform;
        bool separateEdition;
        CloudLoadStatus load;
        bool sent;
    };
    // Each of the first four rows breaks one condition for a cloud copy. The last shows that a
    // canceled cloud load counts as ended, so sending is allowed again.
    const Case cases[] = {
        {"desktop", RuntimePlatform::Other, false, CloudLoadStatus::finished, false},
        {"editor", RuntimePlatform::WindowsEditor, false, CloudLoadStatus::finished, false},
        {"separate-book edition", RuntimePlatform::Android, true, CloudLoadStatus::finished, false},
        {"cloud load not ended", RuntimePlatform::IPhonePlayer, false, CloudLoadStatus::none, false},
        {"cloud load canceled", RuntimePlatform::IPhonePlayer, false, CloudLoadStatus::canceled, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppPlatform::SetCurrent(c.platform);
        links.edition.separateBookEdition = c.separateEdition;
        // Assigned in place, so the pointer to it in the links stays valid while the list of sent
        // saves is emptied.
        cloud = RecordingCloud();
        cloud.load = c.load;
        settings.deleteAll();
        SaveLoadSystem& s = make();
        s.Init();
        s.Save(true);
        EXPECT_EQ(!cloud.sent.empty(), c.sent);
        EXPECT_TRUE(settings.has("Data")) << "the local save is written all the same";
        // The time stamp is set only once the cloud load has ended. Until then it stays 0, and a
        // save without a stamp gives way to a cloud copy on the next load.
        EXPECT_EQ(s.Data.TimeSave != 0, c.load != CloudLoadStatus::none);
    }
}

TEST_F(SaveSystemTest, SaveStampsTheGameClockAndCopiesLiveState) {
    Social_Data social;
    social.userData.id = 77;
    std::vector<SessionData> sessions(2);
    // The system reads the live object through this link at save time, so its id of 77 reaches the
    // record without being set there.
    links.socialModuleData = [&] { return &social; };
    SaveLoadSystem& s = make();
    s.Init();
    // With no journal linked, a save must leave the list in the record alone.
    s.Save(); // the journal is not bound yet: the loaded list stays
    EXPECT_TRUE(s.Data.Stats->SessionJournalList.empty());
    // The system already exists, so the link is set on its own links rather than the fixture's.
    s.links().GetUpdatedSessionsData = [&] { return &sessions; };
    world.advance(100);
    s.Hearts = 42;
    s.Save();
    // The pinned clock starts at 1710058530 and moved by 100 s; the stamp follows the game clock,
    // not the computer's.
    EXPECT_EQ(s.Data.TimeSave, 1710058530 + 100);
    EXPECT_EQ(s.Data.Currencies->Hearts, 42);
    EXPECT_EQ(s.Data.Social_Data->userData.id, 77);
    EXPECT_EQ(s.Data.Stats->SessionJournalList.size(), 2u);
}

TEST_F(SaveSystemTest, ResetProgressKeepsWhatWasBought) {
    settings.setString("Data", readFixture("rich_save.json"));
    settings.setInt("GDPRAccepted", 1);
    settings.setInt("UncensoredTutorial", 1);
    settings.setString("userID", "abc");
    SaveLoadSystem& s = make();
    s.Init();
    // A real copy, because the reset rewrites the record in place and the comparisons need the old
    // values.
    SaveLoadData before = s.Data;
    ASSERT_FALSE(before.Books.empty());

    s.ResetProgress();
    EXPECT_TRUE(s.isProgressReset);
    // A reference to the live record, valid only until the next make() below.
    const SaveLoadData& after = s.Data;
    EXPECT_EQ(s.Hearts, 1234);
    EXPECT_EQ(after.Currencies->Hearts, 1234);
    EXPECT_EQ(after.Currencies->Tickets, 7);
    EXPECT_EQ(after.PremiumChoicesData, before.PremiumChoicesData);
    // Compared as written text, which covers every saved field without needing an equality
    // operator on the type.
    EXPECT_EQ(engine::json::write(after.cardsCollection), engine::json::write(before.cardsCollection));
    EXPECT_TRUE(after.Stats->isNoAds);
    EXPECT_TRUE(after.Stats->PlayerConfirmedPush);
    EXPECT_EQ(after.Stats->FirstLoadDateTime, before.Stats->FirstLoadDateTime);
    EXPECT_EQ(engine::json::write(after.Stats->adJournalList),
              engine::json::write(before.Stats->adJournalList));
    EXPECT_EQ(engine::json::write(after.Stats->offerJournalList),
              engine::json::write(before.Stats->offerJournalList));
    EXPECT_EQ(engine::json::write(after.Stats->shoppingJournalList),
              engine::json::write(before.Stats->shoppingJournalList));
    // Within the one social record the referral code is kept while both passes go back to 0.
    EXPECT_EQ(after.Social_Data->userData.referralCode, "REF-42");
    EXPECT_EQ(after.Social_Data->userData.storiesPass, 0);
    EXPECT_EQ(after.Social_Data->userData.chaptersPass, 0);

    // Reading progress is what goes: books, recent books, chapter count and tutorial state.
    EXPECT_TRUE(after.Books.empty());
    EXPECT_TRUE(after.RecentBooks.empty());
    EXPECT_EQ(after.Stats->TotalChaptersCount, 0);
    EXPECT_FALSE(after.Stats->UserNewForHardOffers) << "a reset is not a new player for hard offers";
    EXPECT_EQ(after.IsTutorialActive, "");

    // The reset saves by itself; the test makes no Save call after it.
    EXPECT_TRUE(settings.has("Data"));
    EXPECT_TRUE(settings.has("DBGState"));
    // Consents survive the wipe of the settings, while the tutorial flag and the user id do not.
    EXPECT_EQ(settings.getInt("GDPRAccepted"), 1);
    EXPECT_FALSE(settings.has("UncensoredTutorial"));
    EXPECT_FALSE(settings.has("userID"));

    // What was written is what is held.
    SaveLoadSystem& reloaded = make();
    // The make() above destroyed the earlier system, so neither s nor after may be used from here
    // on.
    reloaded.Init();
    EXPECT_EQ(reloaded.Hearts, 1234);
    EXPECT_TRUE(reloaded.Data.Books.empty());
}

TEST_F(SaveSystemTest, BookRecordsAndRecentBooks) {
    SaveLoadSystem& s = make();
    s.Init();
    // An unknown id gives a new record by value, so the change on the next line touches only this
    // local copy.
    BookLoadData fresh = s.GetBookData("New");
    fresh.IsFinished = true;
    EXPECT_FALSE(s.IsBookFinished("New")) << "a fresh record is not stored until SetBookData";
    s.SetBookData("New", fresh);
    EXPECT_TRUE(s.IsBookFinished("New"));
    EXPECT_EQ(s.Data.Books.size(), 1u);
    // Storing the same id again replaces the record; the list must not grow.
    s.SetBookData("New", fresh);
    EXPECT_EQ(s.Data.Books.size(), 1u);

    s.AddThisBookToRecent("A");
    s.AddThisBookToRecent("New");
    s.AddThisBookToRecent("B");
    // The newest id goes to the front and an older mention is removed: A, then New A, then B New
    // A, and now A B New.
    s.AddThisBookToRecent("A");
    EXPECT_EQ(s.Data.RecentBooks, (std::vector<std::string>{"A", "B", "New"}));
    // New is left out of this shorter list; it stands last and is also the finished book.
    EXPECT_EQ(s.GetRecentBookIds(), (std::vector<std::string>{"A", "B"}));

    StorySnapshot snapshot;
    snapshot.CurrentChapterIndex = 4;
    BookLoadData paused("P");
    // The chapter index and the paused state below both come from this snapshot, as nothing else
    // in the record is set.
    paused.SetSnapshot(ESnapshotType::LastDialogPhrase, snapshot);
    s.SetBookData("P", paused);
    EXPECT_EQ(s.GetCurrentChapterInBook("P"), 4);
    // A book without a record counts as being at chapter 0.
    EXPECT_EQ(s.GetCurrentChapterInBook("Unknown"), 0);
    EXPECT_TRUE(s.IsBookInPause("P"));
    s.RemoveBookData("P");
    EXPECT_FALSE(s.IsBookInPause("P"));

    links.edition.SeparateVersion_WithoutTicketsMode = true;
    SaveLoadSystem& noTickets = make();
    noTickets.Init();
    noTickets.SetBookData("X", BookLoadData("X"));
    // In this edition a record that was just set cannot be found again, so callers must be ready
    // for null.
    EXPECT_EQ(noTickets.FindBookData("X"), nullptr);
}

TEST_F(SaveSystemTest, TheReferralTokenNeverReachesTheLog) {
    // On a phone the forced save takes the cloud path too, so its log lines are covered as well.
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    settings.setString("Data", readFixture("rich_save.json"));
    engine::log::Capture capture;
    SaveLoadSystem& s = make();
    // The text with the token comes in both as the local and as the cloud copy, so both ways of
    // loading are covered.
    s.CloudSaveLoaded(readFixture("rich_save.json"));
    s.Init();
    s.Save(true);
    s.ResetProgress();
    // Without this the next check would also pass if nothing had been logged at all.
    ASSERT_FALSE(capture.lines().empty());
    EXPECT_FALSE(capture.contains("s3cr3t-token"));
}

TEST_F(SaveSystemTest, AStoragesAnswersLoadAndLog) {
    struct Case {
        bool success;
        const char* text;
        const char* logged; // "" when nothing is logged
        int hearts;
    };
    // Text is used only when the answer reports success: the failed row carries a good save with
    // 42 hearts and still ends with a new player's 5.
    const Case cases[] = {
        {true, R"({"Currencies":{"Hearts":42,"Tickets":1}})", "", 42},
        {true, "", "Ошибка загрузки данных Данных по ключу нет", 5}, // no text: a new player's state
        {false, R"({"Currencies":{"Hearts":42,"Tickets":1}})", "Ошибка загрузки данных 2", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        engine::log::Capture capture;
        SaveLoadSystem& s = make();
        // The answer itself completes the load, so no Init call follows; the system counts as
        // initialized even after a failure.
        s.OnStorageGetCompleted(c.success, c.text);
        EXPECT_TRUE(s.Initialized);
        EXPECT_EQ(s.Hearts, c.hearts);
        // Looks for the part shared by both messages, so the successful row proves that neither
        // was logged.
        EXPECT_EQ(capture.contains("Ошибка загрузки данных"), *c.logged != 0);
        if (*c.logged) EXPECT_TRUE(capture.contains(c.logged));
    }
    engine::log::Capture capture;
    // The fixture still owns the system made for the last case, though the loop's reference to it
    // is gone.
    system->OnStorageSetCompleted(true);
    EXPECT_TRUE(capture.contains("OnStorageSetCompleted, success: True"));
}

TEST(SaveSystemText, BytesAndTheShiftCipher) {
    const std::string text = "Привет, 1!";
    // One byte for each byte of the UTF-8 text: Cyrillic letters take two, and neither a
    // terminator nor a length is added.
    EXPECT_EQ(SaveLoadSystem::ToBytes(text).size(), text.size());
    EXPECT_EQ(SaveLoadSystem::FromBytes(SaveLoadSystem::ToBytes(text)), text);

    struct Case {
        std::u16string source;
        int16_t shift;
        std::u16string expected;
    };
    // Each 16-bit unit is moved by the shift, and a negative shift undoes a positive one, as with
    // abc and bcd. Past either end the result wraps by 65535, not 65536, so the top unit moved up
    // by one gives 1 rather than 0.
    const Case cases[] = {
        {u"abc", 1, u"bcd"},
        {u"bcd", -1, u"abc"},
        {std::u16string(1, char16_t(65535)), 1, std::u16string(1, char16_t(1))}, // 65536 - 65535
        {std::u16string(1, char16_t(0)), -1, std::u16string(1, char16_t(65534))}, // -1 + 65535
        {u"", 5, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveLoadSystem::Crypt(c.source, c.shift), c.expected);
}
