// Ticket regeneration on the game clock: from a balance of 0, one ticket per interval up
// to the maximum, the countdown on the home counter, time spent with the game closed, and
// a balance raised above the maximum by a purchase.
#include "StoreFixture.h"

namespace store_test {
namespace {

class TicketRegeneration : public StoreTest {
  protected:
    engine::DateTime at(int hour, int minute = 0) { return engine::DateTime(2024, 1, 1, hour, minute, 0); }
    engine::DateTime stamp() { return RecoveryTicketsData::lastStartedTicketRecoveryTime(); }
    bool hasStamp() { return stamp().ticks() != engine::DateTime().ticks(); }
    // Seconds from `t` to the saved stamp (frames of the set-up make it a little later).
    double secondsFrom(engine::DateTime t) { return (stamp() - t).totalSeconds(); }
    // Game time passes with one frame a second, so the one-second countdown ticks.
    void passSeconds(int seconds) { clock.step(seconds, 1.0); }
    std::string counter() { return home->ticketsAmount->text(); }
    // The game was closed for a while and starts again: no countdown, the save remains.
    void restartAfter(int seconds) {
        RecoveryTicketsData::ResetForTests();
        GlobalTime::toAddSecondsToRewind += seconds;
        home->UpdateCurrencyInfo();
    }
};

TEST_F(TicketRegeneration, FromZeroOneTicketPerIntervalUpToTheMaximum) {
    StoreHandler::UseCurrencies(EShopSection::Tickets, -2);
    EXPECT_NEAR(secondsFrom(at(12)), 0, 1);
    EXPECT_EQ(counter(), "0/3  1:00:00");
    passSeconds(1);
    EXPECT_EQ(counter(), "0/3  59:59");
    passSeconds(3599);
    EXPECT_EQ(sls->Tickets, 1);
    EXPECT_NEAR(secondsFrom(at(13)), 0, 1) << "the next interval starts when the ticket came, not earlier";
    passSeconds(1);
    EXPECT_EQ(counter(), "1/3  59:59");
    passSeconds(2 * 3600);
    EXPECT_EQ(sls->Tickets, 3);
    EXPECT_FALSE(hasStamp()) << "cleared at the maximum";
    EXPECT_EQ(RecoveryTicketsData::timer, nullptr);
    EXPECT_EQ(counter(), "3");
}

TEST_F(TicketRegeneration, TimeWithTheGameClosedIsCreditedAtOnceAndCappedAtTheMaximum) {
    StoreHandler::UseCurrencies(EShopSection::Tickets, -2); // regeneration starts at 12:00
    restartAfter(2 * 3600 + 40 * 60);                       // reopened at 14:40
    EXPECT_EQ(sls->Tickets, 2);
    EXPECT_NEAR(secondsFrom(at(14)), 0, 1);
    passSeconds(1);
    EXPECT_EQ(counter(), "2/3  19:59");

    restartAfter(10 * 3600); // a long absence gives no more than the maximum
    EXPECT_EQ(sls->Tickets, 3);
    EXPECT_FALSE(hasStamp());
}

TEST_F(TicketRegeneration, ASpendingThatStopsAboveZeroStartsNothing) {
    StoreHandler::UseCurrencies(EShopSection::Tickets, -1);
    EXPECT_EQ(sls->Tickets, 1);
    EXPECT_FALSE(hasStamp());
    EXPECT_EQ(RecoveryTicketsData::timer, nullptr);
    EXPECT_EQ(counter(), "1");
}

TEST_F(TicketRegeneration, ABalanceBoughtAboveTheMaximumHoldsTheStampUntilItFallsAgain) {
    StoreHandler::UseCurrencies(EShopSection::Tickets, -2);
    passSeconds(600);
    StorePurchase::BuyProduct(&product("tickets.10"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_EQ(sls->Tickets, 10);
    EXPECT_EQ(RecoveryTicketsData::timer, nullptr) << "held";
    EXPECT_NEAR(secondsFrom(at(12)), 0, 1);
    EXPECT_EQ(counter(), "10");

    GlobalTime::toAddSecondsToRewind += 2 * 3600; // 14:10
    StoreHandler::UseCurrencies(EShopSection::Tickets, -10);
    EXPECT_EQ(sls->Tickets, 2) << "one ticket for each whole interval since the kept stamp";
    EXPECT_NEAR(secondsFrom(at(14)), 0, 1);
    EXPECT_NE(RecoveryTicketsData::timer, nullptr);
}

TEST_F(TicketRegeneration, VipDoublesTheMaximumAndAnAppPauseDoesNotStopTheCountdown) {
    sls->Data.VIPSubscriptionState = true;
    StoreHandler::UseCurrencies(EShopSection::Tickets, -2);
    EXPECT_EQ(counter(), "0/6  1:00:00");
    passSeconds(1800);
    engine->postApplicationPause(true);
    step();
    engine->postApplicationPause(false);
    step();
    ASSERT_NE(RecoveryTicketsData::timer, nullptr);
    EXPECT_TRUE(RecoveryTicketsData::timer->IsListening());
    EXPECT_FALSE(RecoveryTicketsData::timer->isPaused);
    passSeconds(1800);
    EXPECT_EQ(sls->Tickets, 1);
}

TEST_F(TicketRegeneration, ADaylightSavingChangeWhileClosedCountsRealTime) {
    using engine::DateTime, engine::TimeSpan;
    auto utc = [](int month, int day, int hour, int minute) {
        return DateTime(2024, month, day, hour, minute, 0, 0, engine::DateTimeKind::Utc);
    };
    struct Case {
        const char* name;
        TimeSpan before, after;
        DateTime switchAt, spent, reopened; // UTC instants
        int tickets;                        // whole intervals of real time, 2 h 10 min apart
    } cases[] = {
        // Local 01:30 (+1) to 03:40 (+2) reads 2 h 10 min but is 1 h 10 min.
        {"clocks go forward", TimeSpan(1, 0, 0), TimeSpan(2, 0, 0), utc(3, 31, 1, 0), utc(3, 31, 0, 30),
         utc(3, 31, 1, 40), 1},
        // Local 01:30 (+2) to 02:40 (+1) reads 1 h 10 min but is 2 h 10 min.
        {"clocks go back", TimeSpan(2, 0, 0), TimeSpan(1, 0, 0), utc(10, 27, 1, 0), utc(10, 26, 23, 30),
         utc(10, 27, 1, 40), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        time.setUtcOffsetSwitch(c.before, c.switchAt, c.after);
        time.setUtcNow(c.spent);
        GlobalTime::Reset();
        RecoveryTicketsData::setLastStartedTicketRecoveryTime(DateTime());
        StoreHandler::UseCurrencies(EShopSection::Tickets, -sls->Tickets);
        ASSERT_TRUE(hasStamp());

        // The game is closed and opened again later: the clock starts from the device's.
        RecoveryTicketsData::ResetForTests();
        time.setUtcNow(c.reopened);
        GlobalTime::Reset();
        home->UpdateCurrencyInfo();
        EXPECT_EQ(sls->Tickets, c.tickets);
        EXPECT_NEAR(GlobalTime::SecondsSince(stamp()), 600, 1) << "10 minutes into the running interval";
        passSeconds(1);
        EXPECT_EQ(counter(), std::to_string(c.tickets) + "/3  49:59");
        RecoveryTicketsData::ResetForTests();
    }
}

} // namespace
} // namespace store_test
