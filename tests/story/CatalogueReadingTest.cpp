// Reading the catalogue document: exact keys, defaults, and which books become readable.
#include "CatalogueFixtures.h"
#include "engine/base/Log.h"
#include "story/AvailableBookList.h"
#include "story/CatalogueReader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace catalogue_fixtures;

ServerStoriesJSONData readOrFail(const std::string& text) {
    auto read = ReadServerStoriesJSONData(text);
    // A failed read is recorded with EXPECT, and the caller goes on with a default record. ASSERT
    // would not compile here because the function returns a value, and taking the value of a
    // failed read is avoided.
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    return read.ok() ? *read : ServerStoriesJSONData{};
}

struct KeyCase {
    const char* name;
    std::string document;
    float uniqueCard;
    float premium;
};

TEST(CatalogueKeys, AreMatchedExactlyWithTheirDefaults) {
    // The key is taken from the constant because one of its letters is Cyrillic and looks just
    // like the Latin one. Typed by hand it could easily become the unknown key of the third case.
    const std::string cyrillic = ServerStoriesJSONData::UniqueCardCoefficientKey;
    const KeyCase cases[] = {
        {"empty object", "{}", 3.0f, 0.0f},
        {"cyrillic key", "{\"" + cyrillic + "\": 2.5}", 2.5f, 0.0f},
        {"latin key is unknown", R"({"UniqueCardCoefficient": 2.5})", 3.0f, 0.0f},
        {"other letter case is unknown", R"({"premiumChoicesCostMultiplier": 2, "uniqueCardСoefficient": 7})",
         3.0f, 0.0f},
        {"exact key", R"({"PremiumChoicesCostMultiplier": 1.5})", 3.0f, 1.5f},
        {"null keeps the default", "{\"" + cyrillic + "\": null, \"Books\": null}", 3.0f, 0.0f},
    };
    // An unknown key is ignored rather than reported, so its number is lost: 2.5 under the Latin
    // spelling leaves the coefficient at its default of 3. An explicit null does the same for a
    // known key, and a null "Books" is no error either.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = readOrFail(c.document);
        EXPECT_FLOAT_EQ(record.UniqueCardCoefficient, c.uniqueCard);
        EXPECT_FLOAT_EQ(record.PremiumChoicesCostMultiplier, c.premium);
    }
}

TEST(CatalogueKeys, UnreadableDocumentsAreErrors) {
    // The last three are well-formed JSON of the wrong shape: a list at the top, an object where
    // the list of books belongs, and text for a number. A wrong type in the tuning values fails
    // the whole document, while one inside a book costs only that book.
    for (const char* text : {"", "   ", "{\"Books\": [", "[1, 2]", R"({"Books": {"UniqueID": "x"}})",
                             R"({"valuesBox": {"startAmountHearts": "ten"}})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadServerStoriesJSONData(text).ok());
    }
}

TEST(CatalogueKeys, SampleCatalogueCarriesItsValues) {
    auto record = readOrFail(sampleCatalogue());
    EXPECT_FLOAT_EQ(record.PremiumChoicesCostMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(record.UniqueCardCoefficient, 3.0f);
    EXPECT_FLOAT_EQ(record.CostRewardButtonChoise, 0.5f);
    // The count is asserted first because the lines below index the books directly. The lists
    // further down use at(), which throws if an entry is missing instead of reading past the end.
    ASSERT_EQ(record.Books.size(), 3u);
    EXPECT_EQ(record.Books[0].UniqueID, "ForestTale");
    EXPECT_EQ(record.Books[0].AutherName.NameEn, "Anna Forest");
    EXPECT_TRUE(record.Books[1].DatingCategory.IsDating);
    EXPECT_EQ(record.Books[1].DatingCategory.GenderType, "F");
    EXPECT_EQ(record.valuesBox.startAmounTickets, 2);
    EXPECT_EQ(record.valuesBox.reStartReadingCostInHearts, 10);
    EXPECT_FLOAT_EQ(record.valuesBox.calendarHeartsMultiplicator, 1.5f);
    EXPECT_TRUE(record.valuesBox.tutorConfig.toSaveInPP);
    EXPECT_EQ(record.bookUIData.typeUI.listTypesUI.at(1).namesList,
              std::vector<std::string>{"Zozizoze_Mini"});
    EXPECT_FLOAT_EQ(record.bookUIData.anchoredPositionHideShowText.x, -180.0f);
    EXPECT_EQ(record.socialData.rewardsData.registrationBonus.diamonds, 10);
    EXPECT_EQ(record.CalendarBonusConfigList.size(), 7u);
    EXPECT_EQ(record.XsollaShopCountries, std::vector<std::string>{"DE"});
    EXPECT_EQ(record.storePackSet.at(4).adBonusLimits.timesADay, 3);
    EXPECT_EQ(record.offerSet.at(3).offersCondition.daysFromTo, (std::vector<int>{20, 31}));
}

TEST(CatalogueKeys, SampleVariantsChangeOnlyWhatTheyOverride) {
    EXPECT_FLOAT_EQ(readOrFail(sampleVariant("latin_c_coefficient")).UniqueCardCoefficient, 3.0f);
    EXPECT_FALSE(readOrFail(sampleVariant("watch_ads")).valuesBox.toSkipWatchAds);
    // A merge patch goes into nested objects key by key, so changing one flag in valuesBox leaves
    // its neighbours alone. Lists are replaced as a whole, so a variant that changes one has to
    // give all of its entries.
    EXPECT_EQ(readOrFail(sampleVariant("watch_ads")).valuesBox.startAmountHearts, 10);
    auto baseUi = readOrFail(sampleVariant("forest_base_ui")).bookUIData.typeUI.listTypesUI.at(0).namesList;
    EXPECT_NE(std::find(baseUi.begin(), baseUi.end(), "ForestTale"), baseUi.end());
}

// The result points into the vector passed in, so it is valid only while that vector lives and is
// not changed. An unknown id gives null.
const AvailableBookInfo* findBook(const std::vector<AvailableBookInfo>& books, const std::string& id) {
    for (const auto& b : books)
        if (b.UID == id) return &b;
    return nullptr;
}

// For a book that is not available, language and binVersion are left empty and are not compared.
struct ChoiceCase {
    const char* tag;
    const char* id;
    bool available;
    const char* language;
    const char* binVersion;
};

TEST(AvailableBooks, LanguageReleaseAndDropsFollowTheCatalogue) {
    // The language in a row is the one chosen, which need not be the tag: "de" on Plain_1 falls
    // back to "en", and "ru" on ForeignOnly gives "de". The tag can also decide whether a book is
    // there at all, as Restricted_1 shows.
    const ChoiceCase cases[] = {
        {"en", "Plain_1", true, "en", "1"},
        {"ru", "Plain_1", true, "ru", "1"},
        {"de", "Plain_1", true, "en", "1"}, // no "de": "en" is taken
        {"en", "Restricted_1", false, "", ""},
        {"ru", "Restricted_1", true, "en", "1"},
        {"en", "TenThenTwelve", true, "en", "12ch"},
        {"en", "TwelveTwice", true, "en", "first"},
        {"en", "OnlyNotAvailableInEn", true, "en", "available"},
        {"ru", "OnlyNotAvailableInEn", true, "ru", "unavailable"},
        {"ru", "ForeignOnly", true, "de", "1"},
        {"en", "NoTranslation", false, "", ""},
        {"en", "../Escape", false, "", ""},
        {"en", "Bad/Slash", false, "", ""},
        {"en", "BadVersion", false, "", ""},
        {"en", "Computed_Overwritten", true, "en", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.id);
        // The document is read again for each case because BuildAvailableBooks changes the record
        // it is given. A book dropped for one tag would be missing when the next tag is tried.
        auto record = readOrFail(unitFixture("edge_cases.json"));
        auto books = BuildAvailableBooks(record, c.tag);
        const auto* book = findBook(books, c.id);
        const bool inRecord = std::any_of(record.Books.begin(), record.Books.end(),
                                          [&](const ServerBookData& b) { return b.UniqueID == c.id; });
        // This has to be an ASSERT: after it a null book can only be an expected one, and the loop
        // skips it before anything is read through the pointer.
        ASSERT_EQ(book != nullptr, c.available);
        // Dropping a book also removes it from the record, so the record and the returned list
        // agree on which books exist.
        EXPECT_EQ(inRecord, c.available);
        if (!book) continue;
        EXPECT_EQ(book->SuitableLanguageCode, c.language);
        EXPECT_EQ(book->SuitableTranslationAvailability.LanguageCode, c.language);
        EXPECT_EQ(book->MaxAvailableChaptersBundle.BinVersion, c.binVersion);
        // Versions() has to answer from the chosen release, so both ways of asking give the same
        // version.
        EXPECT_EQ(book->Versions().BinVersion, c.binVersion);
        EXPECT_FALSE(book->Versions().OffersVersion.has_value());
        EXPECT_EQ(book->PreviewInfo.BookID, c.id);
        // The profile repeats the chapter counts of the chosen release. Passing true asks for the
        // VIP count, which is kept apart from the ordinary one.
        EXPECT_EQ(book->Profile.AvailableChaptersCount, book->MaxAvailableChaptersBundle.AvailableChapters);
        EXPECT_EQ(book->Profile.GetAvailableChaptersCount(true),
                  book->MaxAvailableChaptersBundle.AvailableChaptersForVIP);
    }
}

TEST(AvailableBooks, KeepCatalogueOrderAndLeaveShelvesAlone) {
    engine::log::Capture log;
    auto record = readOrFail(unitFixture("edge_cases.json"));
    auto books = BuildAvailableBooks(record, "en");
    std::vector<std::string> ids;
    for (const auto& b : books)
        ids.push_back(b.UID);
    EXPECT_EQ(ids, (std::vector<std::string>{"Plain_1", "TenThenTwelve", "TwelveTwice",
                                             "OnlyNotAvailableInEn", "ForeignOnly", "Computed_Overwritten"}));
    // Genres keep the ids of dropped books: Restricted_1 is listed here but is not among the
    // available ones. Code that walks a genre must expect lookups that find nothing.
    EXPECT_EQ(record.Genres.at(0).Books,
              (std::vector<std::string>{"Plain_1", "Restricted_1", "NoTranslation", "../Escape"}));
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "\"../Escape\" is dropped"));
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "\"NoTranslation\" is dropped"));
    // A book that is merely not offered for this tag goes without a word in the log, while broken
    // ones leave a warning with their id.
    EXPECT_FALSE(log.contains("Restricted_1"));
}

TEST(AvailableBooks, EmptyBooksGiveAnEmptyList) {
    auto record = readOrFail(unitFixture("empty_books.json"));
    EXPECT_TRUE(BuildAvailableBooks(record, "en").empty());
    EXPECT_EQ(record.Genres.size(), 1u);
}

TEST(AvailableBooks, AiTranslationIsAskedOfTheChosenRelease) {
    auto record = readOrFail(unitFixture("edge_cases.json"));
    // The returned list is not needed. The call is made for its effect on the record, whose books
    // then know their chosen release, and that is what the questions below are answered from.
    BuildAvailableBooks(record, "de");
    for (const auto& book : record.Books) {
        SCOPED_TRACE(book.UniqueID);
        EXPECT_FALSE(book.IsBookAITranslated("en"));
        EXPECT_FALSE(book.IsBookAITranslated("ru"));
        EXPECT_TRUE(book.IsBookAITranslated("de"));
    }
    // A record for which no release was ever chosen answers false instead of failing.
    ServerBookData none;
    EXPECT_FALSE(none.IsBookAITranslated("de"));
}

// Lookups go through an index by id: after every kind of change the list answers as a walk
// over it would (the first book with the id, nothing for an id it lacks).
TEST(AvailableBooks, LookupsFollowEveryChangeOfTheList) {
    auto book = [](const std::string& id, bool isNew = false) {
        AvailableBookInfo b;
        b.UID = id;
        b.IsNew = isNew;
        return b;
    };
    AvailableBookList list;
    EXPECT_EQ(list.find("A"), nullptr);
    // The id "A" is there twice. The addresses below tell the two apart, so an index that let the
    // later entry replace the earlier one would fail.
    list = std::vector<AvailableBookInfo>{book("A"), book("B"), book("A", true)};
    ASSERT_NE(list.find("A"), nullptr);
    EXPECT_EQ(list.find("A"), &list[0]) << "the first of two with one id";
    EXPECT_EQ(list.find("C"), nullptr);

    // Growing the list may move its books to new memory, so the index must not keep answering with
    // old addresses. "B" is looked up again for that reason.
    list.push_back(book("C"));
    ASSERT_NE(list.find("C"), nullptr);
    EXPECT_EQ(list.find("C")->UID, "C");
    EXPECT_EQ(list.find("B"), &list[1]) << "still found after the list grew";

    // The id is changed through a plain reference, with no call that tells the list of the new
    // name. A lookup has to notice by itself that the entry for "B" is out of date and that "D"
    // now exists.
    for (AvailableBookInfo& b : list)
        if (b.UID == "B") b.UID = "D";
    EXPECT_EQ(list.find("B"), nullptr);
    EXPECT_EQ(list.find("D"), &list[1]);

    // The same change through a pointer that find returned, without any walk over the list. A
    // check tied only to iteration would miss it.
    list.find("D")->UID = "E"; // a found book renamed in place
    EXPECT_EQ(list.find("D"), nullptr);
    EXPECT_EQ(list.find("E"), &list[1]);

    // Before this the books were A, E, A, C; now they are C, A. An index left from before would
    // send "A" to place 0, where "C" now stands.
    list = std::vector<AvailableBookInfo>{book("C"), book("A")}; // same ids, other places
    EXPECT_EQ(list.find("A"), &list[1]);
    EXPECT_EQ(list.find("E"), nullptr);

    // After clearing, an index entry for "A" would point past the end, so the lookup must give
    // null and not touch the old place.
    list.clear();
    EXPECT_EQ(list.find("A"), nullptr);
    EXPECT_TRUE(list.empty());
}

} // namespace
