/*
 * Turns the downloaded catalogue into the shelves and readable books of the game.
 * GetIndexBooksData requests the text, ReadIndexBooksData parses and publishes it, and the preview
 * loader's callback narrows the books to those it returned before the shelves are handed over.
 * JsonData and AvailableBooks are static and serve the static lookups, while JSONData and
 * GenreLines belong to the component. Init has to come first, since without a bundle loader the
 * read ends in an error.
 */
#include "story/ServerManager.h"

#include "engine/base/Log.h"
#include "story/BundlesManager.h"
#include "story/CatalogueReader.h"
#include "story/ServerGetRequest.h"
#include "story/StoryContentLinks.h"

#include <stdexcept>

void ServerManager::Init(BundlesManager& bundlesManager) {
    BM.reset(&bundlesManager);
}

std::string ServerManager::GetStoriesJSONUrl() {
    // Both bounds have seven digits, so two draws such as 1234567 and 7654321 join to fourteen
    // digits with no padding.
    std::uniform_int_distribution<int> half(1000000, 7999999);
    const std::string breaker = std::to_string(half(random_)) + std::to_string(half(random_));
    const auto& links = StoryContentLinks::Current();
    const bool debug = links.debugState && links.debugState();
    const std::string path =
        std::string(debug ? "json/debugUncensoredAppData.json?cr=" : "json/uncensoredAppData.json?cr=") +
        breaker;
    std::string url = links.backendBaseUrl + path;
    engine::log::info("json path = " + url);
    return url;
}

void ServerManager::GetIndexBooksData(ShelvesHandler onResult, ErrorHandler onError) {
    // The reply may come after this component is gone, so the callback holds a Ref and drops the
    // text when that is empty.
    engine::Ref<ServerManager> self(this);
    ServerGetRequest::StartAsync(
        *this, GetStoriesJSONUrl(),
        [self, onResult, onError](const std::string& text) {
            if (auto* manager = self.get()) manager->ReadIndexBooksData(text, onResult, onError);
        },
        [onError](const std::string& error) {
            if (onError) onError(error);
        });
}

void ServerManager::ReadIndexBooksData(const std::string& text, ShelvesHandler onResult,
                                       ErrorHandler onError) {
    auto read = ReadServerStoriesJSONData(text);
    if (!read) {
        // An empty text also ends in the error below, but is not logged.
        if (!text.empty()) engine::log::error("catalogue: " + read.error());
        if (onError) onError("stories parse error");
        return;
    }
    JSONData = std::move(*read);
    JsonData = JSONData;
    hasCatalogue_ = true;
    // Listeners run before the readable books are built, so AvailableBooks may still hold an
    // earlier list at this point.
    ServerStoriesJSONDataEvent.invoke(JsonData);

    AvailableBooks = BuildAvailableBooks(JsonData, StoryContentLinks::Current().CurrentLanguageTag());
    JSONData.Books = JsonData.Books;

    // Copying the genres afresh keeps a second read from stacking another recent shelf.
    GenreLines = JsonData.Genres;
    GenreLines.insert(GenreLines.begin(), recentShelf());

    engine::Ref<ServerManager> self(this);
    auto finish = [self, onResult](std::vector<AvailableBookInfo> loaded) {
        const auto& links = StoryContentLinks::Current();
        if (links.setGameLoadingProgress) links.setGameLoadingProgress(0.99f);
        // The loaded list must be in place before the erase, which looks each book up in it. The
        // static lists are updated even if the component is gone; only its own copy and onResult
        // depend on self.
        AvailableBooks = std::move(loaded);
        // A book whose preview failed leaves the catalogue as well, as an unusable one does.
        std::erase_if(JsonData.Books, [](const ServerBookData& book) { return !GetAvailableBookInfo(book.UniqueID); });
        if (self) self->JSONData.Books = JsonData.Books;
        if (onResult && self) onResult(self->GenreLines);
    };
    if (!BM) {
        if (onError) onError("no bundle loader for the preview bundles");
        return;
    }
    BM->LoadAllPreviewBundles(AvailableBooks, finish);
}

AvailableBookInfo* ServerManager::GetAvailableBookInfo(const std::string& bookId) {
    return AvailableBooks.find(bookId);
}

// The reference points into AvailableBooks, so it must not be kept across a reload or
// ResetCatalogue.
static const AvailableBookInfo& requireBook(const std::string& bookId) {
    const auto* book = ServerManager::GetAvailableBookInfo(bookId);
    if (!book) throw std::out_of_range("book \"" + bookId + "\" is not available");
    return *book;
}

std::string ServerManager::GetAvailableLanguageForThisBook(const std::string& bookId) {
    return requireBook(bookId).SuitableTranslationAvailability.EnglishName;
}

std::string ServerManager::GetLanguageCode(const std::string& bookId) {
    const auto& code = requireBook(bookId).SuitableLanguageCode;
    // An empty string means the book is in the current language; with "de" current, a book read in
    // "en" gives "en".
    return code != StoryContentLinks::Current().CurrentLanguageTag() ? code : std::string();
}

const TranslationAvailability& ServerManager::GetTranslationData(const std::string& bookId) {
    return requireBook(bookId).SuitableTranslationAvailability;
}

std::vector<ServerGenreData>& ServerManager::GetGenresList() {
    if (GenreLines.empty())
        GenreLines.push_back(recentShelf());
    else
        GenreLines[0] = recentShelf();
    return GenreLines;
}

std::string ServerManager::GetURLForAB_AssetByChaptersFile(const AvailableBookInfo& book) {
    return StoryContentLinks::Current().backendBaseUrl + ToLowerAscii(book.UID) + "/AssetsByChapters_" +
           book.MaxAvailableChaptersBundle.BinVersion + ".json";
}

std::string ServerManager::GetRelevantBundleName(const std::string& bookId, BundleTypeE type, int number,
                                                 const std::string& version) {
    return BundleNameFor(bookId, type, number, version, requireBook(bookId).Versions());
}

std::string ServerManager::GetBundleRootUrl() {
    return StoryContentLinks::Current().backendBaseUrl + "bundles/android/";
}

void ServerManager::ResetCatalogue() {
    // Only the static state is emptied; a component's own JSONData and GenreLines keep their
    // contents.
    JsonData = ServerStoriesJSONData();
    hasCatalogue_ = false;
    AvailableBooks.clear();
}

ServerGenreData ServerManager::recentShelf() {
    return ServerGenreData("Recent", StoryContentLinks::Current().RecentBookIds());
}
