// Chat records and the saved chat state: JSON keys as the servers and the save spell them,
// defaults for missing keys, and the small lookups on them.
#include "chat/ChatSaveData.h"
#include "chat/LanguageSO.h"
#include "chat/StoryModel.h"
#include "engine/json/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Turns chat records into JSON text and back and compares keys and values. Written() gives a
// parsed tree, so the tests can look up keys without depending on their order or spacing. Read()
// fills a default-built record from text, so what the text leaves out keeps its default. Using
// both in turn shows that a record survives saving, while looking at the tree in between pins down
// the spelling of its keys.
template <class T> json Written(const T& record) {
    return json::parse(engine::json::write(record));
}

// A failed read is reported together with its text, and the record is still returned, so the
// caller's own checks run as well. T has to be default constructible.
template <class T> T Read(const std::string& text) {
    T record;
    EXPECT_TRUE(engine::json::read(text, record)) << text;
    return record;
}

TEST(ChatRecords, BackendRowsUseSnakeCaseKeys) {
    StoryModel::TableData row;
    row.id = 7;
    row.author_id = 1001;
    row.genre_id = 2;
    row.likes = {1, 2};
    row.x_rating = true;
    // The keys are checked in the written tree and not only by reading back: a key misspelt the
    // same way in both directions would survive a round trip unnoticed.
    const json tree = Written(row);
    for (const char* key : {"id", "author_id", "rating", "write_date", "genre_id", "name", "status",
                            "language", "version", "likes", "viewers", "x_rating"})
        EXPECT_TRUE(tree.contains(key)) << key;
    EXPECT_EQ(tree["likes"], json({1, 2}));

    const auto back = Read<StoryModel::TableData>(tree.dump());
    EXPECT_EQ(back.author_id, 1001);
    EXPECT_TRUE(back.x_rating);

    // A default-built record is enough, as keys are written even when their fields hold default
    // values.
    const json author = Written(StoryModel::Author{});
    EXPECT_TRUE(author.contains("baned")); // spelled as the backend spells it
    EXPECT_TRUE(author.contains("socialRef"));
    const json comment = Written(StoryModel::Comment{});
    for (const char* key : {"story_id", "user_id", "parent_id", "write_dt", "sub_count"})
        EXPECT_TRUE(comment.contains(key)) << key;
    EXPECT_TRUE(Written(StoryModel::Genre{}).contains("image_name"));
    EXPECT_TRUE(Written(StoryModel::ChapterTableData{}).contains("chapter_number"));
}

TEST(ChatRecords, StoryFilesUseCamelCaseKeysAndRoundTrip) {
    const std::string text =
        R"({"id":5,"version":2,"name":"N","description":"D","authorId":9,"authorName":"A",
        "genreId":3,"status":"released","writingDate":"2024-12-01T12:00:00Z","language":"English",
        "heroes":[{"id":0,"name":"Narrator","imageName":""},{"id":1,"name":"Ada","imageName":"hero_1"}]})";
    const auto data = Read<StoryModel::Data>(text);
    EXPECT_EQ(data.authorId, 9);
    EXPECT_EQ(data.genreId, 3);
    ASSERT_EQ(data.heroes.size(), 2u);
    EXPECT_EQ(data.heroes[1].imageName, "hero_1");
    // Comparing the whole trees also catches a key that is added or lost, which checks on single
    // fields would miss.
    EXPECT_EQ(Written(data), json::parse(text));

    StoryModel::ChapterData chapter;
    chapter.writingDate = 4102444800; // past 2^31: 64-bit
    chapter.nextReplicaId = 3;
    chapter.replicas.push_back({2, 1, "image", "", "image_0"});
    const json tree = Written(chapter);
    EXPECT_EQ(tree["writingDate"].get<int64_t>(), 4102444800);
    EXPECT_EQ(tree["replicas"][0]["imageName"], "image_0");
    const auto back = Read<StoryModel::ChapterData>(tree.dump());
    EXPECT_EQ(back.writingDate, 4102444800);
    EXPECT_EQ(back.replicas[0].type, "image");

    // The replica is nested under its own key and not spread into the change, so its id 2 is found
    // one level down.
    const StoryModel::Changes change("delete", chapter.replicas[0]);
    EXPECT_EQ(Written(change)["action"], "delete");
    EXPECT_EQ(Written(change)["replica"]["id"], 2);
}

TEST(ChatRecords, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    const auto story = Read<StoryModel::Data>(R"({"id":4,"somethingNew":true})");
    EXPECT_EQ(story.id, 4);
    EXPECT_EQ(story.name, "");
    EXPECT_TRUE(story.heroes.empty());

    const auto rs = Read<ChatStories::ReadingStory>(R"({"storyId":12})");
    EXPECT_EQ(rs.storyId, 12);
    // Here the defaults are not zero: a missing key must leave true and 1 in place, or a story
    // from an older save would vanish from the reading list or have no chapter unlocked.
    EXPECT_TRUE(rs.showInReading);
    EXPECT_EQ(rs.unlockedCount, 1);
    EXPECT_EQ(rs.currentChapter, 1);
    EXPECT_EQ(rs.bookmark, 0);
    EXPECT_FALSE(rs.ended);

    // A save written before the chat mode: nothing of it, a fresh state.
    const auto state = Read<ChatStories::Data>("{}");
    EXPECT_FALSE(state.isAuthor);
    EXPECT_FALSE(state.toturialPassed);
    // An empty optional keeps "no init data yet" apart from init data that has commentsEnabled
    // off.
    EXPECT_FALSE(state.initData.has_value());
    EXPECT_TRUE(state.readingStories.empty());
    EXPECT_TRUE(Written(state)["initData"].is_null());
    EXPECT_TRUE(Written(state).contains("toturialPassed"));
}

TEST(ChatRecords, SavedStateRoundTripsAndFindsTheFirstReadingStory) {
    ChatStories::Data state;
    state.isAuthor = true;
    state.initData = ChatStories::InitData{true};
    state.readingStories.emplace_back(3);
    state.readingStories.back().bookmark = 4;
    state.readingStories.emplace_back(3); // a duplicate: the first wins
    state.readingStories.back().bookmark = 9;
    state.readingStories.back().endTime = 4102444800;

    auto back = Read<ChatStories::Data>(engine::json::write(state));
    ASSERT_TRUE(back.initData.has_value());
    EXPECT_TRUE(back.initData->commentsEnabled);
    EXPECT_EQ(back.readingStories[1].endTime, 4102444800);
    ASSERT_NE(back.GetRsById(3), nullptr);
    // The order of the list survives the round trip: 4 comes from the first entry with id 3, while
    // the second holds 9. An unknown id gives null, so callers have to check.
    EXPECT_EQ(back.GetRsById(3)->bookmark, 4);
    EXPECT_EQ(back.GetRsById(99), nullptr);
}

TEST(ChatRecords, ChapterRowZeroIsTheStoryNotAChapter) {
    const auto rows = Read<std::vector<StoryModel::ChapterTableData>>(
        R"([{"story_id":1,"chapter_number":0,"status":"writing"},{"story_id":1,"chapter_number":1,"status":"writing"}])");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].chapter_number, 0);
    // The text is still there, so it is the user id of -1 that marks a comment as deleted, not an
    // empty text.
    const auto deleted = Read<StoryModel::Comment>(R"({"user_id":-1,"text":"still here"})");
    EXPECT_TRUE(deleted.IsDeleted());
}

TEST(ChatRecords, LanguageLookupIgnoresCaseAndFallsBackToTheFirstEntry) {
    LanguageSO languages;
    auto russian = std::make_shared<engine::Sprite>();
    languages.languagesList = {{"English", nullptr}, {"Russian", russian}};
    // "rUSSIAN" finds entry 1 in spite of its case. An unknown tag gives 0, so a result of 0 can
    // mean either the first entry or no match.
    EXPECT_EQ(languages.GetIndexByTag("rUSSIAN"), 1);
    EXPECT_EQ(languages.GetIndexByTag("Klingon"), 0);
    EXPECT_EQ(languages.GetSpriteByName("russian"), russian);
    EXPECT_EQ(languages.GetSpriteByName("Klingon"), nullptr);
}

} // namespace
