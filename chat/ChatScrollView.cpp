#include "chat/ChatScrollView.h"

#include "chat/EndBlock.h"
#include "chat/ModuleC.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Extensions.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

void ScrollView::awake() {
    scrollRect_ = getComponent<engine::ScrollView>();
    clickNotDrug_ = getComponent<OnClickNotDrug>();
    if (clickNotDrug_) {
        clickNotDrug_->Enable = !loadAll;
        engine::Ref<ScrollView> self(this);
        clickNotDrug_->onClickEvent.add(*this, [self] {
            if (self) self->NextReplica();
        });
    }
}

ChatStories::ReadingStory* ScrollView::readingStory() const {
    return ModuleC::ReadingRecord(storyId);
}

void ScrollView::Init(int story, int chapterNumber, const StoryModel::ChapterData& chapterData,
                      Callback callback, bool preview) {
    ChapterNumber = chapterNumber;
    storyId = story;
    ChapterData = chapterData;
    previewMode = preview;
    counter = 0;
    scroll_.stop();
    scrolling = false;
    CrearView();
    if (clickToStartText) clickToStartText->setActive(true);
    if (curtain) curtain->setActive(true);
    if (previewMode) {
        if (callback) callback();
        if (curtain) curtain->setActive(false);
        return;
    }
    // Restoring: lines 0 to the bookmark at once, then the view sits at the bottom.
    replicasViewList.clear();
    const ChatStories::ReadingStory* rs = readingStory();
    const int bookmark = rs ? rs->bookmark : 0;
    restoring_ = true;
    for (int i = 0; i <= bookmark; ++i)
        NextReplica(true);
    restoring_ = false;
    if (container) {
        engine::calculateLayoutInput(*container);
        engine::rebuildLayoutNow(*container);
    }
    if (readingMode() && readingStory()) SLS::Save();
    JumpToBottom();
    if (callback) callback();
    if (curtain) curtain->setActive(false);
}

void ScrollView::NextReplica(bool instaScroll) {
    if (scrolling) return;
    if (clickToStartText) clickToStartText->setActive(false);
    const int count = static_cast<int>(ChapterData.replicas.size());
    if (counter > count) return;
    if (counter < count) {
        if (readingMode()) {
            if (ChatStories::ReadingStory* rs = readingStory()) {
                rs->bookmark = counter;
                if (!restoring_) SLS::Save();
            }
        }
        const float before = scrollRect_ ? ContentHeight() : 0;
        Add(ChapterData.replicas[counter], counter);
        if (instaScroll)
            JumpToBottom();
        else {
            scroll_.stop();
            scroll_ = startRoutine(SmoothScroll(before));
        }
        return;
    }
    ShowEnd();
}

void ScrollView::ShowEnd() {
    if (endLine && container) {
        engine::Object& line = engine::instantiate(*endLine, container.get());
        line.setActive(true);
        line.setAsLastSibling();
        endLineView_ = &line;
    }
    if (endBlock) endBlock->object().setActive(true);
    if (!previewMode) {
        ChatStories::ReadingStory* rs = readingStory();
        if (rs) {
            // The wait start is taken once per story, at the first chapter end ever reached.
            if (rs->endTime <= 0) rs->endTime = Extensions::InSeconds(engine::DateTime::now());
            if (endBlock) endBlock->Init(this, rs->endTime, ChapterNumber);
            rs->lastEndedChapter = std::max(rs->lastEndedChapter, ChapterNumber);
            SLS::Save();
        }
    }
    ++counter;
    if (container) engine::rebuildLayoutNow(*container);
}

const engine::Object* ScrollView::TemplateFor(const Replica& replica) const {
    const bool image = replica.type == "image";
    if (replica.author == 0) return image ? norrationImageReplica.get() : norrationTextReplica.get();
    if (replica.author == 1) return image ? mainImageReplica.get() : mainTextReplica.get();
    return image ? secondaryImageReplica.get() : secondaryTextReplica.get();
}

void ScrollView::Add(const Replica& replica, int siblingIndex) {
    const engine::Object* source = TemplateFor(replica);
    if (!source || !container) return;
    StoryContainer* stories = StoryContainer::Main;
    const StoryModel::Data::Hero* hero = stories ? stories->GetHero(replica.author) : nullptr;
    engine::Object& view = engine::instantiate(*source, container.get());
    view.setActive(true);
    ReplicaView* line = view.getComponent<ReplicaView>();
    if (line) line->Init(siblingIndex, replica, hero, fullscreenImage.get(), !loadAll);
    const size_t at = std::min(static_cast<size_t>(std::max(siblingIndex, 0)), replicasViewList.size());
    replicasViewList.insert(replicasViewList.begin() + static_cast<std::ptrdiff_t>(at),
                            engine::Ref<ReplicaView>(line));
    view.setSiblingIndex(static_cast<size_t>(std::max(siblingIndex, 0)));
    ++counter;
    if (restoring_) return;
    // The new height is needed in this frame for the scroll's duration.
    engine::calculateLayoutInput(*container);
    engine::rebuildLayoutNow(*container);
}

float ScrollView::ContentHeight() const {
    if (!scrollRect_ || !scrollRect_->content()) return 0;
    return engine::RectTransform(*scrollRect_->content()).height();
}

void ScrollView::JumpToBottom() {
    if (scrollRect_) scrollRect_->setVerticalNormalizedPosition(0);
}

engine::Routine ScrollView::SmoothScroll(float fromHeight) {
    co_await engine::endOfFrame();
    scrolling = true;
    const float gained = ContentHeight() - fromHeight;
    const double duration = scrollSpeed > 0 ? gained / (scrollSpeed * 50.0) : 0;
    const float p0 = scrollRect_ ? scrollRect_->verticalNormalizedPosition() : 0;
    double t = 0;
    while (t < duration) {
        t += engine().time().deltaTime();
        if (scrollRect_)
            scrollRect_->setVerticalNormalizedPosition(p0 *
                                                       static_cast<float>(1 - std::min(1.0, t / duration)));
        co_await engine::nextFrame();
    }
    JumpToBottom();
    scrolling = false;
}

void ScrollView::UpdateView(Callback callback) {
    CrearView();
    scroll_.stop();
    scrolling = false;
    startRoutine(RevealAll(std::move(callback)));
}

engine::Routine ScrollView::RevealAll(Callback callback) {
    replicasViewList.clear();
    counter = 0;
    if (loadAll) {
        while (counter < static_cast<int>(ChapterData.replicas.size())) {
            NextReplica(true);
            co_await engine::nextFrame();
        }
        JumpToBottom();
    } else {
        NextReplica(false);
    }
    if (callback) callback();
}

void ScrollView::UpdateList() {
    for (size_t i = 0; i < replicasViewList.size(); ++i) {
        ReplicaView* view = replicasViewList[i].get();
        if (!view) continue;
        for (const Replica& r : ChapterData.replicas) {
            if (r.id != view->replica().id) continue;
            StoryContainer* stories = StoryContainer::Main;
            view->UpdateReplica(static_cast<int>(i), r, stories ? stories->GetHero(r.author) : nullptr);
            break;
        }
    }
}

ReplicaView* ScrollView::SelectedReplicaView() const {
    if (SelectedReplicaIndex < 0 || SelectedReplicaIndex >= static_cast<int>(replicasViewList.size()))
        return nullptr;
    return replicasViewList[static_cast<size_t>(SelectedReplicaIndex)].get();
}

void ScrollView::Delete() {
    ReplicaView* view = SelectedReplicaView();
    if (!view) return;
    replicasViewList.erase(replicasViewList.begin() + SelectedReplicaIndex);
    engine::destroy(view->object());
    --counter;
}

void ScrollView::Delete(int replicaId) {
    for (size_t i = 0; i < replicasViewList.size(); ++i) {
        ReplicaView* view = replicasViewList[i].get();
        if (!view || view->replica().id != replicaId) continue;
        replicasViewList.erase(replicasViewList.begin() + static_cast<std::ptrdiff_t>(i));
        engine::destroy(view->object());
        --counter;
        return;
    }
}

void ScrollView::Edit(const Replica& newReplica) {
    ReplicaView* view = SelectedReplicaView();
    if (!view) return;
    const int place = static_cast<int>(view->object().siblingIndex());
    Delete();
    Add(newReplica, place);
}

void ScrollView::UnselectAll() {
    for (auto& view : replicasViewList)
        if (view) view->Unselect();
}

void ScrollView::CrearView() {
    for (auto& view : replicasViewList)
        if (view) engine::destroy(view->object());
    if (container) engine::destroyAllChildren(*container);
    replicasViewList.clear();
    endLineView_ = nullptr;
}
