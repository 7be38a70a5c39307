/*
 * Shows a story's comments and their replies, filled from server requests. The comments screen
 * makes a view for each top-level comment; a tap hands that comment and its view to the one thread
 * page, which loads the replies and later tells the view to refresh its reply count. Comments and
 * replies share the row code that fills in the writer, date, text and likes. Each row works on its
 * own copy of the comment, and callbacks test an engine ref before they touch a row or page that
 * may have been destroyed meanwhile.
 */
#include "chat/Comments.h"

#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Extensions.h"
#include "foundation/Localiz.h"

#include <algorithm>

namespace {

SocketConnector* Api() {
    return SocketConnector::Instance;
}

} // namespace

// ---- one comment or reply

bool CommentRow::Liked() const {
    // A like is the player's user id in the comment's list, so the state of the icon and the count
    // come from the same data.
    const int me = ModuleC::UserId();
    return std::find(_comment.likes.begin(), _comment.likes.end(), me) != _comment.likes.end();
}

// Fills in what the row knows at once and leaves the picture and the name to their callbacks. It
// may be run again on the same row, as the thread page does for the comment on top.
void CommentRow::Fill(const StoryModel::Comment& comment) {
    // Kept as a copy because the menu actions and the name callback read it long after the
    // caller's comment may be gone.
    _comment = comment;
    engine::Ref<CommentRow> self(this);
    if (image && StoryContainer::Main) {
        // The picture callback holds the image itself, as it needs nothing else of the row.
        engine::Ref<engine::Image> picture = image;
        StoryContainer::Main->LoadUserImage(comment.user_id, [picture](StoryContainer::SpritePtr sprite) {
            if (picture && sprite) picture->setSprite(sprite);
        });
    }
    if (nameText) nameText->setText("");
    // The row is transparent until the writer's record arrives, so it appears with its name
    // already set.
    if (myCanvasGroup) myCanvasGroup->Alpha(0);
    if (SocketConnector* api = Api())
        api->GetAuthor(comment.user_id, [self](bool isAuthor, const StoryModel::Author& author) {
            if (!self) return;
            // A writer without an author record gets a localized name built from the user id.
            if (self->nameText)
                self->nameText->setText(isAuthor ? author.name
                                                 : Localiz::G("chat_user_n", {self->_comment.user_id}));
            if (self->myCanvasGroup) self->myCanvasGroup->Show();
        });
    if (dateText) {
        // A date that can't be parsed gives an empty text.
        const auto written = engine::DateTime::parseIso(comment.write_dt);
        dateText->setText(written ? Extensions::FormatedDateTime(*written) : std::string());
    }
    if (messageText) messageText->setText(comment.text);
    if (likeIcon) likeIcon->setColor(Liked() ? likesColor : inactiveColor);
    if (likesText) likesText->setText(Extensions::FormatNumber(static_cast<int32_t>(comment.likes.size())));
}

// Works on the row's own copy: with likes {4, 9} and player 7 the first call gives {4, 9, 7} and a
// count of 3, the next one {4, 9} and 2 again.
void CommentRow::SetLike() {
    const int me = ModuleC::UserId();
    auto& likes = _comment.likes;
    if (auto it = std::find(likes.begin(), likes.end(), me); it != likes.end()) {
        likes.erase(it);
        if (likeIcon) likeIcon->setColor(inactiveColor);
    } else {
        likes.push_back(me);
        if (likeIcon) likeIcon->setColor(likesColor);
    }
    if (likesText) likesText->setText(std::to_string(likes.size()));
}

void CommentRow::OpenMoreMenu() {
    DownMenu* menu = DownMenu::Instance();
    if (!menu) return;
    engine::Ref<CommentRow> self(this);
    std::vector<DownMenu::ButtonData> entries;
    // Ownership is judged by user id, and the menu gets one entry, either delete or report.
    if (_comment.user_id == ModuleC::UserId())
        entries.push_back({"chat_delete",
                           [self] {
                               if (self) self->DeleteComment();
                           },
                           true});
    else
        entries.push_back({"chat_report",
                           [self] {
                               if (self) self->ReportComment();
                           },
                           false});
    menu->object().setActive(true);
    menu->Init(entries);
    menu->Open();
}

// Deletion takes two steps: the dialog's confirmation sends the request, and the row is destroyed
// in the request's callback. Until then the comment stays on screen, and the ref covers a list
// rebuilt in between.
void CommentRow::DeleteComment() {
    DialogMenu* dialog = DialogMenu::Instance.get();
    if (!dialog) return;
    engine::Ref<CommentRow> self(this);
    dialog->Open(Localiz::G("chat_confirm_comment_delete"), [self] {
        SocketConnector* api = Api();
        if (!self || !api) return;
        api->DeleteComment(self->_comment.id, [self] {
            if (self) engine::destroy(self->object());
        });
    });
}

void CommentRow::ReportComment() {
    if (SocketConnector* api = Api()) api->SendCommentReport(_comment.id);
    if (Tost* toast = Tost::Instance.get()) toast->Show(Localiz::G("chat_report_sended"));
}

// ---- a comment

void CommentView::Init(const StoryModel::Comment& comment, OpenAction onOpen) {
    // Stored before the row is filled. An empty action is allowed and turns a tap into nothing,
    // which the thread page's top comment relies on.
    _onOpen = std::move(onOpen);
    Fill(comment);
    // Comes after Fill, because it replaces the message Fill has just set. A deleted comment still
    // gets a view, so its replies can be reached.
    if (comment.IsDeleted()) {
        if (lickesGO) lickesGO->setActive(false);
        if (nameText) nameText->setText(Localiz::G("chat_comment_deleted"));
        if (messageText) messageText->setText("");
        if (image) image->setColor({0.95f, 0.95f, 0.95f, 1});
    } else if (lickesGO) {
        // Needed because the thread page uses one view for comment after comment: a deleted one
        // shown before would have left the likes hidden.
        lickesGO->setActive(true);
    }
    if (commentText) commentText->setText(Extensions::FormatNumber(comment.sub_count));
}

void CommentView::Init(const StoryModel::Comment& comment) {
    // Cleared first, since this view is reused: the former writer's picture would otherwise stay
    // until the new one arrives, or for good if none does.
    if (image) image->setSprite(nullptr);
    Init(comment, OpenAction{});
    if (subCommentsGO) subCommentsGO->setActive(false);
}

// Asks for the replies again and counts them instead of adding one, so replies written by others
// meanwhile are counted too. Just the label changes; the stored sub_count keeps its old value.
void CommentView::UpdateSubcommentsCount() {
    SocketConnector* api = Api();
    if (!api) return;
    engine::Ref<CommentView> self(this);
    api->GetSubcomments(_comment.story_id, _comment.id, [self](const SocketConnector::Comments& replies) {
        if (self && self->commentText)
            self->commentText->setText(Extensions::FormatNumber(static_cast<int32_t>(replies.size())));
    });
}

void CommentView::OpenComment() {
    // Passes the view along with the comment so that the thread page can have its reply count
    // refreshed.
    if (_onOpen) _onOpen(_comment, *this);
}

// ---- a reply

void SubCommentView::Init(const StoryModel::Comment& subComment, ReplayAction onReplay) {
    _onReplay = std::move(onReplay);
    if (image) image->setSprite(nullptr);
    Fill(subComment);
}

void SubCommentView::Replay() {
    if (_onReplay) _onReplay("");
}

// ---- the thread page

void CommentPage::Init(int storyId, const StoryModel::Comment& opened, CommentView* from) {
    // The same page object serves thread after thread, so the former thread's state is replaced
    // before the new replies are requested.
    storyId_ = storyId;
    comment = opened;
    // Held as a ref: the list may be rebuilt and the view destroyed while the page still points to
    // it.
    parrentComment = from;
    if (commentView) commentView->Init(opened);
    if (container)
        for (size_t i = 1; i < container->childCount(); ++i)
            engine::destroy(*container->child(i));
    replies_.clear();
    object().setActive(true);
    SocketConnector* api = Api();
    if (!api) return;
    engine::Ref<CommentPage> self(this);
    const int parentId = opened.id;
    api->GetSubcomments(storyId, opened.id, [self, parentId](const SocketConnector::Comments& replies) {
        if (!self || self->comment.id != parentId) return; // another thread opened since
        for (const auto& reply : replies)
            self->AddReply(reply);
    });
}

// Serves both the replies loaded with the thread and the one the player has just sent. The copy
// has to be activated because its template is kept inactive.
void CommentPage::AddReply(const StoryModel::Comment& reply) {
    if (!replyTemplate || !container) return;
    engine::Object& o = engine::instantiate(*replyTemplate, container.get());
    o.setActive(true);
    o.setLocalScale({1, 1, 1});
    SubCommentView* view = o.getComponent<SubCommentView>();
    if (!view) return;
    engine::Ref<CommentPage> self(this);
    view->Init(reply, [self](const std::string& text) {
        if (self) self->OpenInput(text);
    });
    replies_.emplace_back(view);
}

void CommentPage::AddSubComment() {
    SocketConnector* api = Api();
    if (!api || !input) return;
    // Copied before the input is emptied below; the new reply appears when the server's answer
    // brings it back as a full comment.
    const std::string text = input->text();
    if (text.empty()) return;
    engine::Ref<CommentPage> self(this);
    api->AddSubComment(comment.id, text, [self](const StoryModel::Comment& reply) {
        if (!self) return;
        self->AddReply(reply);
        if (self->parrentComment) self->parrentComment->UpdateSubcommentsCount();
    });
    input->setText("");
}

void CommentPage::OpenInput(const std::string& text) {
    if (inputGO) inputGO->setActive(true);
    if (!input) return;
    // The text is set before the input is activated, so editing starts on the new text rather than
    // on what was left there.
    input->setText(text);
    input->activate();
}

void CommentPage::Close() {
    object().setActive(false);
}

// ---- the comments screen

void CommentController::Init(int story) {
    storyId = story;
    // The thread page may belong to the story shown before, and its parent view is among those
    // destroyed next.
    if (commentPage) commentPage->object().setActive(false);
    for (auto& view : commentViews)
        if (view) engine::destroy(view->object());
    commentViews.clear();
    SocketConnector* api = Api();
    if (!api) return;
    engine::Ref<CommentController> self(this);
    api->GetComments(story, [self](const SocketConnector::Comments& comments) {
        if (!self) return;
        // A parent_id of -1 marks a top-level comment. Parents -1, 12, -1 give two views; the
        // reply to 12 is left for that comment's thread page.
        for (const auto& comment : comments)
            if (comment.parent_id == -1) self->AddView(comment);
    });
}

// Used for the loaded list and for a comment just sent, which therefore goes to the end of the
// list.
void CommentController::AddView(const StoryModel::Comment& comment) {
    if (!commentTemplate || !container) return;
    engine::Object& o = engine::instantiate(*commentTemplate, container.get());
    o.setActive(true);
    o.setLocalScale({1, 1, 1});
    CommentView* view = o.getComponent<CommentView>();
    if (!view) return;
    engine::Ref<CommentController> self(this);
    view->Init(comment, [self](const StoryModel::Comment& opened, CommentView& from) {
        if (self) self->OpenCommentPage(opened, from);
    });
    commentViews.emplace_back(view);
}

void CommentController::AddComment() {
    SocketConnector* api = Api();
    if (!api || !input) return;
    const std::string text = input->text();
    if (text.empty()) return;
    engine::Ref<CommentController> self(this);
    api->AddComment(storyId, text, [self](const StoryModel::Comment& comment) {
        if (self) self->AddView(comment);
    });
    input->setText("");
}

// The page gets the controller's story id for its reply request and the tapped view for the later
// count refresh.
void CommentController::OpenCommentPage(const StoryModel::Comment& comment, CommentView& view) {
    if (commentPage) commentPage->Init(storyId, comment, &view);
}

void CommentController::Close() {
    // The whole screen is destroyed, unlike the thread page, which is just hidden so that it can
    // be opened again.
    engine::destroy(object());
}
