// Content access over an opened fixture book: the book files, strings in the chosen
// language, chapter flows, character sprites from atlases, locations, music and currencies;
// a missing chapter bundle and a short asset grid.
#include "ContentHarness.h"

#include "CatalogueFixtures.h"
#include "engine/base/Log.h"

namespace {

using namespace bundle_fixtures;

// Takes the place of the recovery that a failed lookup starts: it notes the call and does nothing
// else, so a test can check both the report and the failure that follows it.
class RecordingSolver : public IBookLoadSolver {
  public:
    void Activate(const std::string& bookId, const LoadBookException& exception) override {
        calls.push_back({bookId, exception});
    }
    // Calls in the order they came, with the exception kept by value, so it can be read after the
    // lookup has thrown.
    std::vector<std::pair<std::string, LoadBookException>> calls;
};

class BookContentAccess : public ContentHarness {
  protected:
    // Goes through the whole opening in the order it needs: files on the server, catalogue, book,
    // then chapter. A failed ASSERT here returns from this helper alone, not from the test, so
    // tests check chapterLoaded themselves; it is still false when an earlier step stops the
    // opening.
    void open(const FixtureBookOptions& options, int chapter) {
        writeFixtureBook(server, options);
        ASSERT_TRUE(readCatalogue(catalogueFor({{options.id, options.version, options.chapters}})));
        ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
        // Set before the first load, so a lookup that fails while loading is recorded too. The
        // solver stays owned by the fixture.
        controller->bookLoadSolver = &solver;
        bool loaded = false;
        controller->LoadBook(options.id, false, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(runUntil([&] { return loaded; }));
        chapterLoaded = false;
        controller->LoadChapter(chapter, false, [&](bool ok) { chapterLoaded = ok; });
        // The result of this wait is deliberately not asserted: a test may expect the chapter to
        // fail, as the one with the short grid does.
        runUntil([&] { return chapterLoaded; }, 500);
    }

    RecordingSolver solver;
    bool chapterLoaded = false;
};

TEST_F(BookContentAccess, TheOpenedBookAnswersFromItsFiles) {
    language = "ru";
    open({}, 3);
    ASSERT_TRUE(chapterLoaded);
    EXPECT_EQ(controller->Meta.UniqueID, "MixedCase_Book");
    EXPECT_EQ(controller->GetBaseJSONFile().GlobalVariables.at(0).Namespace, "Currency");
    EXPECT_EQ(controller->GetAssetsGridFile().Chapters.size(), 3u);
    // Strings in the chosen language: shared first, then the chapter's.
    EXPECT_EQ(controller->GetSharedStringsValue("DefaultPlayerName").value_or(""), "Алиса");
    EXPECT_EQ(controller->GetBookLocalizString("Line1"), "Глава 3");
    EXPECT_EQ(controller->GetBookLocalizString("Nowhere"), "");
    EXPECT_FALSE(controller->GetSharedStringsValue("Nowhere").has_value());
    EXPECT_EQ(controller->GetChapterFlowJSONFile().Objects.at(0)->Properties.Id, "0xC3");
    // The opened chapter 3 begins with 0xC3, while 1 gives 0xC2 here, so this argument counts from
    // zero, unlike the chapter number passed to LoadChapter.
    EXPECT_EQ(controller->GetChapterEntryPoint(1), "0xC2");
    EXPECT_EQ(controller->AllChaptersBundles.size(), 3u);
    EXPECT_TRUE(controller->IsBookLoaded());
    EXPECT_FALSE(controller->GetOfferBundle()); // no offers version, no offers file
    for (const char* kind : {"adventure", "romantic", "drama", "battle", "fear"})
        EXPECT_TRUE(controller->GetMusicClip(kind)) << kind;
    EXPECT_EQ(controller->GetBookCurrenciesVars(),
              (std::vector<std::string>{"Currency.Keys", "Currency.Premium", "Currency.Gold"}));
    // A matching key is not enough, the text must be long enough too. "Default" matches
    // DefaultPlayerName, but its five-letter text is dropped, and with nothing left the result is
    // nullopt, not an empty list.
    auto longLines = controller->GetSharedStringsDataKeyContain("Line");
    ASSERT_TRUE(longLines.has_value());
    EXPECT_EQ(longLines->size(), 1u);
    EXPECT_FALSE(controller->GetSharedStringsDataKeyContain("Default").has_value()); // "Алиса" is short
}

// Does the opening by hand instead of through open(), because it needs the error callback of
// LoadChapter as well as the one for success.
TEST_F(BookContentAccess, AChapterObjectWithoutAKindFailsTheChapterLoadNamingIt) {
    FixtureBookOptions options;
    options.chapterWithoutKind = 2;
    writeFixtureBook(server, options);
    ASSERT_TRUE(readCatalogue(catalogueFor({{options.id, options.version, options.chapters}})));
    bool loaded = false;
    controller->LoadBook(options.id, false, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    std::optional<std::string> error;
    // Started after the book has loaded, so the entry found below comes from the chapter load.
    engine::log::Capture log;
    controller->LoadChapter(
        2, false, [&](bool ok) { chapterLoaded = ok; }, [](float) {},
        [&](const std::string& e) { error = e; });
    // Waits for the error, as the success flag would never turn true here.
    ASSERT_TRUE(runUntil([&] { return error.has_value(); }));
    EXPECT_FALSE(chapterLoaded);
    // The reader's own message with the file put in front of it. The index counts from zero, so
    // Objects[1] is the second object of the flow.
    EXPECT_EQ(*error,
              R"(Chapter2/Flow.json: Objects[1]: flow object "0xH2" (type "Hub") has no kind ("EType"))");
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "0xH2"));
}

TEST_F(BookContentAccess, CharacterSpritesComeFromEveryAtlasWithoutDuplicates) {
    // Capturing must start before the opening, since the missing character is reported while the
    // chapter loads.
    engine::log::Capture log;
    open({}, 2);
    ASSERT_TRUE(chapterLoaded);
    std::vector<std::string> names;
    for (const auto& [name, sprite] : controller->CurrentChapterCharacters)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Anna_Base", "Anna_Dress", "Anna_Happy", "Sec_Wolf"}));
    // "Anna_Happy" is the one of the first atlas.
    EXPECT_EQ(controller->spritesHolder.spritesDic.at("anna").size(), 2u);
    EXPECT_EQ(controller->spritesHolder.spritesDic.at("anna_extra").size(), 1u);
    EXPECT_EQ(controller->GetCharacterSprite("Anna_Dress")->rect.h, 2.0f);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "character with aid ch_missing not found in meta"));
    // The number picks one entry of the list and no other is tried: 1 gives "Dress", and
    // Anna_Dress exists; 0 in the next call gives "Gown", and the answer is empty although "Dress"
    // would fit. An index past the end throws.
    EXPECT_EQ(controller->IsCharacterClothesExist("Anna_", 1, {"Base", "Dress"}), "Dress");
    EXPECT_EQ(controller->IsCharacterClothesExist("Anna_", 0, {"Gown", "Dress"}), "");
    EXPECT_THROW(controller->GetCharacterSprite("Anna_Gown"), BookContentError);
    EXPECT_THROW(controller->IsCharacterClothesExist("Anna_", 2, {"Base", "Dress"}), std::out_of_range);
}

TEST_F(BookContentAccess, LocationsAreTakenFromTheFirstChapterListingThem) {
    open({}, 3);
    ASSERT_TRUE(chapterLoaded);
    EXPECT_EQ(controller->GetChapterNByAssetAID("loc_forest"), 2);
    auto forest = controller->GetLocationImage("loc_forest"); // listed by chapters 2 and 3
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->nativeSize().x, 6.0f);
    // The image handed out last is remembered, so a lookup changes the state of the controller.
    EXPECT_EQ(controller->PrevLocationImage, forest);
    // An unknown location gives an empty image here, whereas asking for its ambience throws, as
    // the next test shows.
    EXPECT_FALSE(controller->GetLocationImage("loc_nowhere"));
    // The ambience of every location named "birds" is in chapter 1.
    EXPECT_TRUE(controller->GetLocationIdle("loc_forest"));
    EXPECT_EQ(controller->GetLocationMetaDataByID(2)->AID, "loc_forest");
    EXPECT_EQ(controller->GetIntroLocation(), ""); // 16th location of three
    EXPECT_EQ(controller->Meta.IntroLocation, 16);
}

// Opening chapter 2 leaves chapter 3 without a bundle. The lookup then does two things: it tells
// the solver which book and chapter are missing, and it throws, so the caller gets no bundle even
// though recovery was started.
TEST_F(BookContentAccess, AMissingChapterBundleStartsTheRecoveryAndFailsTheLookup) {
    open({}, 2);
    ASSERT_TRUE(chapterLoaded);
    EXPECT_THROW(controller->GetAssetBundleByChapterN(3), BookContentError);
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(solver.calls.size(), 1u);
    EXPECT_EQ(solver.calls[0].first, "MixedCase_Book");
    EXPECT_EQ(solver.calls[0].second.ChapterN, 3);
    // Empty because the lookup was for a whole bundle and not for an object inside one.
    EXPECT_EQ(solver.calls[0].second.ObjectName, "");
    EXPECT_EQ(solver.calls[0].second.Type, LoadBookExceptionTypeE::NoChapterInABundles);
    // A location no chapter lists has no ambience chapter: the same lookup fails.
    EXPECT_THROW(controller->GetLocationIdle("loc_nowhere"), BookContentError);
}

TEST_F(BookContentAccess, AShortGridResetsTheRecordOfTheBookBeingLoaded) {
    // Another book was opened last; its record must stay as it is.
    BookLoadData other("Other_Book");
    other.InitFirstDownload("3");
    other.SetChapterVersion(1, "3");
    save->SetBookData("Other_Book", other);
    // Stats is optional and has to exist before the opened books can be set.
    save->Data.Stats.emplace();
    save->Data.Stats->OpenedBooks = {"Other_Book"};

    engine::log::Capture log;
    // The grid describes two chapters and the third is asked for, so the load has to fail.
    open(withGridChapters(2), 3);
    EXPECT_FALSE(chapterLoaded);
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "asset grid"));
    // The record is found by the id of the book being loaded. Taking the last opened book instead
    // would clear Other_Book and leave this one as it was.
    const auto record = save->GetBookData("MixedCase_Book");
    EXPECT_FALSE(record.AssetsGridV2.has_value());
    EXPECT_TRUE(record.DownloadedChaptersVersion.empty());
    EXPECT_EQ(save->GetBookData("Other_Book").DownloadedChaptersVersion.size(), 1u);
}

// The save knows version 1 and the catalogue offers 2. A continued opening (true) stays on the
// saved version, and the chapter load afterwards moves the base bundles and the record to the new
// one.
TEST_F(BookContentAccess, ChapterLoadAfterAContinuedOpeningReloadsTheBaseBundles) {
    writeFixtureBook(server, withVersion("1"));
    writeFixtureBook(server, withVersion("2"));
    ASSERT_TRUE(readCatalogue(catalogueFor({{"MixedCase_Book", "2"}})));
    BookLoadData saved("MixedCase_Book");
    saved.InitFirstDownload("1");
    save->SetBookData("MixedCase_Book", saved);
    bool loaded = false;
    controller->LoadBook("MixedCase_Book", true, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    EXPECT_EQ(bundleRequests("mixedcase_book/v1/mixedcase_book_bin_v1"), 1u);
    EXPECT_EQ(bundleRequests("mixedcase_book/v2/mixedcase_book_bin_v2"), 0u);

    // The same book again does not release what is open.
    const auto bin = controller->CurrentBinBundle;
    // Reset because the flag is still true from the first opening and would end the wait at once.
    loaded = false;
    controller->LoadBook("MixedCase_Book", true, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    EXPECT_TRUE(bin->isOpen());

    bool chapter = false;
    controller->LoadChapter(1, false, [&](bool ok) { chapter = ok; });
    ASSERT_TRUE(runUntil([&] { return chapter; }));
    EXPECT_EQ(bundleRequests("mixedcase_book/v2/mixedcase_book_bin_v2"), 1u);
    EXPECT_EQ(save->GetBookData("MixedCase_Book").BinVersion, "2");
}

TEST_F(BookContentAccess, SampleBooksAreFoundWhenTheCompilerHasWrittenThem) {
    const auto sample =
        std::filesystem::path(STORIES_BINARY_DIR) / "content" / "server" / "bundles" / "android";
    if (!std::filesystem::exists(sample)) GTEST_SKIP() << "the sample bundles are not built";
    // The recursive copy creates the last folder of its target but not the parents, so these are
    // made first.
    std::filesystem::create_directories(server / "bundles");
    std::filesystem::copy(sample, server / "bundles" / "android", std::filesystem::copy_options::recursive);
    const std::string catalogue = catalogue_fixtures::sampleCatalogue();
    ASSERT_TRUE(readCatalogue(catalogue));
    ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
    ASSERT_EQ(ServerManager::AvailableBooks.size(), 3u);
    // Loops over a copy, so a change to the shared static list during a load cannot upset the
    // iteration.
    for (const auto& book : std::vector<AvailableBookInfo>(ServerManager::AvailableBooks)) {
        SCOPED_TRACE(book.UID);
        EXPECT_TRUE(FullBookInfo::GetLocalizedBookName(book.UID).has_value());
        bool loaded = false, chapter = false;
        controller->LoadBook(book.UID, false, [&](bool ok) { loaded = ok; });
        ASSERT_TRUE(runUntil([&] { return loaded; }));
        EXPECT_EQ(controller->Meta.UniqueID, book.UID);
        controller->LoadChapter(1, false, [&](bool ok) { chapter = ok; });
        ASSERT_TRUE(runUntil([&] { return chapter; }));
        EXPECT_FALSE(controller->GetChapterFlowJSONFile().Objects.empty());
        EXPECT_FALSE(controller->SharedStrings.Data.empty());
    }
}

} // namespace
