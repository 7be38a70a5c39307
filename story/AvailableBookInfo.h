#pragma once
// One book the player can read in the current language, made from its catalogue entry
// when the catalogue is read: the chosen release and translation, the chapter counts of
// that release and the book's preview record.
#include "story/BookPreviewInfo.h"
#include "story/CatalogueBookRecords.h"

#include <string>
#include <vector>

struct AvailableBookProfile {
    int AvailableChaptersCount = 0;
    int AvailableChaptersCountVIP = 0;
    int CollectionCardsNumber = 0;

    int GetAvailableChaptersCount(bool vip) const {
        return vip ? AvailableChaptersCountVIP : AvailableChaptersCount;
    }
};

class AvailableBookInfo {
  public:
    AvailableBookInfo() = default;
    // The book's language and release must have been chosen.
    explicit AvailableBookInfo(const ServerBookData& book);

    std::string UID;
    std::vector<::BundleInfo> BundleInfo;
    ::DatingCategory DatingCategory;
    bool IsNew = false;
    std::vector<std::string> Tags;
    ::BundleInfo MaxAvailableChaptersBundle;
    std::string SuitableLanguageCode;
    ::TranslationAvailability SuitableTranslationAvailability;
    BookPreviewInfo PreviewInfo;
    AvailableBookProfile Profile;

    bool IsCoverWithoutTitle() const { return MaxAvailableChaptersBundle.IsCoverWithoutTitle; }
    BookVersionInfo Versions() const { return MaxAvailableChaptersBundle.GetBookVersionInfo(); }
    BookVersionInfo GetBookVersionInfo() const { return Versions(); }
};
