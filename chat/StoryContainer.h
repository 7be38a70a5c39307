#pragma once
// The one chat story the mode works on (header, one chapter, poster), the picture caches of
// that story and of the mode, and the forbidden-word list. Screens load story data and
// pictures through it; repeated picture requests are answered from the caches. Failure
// callbacks are those of the loader: a failed load sets nothing here.
#include "chat/Loader.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StoryContainer : public engine::Component {
  public:
    using SpritePtr = Loader::SpritePtr;
    using SpriteCallback = Loader::SpriteCallback;
    using Failure = Loader::Failure;
    using SpriteMap = std::map<std::string, SpritePtr>;

    // The mode's container, read by Censor; the first one created unless the shell sets it.
    static inline StoryContainer* Main = nullptr;

    Loader* loader = nullptr;
    std::vector<StoryModel::BadWord> BadWords;

    StoryContainer();
    ~StoryContainer() override;

    // None until a LoadData reply or Reset.
    const std::optional<StoryModel::Data>& Data() const { return data_; }
    std::optional<StoryModel::Data>& Data() { return data_; }
    const std::optional<StoryModel::ChapterData>& ChapterData() const { return chapterData_; }
    std::optional<StoryModel::ChapterData>& ChapterData() { return chapterData_; }
    int chapterNumber() const { return chapterNumber_; }
    const SpritePtr& Poster() const { return poster_; }
    const SpriteMap& HeroesImages() const { return *heroesImages_; }
    const SpriteMap& ChapterImages() const { return *chapterImages_; }
    const SpriteMap& GenreImages() const { return *genreImages_; }
    const SpriteMap& Avatars() const { return *avatars_; }

    void LoadData(int storyId, std::function<void(const StoryModel::Data&)> callback, Failure onFail = {});
    // Needs a current story (LoadData or Reset); without one only `onFail` runs.
    void LoadChapter(int chapterNumber, std::function<void(const StoryModel::ChapterData&)> callback,
                     Failure onFail = {});
    void LoadModerationFeedback(int chapterNumber,
                                std::function<void(const StoryModel::ModerationFeedback&)> callback,
                                Failure onFail = {});
    // The first hero of the current story with that id, or none.
    const StoryModel::Data::Hero* GetHero(int heroId) const;
    void Reset();

    void LoadPoster(int storyId, SpriteCallback callback, Failure onFail = {});
    void LoadSmallPoster(int storyId, SpriteCallback callback, Failure onFail = {});
    void LoadUserImage(int userId, SpriteCallback callback, Failure onFail = {});
    void LoadImageFromUrl(const std::string& url, SpriteCallback callback, Failure onFail = {});
    // Cached: a name already in its map answers during the call.
    void LoadHeroImage(int heroId, const std::string& imageName, SpriteCallback callback,
                       Failure onFail = {});
    void LoadChapterImage(const std::string& imageName, SpriteCallback callback, Failure onFail = {});
    void LoadGenreImage(const std::string& imageName, SpriteCallback callback, Failure onFail = {});
    void LoadAvatar(bool isMain, const std::string& folderName, const std::string& imageName,
                    SpriteCallback callback, Failure onFail = {});
    void LoadCommanAvatar(const std::string& imageName, SpriteCallback callback, Failure onFail = {});
    void LoadCommonAvatarsList(Loader::Callback<AvatarGalleryData::CommonList> callback, Failure onFail = {});
    void LoadAvatarsData(Loader::Callback<AvatarGalleryData::Story> callback, Failure onFail = {});

    // Pictures made on the device.
    void AddHeroImage(const std::string& name, SpritePtr sprite);
    void AddChapterImage(const std::string& name, SpritePtr sprite);
    void UpdateHeroImage(const std::string& name, SpritePtr sprite);
    void UpdateChapterImage(const std::string& name, SpritePtr sprite);
    // None when the name is not cached.
    SpritePtr HeroesImage(const std::string& imageName) const;
    SpritePtr ChapterImage(const std::string& imageName) const;

    // Asks the request API for the genres; the callback gets the list once every genre
    // header is cached. An empty list completes at once. A header that cannot be loaded
    // holds the list back for good; `onFail` hears that once.
    void LoadGenres(std::function<void(const std::vector<StoryModel::Genre>&)> callback, Failure onFail = {});

  private:
    // A cached load: looked up in `map` when asked; the sprite that arrives goes into that
    // same map, unless the name got there first.
    void LoadCached(std::shared_ptr<SpriteMap> map, const std::string& name,
                    std::function<void(SpriteCallback, Failure)> download, SpriteCallback callback,
                    Failure onFail);

    std::optional<StoryModel::Data> data_;
    std::optional<StoryModel::ChapterData> chapterData_;
    int chapterNumber_ = 0;
    SpritePtr poster_;
    // Hero and chapter caches are replaced (not cleared) by a new story or chapter: a late
    // reply for the old one fills the old map, which nobody reads any more.
    std::shared_ptr<SpriteMap> heroesImages_ = std::make_shared<SpriteMap>();
    std::shared_ptr<SpriteMap> chapterImages_ = std::make_shared<SpriteMap>();
    std::shared_ptr<SpriteMap> genreImages_ = std::make_shared<SpriteMap>();
    std::shared_ptr<SpriteMap> avatars_ = std::make_shared<SpriteMap>();
};

// The forbidden-word check of player-typed texts.
class Censor {
  public:
    // True when the lower-cased text contains the lower-cased word of any entry of the main
    // container's list (a plain substring search; an empty word matches every text).
    static bool HaveBadWords(const std::string& text);
    static bool HaveBadWords(const std::string& text, const std::vector<StoryModel::BadWord>& words);
};
