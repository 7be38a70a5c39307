// Currency accounting: bookings, labels of spend places, analytics reports, refreshes and
// the forced save of every change, and the refused overdraft.
#include "FoundationTestSupport.h"

#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include <climits>

using namespace foundation_test;

namespace {

// Books currency changes on a save system whose outward links are replaced by recorders, and
// compares what came out. Each link appends one line of text to a shared list, so a single
// comparison checks the arguments and the order of the calls together; cloud copies are collected
// separately. The links are filled in before the system is built from them, and the balances start
// at 10 hearts and 4 tickets. Accepted changes go on to reports, refreshes and a save, refused
// ones must leave no trace, and the story engine's exchange sets a balance without any of this.
class CurrencyAccountingTest : public ::testing::Test {
  protected:
    CurrencyAccountingTest() : settings(memorySettings()) {
        AppPlatform::SetCurrent(RuntimePlatform::Android);
        links.cloudSaveController = &cloud;
        links.CurrencyAccrural = [this](int amount, const std::string& currency, int kind) {
            calls.push_back("accrual " + std::to_string(amount) + " " + currency + " " +
                            std::to_string(kind));
        };
        links.InAppPurchase = [this](const std::string& place, const std::string& type, int quantity,
                                     int price, const std::string& currency) {
            calls.push_back("purchase " + place + " " + type + " " + std::to_string(quantity) + " " +
                            std::to_string(price) + " " + currency);
        };
        links.UpdateCurrencyInfo = [this] { calls.push_back("counters"); };
        links.SyncCurrenciesValues = [this] { calls.push_back("flow"); };
        links.SendBalance = [this](int hearts, int tickets) {
            calls.push_back("balance " + std::to_string(hearts) + " " + std::to_string(tickets));
        };
        // Reads the label at the moment of the call, so a case can switch the open book by
        // assigning bookLabel.
        links.CurrentBookNameAndChapter = [this] { return bookLabel; };
        system = std::make_unique<SaveLoadSystem>(settings, links);
        system->Init();
        // Written straight to the balance, which books and reports nothing.
        system->Hearts = 10;
        system->Tickets = 4;
        system->CurrencyChanged.add(this, [this] { calls.push_back("changed"); });
        // Forgets whatever start-up sent, so the tests count only copies caused by their own
        // changes.
        cloud.sent.clear();
    }

    PinnedWorld world;
    engine::StoredSettings settings;
    RecordingCloud cloud;
    SaveSystemLinks links;
    std::unique_ptr<SaveLoadSystem> system;
    std::vector<std::string> calls;
    std::string bookLabel = "ForestTale_3";
};

using V = std::vector<std::string>;

} // namespace

TEST_F(CurrencyAccountingTest, ChangesAreBookedReportedShownAndSaved) {
    struct Case {
        const char* name;
        CurrencyChange change;
        // Where the currency was spent. Without a value the label comes from the open book.
        std::optional<std::string> place;
        // A purchased gain is reported with kind 1 and left out of the resource flow; any other
        // gain has kind 0 and is counted.
        bool purchased;
        // Names the place of a spending that brings none of its own. The label "_1", which has no
        // book name, becomes Outside_history_write-off.
        std::string bookLabel;
        int hearts, tickets;
        // In order: hearts gained, tickets gained, hearts spent, tickets spent. Spent amounts are
        // positive, so -10 hearts gives {0, 0, 10, 0}.
        BaseResourceFlow flow;
        V reports; // analytics calls, in order
    };
    // A zero amount, as in the bought pack, yields no report. Where both currencies change, hearts
    // are reported first even though the case lists tickets first. A place that is too short is
    // replaced by the outside label, although a book is open.
    const Case cases[] = {
        {"hearts spent while reading",
         {{EShopSection::Hearts, -10}},
         std::nullopt,
         false,
         "ForestTale_3",
         0,
         4,
         {0, 0, 10, 0},
         V{"purchase ForestTale_3 InAppPurchase 1 10 HEARTS"}},
        {"tickets spent outside a book",
         {{EShopSection::Tickets, -1}},
         std::nullopt,
         false,
         "_1",
         10,
         3,
         {0, 0, 0, 1},
         V{"purchase Outside_history_write-off InAppPurchase 1 1 TICKETS"}},
        {"a place of its own",
         {{EShopSection::Hearts, -2}},
         "SlotMachine_spin",
         false,
         "ForestTale_3",
         8,
         4,
         {0, 0, 2, 0},
         V{"purchase SlotMachine_spin InAppPurchase 1 2 HEARTS"}},
        {"a place too short",
         {{EShopSection::Hearts, -2}},
         "abc",
         false,
         "ForestTale_3",
         8,
         4,
         {0, 0, 2, 0},
         V{"purchase Outside_history_write-off InAppPurchase 1 2 HEARTS"}},
        {"a bought pack",
         {{EShopSection::Tickets, 5}, {EShopSection::Hearts, 0}},
         std::nullopt,
         true,
         "",
         10,
         9,
         {0, 0, 0, 0},
         V{"accrual 5 TICKETS 1"}},
        {"a reward",
         {{EShopSection::Tickets, 5}},
         std::nullopt,
         false,
         "",
         10,
         9,
         {0, 5, 0, 0},
         V{"accrual 5 TICKETS 0"}},
        {"hearts first, then tickets",
         {{EShopSection::Tickets, -1}, {EShopSection::Hearts, 3}},
         std::nullopt,
         false,
         "ForestTale_3",
         13,
         3,
         {3, 0, 0, 1},
         V{"accrual 3 HEARTS 0", "purchase ForestTale_3 InAppPurchase 1 1 TICKETS"}},
        {"VIP, mixed and offer entries are ignored",
         {{EShopSection::VIP, 5}, {EShopSection::MixedPacks, -3}, {EShopSection::Offers, 2}},
         std::nullopt,
         false,
         "ForestTale_3",
         10,
         4,
         {0, 0, 0, 0},
         V{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        system->Hearts = 10;
        system->Tickets = 4;
        // Emptied so that the totals hold this case alone. If nothing is booked it may stay empty,
        // which is why the check below falls back to a zero flow.
        system->Data.BaseResourceFlow.reset();
        calls.clear();
        cloud.sent.clear();
        bookLabel = c.bookLabel;

        ASSERT_TRUE(system->UseCurrencies(c.change, c.place, c.purchased));
        EXPECT_EQ(system->Hearts, c.hearts);
        EXPECT_EQ(system->Tickets, c.tickets);
        EXPECT_EQ(system->Data.BaseResourceFlow.value_or(BaseResourceFlow()), c.flow);

        // The same four steps follow the reports in each case, even when the entries were ignored,
        // and the balance sent is the one after the change.
        V expected = c.reports;
        expected.insert(expected.end(),
                        {"changed", "counters", "flow",
                         "balance " + std::to_string(c.hearts) + " " + std::to_string(c.tickets)});
        EXPECT_EQ(calls, expected);
        ASSERT_EQ(cloud.sent.size(), 1u) << "every change forces the cloud copy";
        // The data to be saved must hold the new balances too, not just the live fields.
        EXPECT_EQ(system->Data.Currencies->Hearts, c.hearts);
        EXPECT_EQ(system->Data.Currencies->Tickets, c.tickets);
    }
}

TEST_F(CurrencyAccountingTest, AnOverdraftIsRefusedAndChangesNothing) {
    // In the third case the hearts alone would be fine, but 5 tickets out of 4 refuse the whole
    // change, so the check has to come before any booking. INT_MIN has no positive counterpart in
    // an int, so an amount cannot simply be negated to compare it with the balance.
    const CurrencyChange cases[] = {
        {{EShopSection::Hearts, -11}},
        {{EShopSection::Tickets, -5}},
        {{EShopSection::Hearts, 100}, {EShopSection::Tickets, -5}},
        {{EShopSection::Hearts, INT_MIN}},
    };
    for (const auto& change : cases) {
        calls.clear();
        // The stored text is compared before and after, which shows that a refusal does not save.
        std::string stored = settings.getString("Data");
        EXPECT_FALSE(system->UseCurrencies(change));
        EXPECT_EQ(system->Hearts, 10);
        EXPECT_EQ(system->Tickets, 4);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(cloud.sent.empty());
        EXPECT_EQ(settings.getString("Data"), stored);
        // The optional is read directly, so it must hold a value here, and that value must still
        // be all zeros.
        EXPECT_EQ(*system->Data.BaseResourceFlow, BaseResourceFlow());
    }
    EXPECT_TRUE(system->UseCurrencies({{EShopSection::Hearts, -10}})) << "spending the whole balance is fine";
    EXPECT_EQ(system->Hearts, 0);
}

// One below the limit plus 5 would overflow an int. The balance stops at INT_MAX instead, and the
// change still counts as accepted although 4 of the hearts are lost.
TEST_F(CurrencyAccountingTest, ABalanceNeverPassesThe32BitLimit) {
    system->Hearts = INT_MAX - 1;
    EXPECT_TRUE(system->UseCurrencies({{EShopSection::Hearts, 5}}));
    EXPECT_EQ(system->Hearts, INT_MAX);
}

TEST_F(CurrencyAccountingTest, StoryEngineExchange) {
    system->Ruby = 2;
    SafeCurrenciesData safe = system->GetSafeCurrencies();
    EXPECT_EQ(safe.Tickets, 4);
    EXPECT_EQ(safe.Hearts, 10);
    EXPECT_EQ(safe.Ruby, 2);

    std::string stored = settings.getString("Data");
    // The first argument replaces the hearts; the 99 does not reach the tickets, which stay at 4.
    system->SetCurrencies(7, 99);
    EXPECT_EQ(system->Hearts, 7);
    EXPECT_EQ(system->Tickets, 4);
    EXPECT_TRUE(calls.empty()) << "nothing booked, refreshed or saved";
    EXPECT_EQ(settings.getString("Data"), stored);
}
