/*
 * Decides what a reader meets after finishing a chat chapter and carries out the unlock. Init
 * resets the block and asks for the chapter table; the reply picks the last-chapter note, the
 * locked view with its countdown, or the unlocked view. The countdown, a ticket and a watched
 * advert all lead to UnlockNextChapter, which raises the saved unlockedCount. LoadNextChapter then
 * moves the reading record on and hands the fetched chapter to the scroll view given to Init, so
 * Init has to come first.
 */
#include "chat/EndBlock.h"

#include "accounts/AnalyticsC.h"
#include "chat/ChatScrollView.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/SocketConnector.h"
#include "economy/AdController.h"
#include "economy/ModuleHelper.h"
#include "engine/base/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/Extensions.h"
#include "foundation/SaveLoadSystem.h"
#include "story/BookController.h"

#include <algorithm>
#include <cstdio>

namespace {

ChatStories::ReadingStory* readingStory(int storyId) {
    return ModuleC::ReadingRecord(storyId);
}

// Gives an empty string when there is no running engine or no BookController in it, so an advert
// is still reported, just without a label.
std::string mainBookLabel() {
    engine::Engine* engine = engine::Engine::current();
    BookController* book = engine ? engine->findComponent<BookController>() : nullptr;
    return book ? book->CurrentBookNameAndChapter() : std::string();
}

void reportAd(AnalyticsC::AdsViewingResult result) {
    if (AnalyticsC* analytics = AnalyticsC::Instance())
        analytics->VideoAdEvent(AnalyticsC::AdType::Interstitial, AnalyticsC::AdPlaycement::EndChapter,
                                result, mainBookLabel());
}

} // namespace

void EndBlock::awake() {
    // A second awake would add the listeners again, and one tap would then run its action twice.
    if (wired_) return;
    wired_ = true;
    // The callbacks hold a Ref and test it before use, because a tap, a reply or an advert result
    // can come after this component is gone.
    engine::Ref<EndBlock> self(this);
    if (adButton)
        adButton->onClick().add(*this, [self] {
            if (self) self->NextChapterWithAd();
        });
    if (ticketButton)
        ticketButton->onClick().add(*this, [self] {
            if (self) self->NextChapterWithTicket();
        });
    if (nextButton)
        nextButton->onClick().add(*this, [self] {
            if (self) self->LoadNextChapter();
        });
}

// Each part is cut out with a division and a remainder: 1799 gives 0 hours, 1799 / 60 = 29 minutes
// and 1799 % 60 = 59 seconds, so "00:29:59". Hours wrap at 24, so 90000 seconds (25 hours) reads
// "01:00:00".
std::string EndBlock::FormatTime(int64_t seconds) {
    const int64_t hours = (seconds / 3600) % 24;
    const int64_t minutes = (seconds / 60) % 60;
    const int64_t secs = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return buf;
}

void EndBlock::Init(ScrollView* scrollView, int64_t endTime, int chapterNumber) {
    object().setActive(true);
    // A countdown left from an earlier chapter end would go on changing _seconds and could unlock
    // a chapter while the new table is still awaited.
    countdown_.stop();
    _scrollView = scrollView;
    _chapterNumber = chapterNumber;
    endTime_ = endTime;
    ModuleC* module = ModuleC::Instance.get();
    // The module's own story container is preferred; the main one stands in when the module or its
    // container is absent. If the chosen one has no data, the id comes from the scroll view, or is
    // 0 without one.
    const StoryContainer* stories =
        module && module->StoryContainer ? module->StoryContainer.get() : StoryContainer::Main;
    _storyId = stories && stories->Data() ? stories->Data()->id : (scrollView ? scrollView->storyId : 0);
    // The last-chapter note is the starting state: it stays when there is no connector or when the
    // reply holds no later chapter, and is hidden only once a later one is found.
    if (lastChapterBlock) lastChapterBlock->setActive(true);
    if (ulockedBlock) ulockedBlock->setActive(false);
    if (nextChapterBlock) nextChapterBlock->setActive(false);
    SocketConnector* api = SocketConnector::Instance;
    if (!api) return;
    engine::Ref<EndBlock> self(this);
    const int chapter = chapterNumber;
    api->GetChaptersTableData(_storyId, true, [self, chapter](const SocketConnector::ChapterRows& rows) {
        // A late reply for an earlier chapter end is not this block's any more.
        if (!self || self->_chapterNumber != chapter) return;
        EndBlock& block = *self;
        ChatStories::ReadingStory* rs = readingStory(block._storyId);
        if (rs) {
            // This compares the chapter number with the number of rows: with 3 rows, finishing
            // chapter 3 marks the story as ended and finishing chapter 2 clears the mark.
            rs->ended = block._chapterNumber >= static_cast<int>(rows.size());
            SLS::Save();
        }
        // Looks for any higher chapter number instead of exactly the next one, so the order of the
        // rows does not matter.
        const bool hasNext =
            std::any_of(rows.begin(), rows.end(), [&](const StoryModel::ChapterTableData& row) {
                return row.chapter_number > block._chapterNumber;
            });
        if (hasNext) {
            if (block.lastChapterBlock) block.lastChapterBlock->setActive(false);
            // Without a reading record only the first chapter counts as unlocked. After chapter 2,
            // a count of 2 is below 3 and shows the locked view, while a count of 3 shows the next
            // button.
            const int unlocked = rs ? rs->unlockedCount : 1;
            if (unlocked < block._chapterNumber + 1) {
                if (block.nextChapterBlock) block.nextChapterBlock->setActive(true);
                if (block.adButton) block.adButton->setInteractable(AdController::CheckRewardedVideo());
                if (block.ticketButton) block.ticketButton->setInteractable(ModuleHelper::GetTickets() > 0);
                // The wait is measured from the stored start, so time spent away counts. With a
                // start of 1000 and a clock at 1600, 1000 + 1800 - 1600 leaves 1200 seconds. Zero
                // or less means that the wait is already over, and CountTime unlocks on its first
                // pass.
                block._seconds = block.endTime_ + WaitTime - Extensions::InSeconds(engine::DateTime::now());
                block.countdown_ = block.startRoutine(block.CountTime());
            } else if (block.ulockedBlock) {
                block.ulockedBlock->setActive(true);
            }
        }
        block.StartFade(1, 0);
    });
}

// Takes one second off before showing the time, so a wait of 1200 first reads "00:19:59". The zero
// check heads the loop, so "00:00:00" stays up for a second before the unlock.
engine::Routine EndBlock::CountTime() {
    for (;;) {
        if (_seconds <= 0) {
            UnlockNextChapter();
            co_return;
        }
        --_seconds;
        if (timerText) timerText->setText(FormatTime(_seconds));
        co_await engine::waitSeconds(1);
    }
}

// Common end of the wait and of a paid unlock. Stopping the countdown matters after a ticket: left
// running, it would reach zero later and raise unlockedCount a second time.
void EndBlock::UnlockNextChapter() {
    countdown_.stop();
    if (ChatStories::ReadingStory* rs = readingStory(_storyId)) {
        ++rs->unlockedCount;
        // Saved at once: a paid unlock must survive quitting before the next save.
        SLS::Save();
    }
    if (nextChapterBlock) nextChapterBlock->setActive(false);
    if (ulockedBlock) ulockedBlock->setActive(true);
}

void EndBlock::NextChapterWithTicket() {
    // Only while the next chapter is locked: a second tap must not take a second ticket.
    if (!nextChapterBlock || !nextChapterBlock->activeSelf()) return;
    if (ModuleHelper::GetTickets() <= 0) return;
    // The unlock follows only when the charge is accepted; a refused charge leaves the chapter
    // locked and the countdown running.
    if (!ModuleHelper::AddHardCurrencies(0, -1)) return;
    UnlockNextChapter();
}

// A watched advert does not unlock by itself: it goes on to NextChapterWithTicket, with the same
// checks and the same charge of one ticket. Each outcome is reported, including when no advert is
// available.
void EndBlock::NextChapterWithAd() {
    if (!AdController::CheckInterstitial()) {
        reportAd(AnalyticsC::AdsViewingResult::Unavailable);
        return;
    }
    engine::Ref<EndBlock> self(this);
    AdController::ShowInterstitial([self](bool watched) {
        reportAd(watched ? AnalyticsC::AdsViewingResult::Successfully
                         : AnalyticsC::AdsViewingResult::Skipped);
        // The countdown may have unlocked the chapter while the advert was playing; the locked
        // check in NextChapterWithTicket then keeps the ticket from being spent.
        if (watched && self) self->NextChapterWithTicket();
    });
}

void EndBlock::LoadNextChapter() {
    ChatStories::ReadingStory* rs = readingStory(_storyId);
    if (rs) {
        // The record moves to the next chapter, at its first line, and is saved before the load
        // begins, so the new position is kept even if the chapter does not arrive.
        rs->currentChapter = _chapterNumber + 1;
        rs->bookmark = 0;
        SLS::Save();
    }
    StoryContainer* stories = StoryContainer::Main;
    if (!stories) return;
    LoadingView* loading = LoadingView::Instance();
    if (loading) loading->Show();
    engine::Ref<EndBlock> self(this);
    // Copied now because the reply comes later, when another Init may have changed the block's
    // fields.
    const int next = _chapterNumber + 1;
    const int storyId = _storyId;
    stories->LoadChapter(
        next,
        [self, next, storyId](const StoryModel::ChapterData& chapter) {
            if (!self || !self->_scrollView) return;
            self->_scrollView->Init(
                storyId, next, chapter,
                [self] {
                    if (self) self->StartFade(0, 1);
                    if (LoadingView* l = LoadingView::Instance()) l->Hide();
                },
                false);
        },
        // A chapter that does not arrive leaves the reader as it is.
        [] {
            if (LoadingView* l = LoadingView::Instance()) l->Hide();
        });
}

void EndBlock::StartFade(float start, float end) {
    // Two slides at once would both write the pivot each frame, so the running one is stopped
    // first.
    fade_.stop();
    if (object().activeInHierarchy()) fade_ = startRoutine(FadeMove(start, end));
}

// Moves the vertical pivot from start to end over half a second, keeping the horizontal one
// centred. From 1 to 0, a quarter of a second in gives k = 0.5 and a pivot of 0.5.
engine::Routine EndBlock::FadeMove(float start, float end) {
    double t = 0;
    while (t < 0.5) {
        const float k = std::clamp(static_cast<float>(t / 0.5), 0.0f, 1.0f);
        object().setPivot({0.5f, start + (end - start) * k});
        co_await engine::nextFrame();
        t += engine().time().deltaTime();
    }
    // The loop leaves at the first frame past half a second without drawing it, so the exact end
    // value is set here.
    object().setPivot({0.5f, end});
}
