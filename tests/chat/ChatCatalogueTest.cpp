// The chat catalogue and story page against the stand-in's sample content (three released
// stories, one per genre; story 2 is adult): genre rows, the reading-now row, search, the
// shell's entry and the story page's actions.
#include "ChatUiFixture.h"

#include "chat/BlockSetup.h"
#include "chat/ChatScrollView.h"
#include "chat/ChatSearch.h"
#include "chat/GenreLoader.h"
#include "chat/MyLibrary.h"
#include "chat/StoryChat.h"
#include "chat/StoryPage.h"
#include "chat/StoryRow.h"

namespace chat_ui_test {
namespace {

// Runs the library, search and story page inside the chat fixture and checks what the widgets show
// against the reading records and the requests received. A test that needs the chat mode installs
// it first, seeds any reading records, and then opens the library or a page, since both take their
// state from those records while opening. Opening is asynchronous, so the helpers pump until the
// object exists and then settle before handing it over. Story ids tie the parts together: the same
// id names a poster, a page and a reading record.
class ChatCatalogue : public ChatUiTest {
  protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
    // opening therefore returns null, and the caller has to stop on it.
    MyLibrary* openLibrary() {
        shell().OpenLibrary();
        EXPECT_TRUE(pump([this] { return shell().Library.get() != nullptr; }));
        settle();
        return shell().Library.get();
    }
    // The wait ends as soon as a StoryPage is found, so an earlier page must be gone before a
    // second call. The tests here close it or leave it by reading.
    StoryPage* openPage(int storyId) {
        OpenChatStoryPage(mode, "ChatStoryPage", storyId);
        EXPECT_TRUE(pump([this] { return find<StoryPage>() != nullptr; }));
        settle();
        return find<StoryPage>();
    }
    // Posters that are null are skipped. The ids come in the order of the container, which says
    // nothing about places on screen; those need siblingIndex.
    static std::vector<int> ids(const CategoryView& row) {
        std::vector<int> out;
        for (auto& [id, poster] : row.posters())
            if (poster) out.push_back(id);
        return out;
    }
};

TEST_F(ChatCatalogue, GenreRowsShowWhatTheirListHolds) {
    install();
    MyLibrary* library = openLibrary();
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(library->genreRows().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CategoryView& row = *library->genreRows()[i];
        // Row i must hold just story i + 1, so the three rows give {1}, {2} and {3}.
        EXPECT_EQ(ids(row), std::vector<int>{static_cast<int>(i) + 1}) << "one story per genre, not five";
        EXPECT_EQ(row.plugCount(), 0u);
    }
    EXPECT_EQ(library->genreRows()[0]->title->text(), Localiz::G("chat_genre_romance"));
    EXPECT_FALSE(library->readableBlock->object().activeSelf()) << "no reading record: no reading-now row";
    EXPECT_FALSE(LoadingView::Instance()->IsShown());

    // Opening again builds a new library.
    engine::Ref<MyLibrary> first = library;
    shell().OpenLibrary();
    // The Ref turns false once its object is gone, whereas the raw pointer in library would keep a
    // stale address and could not be tested.
    step();
    EXPECT_FALSE(first);
}

TEST_F(ChatCatalogue, ANonAuthorBecomesOneFirstAndTheBlockLabelFollows) {
    // With false the player starts as a non-author, which the first label check confirms.
    install(false);
    engine::Object& blockParent = engine->createObject("Shelves", canvas);
    home->installGenreModules(&blockParent);
    step(2);
    BlockSetup* block = find<BlockSetup>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->myStoriesText->text(), Localiz::G("chat_bacome_author"));
    // Grants authorship at once in place of the shell's own step. The flag is set before done
    // runs, so whatever continues from the callback already sees an author.
    shell().becomeAuthor = [this](engine::Object&, ModuleC::Callback done) {
        chat().isAuthor = true;
        done();
    };
    block->libraryButton->press();
    EXPECT_TRUE(pump([this] { return shell().Library.get() != nullptr; }));
    EXPECT_EQ(block->myStoriesText->text(), Localiz::G("chat_write_story"));
}

TEST_F(ChatCatalogue, TheReadingNowRowFollowsTheRecordsAndHidesWhenEmpty) {
    install();
    chat().readingStories = {ChatStories::ReadingStory(3), ChatStories::ReadingStory(1)};
    // Story 3 keeps its record but is left out of the row, so two records give one poster, {1}.
    chat().readingStories[0].showInReading = false;
    MyLibrary* library = openLibrary();
    CategoryView& row = *library->readableBlock;
    EXPECT_TRUE(row.object().activeSelf());
    EXPECT_EQ(ids(row), std::vector<int>{1});
    EXPECT_EQ(row.plugCount(), 0u);

    // Taking away the last poster must hide the whole row, and the next addition must bring it
    // back.
    row.HideStory(1);
    EXPECT_FALSE(row.object().activeSelf());
    StoryModel::TableData story3;
    story3.id = 3;
    story3.name = "Dragon Delivery";
    library->AddReadableStory(story3, true);
    EXPECT_TRUE(row.object().activeSelf());
    step();
    EXPECT_EQ(ids(row), std::vector<int>{3});
    // ids() cannot show placement, so the front position is checked on the object itself.
    EXPECT_EQ(row.posters().at(3)->object().siblingIndex(), 0u);
    EXPECT_EQ(row.container->child(row.container->childCount() - 1)->name(), "Tail") << "the tail stays last";
}

TEST_F(ChatCatalogue, SearchWaitsForTypingToPauseAndClearsOnEmptyText) {
    install();
    MyLibrary* library = openLibrary();
    library->OpenSearch();
    SearchController& search = *library->search->getComponent<SearchController>();
    SearchStoryList& results = *search.searchStoryList;
    search.inputField->setText("Dra");
    step(10);
    search.inputField->setText("Dragon");
    // By now 22 steps have passed since "Dra" but just 12 since "Dragon". An empty list shows that
    // the second change restarted the wait; the 6 steps that follow bring it to 18, enough for the
    // search to run.
    step(12);
    EXPECT_TRUE(results.posters().empty()) << "postponed by the second change";
    step(6);
    settle();
    ASSERT_EQ(results.posters().size(), 1u);
    EXPECT_EQ(results.posters()[0]->storyId(), 3);
    EXPECT_FALSE(results.nothingFoundText->activeSelf());

    search.inputField->setText("zzz-nothing");
    step(20);
    settle();
    EXPECT_TRUE(results.posters().empty());
    EXPECT_TRUE(results.nothingFoundText->activeSelf());

    search.inputField->setText("");
    step(20);
    EXPECT_FALSE(results.nothingFoundText->activeSelf());
    // No settle comes before this check, because it would let a request finish and hide that
    // clearing the text had sent one.
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(ChatCatalogue, CountsAreShortAboveAThousand) {
    // The short form starts at 1001, not 1000, and thousands are cut rather than rounded: 2999
    // gives "2k+", not "3k+".
    const std::pair<size_t, const char*> cases[] = {{0, "0"}, {1000, "1000"}, {1001, "1k+"}, {2999, "2k+"}};
    for (auto [n, text] : cases)
        EXPECT_EQ(StoryPage::CountText(n), text) << n;
}

TEST_F(ChatCatalogue, AStoryNeverOpenedIsReadFromTheStartAndGoesFirstOnTheReadingNowRow) {
    install();
    MyLibrary* library = openLibrary();
    StoryPage* page = openPage(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->readButtonText->text(), Localiz::G("story_read"));
    EXPECT_EQ(page->titleName->text(), "Letters to the Lighthouse");
    EXPECT_TRUE(page->liked() == false && page->likesCount() == 1);
    EXPECT_EQ(page->likesCountText->text(), "1");
    EXPECT_TRUE(page->commentsGO->activeSelf()) << "the stand-in enables comments";
    page->SetLike();
    // Nothing is pumped after SetLike, so the label must go from 1 to 2 within the call, without
    // waiting for a reply.
    EXPECT_EQ(page->likesCountText->text(), "2");

    page->readButton->press();
    // Both conditions matter: the reader has to appear and the page has to go away.
    EXPECT_TRUE(pump([this] { return find<StoryChat>() != nullptr && find<StoryPage>() == nullptr; }));
    ASSERT_NE(chat().GetRsById(1), nullptr);
    // The library was opened before the page, so this shows a row already on screen picking up the
    // record that reading has just created.
    EXPECT_EQ(ids(*library->readableBlock), std::vector<int>{1});
    StoryChat* reader = find<StoryChat>();
    EXPECT_EQ(reader->scrollView->ChapterNumber, 1);
    EXPECT_EQ(reader->scrollView->replicasViewList.size(), 1u);
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
}

TEST_F(ChatCatalogue, AnAdultStoryAsksOnceAndTheAnswerIsSaved) {
    install();
    StoryPage* page = openPage(2);
    // The first Read stops at the age question and opens no reader; the button inside the block is
    // what goes on.
    page->Read();
    EXPECT_TRUE(page->xRaitBlock->activeSelf());
    EXPECT_EQ(find<StoryChat>(), nullptr);
    page->xRaitReadButton->press();
    EXPECT_TRUE(pump([this] { return find<StoryChat>() != nullptr; }));
    ASSERT_NE(chat().GetRsById(2), nullptr);
    EXPECT_TRUE(chat().GetRsById(2)->xRatingConfirm);
    // The record in memory would be lost on a restart, so the saved text is searched too. The
    // match depends on JSON written without a space after the colon.
    EXPECT_NE(settings.getString(SaveLoadSystem::PrefsName).find("\"xRatingConfirm\":true"),
              std::string::npos);

    settle();
    page = openPage(2);
    page->Read();
    // The confirmation is kept in the story's record, so a new page for the same story goes past
    // the question.
    EXPECT_FALSE(page->xRaitBlock->activeSelf());
}

TEST_F(ChatCatalogue, AStoryReadToItsEndIsReadAgainFromChapterOne) {
    install();
    ChatStories::ReadingStory rs(1);
    // Story 1 has two chapters, so a last ended chapter of 2 means the end was reached. The test
    // leaves the record's own ended flag alone, yet the page must report ended().
    rs.lastEndedChapter = 2;
    rs.currentChapter = 2;
    rs.bookmark = 5;
    rs.unlockedCount = 2;
    chat().readingStories.push_back(rs);
    StoryPage* page = openPage(1);
    EXPECT_TRUE(page->ended());
    EXPECT_EQ(page->readButtonText->text(), Localiz::G("story_read_again"));
    page->Read();
    EXPECT_TRUE(pump([this] { return find<StoryChat>() != nullptr; }));
    const auto& saved = *chat().GetRsById(1);
    EXPECT_EQ(saved.currentChapter, 1);
    EXPECT_FALSE(saved.ended);
    EXPECT_EQ(find<StoryChat>()->scrollView->ChapterNumber, 1);
}

TEST_F(ChatCatalogue, ThePickerSkipsLockedChaptersAndStartsAPickedOneFromItsBeginning) {
    install();
    ChatStories::ReadingStory rs(1);
    rs.currentChapter = 1;
    rs.bookmark = 3;
    // One of the two chapters is unlocked, so the first row can be picked and the second shows its
    // lock.
    rs.unlockedCount = 1;
    chat().readingStories.push_back(rs);
    StoryPage* page = openPage(1);
    page->OpenChapterList();
    const auto& rows = page->chapterList->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->selected());
    EXPECT_TRUE(rows[1]->lockImage->activeSelf());
    EXPECT_FALSE(rows[1]->underline->activeSelf()) << "no underline under the last row";
    rows[1]->OnSelect();
    // Selecting the locked row must leave the record as it was.
    EXPECT_EQ(chat().GetRsById(1)->currentChapter, 1);

    chat().GetRsById(1)->unlockedCount = 2;
    // The list is opened again after the count changes, and its rows are fetched anew, so the pick
    // goes to a row laid out with chapter 2 unlocked.
    page->OpenChapterList();
    page->chapterList->rows()[1]->OnSelect();
    EXPECT_EQ(chat().GetRsById(1)->currentChapter, 2);
    // The bookmark of 3 was a place in chapter 1 and would point into the wrong text if it were
    // carried over to chapter 2.
    EXPECT_EQ(chat().GetRsById(1)->bookmark, 0);
    EXPECT_EQ(page->selectedChapter(), 2);
    EXPECT_FALSE(page->chapterList->object().activeSelf());
}

TEST_F(ChatCatalogue, KeepInReadingToggledTwiceChangesNothingOnTheRow) {
    install();
    chat().readingStories.push_back(ChatStories::ReadingStory(1));
    MyLibrary* library = openLibrary();
    ASSERT_EQ(ids(*library->readableBlock), std::vector<int>{1});
    StoryPage* page = openPage(1);
    page->ToggleReading();
    page->ToggleReading();
    page->Close();
    step();
    EXPECT_EQ(ids(*library->readableBlock), std::vector<int>{1});

    page = openPage(1);
    // A single toggle is the counterpart of the pair above: the story leaves the row, and the row,
    // now empty, hides.
    page->ToggleReading();
    page->Close();
    step();
    EXPECT_TRUE(ids(*library->readableBlock).empty());
    EXPECT_FALSE(library->readableBlock->object().activeSelf());
}

TEST_F(ChatCatalogue, AStoryRowFillsFromTheHeaderAndOpensThePage) {
    install();
    MyLibrary* library = openLibrary();
    ASSERT_NE(library, nullptr);
    engine::Object& o = engine->createObject("Row", canvas);
    StoryRow& row = o.addComponent<StoryRow>();
    auto label = [&](const char* name) {
        return engine::Ref<engine::TextElement>(
            &engine->createObject(name, &o).addComponent<engine::TextElement>());
    };
    // The row is built by hand, so its labels have to be wired before Init fills them.
    row.nameText = label("Name");
    row.authorText = label("Author");
    row.genreText = label("Genre");
    row.statusText = label("Status");
    row.likesText = label("Likes");
    row.viewersText = label("Viewers");
    StoryModel::TableData data;
    data.id = 1;
    // The same user id 1200 times still counts as 1200: the label shows the length of the list,
    // not the number of different users.
    data.likes = std::vector<int>(1200, 7);
    data.viewers = {1, 2, 3};
    row.Init(data);
    // The data passed in has no name, author, genre or status; these arrive with the story's
    // header, so the labels are read after settling.
    settle();
    EXPECT_EQ(row.nameText->text(), "Letters to the Lighthouse");
    EXPECT_EQ(row.authorText->text(), "Mira Vale");
    EXPECT_EQ(row.genreText->text(), "chat_genre_romance") << "the genre's name as stored";
    EXPECT_EQ(row.statusText->text(), "released");
    EXPECT_EQ(row.likesText->text(), "1200") << "plain numbers";
    EXPECT_EQ(row.viewersText->text(), "3");
    row.OnClick();
    EXPECT_TRUE(pump([this] { return find<StoryPage>() != nullptr; }));
}

TEST_F(ChatCatalogue, AGenreListOrHeaderThatFailsTakesTheSpinnerDownWithTheToast) {
    install();
    struct Case {
        int status;
        const char* reply; // of every request from now on
    };
    // The first case fails at the genre list. In the second the list is readable and holds one
    // genre, but the same reply then answers the header request, where it is no use as a header.
    const Case cases[] = {
        {500, ""}, // no genre list
        {200,
         R"({"ok":true,"result":[{"id":9,"name":"chat_genre_mystery","image_name":"lost"}]})"}, // no header
    };
    server.script("/GenreHeaders/lost.png", 404, "");
    for (const Case& c : cases) {
        server.script("/api", c.status, c.reply);
        // Clears the text left by the previous case, which would otherwise satisfy the toast check
        // without a new toast.
        Tost::Instance->tostMsg->setText("");
        shell().OpenLibrary();
        // Checked before settling, so that the later check proves the spinner was taken down and
        // not merely never shown.
        EXPECT_TRUE(LoadingView::Instance()->IsShown());
        settle();
        EXPECT_FALSE(LoadingView::Instance()->IsShown()) << c.status;
        EXPECT_EQ(Tost::Instance->tostMsg->text(), Localiz::G("chat_request_failed")) << c.status;
        EXPECT_EQ(shell().Library.get(), nullptr) << c.status;
    }
}

TEST_F(ChatCatalogue, TheGenreStripLoadsOnceAndFiltersTheSearchByAChip) {
    install();
    MyLibrary* library = openLibrary();
    ASSERT_NE(library, nullptr);
    library->OpenSearch();
    settle();
    GenreLoader* strip = find<GenreLoader>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->loaded);
    ASSERT_EQ(strip->genreList.size(), 3u);
    EXPECT_EQ(strip->genreList[1]->nameText->text(), Localiz::G("chat_genre_mystery"));
    SearchStoryList* results = strip->searchStoryList.get();
    // The second chip is the mystery genre, whose one story is number 2, so the filter has a
    // single right answer.
    strip->genreList[1]->Select();
    settle();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->object().activeInHierarchy());
    ASSERT_EQ(results->posters().size(), 1u);
    EXPECT_EQ(results->posters()[0]->storyId(), 2);
    // Shown again, the strip asks for nothing more.
    auto ops = server.receivedOps();
    // The log also holds requests made earlier in the test, so the count is compared with its
    // value just before the strip is hidden and shown.
    const auto before = std::count(ops.begin(), ops.end(), "GetGenres");
    library->search->setActive(false);
    library->search->setActive(true);
    settle();
    ops = server.receivedOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetGenres"), before);
    // Showing the strip again must not add a second set of chips either.
    EXPECT_EQ(strip->genreList.size(), 3u);
}

} // namespace
} // namespace chat_ui_test
