#pragma once
// Downloads the chat content (story headers, chapters, moderation remarks, posters,
// portraits, chapter pictures, genre headers, the avatar gallery) from the content server
// and hands each record or sprite to a callback. It keeps no cache (the story container
// does). Every load may be given a failure callback: it runs, once, when the server cannot
// be reached, answers with a status of 400 or more, or sends something that is not the
// record or picture asked for; the result callback then never runs.
#include "chat/AvatarGalleryData.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class HttpClient;
}

class Loader : public engine::Component {
  public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;
    using SpriteCallback = std::function<void(SpritePtr)>;
    using Failure = std::function<void()>;
    template <class T> using Callback = std::function<void(T)>;

    // The content server's host (a setting) and port; a new loader builds its `startUrl`
    // from them. The port is fixed at "3013" outside tests.
    static inline std::string ContentHost = "127.0.0.1";
    static inline std::string ContentPort = "3013";

    std::string startUrl; // "http://{host}:{port}/"
    // The client polled by the frame loop; without one every load fails.
    engine::HttpClient* http = nullptr;

    Loader();

    // Paths under `startUrl`.
    static std::string FullData(int storyId);
    static std::string ChapterData(int storyId, int chapterNumber);
    static std::string ModerationFeedbackData(int storyId, int chapterNumber);
    static std::string Poster(int storyId);
    static std::string SmallPoster(int storyId);
    static std::string UserImage(int authorId);
    static std::string HeroImage(int storyId, const std::string& imageName, int heroId);
    static std::string ChapterImage(int storyId, int chapterNumber, const std::string& imageName);
    static std::string GenreImage(const std::string& imageName);
    static std::string AvatarsStories();
    static std::string AvatarsStory(const std::string& storyName);
    static std::string AvatarsStoriyMain(const std::string& storyName, const std::string& imageName);
    static std::string AvatarsStoriySecondary(const std::string& storyName, const std::string& imageName);
    static std::string AvatarsCommon();
    static std::string AvatarsCommonImage(const std::string& imageName);

    void LoadStoryFullData(int storyId, Callback<StoryModel::Data> callback, Failure onFail = {});
    void LoadChapterData(int storyId, int chapterNumber, Callback<StoryModel::ChapterData> callback,
                         Failure onFail = {});
    void LoadModerationFeedback(int storyId, int chapterNumber,
                                Callback<StoryModel::ModerationFeedback> callback, Failure onFail = {});
    void LoadPoster(int storyId, SpriteCallback callback, Failure onFail = {});
    void LoadSmallPoster(int storyId, SpriteCallback callback, Failure onFail = {});
    void LoadUserImage(int authorId, SpriteCallback callback, Failure onFail = {});
    void LoadHeroImage(int storyId, const std::string& imageName, int heroId, SpriteCallback callback,
                       Failure onFail = {});
    void LoadChapterImage(int storyId, int chapterNumber, const std::string& imageName,
                          SpriteCallback callback, Failure onFail = {});
    void LoadGenreImage(const std::string& imageName, SpriteCallback callback, Failure onFail = {});
    // The address is used as it stands, without `startUrl`.
    void LoadImageFromUrl(const std::string& url, SpriteCallback callback, Failure onFail = {});
    void LoadCommonAvatarsList(Callback<AvatarGalleryData::CommonList> callback, Failure onFail = {});
    // The callback runs once per gallery folder, in the order the folders' replies arrive;
    // `onFail` once per download that fails.
    void LoadAvatarsData(Callback<AvatarGalleryData::Story> callback, Failure onFail = {});
    void LoadAvatar(bool isMain, const std::string& folderName, const std::string& imageName,
                    SpriteCallback callback, Failure onFail = {});
    void LoadCommanAvatar(const std::string& imageName, SpriteCallback callback, Failure onFail = {});

    // `startUrl` + path as a sprite.
    void LoadSprite(const std::string& path, SpriteCallback callback, Failure onFail = {});
    // `startUrl` + path as a record.
    template <class T> void LoadJson(const std::string& path, Callback<T> callback, Failure onFail = {}) {
        LoadRecord<T>(path, "Json", std::move(callback), std::move(onFail));
    }

  private:
    // `name` only tells the log line apart ("-> Download<name>: " + address).
    template <class T>
    void LoadRecord(const std::string& path, const char* name, Callback<T> callback, Failure onFail);
    // Hands the reply body to `take`, which is false when the body is not what was asked for.
    engine::Routine Download(std::string url, std::string what,
                             std::function<bool(const std::string& body)> take, Failure onFail,
                             std::shared_ptr<bool> started);
    void StartDownload(std::string url, std::string what, std::function<bool(const std::string&)> take,
                       Failure onFail);
};

#include "chat/LoaderJson.h"
