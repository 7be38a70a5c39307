#pragma once
// The player's chat-mode state, saved inside the player save (`CM_Data`).
#include <cstdint>
#include <optional>
#include <vector>

namespace ChatStories {

// Mode settings last received from the chat backend.
struct InitData {
    bool commentsEnabled = false;

    template <class V> void Fields(V& v) { v("commentsEnabled", commentsEnabled); }
};

// Reading progress of one chat story.
struct ReadingStory {
    int storyId = 0;
    bool showInReading = true;
    int unlockedCount = 1;
    int currentChapter = 1; // numbered from 1
    int bookmark = 0;       // next replica to reveal; 0 = chapter start
    int64_t endTime = 0;    // seconds (Extensions::InSeconds) when a chapter end was first reached
    int lastEndedChapter = 0;
    bool ended = false;
    bool xRatingConfirm = false;

    ReadingStory() = default;
    explicit ReadingStory(int id) : storyId(id) {}

    template <class V> void Fields(V& v) {
        v("storyId", storyId);
        v("showInReading", showInReading);
        v("unlockedCount", unlockedCount);
        v("currentChapter", currentChapter);
        v("bookmark", bookmark);
        v("endTime", endTime);
        v("lastEndedChapter", lastEndedChapter);
        v("ended", ended);
        v("xRatingConfirm", xRatingConfirm);
    }
};

struct Data {
    bool isAuthor = false;
    bool toturialPassed = false;
    std::optional<InitData> initData;
    std::vector<ReadingStory> readingStories;

    // The first entry of that story, or none.
    ReadingStory* GetRsById(int id) {
        for (auto& story : readingStories)
            if (story.storyId == id) return &story;
        return nullptr;
    }

    template <class V> void Fields(V& v) {
        v("isAuthor", isAuthor);
        v("toturialPassed", toturialPassed);
        v("initData", initData);
        v("readingStories", readingStories);
    }
};

} // namespace ChatStories
