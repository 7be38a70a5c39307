// Comments and the author page on the mode's own templates, against the stand-in's sample
// rows: story 1 holds a comment by author 1002 with one reply by author 1001.
#include "ChatUiFixture.h"

#include "chat/AuthorPage.h"
#include "chat/Comments.h"
#include "chat/StoryPoster.h"
#include "engine/device/Device.h"
#include "foundation/PrefabFactory.h"

#include <nlohmann/json.hpp>

using namespace chat_ui_test;

namespace {

using nlohmann::json;

class ChatComments : public ChatUiTest {
  protected:
    void SetUp() override { install(); }

    CommentController& open(int storyId) {
        engine::Object& screen = PrefabFactory::CreatePrefab("ChatComments", mode);
        screen.setActive(true);
        CommentController* comments = screen.getComponent<CommentController>();
        // Init comes after the screen is active and starts the loading; settle() lets the replies
        // in, so callers can index commentViews at once.
        comments->Init(storyId);
        settle();
        return *comments;
    }
    // Adds a row to the stand-in as another reader wrote it.
    void seedComment(json row) {
        server.withApi([&](backend::ChatApi& api) {
            // Db() is handed out as const, so the cast is what lets a test add a row directly,
            // without going through a request.
            const_cast<json&>(api.Db())["comments"].push_back(row);
            return 0;
        });
    }
    std::vector<std::string> menuEntries() {
        std::vector<std::string> keys;
        // Gives the texts shown on the rows, already localized, so callers compare them with
        // Localiz::G(...). Refs that read as false are skipped.
        for (auto& row : DownMenu::Instance()->buttonList)
            if (row) keys.push_back(row->nameText->text());
        return keys;
    }
};

TEST_F(ChatComments, TheListShowsTopLevelCommentsNamedByTheirWriters) {
    seedComment({{"id", 50},
                 {"story_id", 1},
                 {"user_id", 4444},
                 {"parent_id", -1},
                 {"text", "Who wrote this?"},
                 {"likes", json::array()},
                 {"write_dt", "2024-06-01T11:00:00Z"},
                 {"sub_count", 0}});
    // A deleted comment keeps its row: user -1 and no text, with likes and a reply count still
    // there. The view has to hide the likes even though the player's own is among them.
    seedComment({{"id", 51},
                 {"story_id", 1},
                 {"user_id", -1},
                 {"parent_id", -1},
                 {"text", ""},
                 {"likes", json::array({kPlayer})},
                 {"write_dt", "2024-06-01T11:30:00Z"},
                 {"sub_count", 2}});
    CommentController& comments = open(1);
    ASSERT_EQ(comments.commentViews.size(), 3u) << "the reply stays in its thread";
    CommentView& byAuthor = *comments.commentViews[0];
    CommentView& byReader = *comments.commentViews[1];
    CommentView& deleted = *comments.commentViews[2];
    EXPECT_EQ(byAuthor.nameText->text(), "Oren Black");
    EXPECT_EQ(byAuthor.messageText->text(), "Lovely start!");
    EXPECT_EQ(byAuthor.commentText->text(), "1");
    // User 4444 is shown under a numbered name, where the sample comment gets its author's name.
    EXPECT_EQ(byReader.nameText->text(), Localiz::G("chat_user_n", {4444}));
    EXPECT_EQ(byReader.dateText->text(), Localiz::G("chat_time_format_one_hour"));
    EXPECT_FALSE(deleted.lickesGO->activeSelf());
    EXPECT_EQ(deleted.messageText->text(), "");
    EXPECT_EQ(deleted.image->color(), (engine::Color{0.95f, 0.95f, 0.95f, 1}));
    EXPECT_EQ(deleted.commentText->text(), "2") << "its replies can still be opened";
    // the name fades in once the author's reply arrives, which may be a frame after the list
    EXPECT_TRUE(pump([&] { return byAuthor.myCanvasGroup->Alpha() == 1.0f; }))
        << "alpha " << byAuthor.myCanvasGroup->Alpha();
}

TEST_F(ChatComments, LikingTwiceReturnsToTheFirstState) {
    CommentController& comments = open(1);
    CommentView& view = *comments.commentViews[0]; // liked by 1001, not by the player
    EXPECT_EQ(view.likeIcon->color(), view.inactiveColor);
    // Both SetLike calls are checked with no frame in between, so the view changes at once and
    // does not wait for the server: 1 like, then 2, then 1 again.
    view.SetLike();
    EXPECT_EQ(view.likesText->text(), "2");
    EXPECT_EQ(view.likeIcon->color(), view.likesColor);
    view.SetLike();
    EXPECT_EQ(view.likesText->text(), "1");
    EXPECT_EQ(view.likeIcon->color(), view.inactiveColor);
}

TEST_F(ChatComments, TheMenuDeletesOnesOwnAndReportsAnothers) {
    // The new comment must carry this id: the menu offers delete for the player's own comment and
    // report for another's.
    const int me = registerPlayer();
    CommentController& comments = open(1);
    comments.input->setText("Mine");
    comments.AddComment();
    settle();
    EXPECT_EQ(comments.input->text(), "");
    // The sent comment comes after the sample one, so index 0 is another's and index 1 is the
    // player's.
    ASSERT_EQ(comments.commentViews.size(), 2u);
    CommentView& others = *comments.commentViews[0];
    CommentView& mine = *comments.commentViews[1];
    EXPECT_EQ(mine.comment().user_id, me);

    others.OpenMoreMenu();
    EXPECT_EQ(menuEntries(), (std::vector<std::string>{Localiz::G("chat_report")}));
    // A report is sent straight from the menu, while the delete further down goes through
    // DialogMenu first.
    DownMenu::Instance()->buttonList[0]->OnClick();
    settle();
    EXPECT_EQ(Tost::Instance->tostMsg->text(), Localiz::G("chat_report_sended"));
    EXPECT_EQ(server.withApi([](backend::ChatApi& api) { return api.Reports().size(); }), 1u);

    // One second of frames lets the first sheet close and drop its rows before the menu opens
    // again, so buttonList[0] is the new row.
    step(units_test::kFps);
    mine.OpenMoreMenu();
    EXPECT_EQ(menuEntries(), (std::vector<std::string>{Localiz::G("chat_delete")}));
    DownMenu::Instance()->buttonList[0]->OnClick();
    ASSERT_TRUE(DialogMenu::Instance->IsOpen());
    EXPECT_EQ(DialogMenu::Instance->infoText->text(), Localiz::G("chat_confirm_comment_delete"));
    DialogMenu::Instance->OnConfirm();
    settle();
    // The slot stays in commentViews, but its Ref reads false because the view is destroyed. The
    // reference `mine` must not be used from here on.
    EXPECT_FALSE(comments.commentViews[1]) << "the confirmed delete takes the view away";
}

TEST_F(ChatComments, ARepliesCountFollowsTheThread) {
    registerPlayer();
    CommentController& comments = open(1);
    CommentView& top = *comments.commentViews[0];
    top.OpenComment();
    settle();
    // The same page object serves when the thread is opened a second time, so this reference stays
    // in use to the end of the test.
    CommentPage& thread = *comments.commentPage;
    ASSERT_TRUE(thread.object().activeInHierarchy());
    EXPECT_EQ(thread.commentView->messageText->text(), "Lovely start!");
    EXPECT_FALSE(thread.commentView->subCommentsGO->activeSelf());
    ASSERT_EQ(thread.replies().size(), 1u);
    EXPECT_EQ(thread.replies()[0]->nameText->text(), "Mira Vale");

    thread.input->setText("Me too");
    thread.AddSubComment();
    settle();
    ASSERT_EQ(thread.replies().size(), 2u);
    // The view in the list is updated as well: its count was 1 from the sample reply and is 2
    // after the new one.
    EXPECT_EQ(top.commentText->text(), "2");

    // Opening the thread again builds it anew below its first child.
    top.OpenComment();
    settle();
    EXPECT_EQ(thread.replies().size(), 2u);
    // The first child plus 2 replies make 3. If the old rows stayed, the second build would leave
    // 1 + 2 + 2 = 5.
    EXPECT_EQ(thread.container->childCount(), 3u);
    thread.replies()[0]->Replay();
    EXPECT_TRUE(thread.inputGO->activeSelf());
    EXPECT_EQ(thread.input->text(), "");
}

// open() takes the id of the author to show, or none for the Init() without an argument. An id
// equal to the player's leads to the own page too, as a test below checks.
class ChatAuthorPage : public ChatUiTest {
  protected:
    void SetUp() override { install(); }

    AuthorPage& open(std::optional<int> authorId) {
        engine::Object& o = PrefabFactory::CreatePrefab("ChatAuthorPage", mode);
        o.setActive(true);
        AuthorPage* page = o.getComponent<AuthorPage>();
        if (authorId)
            page->Init(*authorId);
        else
            page->Init();
        settle();
        return *page;
    }
};

TEST_F(ChatAuthorPage, AnotherAuthorShowsOnlyReleasedStoriesInTheOrderTheyArrive) {
    server.withApi([](backend::ChatApi& api) {
        json& db = const_cast<json&>(api.Db());
        // Changed before open(), so the page loads the new status. Author 1001 has two stories,
        // and with story 3 in moderation only story 1 is left to show.
        for (auto& story : db["stories"])
            if (story["id"] == 3) story["status"] = "in_moderation";
        return 0;
    });
    AuthorPage& page = open(1001);
    EXPECT_FALSE(page.ownPage());
    EXPECT_EQ(page.nameText->text(), "Mira Vale");
    EXPECT_EQ(page.socialRefText->text(), "https://example.org/mira");
    ASSERT_EQ(page.posters().size(), 1u);
    EXPECT_EQ(page.posters()[0]->storyId(), 1);
    EXPECT_EQ(page.storiesCountText->text(), "1");
    EXPECT_EQ(page.likesCountText->text(), "1");
    EXPECT_TRUE(page.blankButton->activeSelf());
    EXPECT_FALSE(page.editButton->activeSelf());
    EXPECT_FALSE(page.newStoryButton->activeSelf());
    EXPECT_FALSE(page.subButton->activeSelf());
    EXPECT_FALSE(page.unsubButton->activeSelf());
    // The hidden story costs a request too, so the number of requests is 2 while the number of
    // posters is 1.
    auto ops = server.receivedOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "GetTableData"), 2)
        << "both of the author's stories asked for";
}

TEST_F(ChatAuthorPage, ThePlayersOwnIdGivesTheOwnPageWhoseFormSavesEvenEmptyTexts) {
    // Registered before open(), so that the id is already the player's when the page decides whose
    // page it is.
    const int me = registerPlayer();
    AuthorPage& page = open(me);
    EXPECT_TRUE(page.ownPage());
    EXPECT_TRUE(page.editButton->activeSelf());
    EXPECT_TRUE(page.newStoryButton->activeSelf());
    EXPECT_FALSE(page.blankButton->activeSelf());
    EXPECT_TRUE(page.posters().empty());
    EXPECT_EQ(page.nameText->text(), "Ann Lee");
    EXPECT_EQ(page.storiesCountText->text(), "0");

    page.OnEdit();
    AuthorInfoEditing* form = find<AuthorInfoEditing>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameText->text(), "Ann Lee");
    // Empty texts are real values here: the save has to send them and not take them as unchanged,
    // or a player could not clear the fields.
    form->descriptionInput->setText("");
    form->socialRefInput->setText("");
    form->OnSave();
    settle();
    // Saving takes the form away, so the `form` pointer must not be used after this.
    EXPECT_EQ(find<AuthorInfoEditing>(), nullptr);
    EXPECT_EQ(page.describtionText->text(), "");
    auto ops = server.receivedOps();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "UpdateAuthorDescription"), 1);
}

TEST_F(ChatAuthorPage, TheLinkOpensOnlyAsAWebAddress) {
    AuthorPage& page = open(1001);
    // Cleared after open(), so that only the three calls below are counted.
    engine::Device::instance().log().clear();
    page.OpenSocialRef();
    // The label's text is what gets opened, so writing to it changes the link. The https address
    // is opened, the file address is logged as refused, and the empty text makes neither call.
    page.socialRefText->setText("file:///etc/passwd");
    page.OpenSocialRef();
    page.socialRefText->setText("");
    page.OpenSocialRef();
    const engine::DeviceLog& calls = engine::Device::instance().log();
    EXPECT_EQ(calls.count(engine::DeviceCallKind::OpenLink), 1u);
    EXPECT_EQ(calls.count(engine::DeviceCallKind::OpenLinkRefused), 1u) << "an empty link asks for nothing";
    const auto& args = calls.last(engine::DeviceCallKind::OpenLink)->args;
    EXPECT_NE(std::find(args.begin(), args.end(), "https://example.org/mira"), args.end());
}

} // namespace
