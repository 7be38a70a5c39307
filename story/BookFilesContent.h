#pragma once
// A book's content held as read files, for reading a book outside the content access: the
// automatic reader's shell mode reads it from a folder of bundles, tests from a compiled
// book. One chapter's flow and strings are current at a time.
#include "engine/base/Result.h"
#include "engine/content/Bundle.h"
#include "story/AssetsByChaptersRecords.h"
#include "story/BookFileRecords.h"
#include "story/BookMeta.h"
#include "story/ReadingContent.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BookFilesContent : public IReadingContent {
  public:
    AJLinkerOutputBase Base;
    AJGridAssetJSON Grid;
    AJLocalizInJSONFile SharedStrings;
    std::vector<AJLinkerOutputChapterFlow> ChapterFlows;           // by chapter index
    std::vector<AJLocalizInJSONFile> ChapterStrings;               // by chapter index
    std::map<std::string, engine::AudioClipPtr> Music;             // by lower-case mood name
    std::map<std::string, engine::AudioClipPtr> Ambience;          // by the location's clip name
    std::map<int, std::shared_ptr<engine::Bundle>> ChapterBundles; // by chapter number
    std::set<int> MissingChapterBundles; // chapter numbers whose bundle is not there
    // Where a lookup in a chapter without a bundle is reported before it throws.
    IBookLoadSolver* loadSolver = nullptr;

    // Makes chapter `chapterN` (1-based) the current one; false when the book has none.
    bool SetCurrentChapter(int chapterN);
    int CurrentChapterN() const { return current_ + 1; }
    int ChapterCount() const { return static_cast<int>(ChapterFlows.size()); }

    const AJLinkerOutputBase& GetBaseJSONFile() const override { return Base; }
    const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const override;
    const std::string& GetBookLocalizString(std::string_view key) const override;
    uint64_t BookStringsVersion() const override;
    const AJLinkerMeta& GetMeta() const override { return meta_.Get(); }
    void SetMeta(AJLinkerMeta meta) { meta_.Set(std::move(meta)); }
    AJLinkerMeta& EditMeta() { return meta_.Edit(); }
    std::vector<std::string> GetBookCurrenciesVars() const override;
    std::string GetChapterEntryPoint(int chapterIndex) const override;
    std::string GetIntroLocation() override;
    const AJMetaCharacterData* GetCHMetaDataByAID(std::string_view aid) const override;
    uint64_t MetaVersion() const override { return meta_.Version(); }
    std::string GetChAtlasNameByAID(std::string_view aid) const override;
    const AJMetaLocationData* GetLocationMetaDataByID(int id) const override;
    engine::AudioClipPtr GetMusicClip(const std::string& lowerKindName) const override;
    engine::AudioClipPtr GetLocationIdle(const std::string& locationAid) override;
    SpritePtr GetChapterPicture(int chapterN, const std::string& path) override;

  private:
    BookMeta meta_;
    int current_ = 0;
};

// Reads a compiled book from a folder laid out by bundle key ("<lower id>/v1/<lower id>_bin_v1"
// and so on), with the strings of the language named `languageName` ("English").
engine::Result<std::unique_ptr<BookFilesContent>> ReadBookFromBundleFolder(const std::string& folder,
                                                                           const std::string& bookId,
                                                                           const std::string& version,
                                                                           const std::string& languageName);
