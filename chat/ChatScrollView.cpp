/*
 * Reveals a chapter's replicas one after another in a scrolling list, with counter as the index of
 * the next one. Init clears the view and replays lines up to the saved bookmark; after that each
 * click goes through NextReplica, which adds a line or, past the last one, the chapter's end. In
 * windowed mode only lines near the view have objects: window_ holds the heights, replicasViewList
 * keeps an empty slot for each absent line, and the layout group's padding fills their space. The
 * editing methods (Delete, Edit, UpdateList, UpdateView) work on the same list of views.
 */
#include "chat/ChatScrollView.h"

#include "chat/EndBlock.h"
#include "chat/ModuleC.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/LayoutScheduler.h"
#include "engine/ui/ObjectLayoutItem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Extensions.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>

void ScrollView::awake() {
    scrollRect_ = getComponent<engine::ScrollView>();
    clickNotDrug_ = getComponent<OnClickNotDrug>();
    if (clickNotDrug_) {
        // With loadAll the whole chapter is revealed by RevealAll, so taps have nothing to add.
        clickNotDrug_->Enable = !loadAll;
        engine::Ref<ScrollView> self(this);
        clickNotDrug_->onClickEvent.add(*this, [self] {
            if (self) self->NextReplica();
        });
    }
}

// Looked up at each use instead of being kept: the records sit in a vector, and a stored pointer
// would dangle once it grows. The result can be null, so callers check it.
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
    // Stopping the routine midway leaves its scrolling flag set, and NextReplica would then ignore
    // every tap, so the flag is cleared by hand. UpdateView does the same.
    scroll_.stop();
    scrolling = false;
    CrearView();
    if (clickToStartText) clickToStartText->setActive(true);
    if (curtain) curtain->setActive(true);
    // A preview shows no line here and touches no progress; it only leaves an empty view with the
    // chapter data set.
    if (previewMode) {
        if (callback) callback();
        if (curtain) curtain->setActive(false);
        return;
    }
    // Restoring: lines 0 to the bookmark at once, then the view sits at the bottom.
    replicasViewList.clear();
    const ChatStories::ReadingStory* rs = readingStory();
    const int bookmark = rs ? rs->bookmark : 0;
    // While this is set, adding a line does not save, jump or lay out the list, and in windowed
    // mode the line is only measured. That work is done once, after the loop.
    restoring_ = true;
    for (int i = 0; i <= bookmark; ++i)
        NextReplica(true);
    restoring_ = false;
    for (auto& [source, probe] : probes_)
        if (probe) engine::destroy(*probe);
    probes_.clear();
    if (windowed() && window_.size() > 0 && scrollRect_) {
        // The view opens at the bottom: the lines from there up to one view height above it.
        const float view = scrollRect_->viewBounds().h, height = window_.contentHeight();
        // With content 5000 high and a view of 800, top is 4200 and the lines reaching into 3400
        // to 5000 are made. Content shorter than the view gives top 0.
        const float top = std::max(0.f, height - view);
        ShowRange(window_.overlapping(top - view, height), true);
    }
    if (container) {
        // The layout has to be current before the jump, since the scroll position is relative to
        // the content's height.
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
    // ShowEnd moves counter to count + 1, so the end is shown once and later taps stop here.
    if (counter > count) return;
    if (counter < count) {
        if (readingMode()) {
            if (ChatStories::ReadingStory* rs = readingStory()) {
                // Counter has not advanced yet, so the bookmark is the index of the line being
                // revealed now, which is what the inclusive loop in Init expects.
                rs->bookmark = counter;
                if (!restoring_) SLS::Save();
            }
        }
        // Must be read before the line is added: SmoothScroll takes the growth since then as the
        // distance to cover.
        const float before = scrollRect_ && !instaScroll ? ContentHeight() : 0;
        Add(ChapterData.replicas[counter], counter);
        if (instaScroll) {
            if (!restoring_) JumpToBottom(); // a restore jumps once, after its last line
        } else {
            // The scrolling flag is raised only at the end of the frame, so a second tap in the
            // same frame gets this far. Its routine replaces the first, and the two never drive
            // the position together.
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
        if (windowed()) {
            if (restoring_) {
                // The line needs a layout pass before its preferred height (axis 1 is the vertical
                // one) can be recorded.
                engine::rebuildLayoutNow(line);
                window_.push(engine::resolvedLayoutValue(line, engine::LayoutProperty::Preferred, 1));
                line.setActive(false); // shown by the restore's range when near the bottom
            } else {
                ShowNewLast();
            }
        }
    }
    if (endBlock) endBlock->object().setActive(true);
    if (!previewMode) {
        ChatStories::ReadingStory* rs = readingStory();
        if (rs) {
            // The wait start is taken once per story, at the first chapter end ever reached.
            if (rs->endTime <= 0) rs->endTime = Extensions::InSeconds(engine::DateTime::now());
            if (endBlock) endBlock->Init(this, rs->endTime, ChapterNumber);
            // The maximum keeps progress when an earlier chapter is read again: ending chapter 2
            // after chapter 5 leaves 5.
            rs->lastEndedChapter = std::max(rs->lastEndedChapter, ChapterNumber);
            SLS::Save();
        }
    }
    ++counter;
    if (container) engine::rebuildLayoutNow(*container);
    if (windowed() && endLineView_ && !restoring_)
        window_.setHeight(window_.size() - 1, engine::RectTransform(*endLineView_).height());
}

// Author 0 is the narration, 1 the main hero and any other id a further hero; any type but "image"
// counts as text. The result is null when that template is not set, so callers check it.
const engine::Object* ScrollView::TemplateFor(const Replica& replica) const {
    const bool image = replica.type == "image";
    if (replica.author == 0) return image ? norrationImageReplica.get() : norrationTextReplica.get();
    if (replica.author == 1) return image ? mainImageReplica.get() : mainTextReplica.get();
    return image ? secondaryImageReplica.get() : secondaryTextReplica.get();
}

// Builds the object for one replica as the container's last child; the caller then moves it into
// place. The hero is null when there is no story container.
engine::Object& ScrollView::MakeLine(const engine::Object& source, const Replica& replica, int index,
                                     bool fade) {
    StoryContainer* stories = StoryContainer::Main;
    const StoryModel::Data::Hero* hero = stories ? stories->GetHero(replica.author) : nullptr;
    engine::Object& view = engine::instantiate(source, container.get());
    view.setActive(true);
    ReplicaView* line = view.getComponent<ReplicaView>();
    if (line) line->Init(index, replica, hero, fullscreenImage.get(), !loadAll);
    // A line brought back into view was seen whole before.
    if (!fade)
        if (Curtain* curtain = view.getComponent<Curtain>()) curtain->Open(false);
    return view;
}

void ScrollView::Add(const Replica& replica, int siblingIndex) {
    const engine::Object* source = TemplateFor(replica);
    if (!source || !container) return;
    if (windowed()) {
        // The reader only ever adds the next line, at the end.
        if (restoring_) {
            window_.push(MeasureLine(*source, replica));
            // The empty slot keeps replicasViewList and window_ in step, so that one index means
            // the same line in both. ShowRange fills it when the line comes near the view.
            replicasViewList.emplace_back();
            ++counter;
            return;
        }
        replicasViewList.emplace_back();
        // The height is known only after the line is made and laid out, so it enters as 0 and is
        // corrected below. The padding set in between is still right, because what lies under the
        // last item does not depend on its height.
        window_.push(0);
        ShowNewLast();
        ++counter;
        engine::calculateLayoutInput(*container);
        engine::rebuildLayoutNow(*container);
        if (engine::Object* view = ItemObject(window_.size() - 1))
            window_.setHeight(window_.size() - 1, engine::RectTransform(*view).height());
        return;
    }
    engine::Object& view = MakeLine(*source, replica, siblingIndex, true);
    ReplicaView* line = view.getComponent<ReplicaView>();
    // The list position is clamped to what exists: -1 inserts at the front, and 9 in a list of 4
    // appends.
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

// Returns the height a replica would have without making its line. One probe per template is
// filled again and again, so with TemplateFor's six templates a chapter of any length needs six
// probes at most.
float ScrollView::MeasureLine(const engine::Object& source, const Replica& replica) {
    // Probes live under the content for the restore only: destroyed at its end, they never
    // start, so they size like a line just made.
    engine::Object* probe = nullptr;
    for (auto& [from, made] : probes_)
        if (from == &source) probe = made.get();
    if (!probe) {
        probe = &engine::instantiate(source, container.get());
        probe->setActive(true);
        // Its parts take their widths, which no line's text changes.
        engine::rebuildLayoutNow(*probe);
        probes_.emplace_back(&source, probe);
    }
    StoryContainer* stories = StoryContainer::Main;
    if (ReplicaView* view = probe->getComponent<ReplicaView>())
        view->FillForMeasure(replica, stories ? stories->GetHero(replica.author) : nullptr);
    return engine::resolvedLayoutValue(*probe, engine::LayoutProperty::Preferred, 1);
}

void ScrollView::ResetWindow() {
    engine::VerticalLayoutGroup* group =
        container ? container->getComponent<engine::VerticalLayoutGroup>() : nullptr;
    // The group's own padding is read once. ShowRange later overwrites it with padding that stands
    // in for absent lines, and reading that back would add their space to the next chapter's list.
    if (group && !paddingKnown_) {
        padding_ = group->padding();
        paddingKnown_ = true;
    }
    if (group) group->setPadding(padding_);
    window_.reset(padding_.top, padding_.bottom, group ? group->spacing() : 0);
    shown_ = {};
}

// Maps a window index to its object: lines come first and the index just past them is the end
// line. Null means that the item has no object now, or that the index is out of range.
engine::Object* ScrollView::ItemObject(int item) const {
    if (item < 0) return nullptr;
    if (item < static_cast<int>(replicasViewList.size())) {
        ReplicaView* view = replicasViewList[static_cast<size_t>(item)].get();
        return view ? &view->object() : nullptr;
    }
    return item == static_cast<int>(replicasViewList.size()) ? endLineView_.get() : nullptr;
}

void ScrollView::ShowRange(ChatLineWindow::Range range, bool fade) {
    if (!container) return;
    const int lines = static_cast<int>(replicasViewList.size());
    for (int i = shown_.first; i <= shown_.last; ++i) {
        if (range.contains(i)) continue;
        if (i < lines) {
            if (ReplicaView* view = replicasViewList[static_cast<size_t>(i)].get())
                engine::destroy(view->object());
            replicasViewList[static_cast<size_t>(i)] = nullptr;
        } else if (endLineView_) {
            // The end line is only hidden, since it is not rebuilt from a replica as the other
            // lines are.
            endLineView_->setActive(false);
        }
    }
    // From the bottom up, so that each new line goes in just above the one after it.
    for (int i = range.last; i >= range.first; --i) {
        engine::Object* object = ItemObject(i);
        // An active object is already in place; a hidden end line goes on to be activated and
        // positioned.
        if (object && object->activeSelf()) continue;
        if (i < lines) {
            const Replica& replica = ChapterData.replicas[static_cast<size_t>(i)];
            const engine::Object* source = TemplateFor(replica);
            object = source ? &MakeLine(*source, replica, i, fade) : nullptr;
            replicasViewList[static_cast<size_t>(i)] = object ? object->getComponent<ReplicaView>() : nullptr;
        } else if (object) {
            object->setActive(true);
        }
        if (!object) continue;
        // Taking the index of the line below pushes that line down by one, which puts this one
        // directly above it.
        if (engine::Object* next = i < range.last ? ItemObject(i + 1) : nullptr)
            object->setSiblingIndex(next->siblingIndex());
        else
            object->setAsLastSibling();
    }
    shown_ = range;
    // Padding replaces the absent lines so nothing on screen shifts. For 100 lines of height 40,
    // spacing 10 and padding 20, showing 10..20 gives 520 above and 3970 below, out of 5030.
    if (auto* group = container->getComponent<engine::VerticalLayoutGroup>())
        group->setPadding(
            {padding_.left, padding_.right, window_.paddingTop(range), window_.paddingBottom(range)});
}

void ScrollView::ShowNewLast() {
    const int item = window_.size() - 1;
    const bool reaches = !shown_.empty() && shown_.last == item - 1;
    ShowRange({reaches ? shown_.first : item, item}, true);
}

void ScrollView::ShowNearView() {
    if (!scrollRect_ || window_.size() == 0 || restoring_) return;
    const engine::Rect view = scrollRect_->viewBounds(), content = scrollRect_->contentBounds();
    // Heights in window_ count down from the top of the content while y grows upwards, so the
    // view's offset is the difference of the two upper edges.
    const float top = content.yMax() - view.yMax();
    // One view height is kept on either side: at offset 2000 with a view of 800, lines reaching
    // into 1200 to 3600 have objects.
    const ChatLineWindow::Range near = window_.overlapping(top - view.h, top + 2 * view.h);
    // This is checked every frame, so the list is touched only when the range really changes.
    // Lines brought back appear without the fade.
    if (near != shown_) ShowRange(near, false);
}

void ScrollView::lateUpdate() {
    if (windowed()) ShowNearView();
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
    // Time is proportional to the growth: 200 gained at speed 10 takes 200 / 500 = 0.4. A speed of
    // 0 or less, or no growth, gives no positive duration, so the loop is skipped and the view
    // jumps.
    const double duration = scrollSpeed > 0 ? gained / (scrollSpeed * 50.0) : 0;
    const float p0 = scrollRect_ ? scrollRect_->verticalNormalizedPosition() : 0;
    double t = 0;
    while (t < duration) {
        t += engine().time().deltaTime();
        // The position falls linearly from p0 to 0, the bottom; the min keeps a long last frame
        // from overshooting.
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
    // CrearView leaves counter alone, so it is reset here before lines are added from the start.
    counter = 0;
    if (loadAll) {
        while (counter < static_cast<int>(ChapterData.replicas.size())) {
            NextReplica(true);
            // One line per frame spreads the cost of building a long chapter. The callback
            // therefore runs some frames after UpdateView has returned.
            co_await engine::nextFrame();
        }
        JumpToBottom();
    } else {
        NextReplica(false);
    }
    if (callback) callback();
}

// Views are matched to replicas by id, not by position, so this refreshes existing lines after
// their text or hero changed. A view whose id is no longer in the chapter is left as it is.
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

// Removes the selected line's view and steps counter back to match; ChapterData still holds the
// replica.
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
        // The erase has shifted the list, so the loop must not go on; ids are taken as unique.
        return;
    }
}

// The line is made anew rather than refilled, because a changed author or type can need another
// template. Its place is read before the delete, and Delete and Add together leave counter
// unchanged.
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
    // This also removes children that are not in the list, such as the end line and any probes, so
    // the references to them are dropped below.
    if (container) engine::destroyAllChildren(*container);
    replicasViewList.clear();
    endLineView_ = nullptr;
    probes_.clear();
    // Comes last to forget the old heights and give the group its own padding back, before lines
    // are added again.
    ResetWindow();
}
