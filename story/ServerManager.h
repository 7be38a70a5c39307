#pragma once
// The catalogue component: downloads the catalogue at start-up, turns its books into the
// books readable in the current language, builds the home screen's shelves, has every
// preview bundle loaded, and answers lookups of a book by id. The catalogue and the
// readable books are held process-wide.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "story/AvailableBookInfo.h"
#include "story/AvailableBookList.h"
#include "story/BundleNames.h"
#include "story/ServerStoriesJSONData.h"

#include <functional>
#include <random>
#include <string>
#include <vector>

class BundlesManager;

class ServerManager : public engine::Component {
  public:
    using ShelvesHandler = std::function<void(const std::vector<ServerGenreData>& shelves)>;
    using ErrorHandler = std::function<void(const std::string& error)>;

    static inline ServerStoriesJSONData JsonData;
    static inline AvailableBookList AvailableBooks;
    static inline engine::Event<const ServerStoriesJSONData&> ServerStoriesJSONDataEvent;
    // The catalogue of this run has been read (JsonData holds it).
    static bool HasCatalogue() { return hasCatalogue_; }

    ServerStoriesJSONData JSONData;
    bool toUseUnityJson = false;
    engine::Ref<BundlesManager> BM;
    std::vector<ServerGenreData> GenreLines;

    void Init(BundlesManager& bundlesManager);

    // Downloads and reads the catalogue, builds the books and shelves, loads every preview
    // bundle, then hands over the shelves (the recent-books shelf first); or an error text.
    void GetIndexBooksData(ShelvesHandler onResult, ErrorHandler onError);
    // The reading steps on a downloaded text (the second half of GetIndexBooksData).
    void ReadIndexBooksData(const std::string& text, ShelvesHandler onResult, ErrorHandler onError);

    // The backend address of "json/uncensoredAppData.json?cr=" (or its debug twin) with a
    // 14-digit cache breaker.
    std::string GetStoriesJSONUrl();
    void SeedCacheBreaker(unsigned seed) { random_.seed(seed); }

    const AvailableBookInfo* getBookInfoByID(const std::string& bookId) const {
        return GetAvailableBookInfo(bookId);
    }
    // The first readable book with exactly that id, or null.
    static AvailableBookInfo* GetAvailableBookInfo(const std::string& bookId);
    // These need a readable book (std::out_of_range otherwise).
    static std::string GetAvailableLanguageForThisBook(const std::string& bookId);
    static std::string GetLanguageCode(const std::string& bookId);
    static const TranslationAvailability& GetTranslationData(const std::string& bookId);
    static std::vector<AvailableBookInfo> GetBooksInProgress() { return {}; }
    // The recent-books shelf put at index 0, replacing what stands there.
    std::vector<ServerGenreData>& GetGenresList();
    static std::string GetURLForAB_AssetByChaptersFile(const AvailableBookInfo& book);

    // A bundle's name for a readable book (std::out_of_range otherwise); number -1: none.
    static std::string GetRelevantBundleName(const std::string& bookId, BundleTypeE type, int number,
                                             const std::string& version);
    // The backend's base address followed by "bundles/android/", on every platform.
    static std::string GetBundleRootUrl();

    // Empties the process-wide catalogue and readable books (a new run).
    static void ResetCatalogue();

  private:
    static ServerGenreData recentShelf();
    static inline bool hasCatalogue_ = false;
    std::mt19937 random_{std::random_device{}()};
};

ENGINE_REGISTER_COMPONENT(ServerManager, engine::Component, "ServerManager");
