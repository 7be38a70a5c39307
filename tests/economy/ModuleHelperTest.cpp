// The modules bridge: balance changes through the save's accounting, the balances it
// reads, and the fixed-rate price text of a module product.
#include "economy/ModuleHelper.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/LocalizController.h"
#include "foundation/SaveLoadSystem.h"
#include "tests/foundation/FoundationTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the static bridge functions over a real save system that keeps its data in an in-memory
// store. The constructor starts the player with 10 hearts, which the bridge calls diamonds, and 2
// tickets, which its log calls energy. Hooks record where spending was booked and how often the
// counters were refreshed. The price test needs nothing but the current language, which the
// destructor restores.
class ModuleBridge : public ::testing::Test {
  protected:
    engine::log::Capture log;
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    // Optional because the links have to be filled in before the system is built. It is declared
    // after the settings it is given, so it is destroyed before them.
    std::optional<SaveLoadSystem> sls;
    std::vector<std::string> spendPlaces;
    int counterRefreshes = 0;

    ModuleBridge() {
        SaveSystemLinks links;
        links.catalogue = foundation_test::StartingBalances;
        links.InAppPurchase = [this](const std::string& place, const std::string&, int, int,
                                     const std::string&) { spendPlaces.push_back(place); };
        links.UpdateCurrencyInfo = [this] { ++counterRefreshes; };
        sls.emplace(settings, links);
        sls->Init();
    }
    ~ModuleBridge() override { LocalizController::CurrentLanguage = LocalizController::Language::English; }
};

TEST_F(ModuleBridge, SpendingATicketIsBookedWithTheDefaultPlaceAndSaved) {
    // A negative amount is a spend: 2 - 1 leaves 1, booked under the default place since the
    // caller gives none.
    ModuleHelper::AddHardCurrencies(0, -1);
    EXPECT_EQ(ModuleHelper::GetTickets(), 1);
    EXPECT_EQ(ModuleHelper::GetDiamonds(), 10);
    EXPECT_EQ(sls->Data.BaseResourceFlow->spentTickets, 1);
    EXPECT_EQ(spendPlaces, std::vector<std::string>{"Outside_history_write-off"});
    EXPECT_GT(counterRefreshes, 0);
    EXPECT_TRUE(log.contains("Added 0 diamonds and -1 energy"));
    // The saved record carries the new balance.
    SaveLoadSystem reloaded(settings, {});
    // This instance has no starting catalogue in its links, so the 1 below comes from the stored
    // record.
    reloaded.Init();
    EXPECT_EQ(reloaded.Tickets, 1);
}

TEST_F(ModuleBridge, ASpendTheBalanceDoesNotCoverIsRefusedAndNotLoggedAsAdded) {
    EXPECT_FALSE(ModuleHelper::AddHardCurrencies(0, -3));
    EXPECT_EQ(ModuleHelper::GetTickets(), 2);
    // The refusal says "Not added" with a small a, so this search does not match it.
    EXPECT_FALSE(log.contains("Added"));
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "Not added: 0 diamonds and -3 energy"));
    // Spending exactly what is there is allowed: 2 - 2 = 0.
    EXPECT_TRUE(ModuleHelper::AddHardCurrencies(0, -2));
    EXPECT_EQ(ModuleHelper::GetTickets(), 0);
}

TEST_F(ModuleBridge, CreditingHeartsIsBookedAsEarned) {
    ModuleHelper::AddHardCurrencies(5, 0);
    EXPECT_EQ(ModuleHelper::GetDiamonds(), 15);
    EXPECT_EQ(ModuleHelper::GetTickets(), 2);
    EXPECT_EQ(sls->Data.BaseResourceFlow->earnedHearts, 5);
    // Earning does not go through the spending hook.
    EXPECT_TRUE(spendPlaces.empty());
}

TEST_F(ModuleBridge, PriceTextAtTheFixedRate) {
    struct Case {
        float usd;
        LocalizController::Language language;
        const char* text;
    };
    // Russian gets whole roubles at 64 to the dollar: 0.99 x 64 = 63.36, shown as 63. The other
    // languages here show the dollar amount without trailing zeros. The half case is exact,
    // because 1.0078125 is 1 + 1/128 and fits a float without rounding.
    const Case cases[] = {
        {0.99f, LocalizController::Language::Russian, "63 руб."},
        {0.99f, LocalizController::Language::English, "0.99 $"},
        {4.5f, LocalizController::Language::Deutsch, "4.5 $"},
        // 1.0078125 x 64 = 64.5: a half goes to the even neighbour.
        {1.0078125f, LocalizController::Language::Russian, "64 руб."},
        {2, LocalizController::Language::English, "2 $"},
    };
    for (const Case& c : cases) {
        LocalizController::CurrentLanguage = c.language;
        ModuleHelper_InAppData product("pack", c.usd);
        EXPECT_EQ(product.GetLocalizedPrice(), c.text) << c.usd;
        // Exact equality is right here: the price comes back as it was given, with no arithmetic
        // on it.
        EXPECT_EQ(product.GetUSDPrice(), c.usd);
    }
}

} // namespace
