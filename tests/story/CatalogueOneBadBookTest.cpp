// One bad book never stops the start-up: a book whose preview bundle fails or whose record
// does not read is dropped with its id and the reason logged, and the others go on to the
// shelves. A catalogue that gives a key twice is refused, naming where.
#include "ContentHarness.h"

#include <fstream>

namespace {

using namespace bundle_fixtures;

class CatalogueOneBadBook : public ContentHarness {
  protected:
    // The ids come in the order of the available books, so comparing them checks the order as well
    // as the content.
    std::vector<std::string> availableIds() const {
        std::vector<std::string> ids;
        for (const auto& book : ServerManager::AvailableBooks)
            ids.push_back(book.UID);
        return ids;
    }
    // Gives the file the server hands out for a book's preview. The id is lower-cased for the
    // name, as in bundle names: Book_B leads to book_b_preview_v1.
    std::filesystem::path previewFile(const std::string& id) const {
        return server / "bundles" / "android" / bundleKey(id, ToLowerAscii(id) + "_preview_v1");
    }
};

TEST_F(CatalogueOneBadBook, AFailingPreviewBundleDropsOnlyItsBook) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"missing on the server", [](const std::filesystem::path& f) { std::filesystem::remove(f); }},
        {"a truncated zip",
         [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
        {"not a zip at all", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc) << "<html>"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three books are written again in each round, which gives Book_B a whole preview
        // before the next kind of damage is done to it.
        for (const char* id : {"Book_A", "Book_B", "Book_C"})
            writeFixtureBook(server, withId(id));
        c.spoil(previewFile("Book_B"));
        // A new capture in each round keeps a warning from an earlier round from satisfying the
        // checks below.
        engine::log::Capture log;
        // A true result does not mean that the catalogue was accepted; a refused one returns true
        // as well and sets catalogueError. Success is read from shelves.
        ASSERT_TRUE(readCatalogue(catalogueFor({{"Book_A"}, {"Book_B"}, {"Book_C"}})));
        ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
        EXPECT_EQ(availableIds(), (std::vector<std::string>{"Book_A", "Book_C"}));
        EXPECT_TRUE(log.contains(engine::log::Level::Warning, "Book_B"));
        EXPECT_TRUE(log.contains("preview"));
        for (auto& book : ServerManager::AvailableBooks)
            EXPECT_TRUE(book.PreviewInfo.PreviewBundle) << book.UID;
    }
}

TEST_F(CatalogueOneBadBook, IdsAndVersionsPast128CharactersAreUnsafe) {
    // The limit is inclusive: 128 characters pass and 129 do not.
    EXPECT_TRUE(IsSafeContentName(std::string(128, 'a')));
    EXPECT_FALSE(IsSafeContentName(std::string(129, 'a')));
    EXPECT_FALSE(IsSafeContentName(std::string(5000, 'a')));

    writeFixtureBook(server, withId("Book_A"));
    engine::log::Capture log;
    // One book has an overlong id and another a short id with a 200-character version. Either
    // fault is enough to drop its book, and Book_A stays.
    ASSERT_TRUE(readCatalogue(catalogueFor({{"Book_A"}, {std::string(5000, 'x')}, {"Book_A2", std::string(200, '1')}})));
    ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
    EXPECT_EQ(availableIds(), (std::vector<std::string>{"Book_A"}));
    EXPECT_EQ(bundleRequests(std::string(5000, 'x')), 0u);
}

TEST_F(CatalogueOneBadBook, AMistypedBookRecordDropsOnlyThatBook) {
    // Book_B gets no files. The check for "AutherName" in the log makes sure that it is dropped
    // for its record and not for a missing preview.
    for (const char* id : {"Book_A", "Book_C"})
        writeFixtureBook(server, withId(id));
    auto catalogue = nlohmann::json::parse(catalogueFor({{"Book_A"}, {"Book_B"}, {"Book_C"}}));
    catalogue["Books"][1]["AutherName"] = 5; // a number where the author's name belongs
    engine::log::Capture log;
    ASSERT_TRUE(readCatalogue(catalogue.dump()));
    ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
    EXPECT_EQ(availableIds(), (std::vector<std::string>{"Book_A", "Book_C"}));
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "Book_B"));
    EXPECT_TRUE(log.contains("AutherName"));
    // The dropped book also leaves the stored catalogue data, so 2 of the 3 records remain there.
    EXPECT_EQ(ServerManager::JsonData.Books.size(), 2u);
}

TEST_F(CatalogueOneBadBook, AKeyGivenTwiceIsRefusedNamingItsPath) {
    writeFixtureBook(server, withId("Book_A"));
    const std::string good = catalogueFor({{"Book_A"}});
    struct Case {
        const char* what;
        std::string text;
        bool refused;       // the whole catalogue; otherwise only the book goes
        const char* named;  // in the log
    };
    // The second key is spliced in as text, because a parsed JSON object can hold a key only once.
    // It goes in front of "UniqueID", inside the book's record that already has "Tags".
    std::string twiceInABook = good;
    twiceInABook.replace(twiceInABook.find("\"UniqueID\""), 0, "\"Tags\":[],");
    // In the first case the closing brace is cut off so that another "Books" can follow. If the
    // last one won silently, the shelves would come out empty with no error.
    const Case cases[] = {
        {"a second empty Books list", good.substr(0, good.size() - 1) + R"(,"Books":[]})", true, "Books"},
        {"a tuning value twice", R"({"valuesBox":{"startAmountHearts":5,"startAmountHearts":500}})", true,
         "valuesBox.startAmountHearts"},
        {"a key twice inside one book", twiceInABook, false, "Tags"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::log::Capture log;
        ASSERT_TRUE(readCatalogue(c.text));
        // How far the damage reaches depends on where the repeat is: at the top or in the tuning
        // values it costs the whole catalogue, inside a book only that book. This catalogue has a
        // single book, so dropping it leaves an empty list but valid shelves.
        if (c.refused) {
            EXPECT_EQ(catalogueError.value_or(""), "stories parse error");
        } else {
            ASSERT_TRUE(shelves.has_value()) << catalogueError.value_or("");
            EXPECT_TRUE(ServerManager::AvailableBooks.empty());
        }
        EXPECT_TRUE(log.contains(c.named)) << c.named;
        EXPECT_TRUE(log.contains("given twice"));
    }
}

} // namespace
