// The chat content loader against the stand-in: the path of every file, records and
// sprites handed over, and the failure path (unreachable server, error status, a body
// that is not what was asked for).
#include "ChatWorld.h"

#include "engine/base/Log.h"

#include <optional>

using namespace chat_test;

namespace {

// Checks the chat content loader in two stages: the static path builders are compared with literal
// relative paths, then a ChatWorld fixture loads records and pictures from its test server. A load
// call only starts a request, so settle() has to run before the captured results are read. Those
// results sit in optionals, pointers or counters that start empty, which makes a callback that did
// not run show up as a failed assertion. The server's list of requested paths shows which file a
// load call really asked for.
TEST(ChatLoaderPaths, EveryFileHasItsPlace) {
    struct Case {
        std::string path, expected;
    };
    // Zero and the empty name are special inputs. Chapter 0 gives the story's own moderation file,
    // while chapter 3 gives one under Chapters/3. For HeroImage, id 0 gives the shared hero_0.jpg
    // whatever the story and name; another id with an empty name gives default.jpg.
    const Case cases[] = {
        {Loader::FullData(12), "Data/Stories/12/data.json"},
        {Loader::ChapterData(12, 3), "Data/Stories/12/Chapters/3/chapter.json"},
        {Loader::ModerationFeedbackData(12, 0), "Data/Stories/12/moderation_feedback.json"},
        {Loader::ModerationFeedbackData(12, 3), "Data/Stories/12/Chapters/3/moderation_feedback.json"},
        {Loader::Poster(4), "Data/Stories/4/poster.jpg"},
        {Loader::SmallPoster(4), "Data/Stories/4/small_poster.png"},
        {Loader::UserImage(-1), "Data/UserImages/default.jpg"},
        {Loader::UserImage(1001), "Data/UserImages/user_1001.jpg"},
        {Loader::HeroImage(5, "anything", 0), "Data/UserImages/hero_0.jpg"},
        {Loader::HeroImage(5, "", 3), "Data/UserImages/default.jpg"},
        {Loader::HeroImage(5, "hero_7", 7), "Data/Stories/5/Heroes/hero_7.jpg"},
        {Loader::HeroImage(5, "renamed", 7), "Data/Stories/5/Heroes/hero_7.jpg"}, // by id, not name
        {Loader::ChapterImage(5, 2, "image_1"), "Data/Stories/5/Chapters/2/Images/image_1.jpg"},
        {Loader::GenreImage("romance"), "GenreHeaders/romance.png"},
        {Loader::AvatarsStories(), "Avatars/stories.json"},
        {Loader::AvatarsStory("Sea"), "Avatars/Sea/names.json"},
        {Loader::AvatarsStoriyMain("Sea", "ada"), "Avatars/Sea/Main/ada.png"},
        {Loader::AvatarsStoriySecondary("Sea", "Sec_b"), "Avatars/Sea/Secondary/Sec_b.png"},
        {Loader::AvatarsCommon(), "Avatars/common.json"},
        {Loader::AvatarsCommonImage("cat"), "Avatars/Common/cat.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path, c.expected);
}

TEST(ChatLoaderPaths, StartUrlComesFromTheContentHostAndPort) {
    const std::string host = Loader::ContentHost, port = Loader::ContentPort;
    Loader::ContentHost = "chat.example";
    Loader fresh;
    EXPECT_EQ(fresh.startUrl, "http://chat.example:3013/");
    // The host and port are static and outlive this test, so they are put back. The check above is
    // an EXPECT, which lets these lines run even when it fails. The port was never changed, so the
    // 3013 expected is the value it already had.
    Loader::ContentHost = host;
    Loader::ContentPort = port;
}

class ChatLoader : public ::testing::Test, public ChatWorld {};

TEST_F(ChatLoader, LoadsRecordsFromTheirPaths) {
    std::optional<StoryModel::Data> story;
    std::optional<StoryModel::ChapterData> chapter;
    std::optional<StoryModel::ModerationFeedback> remarks;
    loader->LoadStoryFullData(1, [&](StoryModel::Data d) { story = d; });
    loader->LoadChapterData(1, 1, [&](StoryModel::ChapterData c) { chapter = c; });
    loader->LoadModerationFeedback(2, 3, [&](StoryModel::ModerationFeedback f) { remarks = f; });
    settle();
    ASSERT_TRUE(story && chapter && remarks);
    EXPECT_EQ(story->name, "Letters to the Lighthouse");
    EXPECT_EQ(story->heroes.size(), 3u);
    EXPECT_EQ(chapter->replicas.size(), 5u);
    EXPECT_EQ(chapter->replicas[3].imageName, "image_0");
    ASSERT_EQ(remarks->comments.size(), 1u);
    EXPECT_EQ(remarks->comments[0].comment, "Please add more suspense.");

    // The records alone do not tell which file was read. These paths have a leading slash that the
    // builders leave out, since startUrl already ends in one.
    auto paths = server.requestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/Data/Stories/1/data.json"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/Data/Stories/2/Chapters/3/moderation_feedback.json"),
              paths.end());
}

TEST_F(ChatLoader, LoadsPicturesAsSpritesOfTheWholePicture) {
    Loader::SpritePtr poster, hero, avatar;
    loader->LoadPoster(1, [&](Loader::SpritePtr s) { poster = s; });
    loader->LoadHeroImage(1, "hero_2", 2, [&](Loader::SpritePtr s) { hero = s; });
    // The first argument picks the folder: false leads to Secondary, as the path checked at the
    // end shows.
    loader->LoadAvatar(false, "Lighthouse", "Lighthouse_keeper", [&](Loader::SpritePtr s) { avatar = s; });
    settle();
    ASSERT_TRUE(poster && hero && avatar);
    EXPECT_EQ(poster->nativeSize().x, 16);
    EXPECT_EQ(poster->rect.x, 0);
    EXPECT_EQ(poster->rect.y, 0);
    auto paths = server.requestedPaths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/Data/Stories/1/Heroes/hero_2.jpg"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/Avatars/Lighthouse/Secondary/Lighthouse_keeper.png"),
              paths.end());
}

TEST_F(ChatLoader, GalleryCallsBackOncePerFolder) {
    std::vector<std::string> folders;
    loader->LoadAvatarsData([&](AvatarGalleryData::Story s) { folders.push_back(s.folderName); });
    settle();
    // Sorting makes the comparison independent of the order in which the folders arrive. A plain
    // vector keeps a folder reported twice visible, where a set would hide it.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"Lighthouse", "Mystery"}));
}

TEST_F(ChatLoader, FailedDownloadsCallOnlyTheFailurePath) {
    // 404 of a missing file, a scripted 500 with a JSON body, a body that is no picture,
    // and a JSON body that is not the record.
    server.script("/Data/Stories/1/data.json", 500, "{}");
    server.script("/Data/Stories/1/poster.jpg", 200, "oops");
    server.script("/Data/Stories/1/Chapters/1/chapter.json", 200, R"({"replicas":"not a list"})");
    int results = 0, failures = 0;
    // Generic, because the loads below hand over different types: a story, a chapter or a sprite.
    auto ok = [&](auto) { ++results; };
    auto fail = [&] { ++failures; };
    engine::log::Capture log;
    loader->LoadStoryFullData(1, ok, fail);
    // Here 404 is a story id with no file behind it, not a scripted status.
    loader->LoadStoryFullData(404, ok, fail);
    loader->LoadPoster(1, ok, fail);
    loader->LoadChapterData(1, 1, ok, fail);
    loader->LoadGenreImage("missing", ok, fail);
    settle();
    EXPECT_EQ(results, 0);
    EXPECT_EQ(failures, 5);
    EXPECT_TRUE(log.contains("Can't load texture"));
}

TEST_F(ChatLoader, UnreachableServerLogsAnErrorPerRequest) {
    server.stop();
    int results = 0, failures = 0;
    engine::log::Capture log;
    loader->LoadStoryFullData(
        1, [&](auto) { ++results; }, [&] { ++failures; });
    loader->LoadSmallPoster(1, [&](auto) { ++results; }); // no failure path given
    settle();
    EXPECT_EQ(results, 0);
    // Two requests failed but only the first gave a failure callback, so the count is 1, while the
    // log must hold an error for both.
    EXPECT_EQ(failures, 1);
    size_t errors = 0;
    for (const auto& line : log.lines())
        errors += line.level == engine::log::Level::Error && line.text.find("Error: ") != std::string::npos;
    EXPECT_EQ(errors, 2u);
}

TEST_F(ChatLoader, ReplyForADestroyedLoaderIsDropped) {
    bool called = false;
    loader->LoadStoryFullData(
        1, [&](auto) { called = true; }, [&] { called = true; });
    // Destroyed before settle() has run, so the request is still waiting when its loader goes.
    // Neither callback may run after that, not even the failure one.
    engine().destroy(*loader);
    settle();
    EXPECT_FALSE(called);
}

} // namespace
