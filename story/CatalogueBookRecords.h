#pragma once
// The catalogue's book records: one book with its content releases and translations, the
// genre shelves and the start books per language. Keys are the field names as spelled.
#include <optional>
#include <string>
#include <vector>

struct AutherName {
    std::string NameRu; // shown while the current language is Russian
    std::string NameEn; // shown in every other language

    template <class V> void Fields(V& v) {
        v("NameRu", NameRu);
        v("NameEn", NameEn);
    }
};

struct DatingCategory {
    bool IsDating = false;
    std::string GenderType;

    template <class V> void Fields(V& v) {
        v("IsDating", IsDating);
        v("GenderType", GenderType);
    }
};

struct TranslationAvailability {
    std::string LanguageCode; // "en", "ru", ...
    bool IsAvailable = false;
    std::string NativeName;
    std::string EnglishName; // "Russian"; also names the book's string files

    template <class V> void Fields(V& v) {
        v("LanguageCode", LanguageCode);
        v("IsAvailable", IsAvailable);
        v("NativeName", NativeName);
        v("EnglishName", EnglishName);
    }
};

// The bundle versions of one release. A catalogue release never carries an offers
// version, so offers bundles of catalogue books are never loaded.
struct BookVersionInfo {
    std::string BinVersion;
    std::string PreviewVersion;
    std::string BaseResourcesVersion;
    std::optional<std::string> OffersVersion;

    BookVersionInfo() = default;
    BookVersionInfo(std::string bin, std::string preview, std::string baseResources)
        : BinVersion(std::move(bin)), PreviewVersion(std::move(preview)),
          BaseResourcesVersion(std::move(baseResources)) {}

    template <class V> void Fields(V& v) {
        v("BinVersion", BinVersion);
        v("PreviewVersion", PreviewVersion);
        v("BaseResourcesVersion", BaseResourcesVersion);
        v("OffersVersion", OffersVersion);
    }
};

// One content release of a book. "ReleaseDate" is declared by the document's authors but
// never read, so it is not in the field list.
struct BundleInfo {
    std::string BinVersion;
    std::string BaseResourcesVersion;
    std::string PreviewVersion;
    int AvailableChapters = 0;
    int AvailableChaptersForVIP = 0;
    int CollectionCardsNumber = 0;
    bool IsCoverWithoutTitle = false;
    std::vector<::TranslationAvailability> TranslationAvailability;

    BookVersionInfo GetBookVersionInfo() const {
        return BookVersionInfo(BinVersion, PreviewVersion, BaseResourcesVersion);
    }

    template <class V> void Fields(V& v) {
        v("BinVersion", BinVersion);
        v("BaseResourcesVersion", BaseResourcesVersion);
        v("PreviewVersion", PreviewVersion);
        v("AvailableChapters", AvailableChapters);
        v("AvailableChaptersForVIP", AvailableChaptersForVIP);
        v("CollectionCardsNumber", CollectionCardsNumber);
        v("IsCoverWithoutTitle", IsCoverWithoutTitle);
        v("TranslationAvailability", TranslationAvailability);
    }
};

// One book of the catalogue. The last three fields are computed when the catalogue is read
// (whatever the document holds for them is overwritten).
struct ServerBookData {
    std::string UniqueID;
    ::AutherName AutherName;
    bool IsFullGrowthHero = false;
    bool IsNew = false;
    std::vector<std::string> Tags;
    std::vector<std::string> RestrictedLanguageCodes;
    std::vector<std::string> CorruptedBundle;
    ::DatingCategory DatingCategory;
    std::vector<::BundleInfo> BundleInfo;
    ::BundleInfo MaxAvailableChaptersBundle;
    std::string SuitableLanguageCode;
    ::TranslationAvailability SuitableTranslationAvailability;

    // The language the book is read in: the current tag when an available translation has
    // it, else "en" when one has that, else the first available code over all releases.
    // False (and the field left empty) when the book has no available translation.
    bool SetSuitableLanguageCode(const std::string& currentTag);
    // Chooses the language, then the release with the most chapters in it (the first listed
    // on a tie) and its entry for that language. False when there is none.
    bool GetBundleInfoWithMaxChaptersForLanguage(const std::string& currentTag);
    // Neither "en" nor "ru", and the chosen release has an available translation.
    bool IsBookAITranslated(const std::string& languageTag) const;

    template <class V> void Fields(V& v) {
        v("UniqueID", UniqueID);
        v("AutherName", AutherName);
        v("IsFullGrowthHero", IsFullGrowthHero);
        v("IsNew", IsNew);
        v("Tags", Tags);
        v("RestrictedLanguageCodes", RestrictedLanguageCodes);
        v("CorruptedBundle", CorruptedBundle);
        v("DatingCategory", DatingCategory);
        v("BundleInfo", BundleInfo);
        v("MaxAvailableChaptersBundle", MaxAvailableChaptersBundle);
        v("SuitableLanguageCode", SuitableLanguageCode);
        v("SuitableTranslationAvailability", SuitableTranslationAvailability);
    }
};

// One shelf of the home screen; an id containing "Recommended" marks a recommendation shelf.
struct ServerGenreData {
    std::string ID;
    std::vector<std::string> Books;

    ServerGenreData() = default;
    ServerGenreData(std::string id, std::vector<std::string> books)
        : ID(std::move(id)), Books(std::move(books)) {}

    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("Books", Books);
    }
};

struct StartBooksData {
    std::vector<std::string> langTag;
    std::vector<std::string> books;

    template <class V> void Fields(V& v) {
        v("langTag", langTag);
        v("books", books);
    }
};
