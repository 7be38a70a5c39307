// Book queries over the catalogue, the readable books and the save, and the preview
// record's picture paths.
#include "story/FullBookInfo.h"
#include "BundleFixtures.h"
#include "CatalogueFixtures.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"
#include "story/CatalogueReader.h"
#include "story/ServerManager.h"
#include "story/StoryContentLinks.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Fixture for the book queries, which are static and read global state: the content links, the
// server catalogue, the save and the list of books to leave out. SetUp and TearDown put that state
// in place and clear it, so no test depends on the one before. A test picks the reader's situation
// by assigning `language` or `vip` before it asks.
class BookQueries : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& links = StoryContentLinks::Current();
        // Starting from empty links leaves only the two set below, whatever an earlier test had
        // installed.
        links = StoryContentLinks{};
        // Both links capture the fixture and read its members when called, so a later assignment
        // takes effect at once. They must not outlive the fixture, which is why TearDown replaces
        // them.
        links.currentLanguageTag = [this] { return language; };
        links.vipState = [this] { return vip; };
        // The settings live in memory and come before the save, which is built over them.
        settings = std::make_unique<engine::StoredSettings>(
            std::move(engine::StoredSettings::open(":memory:").value()));
        save = std::make_unique<SaveLoadSystem>(*settings, SaveSystemLinks{});
    }
    void TearDown() override {
        save.reset();
        StoryContentLinks::Current() = StoryContentLinks{};
        ServerManager::ResetCatalogue();
        // This list is static and grows with each similar-books query; left alone, it would hide
        // books from the next test.
        FullBookInfo::excludeFromSimilarBooks.reset();
    }

    // Parses the text and builds the available books for the language set at that moment; changing
    // `language` later does not rebuild them. A failed ASSERT here leaves only this helper, and
    // the test itself goes on.
    void useCatalogue(const std::string& text) {
        auto read = ReadServerStoriesJSONData(text);
        ASSERT_TRUE(read.ok());
        ServerManager::JsonData = *read;
        ServerManager::AvailableBooks = BuildAvailableBooks(ServerManager::JsonData, language);
    }

    // Writes a new record for the book, so a second call for the same id replaces the counts and
    // the finished mark instead of adding to them.
    void setFinished(const std::string& id, int started, int finished, bool isFinished = false) {
        BookLoadData record(id);
        record.StartedAndFinishedChapters = {started, finished};
        record.IsFinished = isFinished;
        save->SetBookData(id, record);
    }

    std::string language = "en";
    bool vip = false;
    // Declared before `save` so that it is destroyed after it.
    std::unique_ptr<engine::StoredSettings> settings;
    std::unique_ptr<SaveLoadSystem> save;
};

TEST_F(BookQueries, ABookThatIsNotAvailableHasNothingToShow) {
    useCatalogue(catalogue_fixtures::sampleCatalogue());
    // The second id differs from "ForestTale" only in its first letter's case, so the lookup has
    // to be case-sensitive.
    for (const char* id : {"Missing_Book", "forestTale"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FullBookInfo::GetAvailableChapters(id), 0);
        EXPECT_FALSE(FullBookInfo::IsDate(id));
        EXPECT_FALSE(FullBookInfo::IsNew(id));
        EXPECT_FALSE(FullBookInfo::GetPreviewCover(id));
        EXPECT_FALSE(FullBookInfo::GetLoadingCover(id));
        EXPECT_FALSE(FullBookInfo::GetCoverLogoSprite(id));
        EXPECT_FALSE(FullBookInfo::GetLocalizedBookName(id).has_value());
        EXPECT_FALSE(FullBookInfo::IsFullGrowtHero(id));
        EXPECT_EQ(FullBookInfo::GetCurrentChapterAndTotal(id), "0/0");
    }
    // The same queries on listed books answer true, which shows that the false answers above come
    // from the missing book.
    EXPECT_TRUE(FullBookInfo::IsDate("RiverRun"));
    EXPECT_TRUE(FullBookInfo::IsNew("ForestTale"));
    EXPECT_TRUE(FullBookInfo::IsFullGrowtHero("RiverRun"));
}

// ForestTale offers 3 chapters without VIP and 4 with it. Three finished chapters are therefore
// the limit for one reader ("3/3") and not for the other ("3/4"). In the last case the finished
// mark alone is enough, at 1 of 4.
TEST_F(BookQueries, ChapterCountsFollowTheVipState) {
    useCatalogue(catalogue_fixtures::sampleCatalogue());
    struct Case {
        bool vip;
        int finished;
        bool markedFinished;
        const char* total;
        bool readToLimit;
    } cases[] = {
        {false, 0, false, "0/3", false}, {false, 3, false, "3/3", true}, {true, 3, false, "3/4", false},
        {true, 4, false, "4/4", true},   {true, 1, true, "1/4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        vip = c.vip;
        setFinished("ForestTale", c.finished, c.finished, c.markedFinished);
        EXPECT_EQ(FullBookInfo::GetCurrentChapterAndTotal("ForestTale"), c.total);
        EXPECT_EQ(FullBookInfo::WasBookFinishedOrReadToLimit("ForestTale"), c.readToLimit);
        // Started equals finished in each case, so no chapter is open, and the answer stays true
        // even at 3/3 and 4/4.
        EXPECT_TRUE(FullBookInfo::IsNewChapterToStart("ForestTale"));
    }
    // Two started and one finished means the second chapter is still being read, so there is no
    // new one to start.
    setFinished("ForestTale", 2, 1);
    EXPECT_FALSE(FullBookInfo::IsNewChapterToStart("ForestTale"));
    // RiverRun has no saved record in this test and counts as 0 read; `vip` is still true from the
    // last case.
    EXPECT_EQ(FullBookInfo::GetCurrentChapterAndTotal("RiverRun"), "0/2");
}

TEST_F(BookQueries, SimilarBooksShareATagStandOnAShelfAndExcludeEveryBookAskedBefore) {
    // Each book but Other shares tag "t" with X. Off stands on no shelf, and shelf B lists Z as
    // "Z_old", which still counts for Z.
    useCatalogue(R"({"Books": [
        {"UniqueID": "X", "Tags": ["t"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "Y", "Tags": ["t", "u"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "Z", "Tags": ["u", "t"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "Off", "Tags": ["t"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "Done", "Tags": ["t"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "Other", "Tags": ["v"], "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]}],
      "Genres": [{"ID": "A", "Books": ["X", "Y", "Done", "Other"]}, {"ID": "B", "Books": ["Z_old"]}]})");
    // Done shares the tag and has a shelf, but 2 of its 2 chapters are read, which keeps it out of
    // the results.
    setFinished("Done", 2, 2);
    // The order of these calls matters, since each one adds the book asked about to the
    // exclusions. X gives Y and Z; Y then loses X and gives Z; Z has nothing left.
    EXPECT_EQ(FullBookInfo::GetSimilarBooks("X"), (std::vector<std::string>{"Y", "Z"}));
    EXPECT_EQ(FullBookInfo::GetSimilarBooks("Y"), (std::vector<std::string>{"Z"}));
    EXPECT_EQ(FullBookInfo::GetSimilarBooks("Z"), (std::vector<std::string>{}));
    // Only the books asked about are kept, in the order asked; being returned as a result does not
    // exclude a book.
    EXPECT_EQ(*FullBookInfo::excludeFromSimilarBooks, (std::vector<std::string>{"X", "Y", "Z"}));
}

TEST_F(BookQueries, ADateStoryKeepsOnlyItsGenderType) {
    useCatalogue(R"({"Books": [
        {"UniqueID": "D1", "Tags": ["t"], "DatingCategory": {"IsDating": true, "GenderType": "F"}, "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "D2", "Tags": ["t"], "DatingCategory": {"IsDating": true, "GenderType": "M"}, "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]},
        {"UniqueID": "D3", "Tags": ["t"], "DatingCategory": {"IsDating": false, "GenderType": "F"}, "BundleInfo": [{"AvailableChapters": 2, "TranslationAvailability": [{"LanguageCode": "en", "IsAvailable": true}]}]}],
      "Genres": [{"ID": "A", "Books": ["D1", "D2", "D3"]}]})");
    // D3 is not a date story itself, yet it stays because its gender type is also F; D2 is dropped
    // for its M.
    EXPECT_EQ(FullBookInfo::GetSimilarBooks("D1"), (std::vector<std::string>{"D3"}));
    // D1 is already excluded by the query above, and D3 fails on gender type, so nothing remains.
    EXPECT_EQ(FullBookInfo::GetSimilarBooks("D2"), (std::vector<std::string>{}));
}

TEST_F(BookQueries, TagsAuthorShelfAndLastOpenedBook) {
    useCatalogue(catalogue_fixtures::sampleCatalogue());
    // A space follows each tag, the last one included.
    EXPECT_EQ(FullBookInfo::GetTags("ForestTale"), "#forest #magic ");
    EXPECT_EQ(FullBookInfo::GetTags("Missing"), "");
    EXPECT_EQ(FullBookInfo::GetAuther("ForestTale"), "Anna Forest");
    // The catalogue is not rebuilt here, so the author's name has to be chosen by language at the
    // time of the query.
    language = "ru";
    EXPECT_EQ(FullBookInfo::GetAuther("ForestTale"), "Анна Лесная");
    EXPECT_EQ(FullBookInfo::GetServerGenreDataFor("ForestTale")->ID, "Romance");
    EXPECT_FALSE(
        FullBookInfo::GetServerGenreDataFor("Zozizoze_Mini").has_value()); // only a Recommended shelf

    // Absent statistics and statistics with no opened books both give no last book.
    EXPECT_FALSE(FullBookInfo::GetLastOpenedBook().has_value());
    save->Data.Stats.emplace();
    EXPECT_FALSE(FullBookInfo::GetLastOpenedBook().has_value());
    // The last entry is the most recently opened one.
    save->Data.Stats->OpenedBooks = {"RiverRun", "ForestTale"};
    EXPECT_EQ(FullBookInfo::GetLastOpenedBook().value_or(""), "ForestTale");
    // When the newest entry is not an available book the answer is empty; it does not fall back to
    // ForestTale before it.
    save->Data.Stats->OpenedBooks = {"ForestTale", "Gone_1"};
    EXPECT_FALSE(FullBookInfo::GetLastOpenedBook().has_value());
}

TEST(BookPreviewPaths, BannerAndLogoFollowTheLanguages) {
    BookPreviewInfo preview("ForestTale");
    // Russian uses the plain banner path, while English adds the language as both a folder and a
    // file name suffix.
    preview.BookLanguageName = "Russian";
    EXPECT_EQ(preview.SliderBannerPath(), "Assets/Bundles/ForestTale/Preview/Banners/slider_banner.png");
    preview.BookLanguageName = "English";
    EXPECT_EQ(preview.SliderBannerPath(),
              "Assets/Bundles/ForestTale/Preview/Banners/English/slider_banner_English.png");
    // The language comes from the argument here, not from BookLanguageName, which is still
    // English.
    EXPECT_EQ(preview.DescriptionStringsPath("Deutsch"),
              "Assets/Bundles/ForestTale/Preview/Strings/Deutsch.json");

    const auto file =
        std::filesystem::temp_directory_path() / ("preview-" + std::to_string(std::random_device{}()));
    using bundle_fixtures::pngBytes;
    // Each picture has its own width (2, 3 or 4), so the width read back tells which one was
    // chosen.
    bundle_fixtures::writeBundle(
        file,
        {{"Assets/Bundles/ForestTale/Preview/Covers/Logo/EnglishLogo.png", "sprite", pngBytes(2, 1, 1, 1, 1)},
         {"Assets/Bundles/ForestTale/Preview/Covers/Logo/RussianLogo.png", "sprite", pngBytes(3, 1, 1, 1, 1)},
         {"Assets/Bundles/ForestTale/Preview/Covers/Russian/PreviewCover.png", "sprite",
          pngBytes(4, 1, 1, 1, 1)}});
    auto bundle = engine::Bundle::openFile(file.string());
    // Removed before the check so that a failed open leaves no file behind. The pictures are read
    // afterwards, so the opened bundle must not need the path again.
    std::filesystem::remove(file);
    ASSERT_TRUE(bundle.ok());
    preview.PreviewBundle = *bundle;
    EXPECT_EQ(preview.GetCoverLogo("Russian")->nativeSize().x, 3.0f);
    EXPECT_EQ(preview.GetCoverLogo("Japanese")->nativeSize().x, 2.0f); // no JapaneseLogo.png
    // No loading cover: the preview cover stands in.
    EXPECT_EQ(preview.GetLoadingCover()->nativeSize().x, 4.0f);
    // The bundle holds no banner and no description strings: the first gives an empty result, the
    // second a record without data.
    EXPECT_FALSE(preview.GetSliderBanner());
    EXPECT_TRUE(preview.GetDescriptions().Data.empty());
}

} // namespace
