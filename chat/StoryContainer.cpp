/*
 * Keeps the current story, chapter and poster, and looks in name-keyed maps before asking the
 * loader for a picture. LoadData or Reset has to supply a story before LoadChapter or
 * LoadModerationFeedback can work, and LoadChapter sets the number that LoadChapterImage sends.
 * Hero, chapter, genre and avatar pictures share LoadCached; posters, user images and pictures
 * from a URL go to the loader each time. LoadGenres joins the request API's list with the genre
 * cache, and Censor reads the main container's words.
 */
#include "chat/StoryContainer.h"

#include "chat/SocketConnector.h"
#include "engine/base/TextUtil.h"
#include "foundation/OwnDebug.h"

StoryContainer::StoryContainer() {
    if (!Main) Main = this;
}

StoryContainer::~StoryContainer() {
    // Only the container that Main points to clears it, so destroying a second one leaves the main
    // one in place.
    if (Main == this) Main = nullptr;
}

void StoryContainer::LoadData(int storyId, std::function<void(const StoryModel::Data&)> callback,
                              Failure onFail) {
    OwnDebug::Log("Load story data " + std::to_string(storyId), 0);
    // The new maps go in before the request, so a picture of the previous story can't answer for
    // the same name in the new one. data_ itself keeps the old story until the reply.
    heroesImages_ = std::make_shared<SpriteMap>();
    chapterImages_ = std::make_shared<SpriteMap>();
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadStoryFullData(
        storyId,
        [this, callback = std::move(callback)](StoryModel::Data data) {
            // Stored before the callback runs, so Data() already returns the new story there; the
            // callback's reference points at the stored record, not at a copy.
            data_ = std::move(data);
            if (callback) callback(*data_);
        },
        std::move(onFail));
}

void StoryContainer::LoadChapter(int chapterNumber,
                                 std::function<void(const StoryModel::ChapterData&)> callback,
                                 Failure onFail) {
    // Only the chapter pictures are dropped; the hero pictures belong to the story and stay valid
    // across its chapters.
    chapterImages_ = std::make_shared<SpriteMap>();
    if (!loader || !data_) {
        if (onFail) onFail();
        return;
    }
    loader->LoadChapterData(
        data_->id, chapterNumber,
        [this, chapterNumber, callback = std::move(callback)](StoryModel::ChapterData chapter) {
            chapterData_ = std::move(chapter);
            // Set together with the data: while a load is pending, the number still names the
            // chapter that chapterData_ holds.
            chapterNumber_ = chapterNumber;
            if (callback) callback(*chapterData_);
        },
        std::move(onFail));
}

// Feedback isn't stored, so each call asks the loader again.
void StoryContainer::LoadModerationFeedback(
    int chapterNumber, std::function<void(const StoryModel::ModerationFeedback&)> callback, Failure onFail) {
    if (!loader || !data_) {
        if (onFail) onFail();
        return;
    }
    loader->LoadModerationFeedback(
        data_->id, chapterNumber,
        [callback = std::move(callback)](StoryModel::ModerationFeedback feedback) {
            if (callback) callback(feedback);
        },
        std::move(onFail));
}

// The pointer leads into data_->heroes, so it must not be kept past the next LoadData reply, a
// Reset or a change to that list.
const StoryModel::Data::Hero* StoryContainer::GetHero(int heroId) const {
    if (!data_) return nullptr;
    for (const auto& hero : data_->heroes)
        if (hero.id == heroId) return &hero;
    return nullptr;
}

void StoryContainer::Reset() {
    heroesImages_ = std::make_shared<SpriteMap>();
    chapterImages_ = std::make_shared<SpriteMap>();
    // An empty record, not nullopt: after Reset the `!data_` tests in LoadChapter and GetHero
    // pass, as for a loaded story.
    data_ = StoryModel::Data{};
    chapterData_ = StoryModel::ChapterData{};
    chapterNumber_ = 0;
}

void StoryContainer::LoadPoster(int storyId, SpriteCallback callback, Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadPoster(
        storyId,
        [this, callback = std::move(callback)](SpritePtr sprite) {
            // Copied into poster_ first, because the next line moves the sprite away.
            poster_ = sprite;
            if (callback) callback(std::move(sprite));
        },
        std::move(onFail));
}

void StoryContainer::LoadSmallPoster(int storyId, SpriteCallback callback, Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadSmallPoster(
        storyId,
        [this, callback = std::move(callback)](SpritePtr sprite) {
            // Both poster sizes share poster_, so Poster() returns whichever arrived last.
            poster_ = sprite;
            if (callback) callback(std::move(sprite));
        },
        std::move(onFail));
}

void StoryContainer::LoadUserImage(int userId, SpriteCallback callback, Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadUserImage(userId, std::move(callback), std::move(onFail));
}

void StoryContainer::LoadImageFromUrl(const std::string& url, SpriteCallback callback, Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadImageFromUrl(url, std::move(callback), std::move(onFail));
}

// The map comes in as a shared_ptr and the reply holds it, so a reply that arrives after LoadData,
// LoadChapter or Reset has swapped the member still writes to the map it was asked for. `download`
// starts the loader call and gets the filing step as its success callback. Requests in flight
// aren't merged: two calls for one name before the first reply start two downloads. A failure
// files nothing, so the next call tries again.
void StoryContainer::LoadCached(std::shared_ptr<SpriteMap> map, const std::string& name,
                                std::function<void(SpriteCallback, Failure)> download,
                                SpriteCallback callback, Failure onFail) {
    if (auto hit = map->find(name); hit != map->end()) {
        if (callback) callback(hit->second);
        return;
    }
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    download(
        [map, name, callback = std::move(callback)](SpritePtr sprite) {
            map->emplace(name, sprite); // the first sprite to arrive stays
            // The caller gets the sprite of its own download, even when the map kept an earlier
            // one.
            if (callback) callback(std::move(sprite));
        },
        std::move(onFail));
}

void StoryContainer::LoadHeroImage(int heroId, const std::string& imageName, SpriteCallback callback,
                                   Failure onFail) {
    const int storyId = data_ ? data_->id : 0;
    LoadCached(
        heroesImages_, imageName,
        [this, storyId, heroId, imageName](SpriteCallback done, Failure fail) {
            // `loader` needs no test here, since LoadCached runs this during the call and after
            // its own test. The cache key is the picture name without heroId, so heroes with the
            // same picture name share one entry.
            loader->LoadHeroImage(storyId, imageName, heroId, std::move(done), std::move(fail));
        },
        std::move(callback), std::move(onFail));
}

void StoryContainer::LoadChapterImage(const std::string& imageName, SpriteCallback callback, Failure onFail) {
    const int storyId = data_ ? data_->id : 0;
    // Read at call time. Until the LoadChapter reply this is still the previous chapter's number,
    // so ask for a chapter's pictures from its callback or later.
    const int chapter = chapterNumber_;
    LoadCached(
        chapterImages_, imageName,
        [this, storyId, chapter, imageName](SpriteCallback done, Failure fail) {
            loader->LoadChapterImage(storyId, chapter, imageName, std::move(done), std::move(fail));
        },
        std::move(callback), std::move(onFail));
}

void StoryContainer::LoadGenreImage(const std::string& imageName, SpriteCallback callback, Failure onFail) {
    LoadCached(
        genreImages_, imageName,
        [this, imageName](SpriteCallback done, Failure fail) {
            loader->LoadGenreImage(imageName, std::move(done), std::move(fail));
        },
        std::move(callback), std::move(onFail));
}

void StoryContainer::LoadAvatar(bool isMain, const std::string& folderName, const std::string& imageName,
                                SpriteCallback callback, Failure onFail) {
    // LoadCommanAvatar uses this map too, and the key is imageName alone: a name cached by either
    // method answers both, whatever the folder or `isMain`.
    LoadCached(
        avatars_, imageName,
        [this, isMain, folderName, imageName](SpriteCallback done, Failure fail) {
            loader->LoadAvatar(isMain, folderName, imageName, std::move(done), std::move(fail));
        },
        std::move(callback), std::move(onFail));
}

void StoryContainer::LoadCommanAvatar(const std::string& imageName, SpriteCallback callback, Failure onFail) {
    LoadCached(
        avatars_, imageName,
        [this, imageName](SpriteCallback done, Failure fail) {
            loader->LoadCommanAvatar(imageName, std::move(done), std::move(fail));
        },
        std::move(callback), std::move(onFail));
}

void StoryContainer::LoadCommonAvatarsList(Loader::Callback<AvatarGalleryData::CommonList> callback,
                                           Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadCommonAvatarsList(std::move(callback), std::move(onFail));
}

void StoryContainer::LoadAvatarsData(Loader::Callback<AvatarGalleryData::Story> callback, Failure onFail) {
    if (!loader) {
        if (onFail) onFail();
        return;
    }
    loader->LoadAvatarsData(std::move(callback), std::move(onFail));
}

// emplace leaves an existing entry alone, so adding under a cached name changes nothing;
// UpdateHeroImage replaces it.
void StoryContainer::AddHeroImage(const std::string& name, SpritePtr sprite) {
    heroesImages_->emplace(name, std::move(sprite));
}

void StoryContainer::AddChapterImage(const std::string& name, SpritePtr sprite) {
    chapterImages_->emplace(name, std::move(sprite));
}

// Overwrites the entry. A download of the same name that ends later doesn't undo this, because
// LoadCached files with emplace.
void StoryContainer::UpdateHeroImage(const std::string& name, SpritePtr sprite) {
    (*heroesImages_)[name] = std::move(sprite);
}

void StoryContainer::UpdateChapterImage(const std::string& name, SpritePtr sprite) {
    (*chapterImages_)[name] = std::move(sprite);
}

StoryContainer::SpritePtr StoryContainer::HeroesImage(const std::string& imageName) const {
    auto it = heroesImages_->find(imageName);
    return it == heroesImages_->end() ? nullptr : it->second;
}

StoryContainer::SpritePtr StoryContainer::ChapterImage(const std::string& imageName) const {
    auto it = chapterImages_->find(imageName);
    return it == chapterImages_->end() ? nullptr : it->second;
}

// Each genre adds one to a shared count, at once when its header is cached, otherwise when its
// download arrives. With three genres and one cached, the loop brings the count to 1 and the two
// replies to 2 and 3; the reply that reaches 3 delivers the list.
void StoryContainer::LoadGenres(std::function<void(const std::vector<StoryModel::Genre>&)> callback,
                                Failure onFail) {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    api->GetGenres([this, callback = std::move(callback),
                    onFail = std::move(onFail)](const std::vector<StoryModel::Genre>& genres) {
        if (genres.empty()) {
            if (callback) callback(genres);
            return;
        }
        // Counts headers found or arrived; the list goes out once, after the last one.
        auto count = std::make_shared<size_t>(0);
        // A copy of its own, because header replies can arrive after the API's reference has
        // ended.
        auto list = std::make_shared<std::vector<StoryModel::Genre>>(genres);
        auto failed = std::make_shared<bool>(false);
        for (const auto& genre : genres) {
            if (genreImages_->count(genre.image_name)) {
                // True inside the loop only at the last genre, when each header was cached or has
                // already arrived.
                if (++*count == list->size()) {
                    if (callback) callback(*list);
                    return;
                }
                continue;
            }
            LoadGenreImage(
                genre.image_name,
                [count, list, callback](SpritePtr) {
                    if (++*count == list->size() && callback) callback(*list);
                },
                [failed, onFail] {
                    // A missing header holds the list back; the caller hears it once.
                    if (*failed) return;
                    *failed = true;
                    if (onFail) onFail();
                });
        }
    });
}

bool Censor::HaveBadWords(const std::string& text) {
    // Without a main container there is no list, and the text passes as having no forbidden word.
    if (!StoryContainer::Main) return false;
    return HaveBadWords(text, StoryContainer::Main->BadWords);
}

// Both sides are lowered, so the entry "Bad" matches "BADGE": "badge" contains "bad". An empty
// list gives false.
bool Censor::HaveBadWords(const std::string& text, const std::vector<StoryModel::BadWord>& words) {
    const std::string lowered = engine::text::toLower(text);
    for (const auto& word : words)
        if (lowered.find(engine::text::toLower(word.word)) != std::string::npos) return true;
    return false;
}
