/*
 * Copies a catalogue entry into the book's own fields, then derives the preview's language name
 * and the profile's counts from those copies.
 */
#include "story/AvailableBookInfo.h"

AvailableBookInfo::AvailableBookInfo(const ServerBookData& book)
    : UID(book.UniqueID), BundleInfo(book.BundleInfo), DatingCategory(book.DatingCategory), IsNew(book.IsNew),
      Tags(book.Tags), MaxAvailableChaptersBundle(book.MaxAvailableChaptersBundle),
      SuitableLanguageCode(book.SuitableLanguageCode),
      SuitableTranslationAvailability(book.SuitableTranslationAvailability), PreviewInfo(book.UniqueID) {
    PreviewInfo.BookLanguageName = SuitableTranslationAvailability.EnglishName;
    // The profile holds copies too: a later change to MaxAvailableChaptersBundle does not reach
    // these three counts.
    Profile.AvailableChaptersCount = MaxAvailableChaptersBundle.AvailableChapters;
    Profile.AvailableChaptersCountVIP = MaxAvailableChaptersBundle.AvailableChaptersForVIP;
    Profile.CollectionCardsNumber = MaxAvailableChaptersBundle.CollectionCardsNumber;
}
