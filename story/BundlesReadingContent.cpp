/*
 * Answers the reading screen's questions about a book by passing each one to the bundles
 * controller behind `bundles_`. These methods store and check nothing themselves, so results
 * follow whatever the controller holds at the time of the call. Only the chapter picture takes two
 * steps.
 */
#include "story/BundlesController.h"
#include "story/ReadingContent.h"

const AJLinkerOutputBase& BundlesReadingContent::GetBaseJSONFile() const {
    return bundles_.GetBaseJSONFile();
}

const AJLinkerOutputChapterFlow& BundlesReadingContent::GetChapterFlowJSONFile() const {
    return bundles_.GetChapterFlowJSONFile();
}

// The string is returned by reference, not copied, so it is only good for as long as the
// controller keeps it.
const std::string& BundlesReadingContent::GetBookLocalizString(std::string_view key) const {
    return bundles_.GetBookLocalizString(key);
}

uint64_t BundlesReadingContent::BookStringsVersion() const {
    return bundles_.BookStringsVersion();
}

const AJLinkerMeta& BundlesReadingContent::GetMeta() const {
    return bundles_.Meta;
}

std::vector<std::string> BundlesReadingContent::GetBookCurrenciesVars() const {
    return bundles_.GetBookCurrenciesVars();
}

std::string BundlesReadingContent::GetChapterEntryPoint(int chapterIndex) const {
    return bundles_.GetChapterEntryPoint(chapterIndex);
}

std::string BundlesReadingContent::GetIntroLocation() {
    return bundles_.GetIntroLocation();
}

// The controller's pointer is passed on unchanged, null included, so callers must test it.
const AJMetaCharacterData* BundlesReadingContent::GetCHMetaDataByAID(std::string_view aid) const {
    return bundles_.GetCHMetaDataByAID(aid);
}

std::string BundlesReadingContent::GetChAtlasNameByAID(std::string_view aid) const {
    return bundles_.GetChAtlasNameByAID(aid);
}

const AJMetaLocationData* BundlesReadingContent::GetLocationMetaDataByID(int id) const {
    return bundles_.GetLocationMetaDataByID(id);
}

// The name is passed on as given; no lower-casing happens here.
engine::AudioClipPtr BundlesReadingContent::GetMusicClip(const std::string& lowerKindName) const {
    return bundles_.GetMusicClip(lowerKindName);
}

engine::AudioClipPtr BundlesReadingContent::GetLocationIdle(const std::string& locationAid) {
    return bundles_.GetLocationIdle(locationAid);
}

// Fetches the chapter's bundle first and then looks up `path` inside it. The raw pointer is only
// lent to LoadBundleSprite for the length of that call.
SpritePtr BundlesReadingContent::GetChapterPicture(int chapterN, const std::string& path) {
    return LoadBundleSprite(bundles_.GetAssetBundleByChapterN(chapterN).get(), path);
}
