/*
 * Drives a chapter row on the author's page. Init stores the chapter and its status, and
 * SetupWithStatus turns the status into a label, a colour and a set of buttons through the kLooks
 * table. Editing and reading first load the chapter into StoryContainer; sending, pulling back and
 * deleting go through SocketConnector. Answers may come after the row has gone or been given
 * another chapter, so callbacks test the row, and those that change its status also compare story
 * and chapter.
 */
#include "chat/ChapterView.h"

#include "chat/DialogMenu.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "chat/StoryContainer.h"
#include "chat/StoryInfo.h"
#include "chat/Tost.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/CoroutineTemplate.h"
#include "foundation/Extensions.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"

#include <algorithm>

namespace {

void Toast(const std::string& text) {
    if (Tost* toast = Tost::Instance.get()) toast->Show(text);
}
void Spinner(bool on) {
    if (LoadingView* loading = LoadingView::Instance()) on ? loading->Show() : loading->Hide();
}
void SetShown(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}

// What the row looks like in one status. The colour is a pointer to member, so the table can be
// constant while each row uses its own colours.
struct StatusLook {
    const char* status;
    const char* label;
    engine::Color ChapterView::*color;
    bool edit, pushBack, release, remove, feedback, read;
};

// The flags follow the order edit, pushBack, release, remove, feedback, read. Thus Writing shows
// all but pushBack and feedback, InModeration only pushBack and read, Released none, and Rework
// all but pushBack.
constexpr StatusLook kLooks[] = {
    {StoryModel::Status::Writing, "chat_status_writing", &ChapterView::writingColor, true, false, true, true,
     false, true},
    {StoryModel::Status::InModeration, "chat_status_in_moderation", &ChapterView::inModeratinColor, false,
     true, false, false, false, true},
    {StoryModel::Status::Released, "chat_status_reliased", &ChapterView::releasedColor, false, false, false,
     false, false, false},
    {StoryModel::Status::Rework, "chat_status_rework", &ChapterView::reworkColor, true, false, true, true,
     true, true},
};

} // namespace

int ChapterView::StoryId() const {
    // Gives 0 when the page is not set or no longer there.
    return storyInfo ? storyInfo->storyId : 0;
}

void ChapterView::Init(StoryInfo& info, int number, const StoryModel::ChapterData& chapterData,
                       const std::string& rowStatus, bool haveMainChar) {
    storyInfo = &info;
    chapterNumber = number;
    chapter = chapterData;
    status = rowStatus;
    if (chapterNameText) chapterNameText->setText(Localiz::G("chat_chapter", {number}));
    int heroes = static_cast<int>(chapter.heroesIds.size());
    // Four hero ids without a named main hero are shown as 3.
    if (!haveMainChar) --heroes; // the main hero has no name yet
    if (charachtersText) charachtersText->setText(std::to_string(heroes));
    if (replicaText) replicaText->setText(std::to_string(chapter.replicas.size()));
    if (dateText) dateText->setText(Extensions::ToFormatedDateTime(chapter.writingDate));
    SetupWithStatus(rowStatus);
}

// A status absent from kLooks is still stored, but the buttons, colour and label stay as they
// were.
void ChapterView::SetupWithStatus(const std::string& newStatus) {
    status = newStatus;
    for (const StatusLook& look : kLooks) {
        if (newStatus != look.status) continue;
        SetShown(editButton, look.edit);
        SetShown(pushBackButton, look.pushBack);
        SetShown(releaseButton, look.release);
        SetShown(deleteButton, look.remove);
        SetShown(feedbackButton, look.feedback);
        SetShown(readButton, look.read);
        if (statusImage) statusImage->setColor(this->*look.color);
        if (statusText) statusText->setText(Localiz::G(look.label));
        return;
    }
}

void ChapterView::OnOpenMenu() {
    if (status != StoryModel::Status::Released) SetShown(menu, true);
}

void ChapterView::OnCloseMenu() {
    SetShown(menu, false);
}

void ChapterView::AfterChapterLoads(std::function<void()> action) {
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    engine::Ref<ChapterView> self(this);
    // The loaded data is not passed on; the action works from what StoryContainer and the row
    // hold. The spinner raised here is not lowered by this method.
    stories->LoadChapter(chapterNumber, [self, action](const StoryModel::ChapterData&) {
        if (!self) return;
        Spinner(true);
        CoroutineTemplate::DoAfterNextFrameCoroutine(*self, action);
    });
}

void ChapterView::OnEdit() {
    engine::Ref<ChapterView> self(this);
    AfterChapterLoads([self] {
        ModuleC* module = ModuleC::Instance.get();
        if (!self || !module || !self->storyInfo) return;
        // Held separately from the row, so that the callback can still destroy the page if the row
        // is gone.
        engine::Ref<StoryInfo> page = self->storyInfo;
        module->OpenConstuctor(self->StoryId(), self->chapterNumber, [self, page] {
            if (self) self->OnCloseMenu();
            Spinner(false);
            if (page) engine::destroy(page->object());
        });
        // The callback destroys the page, so it is tested again before it is moved.
        if (!page) return;
        engine::Object* parent = page->object().parent();
        OwnDebug::Log("transform.parent.childCount " + std::to_string(parent ? parent->childCount() : 0), 0);
        // On top while the editor loads.
        page->object().setAsLastSibling();
    });
}

void ChapterView::Release() {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    const int storyId = StoryId();
    // The first chapter has no predecessor to wait for.
    if (chapterNumber < 2) {
        SendChapter(storyId);
        return;
    }
    engine::Ref<ChapterView> self(this);
    api->GetChaptersTableData(storyId, false, [self, storyId](const SocketConnector::ChapterRows& rows) {
        if (!self) return;
        auto previous = std::find_if(rows.begin(), rows.end(), [&](const StoryModel::ChapterTableData& r) {
            return r.chapter_number == self->chapterNumber - 1;
        });
        // The previous chapter must exist and have left the author's hands: chapter 3 can go while
        // chapter 2 is in moderation or released, but not while it is being written or reworked.
        if (previous == rows.end() || previous->status == StoryModel::Status::Writing ||
            previous->status == StoryModel::Status::Rework) {
            Toast(Localiz::G("chat_send_previous_chapter"));
            return;
        }
        self->SendChapter(storyId);
    });
}

void ChapterView::SendChapter(int storyId) {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    Spinner(true);
    engine::Ref<ChapterView> self(this);
    // Copied so that both requests name the same chapter, even if the row changes or disappears
    // between them.
    const int number = chapterNumber;
    api->CheckChapter(storyId, number, [self, storyId, number](bool passed, const std::string& message) {
        // A failed check shows the message it came with and leaves the status alone, so the
        // chapter can be sent again.
        if (!passed) {
            Spinner(false);
            Toast(message);
            OwnDebug::LogColor("CheckChapter " + message, OwnDebug::red);
            return;
        }
        SocketConnector* api = SocketConnector::Instance;
        if (!api) return Spinner(false);
        api->ReleaseChapter(storyId, number, [self](int answeredStory, int answeredChapter) {
            // Lowered before the row is tested; otherwise a row that has gone would leave the
            // spinner up.
            Spinner(false);
            if (!self || answeredStory != self->StoryId() || answeredChapter != self->chapterNumber) return;
            self->SetupWithStatus(StoryModel::Status::InModeration);
            Toast(Localiz::G("chat_chapter_sended"));
        });
    });
}

void ChapterView::PushBack() {
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<ChapterView> self(this);
    api->PushBackChapter(StoryId(), chapterNumber, [self](int answeredStory, int answeredChapter) {
        // The status changes only on an answer for this very chapter, not when the request is
        // sent.
        if (!self || answeredStory != self->StoryId() || answeredChapter != self->chapterNumber) return;
        self->SetupWithStatus(StoryModel::Status::Writing);
        Toast(Localiz::G("chat_chapter_returned"));
    });
}

void ChapterView::OnDeleteChapter() {
    DialogMenu* dialog = DialogMenu::Instance.get();
    if (!dialog) return;
    engine::Ref<ChapterView> self(this);
    dialog->Open(
        Localiz::G("chat_confirm_chapter_delete"),
        [self] {
            if (self) self->DeleteChapter();
        },
        [self] {
            if (self) self->CloseDialog();
        });
}

void ChapterView::DeleteChapter() {
    OwnDebug::Log("DeleteChapter: " + std::to_string(chapterNumber), 0);
    CloseDialog();
    if (SocketConnector* api = SocketConnector::Instance) api->DeleteChapter(StoryId(), chapterNumber);
    // The row goes at once, without waiting for an answer, and last, since the steps above still
    // use its fields.
    engine::destroy(object());
}

void ChapterView::CloseDialog() {
    if (DialogMenu* dialog = DialogMenu::Instance.get(); dialog && dialog->dialog)
        dialog->dialog->setActive(false);
}

void ChapterView::OpenFeedback() {
    if (storyInfo) storyInfo->OpenStoryFeedback(chapterNumber);
}

void ChapterView::OnRead() {
    engine::Ref<ChapterView> self(this);
    AfterChapterLoads([self] {
        // Nothing further will run on this path, so the spinner raised by AfterChapterLoads has to
        // come down here.
        if (!self || !self->storyInfo) return Spinner(false);
        self->storyInfo->OnRead(self->StoryId(), self->chapterNumber, self->chapter, [self] {
            if (self) self->OnCloseMenu();
            Spinner(false);
        });
    });
}
