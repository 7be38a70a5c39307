// The chat mode's author side as players reach it from the home: an author starts a story
// (genre, name, description, language), finds it among their stories, sends its first
// chapter to moderation; the stand-in's moderators release it, and another player finds it
// in the library and reads it.
#include "GameHarness.h"

#include "chat/AddWindow.h"
#include "chat/ChapterView.h"
#include "chat/ConstuctorController.h"
#include "chat/GenreSelection.h"
#include "chat/ModuleC.h"
#include "chat/MyStoriesPage.h"
#include "chat/ReplicaViews.h"
#include "chat/SocketConnector.h"
#include "chat/StoryChat.h"
#include "chat/StoryInfo.h"
#include "chat/StoryInfoEditing.h"
#include "chat/StoryPage.h"
#include "chat/StoryPoster.h"
#include "chat/Tutorial.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/Localiz.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

// `toured`: the editor tutorial was passed.
std::string SaveOf(int userId, const std::string& token, bool author, bool toured = true) {
    // Builds the save as one JSON text, so the token goes in unescaped and must hold no quote or
    // backslash. SaveOf(7, "page", true) ends in "userData":{"id":7,"token":"page"}}}. The id must
    // come from AddAuthor and the token must be the secret given there.
    return std::string(R"({"Stats":{},"CM_Data":{"isAuthor":)") + (author ? "true" : "false") +
           R"(,"toturialPassed":)" + (toured ? "true" : "false") +
           R"(,"readingStories":[]},"Social_Data":{"userData":{"id":)" + std::to_string(userId) +
           R"(,"token":")" + token + R"("}}})";
}

std::string ShotPath(const std::string& name) {
    return std::string(STORIES_BINARY_DIR) + "/screenshots/chat_author_" + name + ".png";
}

// From the home's chat block to the author's stories, then the page of one of them.
bool OpenOwnStory(GameRun& run, int storyId) {
    // Must be called with the home shown, since the chat block is dereferenced at once. A false
    // result means a tap missed or the poster did not come within the limit.
    if (!run.tapOn(*run.find("ChatBlock(Clone)")->findPath("MyStories"))) return false;
    const bool listed = run.runUntil(
        [&] {
            MyStoriesPage* page = run.live<MyStoriesPage>();
            return page && page->_posters.count(storyId);
        },
        30);
    // The && matters: when the wait timed out there may be no page and no such poster, and the
    // right side would dereference both.
    return listed && run.tapOn(run.live<MyStoriesPage>()->_posters.at(storyId)->object());
}

// Two launches share one GameWorld, which carries the story from the author's run to the reader's.
// The author's GameRun lives in an inner block so that it is destroyed before the reader's is
// built.
TEST(ChatAuthor, ANewStoryIsWrittenSentReleasedAndReadByAnotherPlayer) {
    GameWorld world;
    world.storeConsent();
    const int author =
        world.chat().withApi([](backend::ChatApi& api) { return api.AddAuthor("Ada Quill", "quill"); });
    // The save is stored before the GameRun exists, so that the launch starts as this author.
    world.storeSave(SaveOf(author, "quill", true));
    // The device's photo gallery holds one picture, the poster to be.
    const std::filesystem::path gallery = world.folder() / "gallery";
    // copy_file does not create missing parent folders, so the gallery folder has to exist first.
    // Both calls throw on failure, which fails the test here rather than later at the poster.
    std::filesystem::create_directories(gallery);
    std::filesystem::copy_file(std::string(STORIES_SOURCE_DIR) +
                                   "/content/chat/Data/Stories/3/small_poster.png",
                               gallery / "orchard.png");
    GameSettings settings = world.defaults();
    settings.galleryFolder = gallery.string();
    // Declared outside the block because the second player looks for the same story. It stays 0
    // until the backend's records give the id.
    int storyId = 0;
    {
        GameRun run(world, settings);
        ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
        run.dismissStartPopUps();
        engine::Object* myStories = run.find("ChatBlock(Clone)")->findPath("MyStories");
        ASSERT_NE(myStories, nullptr);
        ASSERT_TRUE(run.tapOn(*myStories));
        ASSERT_TRUE(run.runUntil([&] { return run.live<MyStoriesPage>() != nullptr; }, 30));
        ASSERT_TRUE(run.tapOn(
            *run.live<MyStoriesPage>()->object().findPath("Scroll/Viewport/Content/Actions/NewStory")));
        // Waits for the page to exist, for all three genres and for an enabled next button,
        // because the index used below is valid only once the third view is there.
        ASSERT_TRUE(run.runUntil(
            [&] {
                GenreSelection* genres = run.live<GenreSelection>();
                return genres && genres->genreViews.size() == 3 && genres->nextButton->interactable();
            },
            30));
        GenreSelection* genres = run.live<GenreSelection>();
        // Index 2 is the third genre; the editing page confirms the choice by showing "Fantasy".
        ASSERT_TRUE(run.tapOn(genres->genreViews[2]->object()));
        EXPECT_TRUE(genres->genreViews[2]->Selected());
        ASSERT_TRUE(run.tapOn(genres->nextButton->object()));
        ASSERT_TRUE(run.runUntil([&] { return run.live<StoryInfoEditing>() != nullptr; }, 10));
        StoryInfoEditing* editing = run.live<StoryInfoEditing>();
        ASSERT_TRUE(run.runUntil([&] { return run.showsText("Fantasy"); }, 10)) << "the picked genre";
        // The device keyboard types into the focused input.
        ASSERT_TRUE(run.tapOn(editing->nameInput->object()));
        // The tap moves the focus to the field as a player would; setText then puts in the whole
        // value in one step instead of key by key.
        editing->nameInput->setText("The Glass Orchard");
        ASSERT_TRUE(run.tapOn(editing->descriptionInput->object()));
        editing->descriptionInput->setText("Fruit that rings like bells");
        // The tap is enough to bring in a picture: posterSprite turns non-null once the gallery's
        // image has been taken and cropped, so the size checks wait for it.
        ASSERT_TRUE(run.tapOn(editing->inputImage->object()));
        ASSERT_TRUE(run.runUntil([&] { return editing->posterSprite != nullptr; }, 10))
            << "picked and cropped";
        // The poster ends up at 960 by 1600, a 3:5 portrait, whatever the size of the picture in
        // the gallery.
        EXPECT_EQ(editing->posterSprite->texture->width(), 960);
        EXPECT_EQ(editing->posterSprite->texture->height(), 1600);
        // The dropdown may lie outside the visible part of the form, where a tap would not reach
        // it.
        ASSERT_TRUE(run.scrollIntoView(editing->languageDropdown->object()));
        ASSERT_TRUE(run.tapOn(editing->languageDropdown->object()));
        ASSERT_TRUE(editing->languageDropdown->isOpen());
        run.run(0.2);
        run.screenshot(ShotPath("story_info_editing"));
        // Options are picked by position: child 1 is expected to be Russian, and the caption check
        // after the tap catches a change in their order.
        engine::Object* russian = editing->languageDropdown->content->child(1);
        ASSERT_TRUE(run.tapOn(*russian));
        EXPECT_EQ(editing->languageDropdown->captionText->text(), "ru");
        ASSERT_TRUE(run.tapOn(*editing->createButton));
        ASSERT_TRUE(run.runUntil([&] { return run.live<MyStoriesPage>() == nullptr; }, 30))
            << "created: the list gives way to the chapter editor";
        // The new id is read from the backend's records. The loop has no break, so the last match
        // would win, but this author was registered by this test and has created one story. The
        // returned 0 only gives the callback a value.
        world.chat().withApi([&](backend::ChatApi& api) {
            for (const auto& s : api.Db()["stories"])
                if (s["author_id"] == author) storyId = s["id"];
            return 0;
        });
        // Stops the test if no story of this author was stored; the poster path and later lookups
        // all depend on the id.
        ASSERT_GT(storyId, 0);
        // The gallery picture is a PNG, while the backend's folder is expected to hold the poster
        // as poster.jpg.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(world.chat().workDir()) / "Data/Stories" /
                                            std::to_string(storyId) / "poster.jpg"));

        // Chapter 1, written in the editor the new story opened on.
        ASSERT_TRUE(run.runUntil(
            [&] {
                // Current() is null until the editor opens, and an existing editor is not ready
                // before inited is set, so both are tested before the title, which starts with the
                // story's name.
                ConstuctorController* editor = ConstuctorController::Current();
                return editor && editor->inited && run.showsText("The Glass Orchard / ");
            },
            30));
        ConstuctorController& editor = *ConstuctorController::Current();
        // Each line takes the full round: Write opens the big input, the text goes to the focused
        // field, Send adds the line. The short runs let the interface settle before the next tap.
        for (const char* line : {"The trees are singing again.", "Iris walks between the glass trunks."}) {
            ASSERT_TRUE(run.tapOn(*run.find("InputBar")->findPath("Write")));
            run.ui().input().typeText(line);
            run.run(0.1);
            ASSERT_TRUE(run.tapOn(*editor.bigInput->object().findPath("Send")));
            run.run(0.3);
        }
        // Checked before saving, so that a lost line is told apart from a failed save. The same
        // count is expected later on the chapter's row.
        ASSERT_EQ(editor.ScrollView()->replicasViewList.size(), 2u);
        ASSERT_TRUE(run.tapOn(*run.find("Top")->findPath("Save")));
        // The editor being gone is not enough: the list fills its posters separately, and the tap
        // that follows looks this story up with at(), which throws if it is missing.
        ASSERT_TRUE(run.runUntil(
            [&] {
                MyStoriesPage* page = run.live<MyStoriesPage>();
                return ConstuctorController::Current() == nullptr && page && page->_posters.count(storyId);
            },
            30))
            << "saved: back on the author's stories";
        run.run(2); // the poster fades in
        run.screenshot(ShotPath("my_stories"));
        ASSERT_TRUE(run.tapOn(run.live<MyStoriesPage>()->_posters.at(storyId)->object()));
        ASSERT_TRUE(run.runUntil([&] { return run.live<ChapterView>() != nullptr; }, 30));
        run.run(0.5);
        // The story has a single chapter, so the one live row is chapter 1. The pointer is kept,
        // since the release is expected to change the status of this same row.
        ChapterView* row = run.live<ChapterView>();
        EXPECT_EQ(row->status, StoryModel::Status::Writing);
        // The row's replica count, shown as text: the two lines sent in the editor.
        EXPECT_EQ(row->replicaText->text(), "2");
        ASSERT_TRUE(run.tapOn(*row->object().findPath("More")));
        // The release button belongs to the row's menu, so the menu must be open before it can be
        // tapped.
        ASSERT_TRUE(row->menu->activeSelf());
        ASSERT_TRUE(run.tapOn(*row->releaseButton));
        ASSERT_TRUE(run.runUntil([&] { return row->status == StoryModel::Status::InModeration; }, 30));
        EXPECT_TRUE(run.showsText("The chapter is sent to moderation"));
        // Plays the moderators' part directly on the backend. It has to come before the reader's
        // launch, as the reader is to find chapter 1 already released.
        world.chat().withApi([&](backend::ChatApi& api) {
            return api.SetChapterStatus(storyId, 1, StoryModel::Status::Released);
        });
    }

    // Another player, on the same device, reads it.
    const int reader =
        world.chat().withApi([](backend::ChatApi& api) { return api.AddAuthor("Ben Reed", "page"); });
    // Replaces the author's save in the same world, so the next launch signs in as the reader
    // while the backend keeps the story.
    world.storeSave(SaveOf(reader, "page", true));
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    ASSERT_TRUE(run.tapOn(*run.find("ChatBlock(Clone)")->findPath("Library")));
    ASSERT_TRUE(
        run.runUntil([&] { return run.find("SearchButton") != nullptr && run.showsText("Fantasy"); }, 60));
    run.run(1);
    run.screenshot(ShotPath("library"));
    // Its genre row is the last one; the reader looks it up by name.
    ASSERT_TRUE(run.tapOn(*run.find("SearchButton")));
    engine::InputField* search = FindActive<engine::InputField>(run);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(run.tapOn(search->object()));
    // Only part of the name "The Glass Orchard" is given, so the search has to match inside a
    // name.
    search->setText("Glass");
    StoryPoster* poster = nullptr;
    // The results arrive some time after the text is set. Matching the id alone could pick a
    // poster of this story lying under the search view, so the poster must also be on top, where a
    // tap reaches it.
    ASSERT_TRUE(run.runUntil(
        [&] {
            poster = FindActive<StoryPoster>(
                run, [&](StoryPoster& p) { return p.storyId() == storyId && run.onTop(p.object()); });
            return poster != nullptr;
        },
        60));
    ASSERT_TRUE(run.tapOn(poster->object()));
    // The page can be up before its story has loaded; both controls being enabled is taken as the
    // sign that it can be used.
    ASSERT_TRUE(run.runUntil(
        [&] {
            StoryPage* page = run.live<StoryPage>();
            return page && page->readButton->interactable() && page->bookmarkToggle->interactable();
        },
        60));
    EXPECT_TRUE(run.showsText("The Glass Orchard"));
    ASSERT_TRUE(run.tapOn(run.live<StoryPage>()->readButton->object()));
    ASSERT_TRUE(run.runUntil([&] { return run.live<ReplicaView>() != nullptr; }, 60));
    EXPECT_TRUE(run.showsText("The trees are singing again."));
}

// A story with a chapter in each status, opened from the author's list: the rows, a row's
// actions, the moderators' remarks, and the genre grid of a new story.
TEST(ChatAuthor, TheStoryPageShowsEveryStatusAndTheModeratorsRemarks) {
    GameWorld world;
    world.storeConsent();
    const int author =
        world.chat().withApi([](backend::ChatApi& api) { return api.AddAuthor("Ada Quill", "quill"); });
    world.storeSave(SaveOf(author, "quill", true));
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();

    // The story is made through the connector rather than the pages, which keeps this test on the
    // story page. Instance is used only after the game has reached its home.
    SocketConnector& api = *SocketConnector::Instance;
    int storyId = 0;
    api.CreateStory(1, "Lanterns at Low Tide", "A keeper, a storm, a letter", "en", nullptr,
                    [&](int id) { storyId = id; });
    // The reply comes through a callback while the game runs, so the captured id must be awaited
    // before it is used.
    ASSERT_TRUE(run.runUntil([&] { return storyId > 0; }, 10));
    // Starts at 2 because a new story already has chapter 1. Each request is awaited before the
    // next, so the numbers come back as exactly 2, 3 and 4.
    for (int n = 2; n <= 4; ++n) {
        int made = 0;
        api.CreateChapter(storyId, [&](int number) { made = number; });
        ASSERT_TRUE(run.runUntil([&] { return made == n; }, 10));
    }
    StoryModel::Data header;
    header.id = storyId;
    header.name = "Lanterns at Low Tide";
    header.description = "A keeper, a storm, a letter";
    header.genreId = 1;
    header.language = "en";
    // These ids are what the chapters refer to, in heroesIds and as the speaker of each line.
    header.heroes = {{0, "Narrator", ""}, {1, "Mira", ""}, {2, "Tom", "hero_2"}};
    for (int n = 1; n <= 4; ++n) {
        StoryModel::ChapterData chapter;
        chapter.writingDate = 1717243200 + n * 86400;
        chapter.heroesIds = {0, 1, 2};
        chapter.replicas = {{0, 1, "text", "The lamp is out again.", ""},
                            {1, 2, "text", "Then we climb in the dark.", ""},
                            {2, 0, "text", "The stairs creak under them.", ""}};
        chapter.nextReplicaId = 3;
        bool stored = false;
        api.SendChapter(header, chapter, n, {}, {}, [&] { stored = true; });
        // every chapter stored before the statuses are set, or a late one resets its status
        ASSERT_TRUE(run.runUntil([&] { return stored; }, 10));
    }
    world.chat().withApi([&](backend::ChatApi& a) {
        // Chapter 4 is left alone and supplies the Writing status. Number 0 is no chapter: its
        // remarks concern the story's main information, which the feedback panel is later expected
        // to show.
        a.SetChapterStatus(storyId, 1, StoryModel::Status::Released);
        a.SetChapterStatus(storyId, 2, StoryModel::Status::InModeration);
        a.SetChapterStatus(storyId, 3, StoryModel::Status::Rework, a.SampleRemarks(storyId, 3));
        a.SetChapterStatus(storyId, 0, StoryModel::Status::Rework, a.SampleRemarks(storyId, 0));
        return 0;
    });

    ASSERT_TRUE(OpenOwnStory(run, storyId));
    StoryInfo* info = nullptr;
    ASSERT_TRUE(run.runUntil(
        [&] {
            info = run.live<StoryInfo>();
            // a row is made before its chapter's record arrives: wait for all four filled
            int filled = 0;
            // info is tested in the loop condition because the page may not be live yet. Children
            // without a ChapterView are skipped, so other objects in the container do not disturb
            // the count.
            for (size_t i = 0; info && i < info->container->childCount(); ++i)
                if (auto* row = info->container->child(i)->getComponent<ChapterView>())
                    filled += row->chapterNumber > 0;
            return filled == 4 && run.showsText(Localiz::G("chat_status_rework"));
        },
        30));
    run.run(1);
    EXPECT_TRUE(run.showsText("Lanterns at Low Tide"));
    EXPECT_TRUE(run.showsText("EN"));
    for (const char* key :
         {"chat_status_reliased", "chat_status_in_moderation", "chat_status_rework", "chat_status_writing"})
        EXPECT_TRUE(run.showsText(Localiz::G(key))) << key;
    run.screenshot(ShotPath("story_info"));

    ChapterView* reworked = nullptr;
    // The row is found by its chapter number, so the test does not depend on the order in which
    // the rows are listed.
    for (size_t i = 0; i < info->container->childCount(); ++i)
        if (auto* row = info->container->child(i)->getComponent<ChapterView>();
            row && row->chapterNumber == 3)
            reworked = row;
    ASSERT_NE(reworked, nullptr);
    ASSERT_TRUE(run.scrollIntoView(*reworked->object().findPath("More")));
    ASSERT_TRUE(run.tapOn(*reworked->object().findPath("More")));
    run.run(0.3);
    run.screenshot(ShotPath("chapter_menu"));
    ASSERT_TRUE(run.tapOn(*reworked->feedbackButton));
    // Waits for remarks of both kinds: the one on a line of chapter 3 and the section on the
    // story's main information, set through number 0.
    ASSERT_TRUE(run.runUntil(
        [&] {
            return run.showsText("Check the spelling of this line.") &&
                   run.showsText(Localiz::G("chat_main_info"));
        },
        30));
    run.run(0.5);
    EXPECT_TRUE(run.showsText("The lamp is out again."));
    run.screenshot(ShotPath("feedback"));
    ASSERT_TRUE(run.tapOn(*info->storyFeedback->object().findPath("Panel/Close")));
    // Closing only deactivates the panel; the object stays, so it can still be asked for its
    // state.
    EXPECT_FALSE(info->storyFeedback->object().activeSelf());

    // Back to the list, and a new story's genres.
    ASSERT_TRUE(run.tapOn(*info->object().findPath("Header/Back")));
    ASSERT_TRUE(run.runUntil([&] { return run.live<MyStoriesPage>() != nullptr; }, 10));
    ASSERT_TRUE(
        run.tapOn(*run.live<MyStoriesPage>()->object().findPath("Scroll/Viewport/Content/Actions/NewStory")));
    ASSERT_TRUE(run.runUntil(
        [&] {
            GenreSelection* genres = run.live<GenreSelection>();
            return genres && genres->nextButton->interactable();
        },
        30));
    run.run(0.5);
    run.screenshot(ShotPath("genre_selection"));
}

// A first-time author opens a chapter from its row: the editor tutorial plays first, page by
// page on the sample story; its end saves the pass and the editor shows the chapter asked
// for; the editor's tutorial button plays it again.
TEST(ChatAuthor, TheEditorTutorialPlaysOnceThenTheChapterOpensAndItsButtonReplaysIt) {
    GameWorld world;
    world.storeConsent();
    const int author =
        world.chat().withApi([](backend::ChatApi& api) { return api.AddAuthor("Ada Quill", "quill"); });
    // The last argument leaves the tutorial unpassed, which is what makes the edit button lead to
    // it first.
    world.storeSave(SaveOf(author, "quill", true, false));
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    int storyId = 0;
    SocketConnector::Instance->CreateStory(2, "First Draft", "Learning the ropes", "en", nullptr,
                                           [&](int id) { storyId = id; });
    ASSERT_TRUE(run.runUntil([&] { return storyId > 0; }, 10));

    ASSERT_TRUE(OpenOwnStory(run, storyId));
    ASSERT_TRUE(run.runUntil([&] { return run.live<ChapterView>() != nullptr; }, 30));
    run.run(0.5);
    ChapterView* row = run.live<ChapterView>();
    ASSERT_TRUE(run.tapOn(*row->object().findPath("More")));
    ASSERT_TRUE(run.tapOn(*row->editButton));
    Tutorial* tour = nullptr;
    // The tutorial has an editor of its own, reached through tour->constuctor. It must be inited
    // and show the sample story's title before the pages are stepped through.
    ASSERT_TRUE(run.runUntil(
        [&] {
            tour = run.live<Tutorial>();
            return tour && tour->constuctor && tour->constuctor->inited &&
                   run.showsText("Romeo and Juliet / ");
        },
        30));
    run.run(0.5);
    EXPECT_EQ(run.live<StoryInfo>(), nullptr) << "the story page gave way to the editor";
    EXPECT_TRUE(run.showsText(Localiz::G("chat_tutorial_0")));
    EXPECT_TRUE(run.screenshot(ShotPath("tutorial_first_page")));

    // Taps Next on whichever page the tutorial's counter points at. tour is captured by reference,
    // so the lambda also serves the replay once tour is reassigned. It is not read after the tap,
    // because the last page's tap ends the tutorial.
    auto tapNext = [&] {
        engine::Object* page = tour->pages()[static_cast<size_t>(tour->counter)];
        ASSERT_TRUE(run.tapOn(*page->findPath("Card/Next")));
        run.run(0.5);
    };
    // The loop variable only counts taps. Five taps lead from page 0 to page 5, whose text is
    // checked next.
    for (int page = 0; page < 5; ++page)
        tapNext();
    EXPECT_TRUE(run.showsText("Ere I again behold my Romeo!"));
    EXPECT_TRUE(run.showsText(Localiz::G("chat_tutorial_5")));
    EXPECT_TRUE(run.screenshot(ShotPath("tutorial_lines_page")));
    // Four more taps, from page 5 to page 9, where the hero window is shown.
    for (int page = 5; page < 9; ++page)
        tapNext();
    // The window's avatar may load later than its name, so both are awaited before the screenshot.
    ASSERT_TRUE(run.runUntil(
        [&] { return run.showsText("Juliet") && tour->constuctor->AddWindow()->inputImage->sprite(); }, 10));
    EXPECT_TRUE(run.screenshot(ShotPath("tutorial_hero_window_page")));
    // Two taps lead to page 11, the last of twelve.
    for (int page = 9; page < 11; ++page)
        tapNext();
    EXPECT_TRUE(run.showsText(Localiz::G("chat_tutorial_start_writing")));
    tapNext(); // the last page ends it
    // All three conditions are needed: the tutorial has its own editor, so a ready editor proves
    // the author's chapter is open only once the tutorial is gone.
    ASSERT_TRUE(run.runUntil(
        [&] {
            ConstuctorController* editor = ConstuctorController::Current();
            return run.live<Tutorial>() == nullptr && editor && editor->inited;
        },
        30));
    EXPECT_TRUE(ModuleC::Instance->Data->toturialPassed);
    // Checks the stored save as well as the flag in memory, since a later launch depends on the
    // former. The search is for exact text, so it relies on JSON written without spaces.
    EXPECT_NE(run.settings().getString("Data").find("\"toturialPassed\":true"), std::string::npos);
    EXPECT_TRUE(run.showsText("First Draft / " + Localiz::G("chat_chapter", {1})));

    // The tutorial button plays it again, over the chapter being edited.
    ASSERT_TRUE(run.tapOn(*run.find("Top")->findPath("Tutorial")));
    ASSERT_TRUE(run.runUntil(
        [&] {
            // The first tutorial object is gone, so tour has to be pointed at the new one before
            // tapNext is used again.
            tour = run.live<Tutorial>();
            return tour && tour->constuctor && tour->constuctor->inited;
        },
        30));
    run.run(0.5);
    // Twelve taps are the whole tour: the 5, 4, 2 and 1 of the first pass.
    for (int page = 0; page < 12; ++page)
        tapNext();
    ASSERT_TRUE(run.runUntil([&] { return run.live<Tutorial>() == nullptr; }, 30));
    run.run(0.5);
    // The title shows that the replay returned to the author's own chapter and not to the sample
    // story.
    EXPECT_TRUE(run.showsText("First Draft / " + Localiz::G("chat_chapter", {1})));
}

} // namespace
} // namespace e2e
