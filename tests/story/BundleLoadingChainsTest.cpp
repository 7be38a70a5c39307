// The loading chains against the backend stand-in: base bundles, chapters up to the current
// one with the version rules kept in the save, the cloud-load wait, and the preview chain.
#include "ContentHarness.h"

#include <fstream>

namespace {

using namespace bundle_fixtures;

class LoadingChains : public ContentHarness {
  protected:
    // The request log is cleared at the end, so later counts cover only the load under test and
    // not what reading the catalogue fetched. A failed assertion in here leaves only this helper,
    // not the calling test.
    void serveCatalogue(const std::string& version) {
        ASSERT_TRUE(readCatalogue(catalogueFor({{"MixedCase_Book", version}})));
        ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
        backendServer->clearRequests();
    }

    // Results and errors are counted rather than flagged, so a callback that fires twice is
    // noticed.
    struct Run {
        std::vector<float> progress;
        std::vector<BundlePtr> bundles;
        int results = 0;
        int errors = 0;
    };

    // The callbacks share ownership of the run, so one that fires after this method has returned
    // still writes to live memory. The caller gets a copy taken at the first result or error.
    Run loadBase(bool continueChapter) {
        auto run = std::make_shared<Run>();
        bundlesManager->LoadInitBundlesForBook(
            "MixedCase_Book", continueChapter,
            [run](const std::vector<BundlePtr>& b) {
                run->bundles = b;
                ++run->results;
            },
            [run](float p) { run->progress.push_back(p); }, [run](const std::string&) { ++run->errors; });
        EXPECT_TRUE(runUntil([&] { return run->results + run->errors > 0; }));
        return *run;
    }

    // Works as loadBase does, for chapters 1 to n, where n is the chapter being read.
    Run loadChapters(int n, bool continueChapter) {
        auto run = std::make_shared<Run>();
        bundlesManager->LoadChapterBundles(
            "MixedCase_Book", n, continueChapter,
            [run](const std::vector<BundlePtr>& b) {
                run->bundles = b;
                ++run->results;
            },
            [run](float p) { run->progress.push_back(p); }, [run](const std::string&) { ++run->errors; });
        EXPECT_TRUE(runUntil([&] { return run->results + run->errors > 0; }));
        return *run;
    }

    // Returns a copy of the saved record; a change to it counts only once it is passed to
    // SetBookData.
    BookLoadData record() { return save->GetBookData("MixedCase_Book"); }
    // The name starts at the version folder, such as "v1/mixedcase_book_bin_v1"; the lowered book
    // id is put in front here.
    size_t requests(const std::string& name) { return bundleRequests("mixedcase_book/" + name); }
};

TEST_F(LoadingChains, BaseBundlesOfAFreshBookRecordTheCatalogueBinVersion) {
    writeFixtureBook(server);
    serveCatalogue("1");
    auto run = loadBase(false);
    ASSERT_EQ(run.results, 1);
    // The order matters to callers: base resources first, then the bin bundle.
    ASSERT_EQ(run.bundles.size(), 2u);
    EXPECT_TRUE(run.bundles[0]->find("adventure"));
    EXPECT_TRUE(run.bundles[1]->find("Assets/Bundles/MixedCase_Book/Bin/Meta.json"));
    ASSERT_FALSE(run.progress.empty());
    bool binPhase = false;
    for (float p : run.progress) {
        // 0..0.85 for the base resources, then 0.85..1 for the bin bundle, never back.
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
        // Once a value passes 0.85 the flag stays set, so any later fall below 0.85 fails. The
        // small tolerance absorbs float rounding.
        if (p > 0.85f + 1e-6f) binPhase = true;
        if (binPhase) {
            EXPECT_GE(p, 0.85f - 1e-6f);
        }
    }
    EXPECT_FLOAT_EQ(run.progress.back(), 1.0f);
    EXPECT_EQ(record().BinVersion, "1");
    // Loading the base bundles must leave the chapter versions alone; only a chapter load records
    // those.
    EXPECT_TRUE(record().DownloadedChaptersVersion.empty());
}

// The save says 5 and the catalogue says 6, and both are on the server, so either choice can load.
// Continuing a chapter keeps 5; otherwise 6 is fetched and saved.
TEST_F(LoadingChains, SavedBinVersionIsKeptOnlyWhileContinuingAChapter) {
    writeFixtureBook(server, withVersion("5"));
    writeFixtureBook(server, withVersion("6"));
    serveCatalogue("6");
    BookLoadData saved("MixedCase_Book");
    saved.InitFirstDownload("5");
    save->SetBookData("MixedCase_Book", saved);

    struct Case {
        bool continueChapter;
        const char* opened;
    } cases[] = {{true, "v5/mixedcase_book_bin_v5"}, {false, "v6/mixedcase_book_bin_v6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        // The record is put back for each case, because a load may rewrite its bin version.
        save->SetBookData("MixedCase_Book", saved);
        backendServer->clearRequests();
        auto run = loadBase(c.continueChapter);
        ASSERT_EQ(run.results, 1);
        EXPECT_EQ(requests(c.opened), 1u);
        // Takes the "5" out of "v5/...", which works only while the versions have one digit.
        EXPECT_EQ(record().BinVersion, std::string(c.opened).substr(1, 1));
        for (const auto& b : run.bundles)
            bundlesManager->UnloadAssetBundle(b);
    }
}

TEST_F(LoadingChains, ChaptersUpToTheCurrentOneReportOneProgress) {
    writeFixtureBook(server);
    serveCatalogue("1");
    ASSERT_EQ(loadBase(false).results, 1);
    // The grid is set by hand here: three blank entries, one for each chapter asked for.
    controller->AssetsByChapterGrid.Chapters.resize(3);
    auto run = loadChapters(3, false);
    ASSERT_EQ(run.results, 1);
    ASSERT_EQ(run.bundles.size(), 3u);
    EXPECT_TRUE(run.bundles[0]->find("Assets/Bundles/MixedCase_Book/Chapter1/Flow.json"));
    EXPECT_TRUE(run.bundles[2]->find("Assets/Bundles/MixedCase_Book/Chapter3/Flow.json"));
    // Each chapter's own fraction lies in its third; each end is reported as c/3.
    std::vector<float> ends;
    float last = 0;
    for (float p : run.progress) {
        EXPECT_GE(p, last - 1e-6f);
        last = p;
        // An end reported several times running is kept once: 0.2, 1/3, 1/3, 0.5 adds a single
        // 1/3. A skipped end would leave the list short.
        for (float end : {1.0f / 3, 2.0f / 3, 1.0f})
            if (std::abs(p - end) < 1e-6f && (ends.empty() || ends.back() != end)) ends.push_back(end);
    }
    EXPECT_EQ(ends, (std::vector<float>{1.0f / 3, 2.0f / 3, 1.0f}));
    auto saved = record();
    // Earlier chapters whose grid entries match keep the empty version (the catalogue's);
    // the chapter being read records the catalogue's version itself.
    EXPECT_EQ(saved.DownloadedChaptersVersion, (std::map<int, std::string>{{1, ""}, {2, ""}, {3, "1"}}));
    ASSERT_TRUE(saved.AssetsGridV2.has_value());
    EXPECT_EQ(saved.AssetsGridV2->Chapters.size(), 3u);
}

// Chapter 1 was saved at version 1 while the catalogue offers 2. With an equal grid entry version
// 1 is fetched again; with a changed one version 2 is fetched and saved.
TEST_F(LoadingChains, AnEarlierChapterKeepsItsVersionWhileItsGridEntryIsUnchanged) {
    writeFixtureBook(server, withVersion("1"));
    writeFixtureBook(server, withVersion("2"));
    struct Case {
        const char* name;
        bool gridChanged;
        const char* chapter1Fetched;
        const char* chapter1Saved;
    } cases[] = {{"same grid", false, "v1/mixedcase_book_chapter1_v1", "1"},
                 {"changed grid", true, "v2/mixedcase_book_chapter1_v2", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The catalogue is static state that outlives a pass, so it is reset before being served
        // again.
        ServerManager::ResetCatalogue();
        serveCatalogue("2");
        ASSERT_EQ(loadBase(false).results, 1);
        // The bin bundle's grid, as the content access read it.
        AJGridAssetJSON grid;
        grid.Chapters = {{{"ch_anna"}, {"loc_river"}}, {{"ch_wolf"}, {"loc_forest"}}, {{}, {"loc_forest"}}};
        controller->AssetsByChapterGrid = grid;
        BookLoadData saved = record();
        AJGridAssetJSON savedGrid = grid;
        // Only the saved copy gets the extra location, so chapter 1 differs from the controller's
        // grid while chapters 2 and 3 still match.
        if (c.gridChanged) savedGrid.Chapters[0].LocationsIDs.push_back("loc_old");
        saved.SetAssetsGridV2(savedGrid);
        saved.DownloadedChaptersVersion = {{1, "1"}};
        save->SetBookData("MixedCase_Book", saved);
        backendServer->clearRequests();

        auto run = loadChapters(3, false);
        ASSERT_EQ(run.results, 1);
        EXPECT_EQ(requests(c.chapter1Fetched), 1u);
        // The chapter being read takes the catalogue's version in both cases, whatever happened to
        // chapter 1.
        EXPECT_EQ(requests("v2/mixedcase_book_chapter3_v2"), 1u);
        auto after = record();
        EXPECT_EQ(after.GetChapterVersion(1), c.chapter1Saved);
        // The load must also save the new grid: in the changed case "loc_old" has to be gone, or
        // chapter 1 would look changed the next time.
        EXPECT_TRUE(after.IsChapterGridsEqual(1, grid.Chapters[0]));
        // Both cases expect one request for chapter 3 at version 2, so its bundle must not stay
        // open from the first case.
        for (const auto& b : run.bundles)
            bundlesManager->UnloadAssetBundle(b);
    }
}

// The limit is inclusive. With a load that never ends, the result is still held back at 14 seconds
// and arrives at 15; a load that ends at second 3 releases it at 3.
TEST_F(LoadingChains, TheChapterResultWaitsForTheCloudLoadAtMostFourteenSeconds) {
    writeFixtureBook(server);
    serveCatalogue("1");
    controller->AssetsByChapterGrid.Chapters.resize(1);
    struct Case {
        const char* name;
        int endsLoadAfter; // seconds; -1: never
        int resultAt;      // the clock second at which the result arrives
    } cases[] = {{"load ends first", 3, 3}, {"load never ends", -1, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int now = 1000;
        auto& links = StoryContentLinks::Current();
        // This link captures the loop's locals by reference, so it must be cleared before the pass
        // ends.
        links.cloudLoad = [&]() -> std::optional<CloudLoadProgress> {
            CloudLoadProgress p;
            p.timeStartLoading = 1000;
            p.currentUnixSecond = now;
            if (c.endsLoadAfter >= 0 && now - 1000 >= c.endsLoadAfter)
                p.loadingStatus = CloudLoadStatus::finished;
            return p;
        };
        int results = 0;
        bundlesManager->LoadChapterBundles("MixedCase_Book", 1, false,
                                           [&](const std::vector<BundlePtr>&) { ++results; }, {}, {});
        // The bundle is opened before the clock moves, so the seconds counted measure only the
        // cloud wait and not the download.
        ASSERT_TRUE(runUntil(
            [&] { return bundlesManager->IsBundleOpen("mixedcase_book/v1/mixedcase_book_chapter1_v1"); }));
        // The clock advances only after a frame without a result, so it stops at the second of
        // arrival. The cap at 1100 turns a result that never comes into a failed check instead of
        // an endless loop.
        while (results == 0 && now < 1100) {
            runFrames(1);
            if (results == 0) ++now;
        }
        EXPECT_EQ(results, 1);
        EXPECT_EQ(now - 1000, c.resultAt);
        links.cloudLoad = {};
    }
}

TEST_F(LoadingChains, PreviewChainRaisesItsEventsAndOneResult) {
    for (const char* id : {"Book_A", "Book_B", "Book_C"})
        writeFixtureBook(server, withId(id));
    std::vector<std::pair<int, int>> events;
    // The listener is added before the catalogue is read, because reading it starts the preview
    // chain.
    bundlesManager->onLoadBookPreview.add([&](int count, int loaded) { events.emplace_back(count, loaded); });
    ASSERT_TRUE(readCatalogue(catalogueFor({{"Book_A"}, {"Book_B"}, {"Book_C"}})));
    ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
    // The second number is not a full count: it stays at 2 for the last book and never reaches 3.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 2}}));
    ASSERT_EQ(ServerManager::AvailableBooks.size(), 3u);
    for (auto& book : ServerManager::AvailableBooks) {
        ASSERT_TRUE(book.PreviewInfo.PreviewBundle) << book.UID;
        EXPECT_TRUE(book.PreviewInfo.GetPreviewCover()) << book.UID;
    }
    runFrames(5);
    EXPECT_EQ(shelves->size(), 2u); // the recent-books shelf first, then "All"
    EXPECT_EQ(shelves->front().ID, "Recent");

    // With every preview already open the chain runs inside the call: later books first.
    events.clear();
    int results = 0;
    bundlesManager->LoadAllPreviewBundles(ServerManager::AvailableBooks, [&](const auto&) { ++results; });
    EXPECT_EQ(results, 1);
    // The events come in reverse here, since the first book's event is raised only after those of
    // the later ones. Listeners can't rely on a rising number.
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{3, 2}, {3, 2}, {3, 1}}));
}

// A genre naming an absent book is no error: shelves still arrive, with no books available.
TEST_F(LoadingChains, AnEmptyOrUnreadableCatalogueEndsAtOnce) {
    engine::log::Capture log;
    ASSERT_TRUE(readCatalogue(R"({"Books": [], "Genres": [{"ID": "Romance", "Books": ["Gone"]}]})"));
    ASSERT_TRUE(shelves.has_value());
    EXPECT_EQ(shelves->size(), 2u);
    EXPECT_TRUE(ServerManager::AvailableBooks.empty());

    // An id that climbs out of its folder gets its book dropped before any bundle is requested,
    // while the catalogue itself still reads.
    ASSERT_TRUE(readCatalogue(catalogueFor({{"../Escape"}})));
    ASSERT_TRUE(shelves.has_value());
    EXPECT_TRUE(ServerManager::AvailableBooks.empty());
    EXPECT_EQ(backendServer->countRequests("/bundles/"), 0u);

    // "[]" is valid JSON but not an object, and it ends in the same error as empty or broken text.
    for (const char* text : {"", "{", "[]"}) {
        ASSERT_TRUE(readCatalogue(text));
        EXPECT_EQ(catalogueError.value_or(""), "stories parse error") << text;
    }
}

TEST_F(LoadingChains, TheCatalogueIsDownloadedWithACacheBreaker) {
    writeFixtureBook(server);
    { std::ofstream(server / "json" / "uncensoredAppData.json") << catalogueFor({{"MixedCase_Book"}}); }
    std::optional<std::vector<ServerGenreData>> got;
    serverManager->GetIndexBooksData([&](const auto& s) { got = s; },
                                     [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(runUntil([&] { return got.has_value(); }));
    auto requests = backendServer->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().path, "/json/uncensoredAppData.json");
    ASSERT_EQ(requests.front().query.size(), std::string("cr=").size() + 14);
    // The value varies between calls, so many are sampled. Each half lies from 1000000 to 7999999;
    // with no leading zeros, two halves always make 14 digits.
    for (int i = 0; i < 200; ++i) {
        const std::string url = serverManager->GetStoriesJSONUrl();
        const std::string breaker = url.substr(url.find("?cr=") + 4);
        ASSERT_EQ(breaker.size(), 14u) << url;
        for (const std::string& half : {breaker.substr(0, 7), breaker.substr(7)}) {
            const int value = std::stoi(half);
            EXPECT_GE(value, 1000000);
            EXPECT_LT(value, 8000000);
        }
    }
    StoryContentLinks::Current().debugState = [] { return true; };
    EXPECT_NE(serverManager->GetStoriesJSONUrl().find("json/debugUncensoredAppData.json?cr="),
              std::string::npos);

    std::optional<std::string> error;
    // The debug link is cleared first, so that the next request asks for the very file removed
    // below.
    StoryContentLinks::Current().debugState = {};
    std::filesystem::remove(server / "json" / "uncensoredAppData.json");
    serverManager->GetIndexBooksData([](const auto&) {}, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(runUntil([&] { return error.has_value(); }));
    // rfind with position 0 tests for a prefix; what follows "stories.json " is left open.
    EXPECT_EQ(error->rfind("stories.json ", 0), 0u) << *error;
}

} // namespace
