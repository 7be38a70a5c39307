// The currency facade: each of its three forms books one change in the save's accounting,
// which refreshes the open book's flow and saves; the store pop-up goes to the store.
#include "economy/StoreHandler.h"
#include "economy/CardsController.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A save of its own with 10 hearts and 3 tickets, without a home screen or store. The sync link
// captures this, so the object must stay where it was built.
struct Economy {
    engine::log::Capture quiet;
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    int syncs = 0;
    std::optional<SaveLoadSystem> sls;
    Economy() {
        SaveSystemLinks links;
        links.catalogue = [] {
            SaveCatalogueValues values;
            values.startAmountHearts = 10;
            values.startAmounTickets = 3;
            return values;
        };
        links.SyncCurrenciesValues = [this] { ++syncs; };
        sls.emplace(settings, links);
        sls->Init();
    }
};

// Expected balances start from 10 hearts and 3 tickets. In the two-number form tickets come first,
// so (-1, 2) gives 3 - 1 = 2 tickets and 10 + 2 = 12 hearts. For (-4, 5) the tickets would fall to
// -1, so the hearts are not added either.
TEST(StoreHandler, EachFormBooksItsChangeSyncsTheBookAndSaves) {
    struct Case {
        const char* name;
        std::function<bool()> use; // the accounting's answer
        int hearts, tickets, syncs;
    } cases[] = {
        {"one section", [] { return StoreHandler::UseCurrencies(EShopSection::Hearts, -4); }, 6, 3, 1},
        {"change map",
         [] {
             return StoreHandler::UseCurrencies(
                 CurrencyChange{{EShopSection::Tickets, 2}, {EShopSection::Hearts, 5}});
         },
         15, 5, 1},
        {"tickets then hearts", [] { return StoreHandler::UseCurrencies(-1, 2); }, 12, 2, 1},
        {"a spend below zero is refused",
         [] { return StoreHandler::UseCurrencies(EShopSection::Hearts, -11); }, 10, 3, 0},
        {"a refused part refuses the whole change", [] { return StoreHandler::UseCurrencies(-4, 5); }, 10, 3,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh save for each case, so no case builds on the balances of the one before.
        Economy e;
        // The expected sync count doubles as the expected answer: an accepted change syncs once, a
        // refused one not at all.
        EXPECT_EQ(c.use(), c.syncs > 0);
        EXPECT_EQ(e.sls->Hearts, c.hearts);
        EXPECT_EQ(e.sls->Tickets, c.tickets);
        EXPECT_EQ(e.syncs, c.syncs);
        if (c.syncs) {
            EXPECT_EQ(e.sls->Data.Currencies->Hearts, c.hearts); // written with the save
            // Looks in the stored text itself, which shows that the change reached the settings
            // and not just the object in memory.
            EXPECT_NE(e.settings.getString(SaveLoadSystem::PrefsName)
                          .find("\"Hearts\":" + std::to_string(c.hearts)),
                      std::string::npos);
        }
    }
}

TEST(StoreHandler, StorePopUpGoesToTheStoreAndCardStatesToTheSave) {
    Economy e;
    std::vector<std::pair<EShopSection, PurchaseSourceEnum>> opened;
    StoreHandler::storePopUpBuilder = [&](EShopSection s, PurchaseSourceEnum p) {
        opened.emplace_back(s, p);
    };
    StoreHandler::CreateStorePopUp(EShopSection::Hearts, PurchaseSourceEnum::OnPremiumChoice);
    // The builder captures a local vector by reference, so it must not outlive the test. Clearing
    // it here also sets up the next call, which must add nothing to opened.
    StoreHandler::storePopUpBuilder = nullptr;
    StoreHandler::CreateStorePopUp(EShopSection::Tickets, PurchaseSourceEnum::Home); // no store: only logged
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].second, PurchaseSourceEnum::OnPremiumChoice);

    CardsController::SetStateCard("Cards.Forest_1", true);
    CardsController::SetStateCard("Cards.Old", false);
    // Setting a known card again replaces its state, so the map ends with one entry for it, now
    // true.
    CardsController::SetStateCard("Cards.Old", true);
    EXPECT_EQ(e.sls->Data.cardsCollection.cardsState,
              (std::map<std::string, bool>{{"Cards.Forest_1", true}, {"Cards.Old", true}}));
}

} // namespace
