/*
 * Builds the chapter picker from the player's reading record and writes the choice back to it.
 * ChapterList::Init makes the rows and gives each a callback; a tap passes ChapterRow::OnSelect,
 * which filters it, and reaches ChapterList::OnSelect, which saves, notifies the owner and hides
 * the list.
 */
#include "chat/ChapterList.h"

#include "chat/ModuleC.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"

void ChapterRow::awake() {
    if (auto* button = getComponent<engine::Button>()) {
        engine::Ref<ChapterRow> self(this);
        button->onClick().add(*this, [self] {
            if (self) self->OnSelect();
        });
    }
}

void ChapterRow::Init(bool unlocked, bool selected, int chapterNumber, bool isLast,
                      std::function<void(int)> onSelect) {
    _unlocked = unlocked;
    _selected = selected;
    _chapterNumber = chapterNumber;
    _onSelect = std::move(onSelect);
    if (lockImage) lockImage->setActive(!unlocked);
    if (underline) underline->setActive(!isLast);
    if (text) {
        // Selected wins over unlocked, so the current chapter has its own colour.
        text->setColor(selected ? selectedColor : unlocked ? unlockedColor : locedColor);
        text->setText(Localiz::G("chat_chapter", {chapterNumber}));
    }
}

void ChapterRow::OnSelect() {
    // Locked rows and the row already current ignore taps.
    if (_unlocked && !_selected && _onSelect) _onSelect(_chapterNumber);
}

void ChapterList::Init(const std::vector<StoryModel::ChapterTableData>& chapters, int storyId,
                       std::function<void()> onSelect) {
    _storyId = storyId;
    _onSelect = std::move(onSelect);
    for (auto& row : rows_)
        if (row) engine::destroy(row->object());
    rows_.clear();
    const ChatStories::ReadingStory* rs = ModuleC::ReadingRecord(storyId);
    // Without a reading record, chapter 1 is current and the only one unlocked.
    const int current = rs ? rs->currentChapter : 1;
    const int unlockedCount = rs ? rs->unlockedCount : 1;
    engine::Ref<ChapterList> self(this);
    const int count = static_cast<int>(chapters.size());
    // Numbers come from the position in the list. With five chapters, unlockedCount 3 and current
    // 2, rows 1 and 3 can be picked, 2 is highlighted, and 4 and 5 are locked.
    for (int n = 1; n <= count; ++n) {
        if (!rowTemplate || !container) break;
        engine::Object& o = engine::instantiate(*rowTemplate, container.get());
        o.setActive(true);
        ChapterRow* row = o.getComponent<ChapterRow>();
        if (!row) continue;
        row->Init(unlockedCount >= n, current == n, n, n == count, [self](int chapter) {
            if (self) self->OnSelect(chapter);
        });
        rows_.emplace_back(row);
    }
    if (chapterCount) chapterCount->setText(Localiz::G("chat_chapters_count", {count}));
}

void ChapterList::OnSelect(int chapterNumber) {
    if (ChatStories::ReadingStory* rs = ModuleC::ReadingRecord(_storyId)) {
        // The record is changed and saved before _onSelect runs, so the owner's callback already
        // sees the new chapter.
        rs->currentChapter = chapterNumber;
        rs->bookmark = 0;
        SLS::Save();
    }
    if (_onSelect) _onSelect();
    object().setActive(false);
}

void ChapterList::Close() {
    object().setActive(false);
}
