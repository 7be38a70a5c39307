#pragma once
// The one component through which the story engine and the reading screen reach the open
// book's content: it has the book's base bundles and chapters 1..n loaded, reads the book
// files out of them, and answers every content question (characters and their sprites,
// locations with picture and ambience, strings, chapter entry points, currencies, music).
//
// Lookups that find the content incomplete (a chapter bundle missing, an asset grid shorter
// than the chapter being read) start the recovery and then throw BookContentError, which
// the frame loop's boundary catches: the reading of the moment is abandoned.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "story/AJLinkerMeta.h"
#include "story/AssetsByChaptersRecords.h"
#include "story/BookFileRecords.h"
#include "story/BundleAssets.h"
#include "story/BundlesManager.h"
#include "story/StorySeams.h"

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class ServerManager;

struct BookContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class BundlesController : public engine::Component, public IBookContent, public IBookStrings {
  public:
    using ResultHandler = std::function<void(bool)>;
    using ProgressHandler = BundlesManager::ProgressHandler;
    using ErrorHandler = BundlesManager::ErrorHandler;

    // The atlases of one book already taken: atlas name to its sprites.
    struct SpritesHolder {
        std::string bookID;
        std::map<std::string, std::vector<SpritePtr>> spritesDic;
    };

    // The one component; reads as null once it is destroyed.
    static inline engine::Ref<BundlesController> instance;

    engine::Ref<BundlesManager> BM;
    engine::Ref<ServerManager> SM;
    // Where a missing chapter bundle is reported; nothing when null.
    IBookLoadSolver* bookLoadSolver = nullptr;

    std::string CurrentBookUID;
    bool InitLoadWasContinuingChapter = false;
    BundlePtr CurrentBRBundle;
    BundlePtr CurrentBinBundle;
    BundlePtr CurrentOfferBundle;
    std::vector<BundlePtr> AllChaptersBundles;
    BundlePtr CurrentChapterBundle;
    AJLinkerMeta Meta;
    AJLinkerOutputBase BaseJSONFile;
    AJGridAssetJSON AssetsByChapterGrid;
    AJLocalizInJSONFile SharedStrings;
    AJLinkerOutputChapterFlow CurrentChapterFlow;
    AJLocalizInJSONFile CurrentChapterStrings;
    std::map<std::string, engine::AudioClipPtr> BookMusic;
    std::map<std::string, SpritePtr> CurrentChapterCharacters;
    SpritesHolder spritesHolder;
    SpritePtr PrevLocationImage;
    engine::AudioClipPtr PrevLocationIdle;

    // Becomes the instance unless one exists (then destroys itself), then runs Init.
    void awake() override;
    void onDestroy() override;
    // Finds the loader and the catalogue component when they are not set, and links them.
    void Init();

    void LoadBook(const std::string& bookId, bool continueChapter, ResultHandler onResult,
                  ProgressHandler onProgress = {}, ErrorHandler onError = {});
    void LoadChapter(int chapterN, bool continueChapter, ResultHandler onResult,
                     ProgressHandler onProgress = {}, ErrorHandler onError = {});
    // Releases the bin, base-resources and chapter bundles (the offers bundle stays); the
    // records read from them stay until the next loads.
    void UnloadAllAssetBundles();
    bool IsBookLoaded() const { return CurrentChapterBundle && CurrentChapterBundle->isOpen(); }
    // Waits one frame.
    engine::Routine ReloadChapterAfterRecover();

    const AJLinkerOutputBase& GetBaseJSONFile() const override { return BaseJSONFile; }
    const AJGridAssetJSON& GetAssetsGridFile() const { return AssetsByChapterGrid; }
    const AJLinkerOutputChapterFlow& GetChapterFlowJSONFile() const override { return CurrentChapterFlow; }
    // "Assets/Bundles/<book>/<path>" from the bin bundle, or from the current chapter's.
    engine::Result<std::string> GetJSONFileString(bool fromBin, const std::string& relativePath) const;

    std::string GetChapterEntryPoint(int chapterIndex) const;
    std::string GetIntroLocation();
    const AJMetaCharacterData* GetCHMetaDataByAID(std::string_view aid) const;
    std::string GetChAtlasNameByAID(std::string_view aid) const;
    std::string GetChNameByAID(const std::string& aid) const;
    const AJMetaLocationData* GetLocationMetaDataByID(int id) const;
    const AJMetaLocationData* GetLocationMetaDataByAID(const std::string& aid) const;
    // The first chapter (1-based) whose grid entry lists the id; -1 when none does.
    int GetChapterNByAssetAID(const std::string& aid) const;
    const BundlePtr& GetAssetBundleByChapterN(int chapterN);
    SpritePtr GetLocationImage(const std::string& locationAid);
    engine::AudioClipPtr GetLocationIdle(const std::string& locationAid);
    engine::AudioClipPtr GetMusicClip(const std::string& lowerKindName) const;
    bool IsCharacterSpriteExist(const std::string& spriteName) const;
    SpritePtr GetCharacterSprite(const std::string& spriteName) const;
    std::string IsCharacterClothesExist(const std::string& spriteBase, int clothNumber,
                                        const std::vector<std::string>& clothesNames) const;
    std::optional<std::string> GetSharedStringsValue(const std::string& key) const;
    std::string GetChapterStringsValue(const std::string& key) const;
    std::optional<std::map<std::string, std::string>>
    GetSharedStringsDataKeyContain(const std::string& word) const;
    const std::string& GetBookLocalizString(std::string_view key) const override;
    uint64_t BookStringsVersion() const override;
    std::vector<std::string> GetBookCurrenciesVars() const;
    static std::string ConvertLowerCurNameToArticyName(const std::string& name);
    static std::optional<std::string> FirstLetterToUpper(const std::optional<std::string>& text);
    const BundlePtr& GetUIBundle() const { return CurrentBRBundle; }
    const BundlePtr& GetBinBundle() const { return CurrentBinBundle; }
    const BundlePtr& GetOfferBundle() const { return CurrentOfferBundle; }
    bool IsUIStandartized() const;

    std::vector<AJMetaCharacterData> GetPossibleCharactersOfThisChapter(int chapterN);
    void GetAllSpritesFromChAtlas(const AJMetaCharacterData& character);

    void ShowNetworkErrorWindow() {}
    void CheckOutputPins(const std::vector<AJObj>&) {}

  private:
    bool readBookFiles(const std::vector<BundlePtr>& bundles, const ErrorHandler& onError);
    bool InitChapterN(int chapterN, const ErrorHandler& onError);
    std::string bookLanguage() const;
    int smallestChapterOf(const std::function<bool(const AJMetaCharacterData&)>& sameAtlas) const;
};

ENGINE_REGISTER_COMPONENT(BundlesController, engine::Component, "BundlesController");
