/*
 * Picks, for one catalogue book, the language it will be read in and the release to read.
 * GetBundleInfoWithMaxChaptersForLanguage first has SetSuitableLanguageCode settle the language,
 * then searches the releases offering it and stores the winner in the book. IsBookAITranslated
 * looks at that stored release, so the choice must have been made before it is asked.
 */
#include "story/CatalogueBookRecords.h"

#include <algorithm>

namespace {

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool listsAvailable(const BundleInfo& release, const std::string& code) {
    return std::any_of(
        release.TranslationAvailability.begin(), release.TranslationAvailability.end(),
        [&](const TranslationAvailability& t) { return t.IsAvailable && t.LanguageCode == code; });
}

} // namespace

// Only translations marked available count. With "de" and "fr" available and "es" asked for,
// neither "es" nor "en" is found, so the first listed, "de", is taken.
bool ServerBookData::SetSuitableLanguageCode(const std::string& currentTag) {
    std::vector<std::string> codes;
    for (const auto& release : BundleInfo)
        for (const auto& translation : release.TranslationAvailability)
            if (translation.IsAvailable) codes.push_back(translation.LanguageCode);
    if (contains(codes, currentTag))
        SuitableLanguageCode = currentTag;
    else if (contains(codes, "en"))
        SuitableLanguageCode = "en";
    else if (!codes.empty())
        SuitableLanguageCode = codes.front();
    else {
        SuitableLanguageCode.clear();
        return false;
    }
    return true;
}

bool ServerBookData::GetBundleInfoWithMaxChaptersForLanguage(const std::string& currentTag) {
    // Both results are emptied first, so a false return leaves no choice from an earlier language
    // behind.
    MaxAvailableChaptersBundle = {};
    SuitableTranslationAvailability = {};
    if (!SetSuitableLanguageCode(currentTag)) return false;
    // The leading :: is needed because the member BundleInfo hides the type of that name here.
    const ::BundleInfo* best = nullptr;
    for (const auto& release : BundleInfo) {
        if (!listsAvailable(release, SuitableLanguageCode)) continue;
        // Strictly more chapters replaces the pick, so the first listed wins a tie.
        if (!best || release.AvailableChapters > best->AvailableChapters) best = &release;
    }
    if (!best) return false;
    MaxAvailableChaptersBundle = *best;
    for (const auto& translation : best->TranslationAvailability)
        if (translation.LanguageCode == SuitableLanguageCode) {
            SuitableTranslationAvailability = translation;
            break;
        }
    return true;
}

bool ServerBookData::IsBookAITranslated(const std::string& languageTag) const {
    if (languageTag == "en" || languageTag == "ru") return false;
    const auto& list = MaxAvailableChaptersBundle.TranslationAvailability;
    return std::any_of(list.begin(), list.end(),
                       [](const TranslationAvailability& t) { return t.IsAvailable; });
}
