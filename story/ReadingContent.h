#pragma once
// The open book's content as the reading session asks for it: the files the flow player
// reads, the book strings, the meta's characters, locations and chapter entry points, and
// the music, ambience and chapter pictures. `BundlesReadingContent` answers from the content
// access component; the automatic reader's shell mode reads a folder of bundles instead.
#include "engine/audio/AudioClip.h"
#include "story/AJLinkerMeta.h"
#include "story/BundleAssets.h"
#include "story/StorySeams.h"

#include <string>
#include <vector>

class BundlesController;

class IReadingContent : public IBookContent, public IBookStrings {
  public:
    ~IReadingContent() override = default;

    virtual const AJLinkerMeta& GetMeta() const = 0;
    // "Currency.Keys", "Currency.Premium", then the book's own currencies in UI order.
    virtual std::vector<std::string> GetBookCurrenciesVars() const = 0;
    // Throws when the book has no such chapter.
    virtual std::string GetChapterEntryPoint(int chapterIndex) const = 0;
    virtual std::string GetIntroLocation() = 0;
    virtual const AJMetaCharacterData* GetCHMetaDataByAID(std::string_view aid) const = 0;
    // Like the strings' version, for the meta's characters: characters kept under it are
    // current while it stays. 0: the source cannot tell, and each is looked up again.
    virtual uint64_t MetaVersion() const { return 0; }
    // Throws for an id that is no meta character.
    virtual std::string GetChAtlasNameByAID(std::string_view aid) const = 0;
    virtual const AJMetaLocationData* GetLocationMetaDataByID(int id) const = 0;
    // Throws for a music kind the book does not have.
    virtual engine::AudioClipPtr GetMusicClip(const std::string& lowerKindName) const = 0;
    // Null when the location or its clip is missing; may throw when a chapter bundle is.
    virtual engine::AudioClipPtr GetLocationIdle(const std::string& locationAid) = 0;
    // A picture of the bundle of a chapter (1-based); a missing bundle starts the recovery
    // and throws.
    virtual SpritePtr GetChapterPicture(int chapterN, const std::string& path) = 0;
};

// The content access component seen through the interface above.
class BundlesReadingContent : public IReadingContent {
  public:
    explicit BundlesReadingContent(BundlesController& bundles) : bundles_(bundles) {}

    const AJLinkerOutputBase& GetBaseJSONFile() const override;
    const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const override;
    const std::string& GetBookLocalizString(std::string_view key) const override;
    uint64_t BookStringsVersion() const override;
    const AJLinkerMeta& GetMeta() const override;
    std::vector<std::string> GetBookCurrenciesVars() const override;
    std::string GetChapterEntryPoint(int chapterIndex) const override;
    std::string GetIntroLocation() override;
    const AJMetaCharacterData* GetCHMetaDataByAID(std::string_view aid) const override;
    std::string GetChAtlasNameByAID(std::string_view aid) const override;
    const AJMetaLocationData* GetLocationMetaDataByID(int id) const override;
    engine::AudioClipPtr GetMusicClip(const std::string& lowerKindName) const override;
    engine::AudioClipPtr GetLocationIdle(const std::string& locationAid) override;
    SpritePtr GetChapterPicture(int chapterN, const std::string& path) override;

  private:
    BundlesController& bundles_;
};
