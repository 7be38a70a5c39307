/*
 * Builds the content server's paths and runs the downloads. Each Load method ends in
 * LoadImageFromUrl or LoadRecord, which wrap the caller's callback in a `take` function that
 * decodes the body and reports whether it could. StartDownload launches the Download coroutine,
 * which fetches the address, checks the reply and calls `take`. Downloads share only startUrl and
 * http, so several can run at once and finish in any order; http has to be set before the first
 * load.
 */
#include "chat/Loader.h"

#include "chat/IMG2Sprite.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/OwnDebug.h"

#include <span>

namespace {

// No leading slash, because startUrl already ends in one.
std::string StoryRoot(int storyId) {
    return "Data/Stories/" + std::to_string(storyId);
}

} // namespace

// The address is put together once, at construction: changing ContentHost or ContentPort later
// does not affect a loader that already exists.
Loader::Loader() : startUrl("http://" + ContentHost + ":" + ContentPort + "/") {}

std::string Loader::FullData(int storyId) {
    return StoryRoot(storyId) + "/data.json";
}

// Story 7, chapter 2 gives "Data/Stories/7/Chapters/2/chapter.json".
std::string Loader::ChapterData(int storyId, int chapterNumber) {
    return StoryRoot(storyId) + "/Chapters/" + std::to_string(chapterNumber) + "/chapter.json";
}

std::string Loader::ModerationFeedbackData(int storyId, int chapterNumber) {
    // Chapter 0 stands for the story as a whole, so its remarks lie at the story root: story 7
    // gives "Data/Stories/7/moderation_feedback.json".
    if (chapterNumber == 0) return StoryRoot(storyId) + "/moderation_feedback.json";
    return StoryRoot(storyId) + "/Chapters/" + std::to_string(chapterNumber) + "/moderation_feedback.json";
}

std::string Loader::Poster(int storyId) {
    return StoryRoot(storyId) + "/poster.jpg";
}

// A PNG, unlike the full poster; the sprite loader takes both formats.
std::string Loader::SmallPoster(int storyId) {
    return StoryRoot(storyId) + "/small_poster.png";
}

std::string Loader::UserImage(int authorId) {
    // ModuleC::UserId returns -1 when there is no account data, and that id gets the default
    // portrait.
    if (authorId == -1) return "Data/UserImages/default.jpg";
    return "Data/UserImages/user_" + std::to_string(authorId) + ".jpg";
}

std::string Loader::HeroImage(int storyId, const std::string& imageName, int heroId) {
    // Tested before the empty name, so hero 0 gets its shared picture whatever imageName holds.
    // For the others the name only tells whether a portrait exists: hero 3 of story 7 with a
    // non-empty name gives "Data/Stories/7/Heroes/hero_3.jpg".
    if (heroId == 0) return "Data/UserImages/hero_0.jpg";
    if (imageName.empty()) return "Data/UserImages/default.jpg";
    // Named by the hero id, not by the image name.
    return StoryRoot(storyId) + "/Heroes/hero_" + std::to_string(heroId) + ".jpg";
}

// Here, unlike in HeroImage, the name is part of the path; it is passed without its extension, so
// "cat" ends in "Images/cat.jpg".
std::string Loader::ChapterImage(int storyId, int chapterNumber, const std::string& imageName) {
    return StoryRoot(storyId) + "/Chapters/" + std::to_string(chapterNumber) + "/Images/" + imageName +
           ".jpg";
}

std::string Loader::GenreImage(const std::string& imageName) {
    return "GenreHeaders/" + imageName + ".png";
}

std::string Loader::AvatarsStories() {
    return "Avatars/stories.json";
}

// storyName is a folder name as listed in the reply to AvatarsStories.
std::string Loader::AvatarsStory(const std::string& storyName) {
    return "Avatars/" + storyName + "/names.json";
}

std::string Loader::AvatarsStoriyMain(const std::string& storyName, const std::string& imageName) {
    return "Avatars/" + storyName + "/Main/" + imageName + ".png";
}

std::string Loader::AvatarsStoriySecondary(const std::string& storyName, const std::string& imageName) {
    return "Avatars/" + storyName + "/Secondary/" + imageName + ".png";
}

std::string Loader::AvatarsCommon() {
    return "Avatars/common.json";
}

std::string Loader::AvatarsCommonImage(const std::string& imageName) {
    return "Avatars/Common/" + imageName + ".png";
}

void Loader::LoadStoryFullData(int storyId, Callback<StoryModel::Data> callback, Failure onFail) {
    // "Data" serves only the log, where the line begins "-> Download<Data>: ".
    LoadRecord<StoryModel::Data>(FullData(storyId), "Data", std::move(callback), std::move(onFail));
}

void Loader::LoadChapterData(int storyId, int chapterNumber, Callback<StoryModel::ChapterData> callback,
                             Failure onFail) {
    LoadRecord<StoryModel::ChapterData>(ChapterData(storyId, chapterNumber), "ChapterData",
                                        std::move(callback), std::move(onFail));
}

void Loader::LoadModerationFeedback(int storyId, int chapterNumber,
                                    Callback<StoryModel::ModerationFeedback> callback, Failure onFail) {
    LoadRecord<StoryModel::ModerationFeedback>(ModerationFeedbackData(storyId, chapterNumber),
                                               "ModerationFeedback", std::move(callback), std::move(onFail));
}

void Loader::LoadPoster(int storyId, SpriteCallback callback, Failure onFail) {
    LoadSprite(Poster(storyId), std::move(callback), std::move(onFail));
}

void Loader::LoadSmallPoster(int storyId, SpriteCallback callback, Failure onFail) {
    LoadSprite(SmallPoster(storyId), std::move(callback), std::move(onFail));
}

void Loader::LoadUserImage(int authorId, SpriteCallback callback, Failure onFail) {
    LoadSprite(UserImage(authorId), std::move(callback), std::move(onFail));
}

void Loader::LoadHeroImage(int storyId, const std::string& imageName, int heroId, SpriteCallback callback,
                           Failure onFail) {
    LoadSprite(HeroImage(storyId, imageName, heroId), std::move(callback), std::move(onFail));
}

void Loader::LoadChapterImage(int storyId, int chapterNumber, const std::string& imageName,
                              SpriteCallback callback, Failure onFail) {
    LoadSprite(ChapterImage(storyId, chapterNumber, imageName), std::move(callback), std::move(onFail));
}

void Loader::LoadGenreImage(const std::string& imageName, SpriteCallback callback, Failure onFail) {
    LoadSprite(GenreImage(imageName), std::move(callback), std::move(onFail));
}

void Loader::LoadCommonAvatarsList(Callback<AvatarGalleryData::CommonList> callback, Failure onFail) {
    LoadRecord<AvatarGalleryData::CommonList>(AvatarsCommon(), "CommonList", std::move(callback),
                                              std::move(onFail));
}

void Loader::LoadAvatarsData(Callback<AvatarGalleryData::Story> callback, Failure onFail) {
    // Two stages: the list of folders, then one download per folder, so three folders mean four
    // requests. If the list itself fails, onFail runs once and no folder is asked for; an empty
    // list ends with neither callback run.
    LoadRecord<AvatarGalleryData::StoriesList>(
        AvatarsStories(), "StoriesList",
        [this, callback, onFail](AvatarGalleryData::StoriesList list) {
            for (const std::string& folder : list.stories)
                LoadRecord<AvatarGalleryData::Story>(AvatarsStory(folder), "Story", callback, onFail);
        },
        onFail);
}

void Loader::LoadAvatar(bool isMain, const std::string& folderName, const std::string& imageName,
                        SpriteCallback callback, Failure onFail) {
    LoadSprite(isMain ? AvatarsStoriyMain(folderName, imageName)
                      : AvatarsStoriySecondary(folderName, imageName),
               std::move(callback), std::move(onFail));
}

void Loader::LoadCommanAvatar(const std::string& imageName, SpriteCallback callback, Failure onFail) {
    LoadSprite(AvatarsCommonImage(imageName), std::move(callback), std::move(onFail));
}

void Loader::LoadImageFromUrl(const std::string& url, SpriteCallback callback, Failure onFail) {
    StartDownload(
        url, "Sprite",
        [callback = std::move(callback)](const std::string& body) {
            // The span only borrows the reply body, so the sprite has to be made within this call.
            auto bytes = std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size());
            auto sprite = IMG2Sprite::LoadNewSprite(bytes, 100.0f);
            // Returning false makes Download log the reply as unreadable and run onFail.
            if (!sprite) return false;
            if (callback) callback(std::move(sprite));
            return true;
        },
        std::move(onFail));
}

void Loader::LoadSprite(const std::string& path, SpriteCallback callback, Failure onFail) {
    LoadImageFromUrl(startUrl + path, std::move(callback), std::move(onFail));
}

void Loader::StartDownload(std::string url, std::string what, std::function<bool(const std::string&)> take,
                           Failure onFail) {
    // Shared with the coroutine, which sets it as its first act. This tells a routine that was
    // refused from one that ran and already failed, for example for want of an HTTP client; the
    // second has called onFail itself, and calling it here too would report one failure twice.
    auto started = std::make_shared<bool>(false);
    // Copied before onFail is moved into the coroutine, so the refused case below still has
    // something to call.
    Failure fail = onFail;
    startRoutine(Download(std::move(url), std::move(what), std::move(take), std::move(onFail), started));
    // The body runs up to its first wait inside startRoutine; a refused routine never ran.
    if (!*started) {
        OwnDebug::LogError("Error: the loader is not active");
        if (fail) fail();
    }
}

engine::Routine Loader::Download(std::string url, std::string what,
                                 std::function<bool(const std::string&)> take, Failure onFail,
                                 std::shared_ptr<bool> started) {
    *started = true;
    OwnDebug::Log("-> Download" + what + ": " + url, 0);
    // This check comes before the first wait, so onFail can run before the Load method returns to
    // its caller.
    if (!http) {
        OwnDebug::LogError("Error: no HTTP client");
        if (onFail) onFail();
        co_return;
    }
    engine::HttpRequest request;
    // Copied, not moved, because the error messages below still use url.
    request.url = url;
    // A named local stays in the coroutine frame across the wait, along with anything the reply
    // refers to inside it.
    engine::HttpCall call(*http, std::move(request));
    const engine::HttpResponse& reply = co_await call;
    // Handled apart from bad statuses because here the client's error text explains the failure,
    // not a status number.
    if (reply.outcome == engine::HttpOutcome::ConnectionError) {
        OwnDebug::LogError("Error: " + reply.error);
        if (onFail) onFail();
        co_return;
    }
    // An error status is a failure too: its body is a server page, not the content asked for.
    if (!reply.ok() || reply.status >= 400) {
        OwnDebug::LogError("Error: HTTP " + std::to_string(reply.status) + " " + url);
        if (onFail) onFail();
        co_return;
    }
    // On success `take` has already run the result callback by the time it returns true, so the
    // failure branch can't follow a delivered result.
    if (!take(reply.body)) {
        OwnDebug::LogError("Error: unreadable reply from " + url);
        if (onFail) onFail();
    }
}
