// The story container: current story and chapter, picture caches, genre completion, and
// the forbidden-word check.
#include "ChatWorld.h"

#include <optional>

using namespace chat_test;

namespace {

// Each test gets its own ChatWorld, with a new server and an empty container, so the request
// counts start at zero and no cache carries over.
class ChatStoryContainer : public ::testing::Test, public ChatWorld {
  protected:
    // Counts the requests the server received for exactly this path. The tests use it to tell a
    // download from an answer out of the cache.
    size_t Asked(const std::string& path) {
        auto paths = server.requestedPaths();
        return static_cast<size_t>(std::count(paths.begin(), paths.end(), path));
    }
    void LoadStoryOne() {
        // The callback writes to this local, which holds because settle() waits for the requests
        // in flight before the function returns. A failed ASSERT here ends only this helper, not
        // the test that called it.
        bool done = false;
        container->LoadData(1, [&](const StoryModel::Data&) { done = true; });
        settle();
        ASSERT_TRUE(done);
    }
};

TEST_F(ChatStoryContainer, LoadsAStoryAndChapterAndCachesTheirPictures) {
    LoadStoryOne();
    ASSERT_TRUE(container->Data());
    EXPECT_EQ(container->Data()->id, 1);
    EXPECT_EQ(container->GetHero(2)->name, "Keeper");
    // An id that the story does not have gives null, so callers have to check before they use the
    // hero.
    EXPECT_EQ(container->GetHero(9), nullptr);

    bool chapterDone = false;
    // Only the chapter number is passed; the story comes from the current data, as the picture
    // path with Stories/1/Chapters/1 below shows.
    container->LoadChapter(1,
                           [&](const StoryModel::ChapterData& c) { chapterDone = c.replicas.size() == 5; });
    settle();
    EXPECT_TRUE(chapterDone);
    EXPECT_EQ(container->chapterNumber(), 1);

    StoryContainer::SpritePtr first, again, picture;
    container->LoadHeroImage(1, "hero_1", [&](auto s) { first = s; });
    container->LoadChapterImage("image_0", [&](auto s) { picture = s; });
    settle();
    ASSERT_TRUE(first && picture);
    bool duringCall = false;
    container->LoadHeroImage(1, "hero_1", [&](auto s) {
        again = s;
        duringCall = true;
    });
    EXPECT_TRUE(duringCall); // answered from the cache before the call returns
    EXPECT_EQ(again, first);
    EXPECT_EQ(Asked("/Data/Stories/1/Heroes/hero_1.jpg"), 1u);
    EXPECT_EQ(Asked("/Data/Stories/1/Chapters/1/Images/image_0.jpg"), 1u);

    // A new chapter empties the chapter pictures only; a new story both.
    container->LoadChapter(2, [](const auto&) {});
    // Checked before settle(): the caches are emptied by the call itself, not when the reply
    // comes.
    EXPECT_TRUE(container->ChapterImages().empty());
    EXPECT_EQ(container->HeroesImages().size(), 1u);
    container->LoadData(2, [](const auto&) {});
    EXPECT_TRUE(container->HeroesImages().empty());
    settle();
    EXPECT_EQ(container->Data()->id, 2);
}

TEST_F(ChatStoryContainer, TwoRequestsBeforeTheReplyDownloadTwiceAndTheFirstSpriteStays) {
    LoadStoryOne();
    StoryContainer::SpritePtr a, b;
    container->LoadHeroImage(2, "hero_2", [&](auto s) { a = s; });
    container->LoadHeroImage(2, "hero_2", [&](auto s) { b = s; });
    settle();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b); // each gets its own download
    EXPECT_EQ(Asked("/Data/Stories/1/Heroes/hero_2.jpg"), 2u);
    // The cache keeps the sprite of the reply that was handled first. The order of the two replies
    // is not fixed, so either one is accepted.
    const auto cached = container->HeroesImage("hero_2");
    EXPECT_TRUE(cached == a || cached == b);
}

TEST_F(ChatStoryContainer, ALateHeroPictureOfTheOldStoryStaysOutOfTheNewOne) {
    LoadStoryOne();
    container->LoadHeroImage(1, "hero_1", [](auto) {});
    container->LoadData(2, [](const auto&) {}); // before the picture arrives
    settle();
    // The cache is looked up by picture name alone, with no story id. A late hero_1 of story 1
    // would therefore be taken for the hero_1 of story 2 if it were stored.
    EXPECT_EQ(container->HeroesImage("hero_1"), nullptr);
}

TEST_F(ChatStoryContainer, PostersAreNotCachedAndTheLastOneWins) {
    StoryContainer::SpritePtr big, small;
    container->LoadPoster(1, [&](auto s) { big = s; });
    settle();
    EXPECT_EQ(container->Poster(), big);
    // Small and full posters have different paths, so this request does not add to the count of
    // poster.jpg below.
    container->LoadSmallPoster(1, [&](auto s) { small = s; });
    container->LoadPoster(2, [](auto) {});
    settle();
    EXPECT_EQ(Asked("/Data/Stories/1/poster.jpg"), 1u);
    // There is one slot for the poster, so the later loads replace the sprite of story 1.
    EXPECT_NE(container->Poster(), big);
    EXPECT_NE(container->Poster(), nullptr);
}

TEST_F(ChatStoryContainer, DeviceImagesAddOnceOrReplace) {
    auto one = std::make_shared<engine::Sprite>(), two = std::make_shared<engine::Sprite>();
    container->AddHeroImage("hero_3", one);
    // Add does nothing when the name is already there, while Update replaces the sprite, and also
    // stores one under a new name, as with image_4.
    container->AddHeroImage("hero_3", two);
    EXPECT_EQ(container->HeroesImage("hero_3"), one);
    container->UpdateHeroImage("hero_3", two);
    EXPECT_EQ(container->HeroesImage("hero_3"), two);
    container->UpdateChapterImage("image_4", one);
    EXPECT_EQ(container->ChapterImage("image_4"), one);
}

TEST_F(ChatStoryContainer, ChapterWithoutAStoryFailsAndResetGivesAnEmptyOne) {
    bool failed = false;
    container->LoadChapter(
        1, [](const auto&) {}, [&] { failed = true; });
    // No frame is stepped: without a current story the failure callback runs inside the
    // LoadChapter call.
    EXPECT_TRUE(failed);
    container->Reset();
    ASSERT_TRUE(container->Data() && container->ChapterData());
    EXPECT_EQ(container->Data()->id, 0);
    EXPECT_EQ(container->chapterNumber(), 0);
}

TEST_F(ChatStoryContainer, GenresCompleteOnceEveryHeaderIsCached) {
    std::vector<std::vector<std::string>> heard;
    auto record = [&](const std::vector<StoryModel::Genre>& genres) {
        std::vector<std::string> names;
        for (const auto& g : genres)
            names.push_back(g.image_name);
        heard.push_back(names);
    };
    container->LoadGenres(record);
    settle();
    ASSERT_EQ(heard.size(), 1u);
    // The headers are separate downloads, yet the genres are handed over together in one call and
    // in this order.
    EXPECT_EQ(heard[0], (std::vector<std::string>{"romance", "mystery", "fantasy"}));
    EXPECT_EQ(container->GenreImages().size(), 3u);

    // All cached: completes while the reply is handled, no header asked again.
    container->LoadGenres(record);
    settle();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(Asked("/GenreHeaders/romance.png"), 1u);
}

TEST_F(ChatStoryContainer, GenresWaitForAMissingHeader) {
    // One header out of three fails. The success callback must then stay silent, and the failure
    // callback runs once.
    server.script("/GenreHeaders/mystery.png", 404, "");
    bool heard = false;
    int failed = 0;
    container->LoadGenres([&](const auto&) { heard = true; }, [&] { ++failed; });
    settle();
    EXPECT_FALSE(heard);
    EXPECT_EQ(failed, 1);
}

TEST(Censor, FindsForbiddenWordsAsSubstringsWithoutRegardToCase) {
    using Words = std::vector<StoryModel::BadWord>;
    struct Case {
        Words words;
        std::string text;
        bool bad;
    };
    // One matching word is enough, and spaces count, so "ab c" does not contain "Abc". An empty
    // list finds nothing, but an empty word is a substring of any text and so marks it as bad.
    const Case cases[] = {
        {{{1, "Abc"}}, "xABCx", true},         {{{1, "Abc"}}, "abc", true},
        {{{1, "Abc"}}, "ab c", false},         {{}, "anything at all", false},
        {{{1, ""}}, "any text", true},         {{{1, "heck"}, {2, "darn"}}, "Oh DARN it", true},
        {{{1, "Дурак"}}, "какой ДУРАК", true}, // Cyrillic folds too
    };
    for (const Case& c : cases)
        EXPECT_EQ(Censor::HaveBadWords(c.text, c.words), c.bad) << c.text;
}

TEST_F(ChatStoryContainer, CensorReadsTheMainContainersList) {
    // The overload without a word list reads StoryContainer::Main, so the test first makes sure
    // that this is the container it fills.
    ASSERT_EQ(StoryContainer::Main, container);
    EXPECT_FALSE(Censor::HaveBadWords("darn"));
    container->BadWords = {{1, "darn"}};
    EXPECT_TRUE(Censor::HaveBadWords("Darn!"));
}

} // namespace
