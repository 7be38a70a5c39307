// Rewarded-ad packs: the journal's day groups and cycle, the cool-down on the manual clock,
// the reward and the messages; on a phone no view is counted.
#include "StoreFixture.h"

#include "economy/AdController.h"
#include "foundation/AppPlatform.h"
#include "foundation/ExternalController.h"

namespace store_test {
namespace {

// Plays rewarded-advert packs on the store page against a clock the tests move, and checks the
// journal, the cool-down, the payout and the messages. SetUp opens the store and finds one tile;
// watch() reports a finished advert to a tile directly, without requesting one. Time moves either
// with frames, through passSeconds(), or in one leap, through jumpTo(). The journal in the save is
// the shared state: tiles write to it, and a separate AdJournal built from the same pack reads it
// to check day counts and time left.
class AdPacks : public StoreTest {
  protected:
    // The hearts pack: three views a day for three days, 600 s apart, paid once at the end of the
    // cycle.
    StorePacksHandler* tile = nullptr;

    // The store is opened and given frames first, since its tiles are looked up under the open
    // page. A failed assertion here makes GoogleTest skip the test body, so tests may use tile
    // without a null check.
    void SetUp() override {
        home->ToShowStore();
        step(30);
        for (StorePacksHandler* t : tilesUnder(*StoreHandler::Store->parent))
            if (t->inAppData->marketID == "sex_credits.ad3") tile = t;
        ASSERT_NE(tile, nullptr);
    }
    // A watched advert for the tile, then the message it brings is closed.
    std::vector<std::pair<std::string, std::string>> watch(StorePacksHandler& t) {
        t.OnAdvertWatched(true);
        step();
        return takeMessages();
    }
    // Game-clock seconds pass with frames of one second, so one-second countdowns tick.
    void passSeconds(int seconds) { clock.step(seconds, 1.0); }
    // Jumps the game clock (a night away from the store) without running frames.
    void jumpTo(int day, int hour) {
        const engine::DateTime now = GlobalTime::CurrentLocalDateTime();
        const engine::DateTime target(2024, 1, day, hour, 0, 0);
        // Adds the distance from the present game time to the offset, so jumps build on each other
        // and the target is absolute. From day 1 at 23:00, jumpTo(2, 9) adds 10 h, or 36000 s.
        GlobalTime::toAddSecondsToRewind += static_cast<int>((target - now).totalSeconds());
    }
    // The player comes back to the app the next morning.
    void comeBack(int day) {
        // The jump lies between pause and resume, so the tile meets the new day on coming back and
        // not in the middle of a countdown.
        engine->postApplicationPause(true);
        step();
        jumpTo(day, 9);
        engine->postApplicationPause(false);
        step();
    }
};

// Nine views in all. The first eight bring some other message, and only the ninth (day 3, view 3)
// brings the thanks and the 2 hearts.
TEST_F(AdPacks, ThreeViewsADayForThreeDaysPayOnTheLastViewOfTheCycle) {
    using Msg = std::vector<std::pair<std::string, std::string>>;
    const std::string thanks = Localiz::G("SuccessfulOfferPurchaseText");
    for (int day = 1; day <= 3; ++day) {
        comeBack(day);
        for (int view = 1; view <= 3; ++view) {
            ASSERT_TRUE(tile->pressable()) << "day " << day << " view " << view;
            Msg messages = watch(*tile);
            const bool last = day == 3 && view == 3;
            ASSERT_EQ(messages.size(), 1u);
            // Compares two booleans, so it fails both when the thanks are missing on the last view
            // and when they come early.
            EXPECT_EQ(messages[0].second == thanks, last) << "day " << day << " view " << view;
            EXPECT_EQ(tile->calculatedDays, day);
            EXPECT_FALSE(tile->pressable()) << "cool-down after every view";
            if (view < 3) {
                EXPECT_NEAR(tile->timeLeft(), 600, 1);
                // One second more than the cool-down, so the countdown has surely reached its end.
                passSeconds(601);
                EXPECT_TRUE(tile->pressable()) << "the 600 s cool-down has run out";
                EXPECT_EQ(tile->priceValueTMP->text(), " " + std::to_string(view) + " / 3");
            } else {
                EXPECT_GT(tile->timeLeft(), 600) << "after the day's last view it waits for midnight";
            }
        }
    }
    EXPECT_EQ(sls->Hearts, 12) << "the pack's 2 hearts, once";
    EXPECT_EQ(sls->Data.Stats->adJournalList.size(), 9u);
    EXPECT_EQ(sls->Data.Stats->shoppingJournalList.size(), 1u);
    EXPECT_EQ(offerAttempts.size(), 0u) << "offers are tried once a counted-view message is closed";

    // Nine views completed the cycle, so the count is back at 0 and nothing is left to wait for,
    // although the journal still holds every entry.
    comeBack(4);
    EXPECT_TRUE(tile->pressable());
    AdJournal calculator(*tile->inAppData);
    EXPECT_EQ(calculator.GetCalculatedDays(), 0) << "the day after a finished cycle";
    EXPECT_LE(calculator.GetTimeLeft(), 0);
    calculator.placeID = tile->inAppData->marketID;
    sls->Data.Stats->adJournalList.emplace_back(calculator.placeID, GlobalTime::CurrentLocalDateTime());
    EXPECT_EQ(calculator.GetCalculatedDays(), 1) << "the first view starts a new cycle";
}

TEST_F(AdPacks, ADayWithTooFewViewsStopsCountingOnceItIsOver) {
    AdJournal calculator(*tile->inAppData);
    auto record = [&](int day, int hour) {
        sls->Data.Stats->adJournalList.emplace_back("sex_credits.ad3",
                                                    engine::DateTime(2024, 1, day, hour, 0, 0));
    };
    // In these cases the result is the number of earlier days with three views, plus one if today
    // has a view. For "full, partial, then today", day 1 counts, day 2 had one view and is
    // dropped, and day 3 is today: 2.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> views; // day, hour
        int today;
        int calculatedDays;
    } cases[] = {
        {"no views", {}, 1, 0},
        {"one partial day, still today", {{1, 9}}, 1, 1},
        {"one partial day, over", {{1, 9}}, 2, 0},
        {"full, partial, then today", {{1, 8}, {1, 9}, {1, 10}, {2, 9}, {3, 9}}, 3, 2},
        {"two full days", {{1, 8}, {1, 9}, {1, 10}, {2, 8}, {2, 9}, {2, 10}}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sls->Data.Stats->adJournalList.clear();
        // The offset is zeroed along with the journal, so no case inherits the date of the one
        // before.
        GlobalTime::toAddSecondsToRewind = 0;
        for (auto [day, hour] : c.views)
            record(day, hour);
        // At 23:00 all of today's recorded views are in the past while the day itself is not over.
        jumpTo(c.today, 23);
        EXPECT_EQ(calculator.GetCalculatedDays(), c.calculatedDays);
    }
}

TEST_F(AdPacks, ARewardEveryViewWhenTimesToGetRewardIsOne) {
    StorePacksHandler* tickets = nullptr;
    for (StorePacksHandler* t : tilesUnder(*StoreHandler::Store->parent))
        if (t->inAppData->marketID == "tickets.ad") tickets = t;
    ASSERT_NE(tickets, nullptr);
    for (int view = 1; view <= 2; ++view) {
        auto messages = watch(*tickets);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].second, Localiz::G("SuccessfulOfferPurchaseText"));
        // Just past this pack's 300 s cool-down, so the second view is accepted as well.
        passSeconds(301);
    }
    EXPECT_EQ(sls->Tickets, 4);
}

TEST_F(AdPacks, AViewWithinTheCoolDownOrPastTheDaysLimitPaysNothingAndIsJournalledAsRefused) {
    StorePacksHandler* tickets = nullptr; // two views a day, 300 s apart, each paying a ticket
    for (StorePacksHandler* t : tilesUnder(*StoreHandler::Store->parent))
        if (t->inAppData->marketID == "tickets.ad") tickets = t;
    ASSERT_NE(tickets, nullptr);
    const int before = sls->Tickets;
    struct View {
        const char* when;
        int waitBefore;
        // The waits add up to about 0, 10, 310 and 710 s after the first view. The last one comes
        // 400 s after the second paid view, beyond the cool-down, so only the daily limit can
        // refuse it.
        bool pays;
    } views[] = {
        {"the first view", 0, true},
        {"within the cool-down", 10, false},
        {"after the cool-down", 300, true},
        {"past the day's two views", 400, false},
    };
    int paid = 0;
    for (const View& v : views) {
        SCOPED_TRACE(v.when);
        passSeconds(v.waitBefore);
        watch(*tickets);
        paid += v.pays;
        EXPECT_EQ(sls->Tickets, before + paid);
        // A refused view is still journalled, so the newest entry exists in every case and its
        // flag tells which kind it was.
        EXPECT_EQ(sls->Data.Stats->adJournalList.back().refused, !v.pays);
        EXPECT_FALSE(tickets->pressable()) << "the cool-down or the day's end is waited for";
    }
    AdJournal calculator(*tickets->inAppData);
    EXPECT_EQ(calculator.GetCountTodayViewedAds(), 2) << "refused views do not count";
    // Only the two paid views reach the shopping journal.
    EXPECT_EQ(sls->Data.Stats->shoppingJournalList.size(), 2u);
}

TEST_F(AdPacks, TheCoolDownPausesWithTheAppAndResumesFromTheJournal) {
    watch(*tile);
    passSeconds(100);
    // 600 s less the 100 s passed leaves 500 s, shown as 8:20.
    EXPECT_EQ(tile->priceValueTMP->text(), "8:20");
    engine->postApplicationPause(true);
    step();
    clock.passTime(300); // in the background
    engine->postApplicationPause(false);
    step();
    // About 200 s remain after 100 s in front and 300 s in the background. A countdown that simply
    // went on from the pause would still read about 8:20.
    EXPECT_EQ(tile->priceValueTMP->text(), "3:19") << "restarted from the journal, not from where it paused";
    passSeconds(200);
    EXPECT_TRUE(tile->pressable());
}

TEST_F(AdPacks, APaidTileOfAPackWithTimeLeftIsMadeUnpressable) {
    watch(*tile);
    InAppData copy = *tile->inAppData;
    // The copy keeps the marketID, so it shares the journal entry just written and has cool-down
    // time left. Only the advert flag differs.
    copy.IsAvailableForAds = false;
    StorePacksHandler* paid = StorePacksHandler::CreatePack(copy, pages);
    EXPECT_FALSE(paid->pressable());
    EXPECT_EQ(paid->timer, nullptr) << "a paid tile runs no cool-down";
}

// In UTC the sums are plain. 00:55 plus 600 s is 01:05, 300 s after 01:00. 23:30 plus 7200 s is
// 01:30, 1800 s after 01:00. The next local midnight is 22:00 UTC, 81000 s after 23:30.
TEST_F(AdPacks, CoolDownsAcrossADaylightSavingChangeCountRealTime) {
    using engine::DateTime, engine::TimeSpan;
    auto utc = [](int month, int day, int hour, int minute) {
        return DateTime(2024, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc);
    };
    const TimeSpan winter(1, 0, 0), summer(2, 0, 0);
    struct Case {
        const char* name;
        TimeSpan before, after;
        DateTime switchAt;
        std::vector<DateTime> views; // UTC instants, journalled as the game clock's local dates
        int interval;
        DateTime now;
        int timeLeft;
    } cases[] = {
        // Local 01:55 (+1) plus 600 s reads 02:05, long past at 03:00 (+2): 5 minutes remain.
        {"a cool-down over the spring switch",
         winter,
         summer,
         utc(3, 31, 1, 0),
         {utc(3, 31, 0, 55)},
         600,
         utc(3, 31, 1, 0),
         300},
        // Local 01:30 (+2) plus 2 h reads 03:30, 1 h 30 min after 02:00 (+1): 30 minutes remain.
        {"a cool-down over the autumn switch",
         summer,
         winter,
         utc(10, 27, 1, 0),
         {utc(10, 26, 23, 30)},
         7200,
         utc(10, 27, 1, 0),
         1800},
        // The day's last view at local 00:30 (+1): midnight comes 22 h 30 min later, not 23 h 30.
        {"the wait until midnight of a short day",
         winter,
         summer,
         utc(3, 31, 1, 0),
         {utc(3, 30, 23, 10), utc(3, 30, 23, 20), utc(3, 30, 23, 30)},
         600,
         utc(3, 30, 23, 30),
         81000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the views are converted, because toLocalTime() has to use this case's offsets
        // when it gives each view its local date.
        time.setUtcOffsetSwitch(c.before, c.switchAt, c.after);
        sls->Data.Stats->adJournalList.clear();
        for (const DateTime& view : c.views)
            sls->Data.Stats->adJournalList.emplace_back("sex_credits.ad3", view.toLocalTime());
        time.setUtcNow(c.now);
        GlobalTime::Reset();
        AdJournal calculator(*tile->inAppData);
        // Replaces the pack's own interval on this calculator only. The autumn case needs two
        // hours to reach across the switch.
        calculator.intervalInSeconds = c.interval;
        EXPECT_EQ(calculator.GetTimeLeft(), c.timeLeft);
    }
}

TEST_F(AdPacks, OnAPhoneAPressCountsNoView) {
    AppPlatform::SetCurrent(RuntimePlatform::Android);
    ExternalController::isReachable = [] { return false; }; // no connection: only its message
    // Goes through the real button, unlike watch(), so the platform and connection checks of the
    // advert request take part.
    press(*tile);
    step(5);
    EXPECT_TRUE(sls->Data.Stats->adJournalList.empty());
    ExternalController::ResetForTests();
    AppPlatform::SetCurrent(RuntimePlatform::Other);
}

} // namespace
} // namespace store_test
