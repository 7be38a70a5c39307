// The chapter end block against the stand-in's released chapters (story 1 has chapters 1
// and 2): the wait counted from the story's first chapter end on the manual clock, the
// one-ticket unlock, adverts that unlock nothing by themselves, and the next chapter.
#include "ChatUiFixture.h"

#include "chat/ChatScrollView.h"
#include "chat/EndBlock.h"
#include "chat/StoryChat.h"
#include "engine/json/Json.h"
#include "foundation/AppPlatform.h"
#include "foundation/Extensions.h"
#include "foundation/PrefabFactory.h"

namespace chat_ui_test {
namespace {

class ChapterEnd : public ChatUiTest {
  protected:
    StoryChat* reader = nullptr;

    // The story is loaded and its reading record added before the reader exists, because record()
    // dereferences what GetRsById finds. EXPECT is used since ASSERT returns from its function,
    // which a constructor does not allow.
    ChapterEnd() {
        install();
        bool loaded = false;
        StoryContainer::Main->LoadData(1, [&loaded](const StoryModel::Data&) { loaded = true; });
        EXPECT_TRUE(pump([&] { return loaded; }));
        chat().readingStories.emplace_back(1);
        engine::Object& o = PrefabFactory::CreatePrefab("ChatStoryChat", mode);
        reader = o.getComponent<StoryChat>();
    }
    // The platform is shared by the whole process, so it is put back here even when a test that
    // changed it stops halfway.
    ~ChapterEnd() override { AppPlatform::SetCurrent(RuntimePlatform::Other); }

    ChatStories::ReadingStory& record() { return *chat().GetRsById(1); }
    EndBlock& block() { return *reader->scrollView->endBlock; }
    int64_t now() { return Extensions::InSeconds(engine::DateTime::now()); }
    bool shown(const engine::Ref<engine::Object>& o) { return o && o->activeSelf(); }

    // Reaches the end of an empty chapter and waits for the released rows.
    void reachEnd(int chapterNumber) {
        reader->Init(1, chapterNumber, StoryModel::ChapterData{}, {}, false);
        settle();
    }
    void seconds(double s) { step(static_cast<int>(s * units_test::kFps)); }
};

TEST_F(ChapterEnd, TheWaitCountsFromTheFirstChapterEndAndThenUnlocks) {
    // The wait is 1800 seconds. With 1795 gone, 5 are left and the text starts one below, at 4. An
    // end time already set is kept, not restarted.
    record().endTime = now() - 1795;
    reachEnd(1);
    EXPECT_TRUE(shown(block().nextChapterBlock));
    EXPECT_FALSE(shown(block().lastChapterBlock));
    EXPECT_FALSE(record().ended);
    EXPECT_EQ(block().timerText->text(), "00:00:04") << "only what is left of the first wait";
    // After 3 seconds the chapter is still locked; 4 more make 7, past the 5 that were left.
    seconds(3);
    EXPECT_EQ(record().unlockedCount, 1);
    seconds(4);
    EXPECT_EQ(record().unlockedCount, 2);
    EXPECT_TRUE(shown(block().ulockedBlock));
    EXPECT_FALSE(shown(block().nextChapterBlock));
    EXPECT_FALSE(block().counting());
}

TEST_F(ChapterEnd, AFullWaitStartsOneSecondBelowHalfAnHourAndALongPastOneUnlocksAtOnce) {
    reachEnd(1); // records the wait start now
    EXPECT_EQ(block().timerText->text(), "00:29:59");
    EXPECT_EQ(record().unlockedCount, 1);

    record().unlockedCount = 1;
    // The start recorded by the first visit still holds, so 1800 - 4000 leaves less than nothing,
    // and that has to unlock as well.
    time.advance(engine::TimeSpan::fromSeconds(4000));
    reachEnd(1);
    step(2);
    EXPECT_EQ(record().unlockedCount, 2) << "unlocks on the countdown's first step";
}

TEST_F(ChapterEnd, TimerTextShowsOnlyTheHoursOfTheDay) {
    // 90061 seconds are one day, one hour, one minute and one second; the day is dropped.
    const std::pair<int64_t, const char*> cases[] = {
        {1799, "00:29:59"}, {59, "00:00:59"}, {3600, "01:00:00"}, {90061, "01:01:01"}, {0, "00:00:00"}};
    for (auto [secs, text] : cases)
        EXPECT_EQ(EndBlock::FormatTime(secs), text) << secs;
}

TEST_F(ChapterEnd, OneTicketUnlocksOnceAndStopsTheCountdown) {
    sls->Tickets = 2;
    record().endTime = now() - 1790;
    reachEnd(1);
    ASSERT_TRUE(block().ticketButton->interactable());
    block().NextChapterWithTicket();
    // The second call finds the chapter unlocked and must not charge again: tickets go from 2 to
    // 1, not to 0.
    block().NextChapterWithTicket();
    EXPECT_EQ(sls->Tickets, 1);
    EXPECT_EQ(record().unlockedCount, 2);
    EXPECT_TRUE(shown(block().ulockedBlock));
    // Only 10 seconds of the wait were left, so 15 would show a countdown still running.
    seconds(15);
    EXPECT_EQ(record().unlockedCount, 2) << "the rest of the wait unlocks nothing more";
}

TEST_F(ChapterEnd, AnUnlockIsSavedAtOnce) {
    struct Case {
        const char* name;
        bool ticket;
    } cases[] = {{"bought with a ticket", true}, {"at the end of the wait", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().unlockedCount = 1;
        sls->Tickets = 1;
        // With a ticket nearly the whole wait remains, so time cannot be what unlocks. Otherwise 3
        // seconds are left and 4 are enough.
        record().endTime = now() - (c.ticket ? 10 : 1797);
        reachEnd(1);
        if (c.ticket)
            block().NextChapterWithTicket();
        else
            seconds(4);
        ASSERT_EQ(record().unlockedCount, 2);
        // Read back from the settings into a fresh object, so the check sees what was written and
        // not the live record.
        SaveLoadData stored;
        ASSERT_TRUE(engine::json::read(settings.getString(SaveLoadSystem::PrefsName), stored));
        ASSERT_TRUE(stored.CM_Data && stored.CM_Data->GetRsById(1));
        EXPECT_EQ(stored.CM_Data->GetRsById(1)->unlockedCount, 2) << "a quit now keeps the unlock";
        EXPECT_EQ(stored.Currencies->Tickets, c.ticket ? 0 : 1);
    }
}

TEST_F(ChapterEnd, WithoutTicketsTheTicketButtonIsOffAndUnlocksNothing) {
    sls->Tickets = 0;
    reachEnd(1);
    EXPECT_FALSE(block().ticketButton->interactable());
    // Called past the disabled button, so the handler itself has to refuse.
    block().NextChapterWithTicket();
    EXPECT_EQ(record().unlockedCount, 1);
    EXPECT_EQ(sls->Tickets, 0);
}

TEST_F(ChapterEnd, AnAdvertIsFollowedByTheTicketAndAloneUnlocksNothing) {
    AppPlatform::SetCurrent(RuntimePlatform::WindowsEditor); // adverts answer at once here
    sls->Tickets = 0;
    reachEnd(1);
    // The advert is watched, but the unlock that follows still needs a ticket, and there is none.
    block().NextChapterWithAd();
    EXPECT_EQ(record().unlockedCount, 1);
    EXPECT_TRUE(shown(block().nextChapterBlock));

    sls->Tickets = 1;
    block().NextChapterWithAd();
    EXPECT_EQ(record().unlockedCount, 2);
    EXPECT_EQ(sls->Tickets, 0);

    // On a phone no advert is ever available: the button stays off.
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    record().unlockedCount = 1;
    sls->Tickets = 1;
    // Reaching the end again sets the buttons for the new platform. The ticket in hand must stay
    // unspent, as no advert comes before it.
    reachEnd(1);
    EXPECT_FALSE(block().adButton->interactable());
    block().NextChapterWithAd();
    EXPECT_EQ(record().unlockedCount, 1);
    EXPECT_EQ(sls->Tickets, 1);
}

TEST_F(ChapterEnd, AnUnlockedNextChapterShowsItsButtonAndLoadsIntoTheSameReader) {
    // A count of 2 means chapters 1 and 2 are open, so the end of chapter 1 starts no countdown.
    record().unlockedCount = 2;
    reachEnd(1);
    EXPECT_TRUE(shown(block().ulockedBlock));
    EXPECT_FALSE(block().counting());
    block().nextButton->press();
    settle();
    EXPECT_EQ(record().currentChapter, 2);
    EXPECT_EQ(record().bookmark, 0);
    EXPECT_EQ(reader->scrollView->ChapterNumber, 2);
    EXPECT_FALSE(reader->scrollView->ChapterData.replicas.empty());
    // The new chapter opens at bookmark 0 with a single line shown, though all its lines are
    // loaded.
    EXPECT_EQ(reader->scrollView->replicasViewList.size(), 1u);
    seconds(1);
    EXPECT_FLOAT_EQ(block().object().rect().pivot.y, 1.0f) << "slid out of view";
    EXPECT_FALSE(LoadingView::Instance()->IsShown());
}

TEST_F(ChapterEnd, TheLastReleasedChapterEndsTheStory) {
    // No released chapter follows 2, so there is nothing to wait for and the record is marked
    // ended.
    reachEnd(2);
    EXPECT_TRUE(shown(block().lastChapterBlock));
    EXPECT_FALSE(shown(block().nextChapterBlock));
    EXPECT_TRUE(record().ended);
    step(20);
    EXPECT_FLOAT_EQ(block().object().rect().pivot.y, 0.0f) << "slid into view";
}

} // namespace
} // namespace chat_ui_test
