#pragma once
// The chat view of the reader (and of the chapter editor): the chapter's lines appear one
// per tap that is not a drag, each fading in while the view scrolls smoothly down to it.
// In reading mode the position is saved after every tap as the story's bookmark and
// restored at once when the chapter is opened again; after the last line a tap shows the
// end line and the end block. `loadAll` (editor) shows every line at once; `previewMode`
// saves nothing.
#include "chat/ChatLineWindow.h"
#include "chat/EndBlock.h"
#include "chat/ReplicaViews.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutAlgorithms.h"
#include "engine/ui/ScrollView.h"
#include "foundation/PressFeedback.h"

#include <functional>
#include <vector>

namespace ChatStories {
struct ReadingStory;
}

class ScrollView : public engine::Component {
  public:
    using Callback = std::function<void()>;
    using Replica = StoryModel::ChapterData::Replica;

    // Line templates, kept inactive inside the reader's template.
    engine::Ref<engine::Object> mainTextReplica, secondaryTextReplica, norrationTextReplica;
    engine::Ref<engine::Object> mainImageReplica, secondaryImageReplica, norrationImageReplica;
    engine::Ref<engine::Object> clickToStartText;
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> endLine;
    engine::Ref<EndBlock> endBlock;
    engine::Ref<FullscreenImage> fullscreenImage;
    engine::Ref<engine::Object> curtain;
    bool loadAll = false;
    float scrollSpeed = 10;
    bool previewMode = false;

    StoryModel::ChapterData ChapterData;
    int ChapterNumber = 0;
    int storyId = 0;
    int SelectedReplicaIndex = 0;
    // One per line shown; in the reader, null while the line is far from the view.
    std::vector<engine::Ref<ReplicaView>> replicasViewList;
    int counter = 0;
    bool scrolling = false;

    void Init(int storyId, int chapterNumber, const StoryModel::ChapterData& chapterData, Callback callback,
              bool previewMode);
    // What a tap on the chat area calls.
    void NextReplica() { NextReplica(false); }
    void NextReplica(bool instaScroll);

    // Editor operations.
    void Add(const Replica& replica, int siblingIndex);
    void Delete();
    void Delete(int replicaId);
    void Edit(const Replica& newReplica);
    void UpdateView(Callback callback);
    void UpdateList();
    void UnselectAll();
    ReplicaView* SelectedReplicaView() const;
    void CrearView();

    engine::ScrollView* scrollArea() const { return scrollRect_.get(); }
    // The end line made for the chapter, or none.
    engine::Object* endLineView() const { return endLineView_.get(); }

    void awake() override;
    void lateUpdate() override;

    template <class V> void fields(V& v) {
        v("mainTextReplica", mainTextReplica);
        v("secondaryTextReplica", secondaryTextReplica);
        v("norrationTextReplica", norrationTextReplica);
        v("mainImageReplica", mainImageReplica);
        v("secondaryImageReplica", secondaryImageReplica);
        v("norrationImageReplica", norrationImageReplica);
        v("clickToStartText", clickToStartText);
        v("container", container);
        v("endLine", endLine);
        v("endBlock", endBlock);
        v("fullscreenImage", fullscreenImage);
        v("curtain", curtain);
        v("loadAll", loadAll);
        v("scrollSpeed", scrollSpeed);
        v("previewMode", previewMode);
    }
    template <class M> static void methods(M& m) {
        m("NextReplica", static_cast<void (ScrollView::*)()>(&ScrollView::NextReplica));
    }

  private:
    bool readingMode() const { return !loadAll && !previewMode; }
    ChatStories::ReadingStory* readingStory() const;
    const engine::Object* TemplateFor(const Replica& replica) const;
    engine::Object& MakeLine(const engine::Object& source, const Replica& replica, int index, bool fade);
    float ContentHeight() const;
    void JumpToBottom();
    void ShowEnd();
    engine::Routine SmoothScroll(float fromHeight);
    engine::Routine RevealAll(Callback callback);

    engine::Ref<engine::ScrollView> scrollRect_;
    engine::Ref<OnClickNotDrug> clickNotDrug_;
    engine::Ref<engine::Object> endLineView_;
    engine::RoutineHandle scroll_;

    // The reader keeps in its content only the lines near the view, and the content's padding
    // stands in for the others (a long chat would lay out and draw thousands every frame);
    // the editor shows every line.
    bool windowed() const { return !loadAll; }
    void ResetWindow();
    // The line's object, or the end line's after the last line.
    engine::Object* ItemObject(int item) const;
    // Lays out `range` in the content and lets go of the other lines.
    void ShowRange(ChatLineWindow::Range range, bool fade);
    // The range for the view where it stands, one view height around it.
    void ShowNearView();
    // Adds the new last item to those shown when they reach down to it, else shows it alone.
    void ShowNewLast();
    // The height a line will take, from a probe of its template filled with its texts.
    float MeasureLine(const engine::Object& source, const Replica& replica);
    ChatLineWindow window_;
    ChatLineWindow::Range shown_;
    engine::LayoutPadding padding_;
    bool paddingKnown_ = false;
    std::vector<std::pair<const engine::Object*, engine::Ref<engine::Object>>> probes_;
    // Lines restored at once are laid out and saved once, after the last of them.
    bool restoring_ = false;
};

ENGINE_REGISTER_COMPONENT(ScrollView, engine::Component, "ChatScrollView");
