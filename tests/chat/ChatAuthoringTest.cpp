// The author's side against the stand-in: the own-stories page, a story's author page with
// its chapter rows and their actions by status, the moderators' remarks, creating a story
// and editing its information. The editor is stood in for by the shell's editor entry,
// which records what it was asked to open.
#include "ChatUiFixture.h"

#include "chat/ChapterView.h"
#include "chat/GenreSelection.h"
#include "chat/MyStoriesPage.h"
#include "chat/StoryChat.h"
#include "chat/StoryFeedback.h"
#include "chat/StoryInfo.h"
#include "chat/StoryInfoEditing.h"
#include "chat/StoryPoster.h"
#include "engine/json/Json.h"
#include "engine/ui/Button.h"

#include <filesystem>
#include <fstream>

namespace chat_ui_test {
namespace {

using Status = StoryModel::Status;

// A picked poster of one colour, as the gallery picker hands it over.
std::shared_ptr<engine::Sprite> Picture(uint8_t r, uint8_t g, uint8_t b) {
    // The alpha of 255 makes the picture opaque. Tests compare sprites by pointer, so the colours
    // only need to make a valid picture.
    engine::PixelBuffer pixels(96, 160);
    pixels.fill(r, g, b, 255);
    return engine::Sprite::fromTexture(std::make_shared<engine::Texture>(std::move(pixels)));
}

class ChatAuthoring : public ChatUiTest {
  protected:
    struct Opened {
        int storyId = 0;
        int chapterNumber = 0;
    };
    // One entry for each time the shell's editor entry is called, in order. Tests wait for it to
    // grow, then read the last entry for the story and chapter asked for.
    std::vector<Opened> editorOpened;

    // The player as a registered author, the mode installed, the editor entry recorded.
    void installAuthor() {
        const int id =
            server.withApi([](backend::ChatApi& api) { return api.AddAuthor("Ada Quill", "ink"); });
        social->Data->userData.id = id;
        social->Data->userData.token = "ink";
        install();
        shell().Constuctor = &engine->createObject("Editor", mode);
        // Calls `done` at once, as if the editor had opened, so that whatever the caller does
        // afterwards, such as closing its page, still runs. The callback may be empty.
        shell().initConstuctor = [this](engine::Object&, int story, int chapter, ModuleC::Callback done) {
            editorOpened.push_back({story, chapter});
            if (done) done();
        };
    }

    int createStory(const std::string& name, int genre = 1, const std::string& language = "en") {
        int id = -1;
        api().CreateStory(genre, name, "A short tale", language, nullptr, [&](int story) { id = story; });
        EXPECT_TRUE(pump([&] { return id >= 0; }));
        return id;
    }
    int addChapter(int storyId) {
        int number = -1;
        api().CreateChapter(storyId, [&](int n) { number = n; });
        EXPECT_TRUE(pump([&] { return number >= 0; }));
        return number;
    }
    // Writes the chapter's lines (ids from 0) as the editor's save would.
    void writeChapter(int storyId, int number, const std::vector<std::string>& lines,
                      bool mainHeroNamed = true) {
        // The header is read back from the story's stored file, so sending it again keeps the
        // name, genre and language. Only the heroes are replaced.
        StoryModel::Data header;
        std::ifstream file(std::filesystem::path(server.workDir()) / "Data/Stories" /
                           std::to_string(storyId) / "data.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(static_cast<bool>(engine::json::read(text, header)));
        // Three heroes, and the chapter uses all of them. With `mainHeroNamed` false, hero 1 keeps
        // its id but has a blank name, which is the case the rows' hero count treats apart.
        header.heroes = {{0, "Narrator", ""}, {1, mainHeroNamed ? "Romeo" : "", ""}, {2, "Juliet", "hero_2"}};
        StoryModel::ChapterData chapter;
        chapter.writingDate = 1709596800; // 2024-03-05
        chapter.heroesIds = {0, 1, 2};
        // Ids follow the order of the lines, so three lines get 0, 1 and 2. The moderators'
        // remarks refer to lines by these ids.
        for (const std::string& line : lines)
            chapter.replicas.push_back({chapter.nextReplicaId++, 1, "text", line, ""});
        api().SendChapter(header, chapter, number, {}, {});
        settle();
    }
    void setStatus(int storyId, int number, const std::string& status,
                   const std::vector<std::pair<int, std::string>>& remarks = {}) {
        server.withApi(
            [&](backend::ChatApi& a) { return a.SetChapterStatus(storyId, number, status, remarks); });
    }
    std::string rowStatus(int storyId, int number) {
        std::string status;
        server.withApi([&](backend::ChatApi& a) {
            for (const auto& row : a.Db()["chapters"])
                if (row["story_id"] == storyId && row["chapter_number"] == number) status = row["status"];
            return 0;
        });
        return status;
    }

    SocketConnector& api() { return *SocketConnector::Instance; }
    // The own-stories page, hidden or not.
    MyStoriesPage* list() {
        return shell().MyStoriesPage ? shell().MyStoriesPage->getComponent<MyStoriesPage>() : nullptr;
    }

    MyStoriesPage* openMyStories() {
        shell().OpenMyStoriesPage();
        // A hidden page may still be found, so being active is part of the condition. Once it
        // shows, settle() lets the outstanding work finish before the tiles are read.
        EXPECT_TRUE(pump([this] {
            MyStoriesPage* page = find<MyStoriesPage>();
            return page && page->object().activeSelf();
        }));
        settle();
        return find<MyStoriesPage>();
    }
    // Uses the list page when it exists, even hidden, and opens it otherwise, so a test can call
    // this again after leaving a story or after the editor has closed the pages.
    StoryInfo* openInfo(int storyId) {
        MyStoriesPage* page = list();
        if (!page) page = openMyStories();
        page->OpenStoryPage(storyId);
        EXPECT_TRUE(pump([this] {
            StoryInfo* info = find<StoryInfo>();
            return info && info->object().activeSelf();
        }));
        settle();
        return find<StoryInfo>();
    }
    // The container also holds the add-chapter item, which has no ChapterView and is passed over.
    // The result is therefore the number of chapters, not of children.
    std::vector<ChapterView*> rows(StoryInfo& info) {
        std::vector<ChapterView*> out;
        for (size_t i = 0; i < info.container->childCount(); ++i)
            if (auto* row = info.container->child(i)->getComponent<ChapterView>()) out.push_back(row);
        return out;
    }
    ChapterView* row(StoryInfo& info, int number) {
        for (ChapterView* r : rows(info))
            if (r->chapterNumber == number) return r;
        return nullptr;
    }
    // Returns the labels as shown, in menu order, so they are compared with localized texts. Empty
    // slots in the button list are skipped.
    std::vector<std::string> menuKeys() {
        std::vector<std::string> keys;
        for (auto& button : DownMenu::Instance()->buttonList)
            if (button) keys.push_back(button->nameText->text());
        return keys;
    }
    std::string toast() { return Tost::Instance->tostMsg->text(); }
};

TEST_F(ChatAuthoring, AnAuthorWithoutStoriesGetsTheListAtOnceAndTilesFollowTheirStories) {
    installAuthor();
    MyStoriesPage* page = openMyStories();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_posters.empty());
    EXPECT_FALSE(LoadingView::Instance()->IsShown());

    const int a = createStory("Night Ferry"), b = createStory("Salt and Smoke", 2);
    page = openMyStories();
    ASSERT_EQ(page->_posters.size(), 2u);
    // The tiles are keyed by story id, so each name is checked against its own story whatever the
    // order on the page.
    EXPECT_EQ(page->_posters.at(a)->nameText->text(), "Night Ferry");
    EXPECT_EQ(page->_posters.at(b)->nameText->text(), "Salt and Smoke");
    EXPECT_EQ(page->container->childCount(), 2u);
}

TEST_F(ChatAuthoring, TheStoryPageShowsEachChapterRowWithTheActionsOfItsStatus) {
    installAuthor();
    const int story = createStory("Four Letters", 3, "ru");
    // Chapter 1 came with the story, so this adds 2, 3 and 4.
    for (int n = 2; n <= 4; ++n)
        addChapter(story);
    for (int n = 1; n <= 4; ++n)
        writeChapter(story, n, {"One", "Two"});
    setStatus(story, 1, Status::Released);
    setStatus(story, 2, Status::InModeration);
    setStatus(story, 3, Status::Rework);
    // Chapter 4 needs no call, since a new chapter is already being written. The story's own
    // status is set last, because releasing chapter 1 publishes the story, and a released story
    // would lose the edit entry expected in the menu below.
    setStatus(story, 0, Status::Writing);

    StoryInfo* info = openInfo(story);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(list()->object().activeSelf()) << "the list hides behind the page";
    EXPECT_EQ(info->nameText->text(), "Four Letters");
    EXPECT_EQ(info->languageText->text(), "RU");
    EXPECT_NE(info->languageFlag->sprite(), nullptr);
    EXPECT_EQ(info->genreText->text(), Localiz::G("chat_genre_fantasy"));
    ASSERT_EQ(rows(*info).size(), 4u);
    EXPECT_EQ(info->container->child(info->container->childCount() - 1)->name(), "AddChapter");

    // One row of the table for each status: the label's key, then whether each button of the
    // chapter's menu is shown.
    struct Case {
        int number;
        const char* label;
        bool edit, pushBack, release, remove, feedback, read;
    };
    // A released chapter offers nothing, and one in moderation can only be taken back or read.
    // Writing and rework both allow editing, sending and deleting; rework alone adds the remarks.
    const Case cases[] = {
        {1, "chat_status_reliased", false, false, false, false, false, false},
        {2, "chat_status_in_moderation", false, true, false, false, false, true},
        {3, "chat_status_rework", true, false, true, true, true, true},
        {4, "chat_status_writing", true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        ChapterView* r = row(*info, c.number);
        ASSERT_NE(r, nullptr) << c.number;
        EXPECT_EQ(r->statusText->text(), Localiz::G(c.label)) << c.number;
        EXPECT_EQ(r->chapterNameText->text(), Localiz::G("chat_chapter", {c.number}));
        // The two lines written above, "One" and "Two".
        EXPECT_EQ(r->replicaText->text(), "2");
        EXPECT_EQ(r->dateText->text(), "05.03 2024");
        EXPECT_EQ(r->editButton->activeSelf(), c.edit) << c.number;
        EXPECT_EQ(r->pushBackButton->activeSelf(), c.pushBack) << c.number;
        EXPECT_EQ(r->releaseButton->activeSelf(), c.release) << c.number;
        EXPECT_EQ(r->deleteButton->activeSelf(), c.remove) << c.number;
        EXPECT_EQ(r->feedbackButton->activeSelf(), c.feedback) << c.number;
        EXPECT_EQ(r->readButton->activeSelf(), c.read) << c.number;
        r->OnOpenMenu();
        EXPECT_EQ(r->menu->activeSelf(), c.number != 1) << "a released chapter's menu never opens";
        r->OnCloseMenu();
    }
    EXPECT_EQ(row(*info, 2)->charachtersText->text(), "3") << "narration and two heroes";
    EXPECT_NE(row(*info, 2)->statusImage->color(), row(*info, 3)->statusImage->color());

    info->OpenMenu();
    EXPECT_EQ(menuKeys(), (std::vector<std::string>{Localiz::G("chat_edit"), Localiz::G("chat_delete")}));
    DownMenu::Instance()->Close();
    // Gives the menu time to close before the page beneath it is left.
    step(10);
    info->Back();
    // The page took its status when it opened, so it is left first and opened again to pick up the
    // change.
    setStatus(story, 0, Status::Released);
    info = openInfo(story);
    info->OpenMenu();
    EXPECT_EQ(menuKeys(), std::vector<std::string>{Localiz::G("chat_delete")})
        << "a released story is not edited";
}

TEST_F(ChatAuthoring, HeroesCountLeavesOutAMainHeroWithoutAName) {
    installAuthor();
    const int story = createStory("Unnamed");
    writeChapter(story, 1, {"Hello"}, false);
    StoryInfo* info = openInfo(story);
    // The chapter still lists three heroes, but the blank main hero is not counted: 3 - 1 = 2.
    EXPECT_EQ(row(*info, 1)->charachtersText->text(), "2");
}

TEST_F(ChatAuthoring, AChapterGoesToModerationComesBackIsReturnedWithRemarksAndIsReleased) {
    installAuthor();
    const int story = createStory("The Long Way");
    writeChapter(story, 1, {"Where are we?", "Nowhere yet.", "Then keep going."});
    StoryInfo* info = openInfo(story);
    ChapterView* chapter = row(*info, 1);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->status, Status::Writing);

    chapter->Release(); // chapter 1 needs no previous chapter
    ASSERT_TRUE(pump([&] { return chapter->status == Status::InModeration; }));
    EXPECT_EQ(toast(), Localiz::G("chat_chapter_sended"));
    EXPECT_EQ(rowStatus(story, 1), Status::InModeration);
    EXPECT_FALSE(LoadingView::Instance()->IsShown());

    chapter->PushBack();
    ASSERT_TRUE(pump([&] { return chapter->status == Status::Writing; }));
    EXPECT_EQ(toast(), Localiz::G("chat_chapter_returned"));
    EXPECT_EQ(rowStatus(story, 1), Status::Writing);

    chapter->Release();
    ASSERT_TRUE(pump([&] { return chapter->status == Status::InModeration; }));

    // The moderators return it: three remarks on the story (only the first is shown), the
    // sample remarks on its lines and one about a line the chapter does not hold.
    auto remarks = server.withApi([&](backend::ChatApi& a) { return a.SampleRemarks(story, 1); });
    ASSERT_EQ(remarks.size(), 2u);
    EXPECT_EQ(remarks[0].first, 0);
    EXPECT_EQ(remarks[1].first, 1);
    remarks.push_back({42, "What is this about?"});
    setStatus(story, 1, Status::Rework, remarks);
    // The numbers beside the story's remarks are not line ids to look up: the panel takes the
    // first remark and leaves out the other two.
    setStatus(story, 0, Status::Rework, {{0, "Longer description"}, {1, "second"}, {2, "third"}});
    info->Back();
    info = openInfo(story);
    chapter = row(*info, 1);
    EXPECT_EQ(chapter->status, Status::Rework);
    EXPECT_TRUE(chapter->feedbackButton->activeSelf());
    chapter->OpenFeedback();
    StoryFeedback& panel = *info->storyFeedback;
    EXPECT_TRUE(panel.object().activeSelf());
    // Four rows: one for the story, two for the sample remarks and one for the missing line. A
    // fifth or sixth would mean that the story's other remarks were shown as well.
    ASSERT_TRUE(pump([&] { return panel.container->childCount() == 4; }));
    std::map<std::string, std::string> shown; // line -> remark
    // Counted apart from the map, where two rows with the same heading would overwrite each other
    // and look like one.
    int storyRows = 0;
    for (size_t i = 0; i < panel.container->childCount(); ++i) {
        FeedbackView* view = panel.container->child(i)->getComponent<FeedbackView>();
        shown[view->replicaText->text()] = view->commentText->text();
        storyRows += view->replicaText->text() == Localiz::G("chat_main_info");
    }
    EXPECT_EQ(storyRows, 1);
    EXPECT_EQ(shown[Localiz::G("chat_main_info")], "Longer description");
    EXPECT_EQ(shown["Where are we?"], "Check the spelling of this line.");
    EXPECT_EQ(shown["Nowhere yet."], "This line gives away the ending too early.");
    EXPECT_EQ(shown[""], "What is this about?") << "a remark on a missing line pairs with no text";
    panel.Close();

    chapter->Release(); // a reworked chapter goes back to moderation
    ASSERT_TRUE(pump([&] { return chapter->status == Status::InModeration; }));
    setStatus(story, 1, Status::Released);
    info->Back();
    info = openInfo(story);
    EXPECT_EQ(row(*info, 1)->status, Status::Released);

    std::vector<int> readable;
    // Asks for the list by name, as a reader would. A story that was not published would leave the
    // result empty, and the wait below would fail.
    api().GetStoryList(10, 0, "The Long Way", [&](const SocketConnector::TableList& list) {
        for (const auto& s : list)
            readable.push_back(s.id);
    });
    ASSERT_TRUE(pump([&] { return !readable.empty(); }));
    EXPECT_EQ(readable, std::vector<int>{story}) << "a released chapter publishes its story";
}

TEST_F(ChatAuthoring, ALaterChapterGoesToModerationOnlyAfterThePreviousOne) {
    installAuthor();
    const int story = createStory("Three Doors");
    addChapter(story);
    addChapter(story);
    struct Case {
        const char* previous; // status of chapter 2; "" for no row
        bool checked;
    };
    // The release goes on to the server's check only if chapter 2 is in moderation or released.
    // The case without a row comes last, because it deletes chapter 2 for good.
    for (const Case c : {Case{Status::Writing, false}, Case{Status::Rework, false},
                         Case{Status::InModeration, true}, Case{Status::Released, true}, Case{"", false}}) {
        // The scripted check refuses with a message of its own, so the toast tells the two
        // refusals apart: this text means the check was reached, the localized one that the
        // release stopped at the previous chapter. It is scripted anew for each case.
        server.withApi([&](backend::ChatApi& a) {
            a.ScriptCheckChapter(false, "The chapter is too short");
            return 0;
        });
        if (*c.previous) setStatus(story, 2, c.previous);
        StoryInfo* info = openInfo(story);
        ChapterView* third = row(*info, 3);
        ASSERT_NE(third, nullptr);
        // The chapter is deleted through the connector after the page has opened, not by its row,
        // so the page was built while chapter 2 still existed.
        if (!*c.previous) {
            api().DeleteChapter(story, 2);
            settle();
        }
        // Cleared so that the text left by the case before cannot satisfy this one.
        Tost::Instance->tostMsg->setText("");
        third->Release();
        settle();
        EXPECT_EQ(toast(), c.checked ? "The chapter is too short" : Localiz::G("chat_send_previous_chapter"))
            << c.previous;
        EXPECT_EQ(third->status, Status::Writing) << "a refused check changes nothing";
        EXPECT_FALSE(LoadingView::Instance()->IsShown());
        info->Back();
        step();
    }
}

TEST_F(ChatAuthoring, DeletingAChapterRemovesItsRowAtOnceAndAStoryOnlyOnceConfirmed) {
    installAuthor();
    const int story = createStory("Short Lived");
    addChapter(story);
    StoryInfo* info = openInfo(story);
    ASSERT_EQ(rows(*info).size(), 2u);
    row(*info, 2)->OnDeleteChapter();
    EXPECT_TRUE(DialogMenu::Instance->IsOpen());
    EXPECT_EQ(DialogMenu::Instance->infoText->text(), Localiz::G("chat_confirm_chapter_delete"));
    DialogMenu::Instance->OnConfirm();
    step();
    EXPECT_EQ(rows(*info).size(), 1u) << "gone without waiting for an answer";
    EXPECT_FALSE(DialogMenu::Instance->IsOpen());
    settle();
    EXPECT_EQ(rowStatus(story, 2), "");

    info->OnDelete();
    EXPECT_EQ(DialogMenu::Instance->infoText->text(), Localiz::G("chat_confirm_story_delete"));
    DialogMenu::Instance->OnCancel();
    settle();
    EXPECT_EQ(rowStatus(story, 1), Status::Writing) << "cancelling keeps the story";
    info->OnDelete();
    DialogMenu::Instance->OnConfirm();
    // The story page closes after the confirmed delete, and the list, hidden until now, becomes
    // active again.
    ASSERT_TRUE(pump([this] { return find<StoryInfo>() == nullptr; }));
    ASSERT_TRUE(pump([this] {
        MyStoriesPage* page = find<MyStoriesPage>();
        return page && page->object().activeSelf();
    }));
    // The chapter's row in the table goes together with its story.
    EXPECT_EQ(rowStatus(story, 1), "");
    EXPECT_TRUE(find<MyStoriesPage>()->_posters.empty());
}

TEST_F(ChatAuthoring, ANewChapterAndARowsEditOpenTheEditorAndCloseThePage) {
    installAuthor();
    const int story = createStory("Growing");
    StoryInfo* info = openInfo(story);
    info->AddChapter();
    ASSERT_TRUE(pump([&] { return !editorOpened.empty(); }));
    EXPECT_EQ(editorOpened.back().storyId, story);
    // The story already has chapter 1, so the added one is number 2, and the editor is asked to
    // open that one.
    EXPECT_EQ(editorOpened.back().chapterNumber, 2);
    // The page closes after the editor entry has reported back, so it gets one more frame before
    // the check.
    step();
    EXPECT_EQ(find<StoryInfo>(), nullptr);

    info = openInfo(story);
    row(*info, 1)->OnEdit();
    // The entry from the added chapter is still recorded, so the edit is the second one.
    ASSERT_TRUE(pump([&] { return editorOpened.size() == 2; }));
    EXPECT_EQ(editorOpened.back().chapterNumber, 1);
    step();
    EXPECT_EQ(find<StoryInfo>(), nullptr);
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
}

TEST_F(ChatAuthoring, ARowReadsItsChapterInThePreviewReader) {
    installAuthor();
    const int story = createStory("Preview");
    writeChapter(story, 1, {"First line"});
    StoryInfo* info = openInfo(story);
    row(*info, 1)->OnRead();
    ASSERT_TRUE(pump([this] { return find<StoryChat>() != nullptr; }));
    settle();
    EXPECT_EQ(find<StoryChat>()->scrollView->ChapterNumber, 1);
    EXPECT_NE(find<StoryInfo>(), nullptr) << "the page stays under the reader";
}

TEST_F(ChatAuthoring, ANewStoryTakesGenreNameDescriptionLanguageAndPosterAndOpensChapterOne) {
    installAuthor();
    MyStoriesPage* page = openMyStories();
    page->NewStory();
    GenreSelection* genres = find<GenreSelection>();
    ASSERT_NE(genres, nullptr);
    EXPECT_FALSE(genres->nextButton->interactable()) << "until the genres arrive";
    // The genres come from the server, and until they do there is nothing to choose and the way on
    // stays closed.
    ASSERT_TRUE(pump([&] { return genres->genreViews.size() == 3; }));
    EXPECT_TRUE(genres->nextButton->interactable());
    EXPECT_FALSE(genres->saveButton->object().activeSelf());
    EXPECT_TRUE(genres->genreViews[0]->Selected()) << "the first genre starts selected";
    // Selecting one genre clears the other, so exactly one of the two is marked.
    genres->genreViews[1]->Select();
    EXPECT_FALSE(genres->genreViews[0]->Selected());
    EXPECT_TRUE(genres->genreViews[1]->Selected());
    genres->Next();
    StoryInfoEditing* editing = find<StoryInfoEditing>();
    ASSERT_NE(editing, nullptr);
    EXPECT_FALSE(genres->object().activeSelf());
    settle();
    EXPECT_EQ(editing->genreName->text(), Localiz::G("chat_genre_mystery"));
    EXPECT_TRUE(editing->createButton->activeSelf());
    EXPECT_FALSE(editing->saveButton->activeSelf());
    EXPECT_EQ(editing->languageDropdown->captionText->text(), "en") << "the game's language";
    EXPECT_EQ(editing->posterSprite, nullptr);
    EXPECT_NE(editing->inputImage->sprite(), nullptr) << "the placeholder";

    // Back to the genres and on again keeps the one editing screen.
    editing->OnBack();
    EXPECT_TRUE(genres->object().activeSelf());
    genres->Next();
    // The same pointer as before, so going back hides the editing screen rather than building a
    // new one, and whatever was typed there could be kept.
    EXPECT_EQ(find<StoryInfoEditing>(), editing);

    editing->nameInput->setText("Fog Harbour");
    editing->descriptionInput->setText("Boats vanish at dawn");
    editing->languageDropdown->show();
    ASSERT_EQ(editing->languageDropdown->options().size(), 2u);
    // Option 0 is "en" and option 1 is "ru"; the caption follows the value.
    editing->languageDropdown->setValue(1);
    editing->languageDropdown->hide();
    EXPECT_EQ(editing->languageDropdown->captionText->text(), "ru");
    // Hands over the picture directly, in place of the gallery picker.
    editing->OnPosterPicked(Picture(50, 100, 200));
    EXPECT_EQ(editing->inputImage->sprite(), editing->posterSprite);

    editing->OnCreate();
    ASSERT_TRUE(pump([&] { return !editorOpened.empty(); }));
    // The test never sees the creation's answer, so the new story's id is taken from the call that
    // opened the editor.
    const int story = editorOpened.back().storyId;
    EXPECT_EQ(editorOpened.back().chapterNumber, 1);
    step();
    EXPECT_EQ(list(), nullptr) << "the list closes once the editor opens";
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
    StoryModel::Data header = *StoryContainer::Main->Data();
    EXPECT_EQ(header.id, story);
    EXPECT_EQ(header.name, "Fog Harbour");
    EXPECT_EQ(header.description, "Boats vanish at dawn");
    EXPECT_EQ(header.language, "ru");
    // The second view, at index 1, carries genre id 2.
    EXPECT_EQ(header.genreId, 2);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(server.workDir()) / "Data/Stories" /
                                        std::to_string(story) / "poster.jpg"));
}

TEST_F(ChatAuthoring, TheStoryTextsAreCheckedInOrder) {
    installAuthor();
    StoryContainer::Main->BadWords = {{1, "darn"}};
    // Exactly the longest name allowed: 40 characters pass, and the next case adds one more to
    // make 41.
    const std::string forty(40, 'a');
    const struct {
        std::string name, description, failed;
    } cases[] = {
        {forty, "ok", ""},
        {forty + "a", "ok", "chat_excess_of_limit"},
        {"Darn it", "", "chat_bad_words"},
        {"", "A valid one", "chat_name_empty"},
        {"Fine", std::string(41, 'b'), "chat_excess_of_limit"},
        {"Fine", "xDARNx", "chat_bad_words"},
        {"Жёлтый", std::string(20, 'c'), ""},
    };
    // An empty result means that the texts are accepted; otherwise it is the key of the toast. The
    // name is judged before the description, so "Darn it" reports its bad word even though its
    // description is empty. "xDARNx" shows that a word is found inside another and in any case.
    for (const auto& c : cases)
        EXPECT_EQ(StoryInfoEditing::CheckTexts(c.name, c.description), c.failed)
            << c.name << " / " << c.description;

    // A refused check shows its toast and sends nothing.
    MyStoriesPage* page = openMyStories();
    page->NewStory();
    GenreSelection* genres = find<GenreSelection>();
    ASSERT_TRUE(pump([&] { return genres->genreViews.size() == 3; }));
    genres->Next();
    StoryInfoEditing* editing = find<StoryInfoEditing>();
    editing->nameInput->setText("");
    // The genre was chosen, so the empty name is the only thing that can hold the creation back.
    editing->OnCreate();
    settle();
    EXPECT_EQ(toast(), Localiz::G("chat_name_empty"));
    EXPECT_TRUE(editorOpened.empty());
}

TEST_F(ChatAuthoring, EditingTheInfoUpdatesThePageAndItsTileAndTheStandIn) {
    installAuthor();
    const int story = createStory("Old Name", 3, "ru");
    StoryInfo* info = openInfo(story);
    // The list is only hidden while the story page is open, so this pointer stays good and shows
    // whether the tile changes without being rebuilt.
    StoryPoster* tile = list()->_posters.at(story).get();
    info->OpenMenu();
    ASSERT_EQ(menuKeys().size(), 2u);
    // The first entry is the edit one, in the order the menu lists them for a story not yet
    // released.
    DownMenu::Instance()->buttonList[0]->OnClick(); // edit
    StoryInfoEditing* editing = find<StoryInfoEditing>();
    ASSERT_NE(editing, nullptr);
    settle();
    EXPECT_EQ(editing->nameInput->text(), "Old Name");
    EXPECT_EQ(editing->descriptionInput->text(), "A short tale");
    EXPECT_EQ(editing->languageDropdown->captionText->text(), "ru");
    EXPECT_EQ(editing->genreName->text(), Localiz::G("chat_genre_fantasy"));
    EXPECT_FALSE(editing->createButton->activeSelf());
    EXPECT_TRUE(editing->saveButton->activeSelf());

    // A new poster reaches the page and the tile at once, before any save.
    editing->OnPosterPicked(Picture(230, 80, 50));
    // The same sprite object is shared by the editing screen, the page and the tile, so comparing
    // pointers is enough.
    EXPECT_EQ(info->poster->sprite(), editing->posterSprite);
    EXPECT_EQ(tile->image->sprite(), editing->posterSprite);

    editing->OpenGenreSelection();
    GenreSelection* genres = find<GenreSelection>();
    ASSERT_NE(genres, nullptr);
    EXPECT_FALSE(editing->object().activeSelf());
    EXPECT_FALSE(genres->saveButton->interactable());
    // Saving a genre waits for the list from the server, just as the way on does for a new story.
    ASSERT_TRUE(pump([&] { return genres->saveButton->interactable(); }));
    EXPECT_TRUE(genres->genreViews[2]->Selected()) << "the story's genre, 3";
    EXPECT_FALSE(genres->nextButton->object().activeSelf());
    genres->genreViews[0]->Select();
    genres->OnSave();
    EXPECT_TRUE(editing->object().activeSelf());
    settle();
    EXPECT_EQ(editing->genreName->text(), Localiz::G("chat_genre_romance"));

    editing->nameInput->setText("New Name");
    editing->OnSave();
    settle();
    EXPECT_EQ(info->nameText->text(), "New Name");
    EXPECT_EQ(info->languageText->text(), "ru") << "as stored, not upper-cased as on opening";
    EXPECT_EQ(info->genreText->text(), Localiz::G("chat_genre_romance"));
    EXPECT_EQ(tile->nameText->text(), "New Name");
    EXPECT_EQ(find<StoryInfoEditing>(), nullptr);
    server.withApi([&](backend::ChatApi& a) {
        for (const auto& s : a.Db()["stories"])
            if (s["id"] == story) {
                EXPECT_EQ(s["name"], "New Name");
                EXPECT_EQ(s["genre_id"], 1);
            }
        return 0;
    });
    // Picking the poster only changed the pictures on screen; the file shows that saving sent it
    // along with the texts.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(server.workDir()) / "Data/Stories" /
                                        std::to_string(story) / "poster.jpg"));
}

} // namespace
} // namespace chat_ui_test
