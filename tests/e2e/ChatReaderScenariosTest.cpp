// The chat mode's reader side as players meet it in the game: a player new to the mode
// becomes an author on the way into the library, comments on a story, answers in the
// thread, likes and deletes the answer, visits the story's author and reports the story
// with a screenshot from the gallery; a second player on another device sees the comment
// and cannot delete it.
#include "GameHarness.h"

#include "accounts/Social_Module.h"
#include "chat/AuthorPage.h"
#include "chat/BecomeAuthor.h"
#include "chat/Comments.h"
#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/SocketConnector.h"
#include "chat/StoryPage.h"
#include "chat/StoryPoster.h"
#include "chat/Tost.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "foundation/Localiz.h"

#include <gtest/gtest.h>

#include <fstream>

namespace e2e {
namespace {

using nlohmann::json;

// A reader who has never opened the chat mode (no chat id yet).
constexpr const char* kReaderSave = R"({"Stats":{},"CM_Data":{"isAuthor":false,"readingStories":[]}})";

// The sign-in answers on the network of Russian players; the other network never answers.
GameSettings RussianSettings(GameWorld& world, backend::ChatServer& chat) {
    // The chat server is passed apart from the world: the second player starts from a fresh world
    // but is given the first world's server, so both devices talk to one backend. These settings
    // must be complete before a GameRun is built from them.
    GameSettings settings = world.defaults();
    settings.Set("systemLanguage", "Russian");
    settings.Set("chatContentPort", std::to_string(chat.port()));
    settings.Set("chatApiUrl", chat.apiUrl());
    return settings;
}

// Returns a reference into the module's live data, not a copy. A value needed after the game has
// closed has to be copied out first, as the test does with the writer's id.
Social_UserData& User() {
    return Social_Module::Instance->Data->userData;
}

// Text goes to the input system, not to the field, so the tap must give the field focus first. The
// final check compares the whole content, which means the field has to be empty beforehand. A
// failed ASSERT leaves this helper but not the test that called it.
void Type(GameRun& run, engine::InputField& field, const std::string& text) {
    ASSERT_TRUE(run.tapOn(field.object()));
    run.run(0.1);
    run.ui().input().typeText(text);
    run.run(0.1);
    ASSERT_EQ(field.text(), text);
}

// The bottom menu's entry with that caption key, once the sheet has slid in.
MenuButton* MenuEntry(GameRun& run, const std::string& key) {
    // A timeout is an answer here, not a failure: the result of runUntil is ignored and null comes
    // back, which lets the tests check that an entry is not offered. The caption is compared in
    // the running game's language, through the same key the menu is expected to use.
    MenuButton* found = nullptr;
    run.runUntil(
        [&] {
            found = FindActive<MenuButton>(
                run, [&](MenuButton& b) { return b.nameText && b.nameText->text() == Localiz::G(key); });
            return found != nullptr;
        },
        5);
    run.run(0.3);
    return found;
}

// The library's poster of the first sample story, once its row has arrived.
StoryPoster* FirstStoryPoster(GameRun& run) {
    // Gives null until the row is there, so callers poll it inside runUntil. The list's template
    // is skipped because it is no real row and must not be tapped.
    return FindActive<StoryPoster>(
        run, [](StoryPoster& p) { return p.storyId() == 1 && !p.object().isTemplate(); });
}

// From the home: the library button, the sign-in, both information windows and the
// description step's "later", into the library.
void BecomeAuthorOnTheWayToTheLibrary(GameRun& run) {
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    engine::Object* library = run.find("ChatBlock(Clone)")->findPath("Library");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(run.tapOn(*library));
    ASSERT_TRUE(run.runUntil([&] { return run.live<BecomeAuthorAuth>() != nullptr; }, 10));
    BecomeAuthorAuth* auth = run.live<BecomeAuthorAuth>();
    // The offered sign-in follows from the Russian system language chosen in RussianSettings.
    EXPECT_EQ(auth->authBtnText->text(), Localiz::G("chat_auth_vk"));
    ASSERT_TRUE(run.tapOn(auth->becomeAuthorBtn->object()));
    // Both windows have the same type, so they are told apart by order alone. The short run after
    // each tap gives the dismissed window time to go; without it the second pass could find the
    // first window again.
    for (int window = 0; window < 2; ++window) {
        BecomeAuthorInfoWindow* info = nullptr;
        ASSERT_TRUE(run.runUntil([&] { return (info = run.live<BecomeAuthorInfoWindow>()) != nullptr; }, 40));
        ASSERT_TRUE(run.tapOn(*info->object().findPath("Card/Next")));
        run.run(0.2);
    }
    // Stops with the description step still open. The first player fills it in and saves, the
    // second one taps Later, so each caller finishes the flow itself.
    ASSERT_TRUE(run.runUntil([&] { return run.live<BecomeAuthorDescription>() != nullptr; }, 10));
}

// Two games run one after the other against a single chat server. The first leaves a comment and
// its id behind; the second looks at that comment as somebody else. The first world has to stay
// alive to the end because it owns the server.
TEST(ChatReaderSide, ANewPlayerBecomesAnAuthorCommentsRepliesVisitsTheAuthorAndReports) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReaderSave);
    const auto gallery = world.folder() / "gallery";
    std::filesystem::create_directories(gallery);
    {
        // An opaque test picture: each fourth byte is alpha and set to 255, the others follow a
        // repeating pattern, so byte 4 becomes 28 and byte 36 becomes 252 % 251 = 1. The 300 pixel
        // width is what the report form's sprite is compared with later.
        engine::PixelBuffer photo(300, 200);
        for (size_t i = 0; i < photo.rgba.size(); ++i)
            photo.rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7) % 251);
        auto png = engine::encodePng(photo);
        ASSERT_TRUE(png.ok());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game can open it. Binary mode keeps the PNG bytes unaltered on
        // platforms that translate line ends.
        std::ofstream(gallery / "shot.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    GameSettings settings = RussianSettings(world, world.chat());
    settings.Set("galleryFolder", gallery.string());

    // Both ids outlive the first game, since the second player's checks compare against them.
    int writer = -1;
    int commentId = -1;
    {
        // The enclosing block ends this game before the second device's game is built, so the two
        // are not alive together and the static Instance pointers serve one game at a time.
        GameRun run(world, settings);
        BecomeAuthorOnTheWayToTheLibrary(run);
        // Registered as soon as the backend answered: a new id, the old one kept, the secret
        // the backend issued, all saved with the chat state.
        writer = User().id;
        EXPECT_GT(writer, 1002);
        EXPECT_EQ(User().subId, -1);
        EXPECT_FALSE(User().token.empty());
        EXPECT_TRUE(ModuleC::Instance->Data->isAuthor);
        // Searches the stored string itself, not the object in memory, so a token that was never
        // written out fails here.
        const std::string stored = run.settings().getString("Data", "");
        EXPECT_NE(stored.find(User().token), std::string::npos) << "the secret is kept in the save";

        BecomeAuthorDescription* description = run.live<BecomeAuthorDescription>();
        Type(run, *description->descriptionInput, "Sea stories at night");
        ASSERT_TRUE(run.tapOn(*description->object().findPath("Card/Save")));
        StoryPoster* poster = nullptr;
        ASSERT_TRUE(run.runUntil([&] { return (poster = FirstStoryPoster(run)) != nullptr; }, 30));
        EXPECT_EQ(run.live<BecomeAuthor>(), nullptr) << "the flow is over";
        // Reads the description from the backend's own table, which proves that it was sent and
        // not just shown. If the writer has no row the result is an empty string and the
        // comparison below fails.
        const std::string about = world.chat().withApi([&](backend::ChatApi& api) {
            for (const auto& a : api.Db()["authors"])
                if (a["user_id"] == writer) return a.value("description", "");
            return std::string();
        });
        EXPECT_EQ(about, "Sea stories at night");

        // The first story's page, then its comments.
        ASSERT_TRUE(run.scrollIntoView(poster->object()));
        ASSERT_TRUE(run.tapOn(poster->object()));
        StoryPage* page = nullptr;
        // The page is live before its data has arrived, so the wait is for a button that can be
        // pressed. The pointer is fetched again on every poll.
        ASSERT_TRUE(run.runUntil(
            [&] {
                page = run.live<StoryPage>();
                return page && page->commentsButton && page->commentsButton->interactable();
            },
            30));
        ASSERT_TRUE(run.tapOn(page->commentsButton->object()));
        CommentController* comments = nullptr;
        // One comment is there from the sample data; the size of 2 awaited after sending therefore
        // means that the new one was added, and it is expected at the back of the list.
        ASSERT_TRUE(run.runUntil(
            [&] { return (comments = run.live<CommentController>()) && comments->commentViews.size() == 1; },
            30));
        EXPECT_TRUE(run.showsText("Lovely start!"));

        Type(run, *comments->input, "What a storm!");
        ASSERT_TRUE(run.tapOn(*comments->object().findPath("InputBar/Send")));
        ASSERT_TRUE(run.runUntil([&] { return comments->commentViews.size() == 2; }, 30));
        CommentView* mine = comments->commentViews.back().get();
        // The view can exist before its author's name is filled in, hence a wait of its own after
        // the one for the list.
        ASSERT_TRUE(run.runUntil([&] { return mine->nameText->text() == "Анна Соколова"; }, 10))
            << mine->nameText->text();
        commentId = mine->comment().id;
        EXPECT_EQ(mine->comment().user_id, writer);

        // The thread: a reply, liked, then deleted after the confirmation.
        ASSERT_TRUE(run.tapOn(mine->object()));
        // The thread page belongs to the comment list and already exists while hidden, so the test
        // waits for it to become active, not for it to appear.
        CommentPage* thread = comments->commentPage.get();
        ASSERT_TRUE(run.runUntil([&] { return thread->object().activeInHierarchy(); }, 5));
        Type(run, *thread->input, "The lamp is lit again");
        ASSERT_TRUE(run.tapOn(*thread->object().findPath("InputBar/Send")));
        // The size is checked before the element, and the element for null, because a slot in the
        // list can be empty.
        ASSERT_TRUE(run.runUntil([&] { return thread->replies().size() == 1 && thread->replies()[0]; }, 30));
        ASSERT_TRUE(run.runUntil([&] { return mine->commentText->text() == "1"; }, 10)) << "the reply count";
        SubCommentView* reply = thread->replies()[0].get();
        // The reply fades in; the tap on its like button waits until it is practically opaque,
        // with a threshold just under 1 instead of an exact float comparison.
        ASSERT_TRUE(run.runUntil([&] { return reply->myCanvasGroup->Alpha() > 0.99f; }, 5));
        ASSERT_TRUE(run.tapOn(*reply->object().findPath("Likes")));
        EXPECT_EQ(reply->likesText->text(), "1");
        EXPECT_TRUE(reply->Liked());
        // Copied now because the view it comes from is destroyed by the deletion, while the
        // backend check below still needs the id.
        const int replyId = reply->comment().id;
        ASSERT_TRUE(run.tapOn(*reply->object().findPath("More")));
        MenuButton* remove = MenuEntry(run, "chat_delete");
        ASSERT_NE(remove, nullptr);
        // The delete entry was found just before, so the sheet is known to be open and a null here
        // means that the entry is not offered.
        EXPECT_EQ(MenuEntry(run, "chat_report"), nullptr) << "one's own comment is not reported";
        ASSERT_TRUE(run.tapOn(remove->object()));
        DialogMenu* dialog = DialogMenu::Instance.get();
        ASSERT_TRUE(run.runUntil([&] { return dialog->IsOpen(); }, 5));
        run.run(0.3); // the bottom menu slides away
        ASSERT_TRUE(run.tapOn(*dialog->dialog->findPath("Card/Confirm")));
        // Watches the slot, not the size of the list: after a deletion the entry stays in place
        // and its reference becomes empty.
        ASSERT_TRUE(run.runUntil([&] { return !thread->replies()[0]; }, 30)) << "the reply's view is gone";
        // The backend keeps a deleted comment's row and sets its user id to -1. The fallback of 0
        // stands for a row that was not found, so the check tells the two outcomes apart.
        const int deletedBy = world.chat().withApi([&](backend::ChatApi& api) {
            for (const auto& c : api.Db()["comments"])
                if (c["id"] == replyId) return c.value("user_id", 0);
            return 0;
        });
        EXPECT_EQ(deletedBy, -1);

        // Back to the story page, then its author.
        ASSERT_TRUE(run.tapOn(*thread->object().findPath("Bar/Back")));
        ASSERT_TRUE(run.tapOn(*comments->object().findPath("Bar/Back")));
        ASSERT_TRUE(run.runUntil([&] { return run.live<CommentController>() == nullptr; }, 5));
        ASSERT_TRUE(run.tapOn(*page->object().findPath("Scroll/Viewport/Content/Author")));
        AuthorPage* author = nullptr;
        ASSERT_TRUE(run.runUntil(
            [&] { return (author = run.live<AuthorPage>()) && author->posters().size() == 2; }, 30));
        EXPECT_FALSE(author->ownPage());
        EXPECT_EQ(author->nameText->text(), "Mira Vale");
        EXPECT_EQ(author->storiesCountText->text(), "2");
        EXPECT_FALSE(author->editButton->activeSelf());
        EXPECT_EQ(run.live<StoryPage>(), nullptr) << "the story page gave way to the author page";

        // Another of the author's stories, reported with a screenshot from the gallery.
        StoryPoster* other = author->posters()[0].get();
        ASSERT_TRUE(run.tapOn(other->object()));
        // The earlier story page is gone by now, so its pointer must be replaced before the page
        // is used again.
        ASSERT_TRUE(run.runUntil([&] { return (page = run.live<StoryPage>()) != nullptr; }, 30));
        const int reportedStory = other->storyId();
        ASSERT_TRUE(run.tapOn(*page->object().findPath("More")));
        MenuButton* report = MenuEntry(run, "chat_report");
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(run.tapOn(report->object()));
        ReportView* form = nullptr;
        ASSERT_TRUE(run.runUntil([&] { return (form = run.live<ReportView>()) != nullptr; }, 5));
        run.run(0.3); // the bottom menu slides away
        ASSERT_TRUE(run.tapOn(form->screenshot->object()));
        ASSERT_TRUE(run.runUntil([&] { return form->screenshot->sprite() != nullptr; }, 10));
        EXPECT_EQ(form->screenshot->sprite()->texture->width(), 300) << "a screenshot keeps its own size";
        Type(run, *form->inputField, "Spoilers in the title");
        ASSERT_TRUE(run.tapOn(*form->object().findPath("Card/Send")));
        ASSERT_TRUE(run.runUntil([&] { return run.live<ReportView>() == nullptr; }, 5));
        EXPECT_EQ(Tost::Instance->tostMsg->text(), Localiz::G("chat_report_sended"));
        // The form closing and the report reaching the server are separate events, so the server
        // is polled as well.
        ASSERT_TRUE(run.runUntil(
            [&] {
                return world.chat().withApi([](backend::ChatApi& api) { return api.Reports().size(); }) == 1;
            },
            10));
        // The report is returned by value, which lets the checks run on a copy outside withApi.
        const json sent = world.chat().withApi([](backend::ChatApi& api) { return api.Reports()[0]; });
        EXPECT_EQ(sent["op"], "SendStoryReport");
        EXPECT_EQ(sent["from"], writer);
        EXPECT_EQ(sent["story_id"], reportedStory);
        EXPECT_EQ(sent["text"], "Spoilers in the title");
        EXPECT_FALSE(sent["screenshot"]["base64"].get<std::string>().empty());
    }

    // Another player, on another device, against the same chat backend.
    GameWorld second;
    second.storeConsent();
    second.storeSave(kReaderSave);
    // The settings come from the second world, with its own save and folder, but the server is the
    // first world's.
    GameRun run(second, RussianSettings(second, world.chat()));
    BecomeAuthorOnTheWayToTheLibrary(run);
    const int reader = User().id;
    EXPECT_NE(reader, writer);
    ASSERT_TRUE(run.tapOn(*run.live<BecomeAuthorDescription>()->object().findPath("Card/Later")));
    StoryPoster* poster = nullptr;
    ASSERT_TRUE(run.runUntil([&] { return (poster = FirstStoryPoster(run)) != nullptr; }, 30));
    ASSERT_TRUE(run.scrollIntoView(poster->object()) && run.tapOn(poster->object()));
    StoryPage* page = nullptr;
    ASSERT_TRUE(run.runUntil(
        [&] { return (page = run.live<StoryPage>()) && page->commentsButton->interactable(); }, 30));
    ASSERT_TRUE(run.tapOn(page->commentsButton->object()));
    CommentController* comments = nullptr;
    // Two comments are expected: the sample one and the writer's. The deleted reply belonged to a
    // thread and is not part of this list.
    ASSERT_TRUE(run.runUntil(
        [&] { return (comments = run.live<CommentController>()) && comments->commentViews.size() == 2; },
        30));
    CommentView* theirs = comments->commentViews.back().get();
    EXPECT_EQ(theirs->comment().id, commentId);
    EXPECT_TRUE(run.showsText("What a storm!"));
    ASSERT_TRUE(run.runUntil([&] { return theirs->myCanvasGroup->Alpha() > 0.99f; }, 5));
    ASSERT_TRUE(run.tapOn(*theirs->object().findPath("More")));
    // The order matters: finding the report entry first proves that the sheet is open, so the null
    // for delete that follows is about the entry and not about a menu that never came.
    EXPECT_NE(MenuEntry(run, "chat_report"), nullptr);
    EXPECT_EQ(MenuEntry(run, "chat_delete"), nullptr) << "another's comment offers no delete";
    // Nor does the backend take the deletion from this player.
    bool deleted = false;
    // Calls the connector directly, past the menu that hides the entry, so the refusal must come
    // from the backend.
    SocketConnector::Instance->DeleteComment(commentId, [&] { deleted = true; });
    // A callback that should not come cannot be waited for, so the test allows a fixed time and
    // then looks at the flag.
    run.run(2);
    EXPECT_FALSE(deleted);
    // Had the deletion been accepted, the row would hold -1, as the reply's did; the writer's id
    // shows that it was left alone.
    const int stillBy = world.chat().withApi([&](backend::ChatApi& api) {
        for (const auto& c : api.Db()["comments"])
            if (c["id"] == commentId) return c.value("user_id", 0);
        return 0;
    });
    EXPECT_EQ(stillBy, writer);
}

} // namespace
} // namespace e2e
