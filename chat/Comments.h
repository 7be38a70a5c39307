#pragma once
// A chat story's comments in threads of two levels: the comments screen lists the top-level
// comments with an input for a new one; a tap on a comment opens its thread page, which
// shows the comment on top and its replies with an input for a new reply. Each comment and
// reply shows its writer's picture and name, a relative date, the text and the likes; the
// player likes it, deletes their own or reports another's.
#include "chat/MyCanvasGroup.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextElement.h"

#include <functional>
#include <string>
#include <vector>

class CommentView;

// What a comment and a reply share: the writer, the date, the text and the likes.
class CommentRow : public engine::Component {
  public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::TextElement> nameText;
    engine::Ref<engine::TextElement> dateText;
    engine::Ref<engine::TextElement> messageText;
    engine::Ref<engine::TextElement> likesText;
    engine::Ref<engine::Image> likeIcon;
    engine::Color likesColor{0.91f, 0.345f, 0.498f, 1};
    engine::Color inactiveColor{0.75f, 0.70f, 0.84f, 1};
    engine::Ref<MyCanvasGroup> myCanvasGroup;

    const StoryModel::Comment& comment() const { return _comment; }
    bool Liked() const;

    // Flips the player's like (no request is sent).
    void SetLike();
    // Delete for the player's own, report for another's, in the bottom menu.
    void OpenMoreMenu();
    void DeleteComment();
    void ReportComment();

  protected:
    // Picture, name (from the writer's author record), date, text, like icon and count.
    void Fill(const StoryModel::Comment& comment);
    StoryModel::Comment _comment;

    template <class V> void rowFields(V& v) {
        v("image", image);
        v("nameText", nameText);
        v("dateText", dateText);
        v("messageText", messageText);
        v("likesText", likesText);
        v("likeIcon", likeIcon);
        v("likesColor", likesColor);
        v("inactiveColor", inactiveColor);
        v("myCanvasGroup", myCanvasGroup);
    }
};

class CommentView : public CommentRow {
  public:
    using OpenAction = std::function<void(const StoryModel::Comment&, CommentView&)>;

    engine::Ref<engine::TextElement> commentText; // the reply count
    engine::Ref<engine::Object> lickesGO;
    engine::Ref<engine::Object> subCommentsGO;

    // In the list: opens the thread on a tap.
    void Init(const StoryModel::Comment& comment, OpenAction onOpen);
    // At the top of a thread page: no open action, no reply count.
    void Init(const StoryModel::Comment& comment);
    void UpdateSubcommentsCount();
    void OpenComment();

    template <class V> void fields(V& v) {
        rowFields(v);
        v("commentText", commentText);
        v("lickesGO", lickesGO);
        v("subCommentsGO", subCommentsGO);
    }
    template <class M> static void methods(M& m) {
        m("SetLike", &CommentView::SetLike);
        m("OpenComment", &CommentView::OpenComment);
        m("OpenMoreMenu", &CommentView::OpenMoreMenu);
    }

  private:
    OpenAction _onOpen;
};

class SubCommentView : public CommentRow {
  public:
    using ReplayAction = std::function<void(const std::string& text)>;

    void Init(const StoryModel::Comment& subComment, ReplayAction onReplay);
    // Opens the thread's input, empty.
    void Replay();

    template <class V> void fields(V& v) { rowFields(v); }
    template <class M> static void methods(M& m) {
        m("SetLike", &SubCommentView::SetLike);
        m("Replay", &SubCommentView::Replay);
        m("OpenMoreMenu", &SubCommentView::OpenMoreMenu);
    }

  private:
    ReplayAction _onReplay;
};

class CommentPage : public engine::Component {
  public:
    engine::Ref<CommentView> commentView;
    engine::Ref<engine::Object> replyTemplate; // kept inactive
    engine::Ref<engine::Object> container;     // its first child stays
    engine::Ref<engine::InputField> input;
    engine::Ref<engine::Object> inputGO;
    StoryModel::Comment comment;
    engine::Ref<CommentView> parrentComment;

    void Init(int storyId, const StoryModel::Comment& opened, CommentView* from);
    void AddSubComment();
    void OpenInput(const std::string& text);
    // Back to the comments screen.
    void Close();

    const std::vector<engine::Ref<SubCommentView>>& replies() const { return replies_; }

    template <class V> void fields(V& v) {
        v("commentView", commentView);
        v("replyTemplate", replyTemplate);
        v("container", container);
        v("input", input);
        v("inputGO", inputGO);
    }
    template <class M> static void methods(M& m) {
        m("AddSubComment", &CommentPage::AddSubComment);
        m("Close", &CommentPage::Close);
    }

  private:
    void AddReply(const StoryModel::Comment& reply);
    int storyId_ = 0;
    std::vector<engine::Ref<SubCommentView>> replies_;
};

class CommentController : public engine::Component {
  public:
    engine::Ref<CommentPage> commentPage;
    engine::Ref<engine::Object> commentTemplate; // kept inactive
    engine::Ref<engine::Object> container;
    engine::Ref<engine::InputField> input;
    int storyId = 0;
    std::vector<engine::Ref<CommentView>> commentViews;

    void Init(int story);
    void AddComment();
    void OpenCommentPage(const StoryModel::Comment& comment, CommentView& view);
    void Close();

    template <class V> void fields(V& v) {
        v("commentPage", commentPage);
        v("commentTemplate", commentTemplate);
        v("container", container);
        v("input", input);
    }
    template <class M> static void methods(M& m) {
        m("AddComment", &CommentController::AddComment);
        m("Close", &CommentController::Close);
    }

  private:
    void AddView(const StoryModel::Comment& comment);
};

ENGINE_REGISTER_COMPONENT(CommentView, engine::Component, "CommentView");
ENGINE_REGISTER_COMPONENT(SubCommentView, engine::Component, "SubCommentView");
ENGINE_REGISTER_COMPONENT(CommentPage, engine::Component, "CommentPage");
ENGINE_REGISTER_COMPONENT(CommentController, engine::Component, "CommentController");
