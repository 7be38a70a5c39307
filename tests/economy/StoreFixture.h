/*
 * Sets up the statics that the store code reads, so a test can open the store, press a tile and
 * check the balances. Data runs from the pack lists through ShopInfo into Purchaser, which must
 * start after those lists are filled, and from there to the tiles. A purchase goes to
 * StorePurchase::platform, which answers at once, and the save then books the currency. The
 * statics hold pointers to members and lambdas that capture the test object, so the destructor
 * clears them before the members go.
 */
#pragma once
// A store on the units fixture: an in-memory save, a small catalogue (mixed, hearts,
// tickets, ad and VIP packs, two offers), the product catalogue built from it, the game
// clock on a manual time source at 2024-01-01 12:00 (UTC, no offset), the home screen
// manager with its counters and the store installed, and a purchase platform that records
// what it was asked to buy.
#include "accounts/AnalyticsC.h"
#include "economy/IPInfo.h"
#include "economy/Purchaser.h"
#include "economy/RecoveryTicketsData.h"
#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "economy/StorePacksHandler.h"
#include "economy/StorePurchasePlatform.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "home/StoreHooks.h"
#include "home/UIManager.h"
#include "story/ServerManager.h"
#include "tests/foundation/UnitsFixture.h"
#include "tests/foundation/FoundationTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace store_test {

// The profit is a percentage added for the crossed-out price: 4.99 with 30 gives 4.99 * 1.3 =
// 6.487, shown as £6.49.
inline SaleItemSet pack(std::string id, int hearts, int tickets, float price, int profit = 0) {
    SaleItemSet s;
    s.marketID = std::move(id);
    s.heartsAmount = hearts;
    s.ticketsAmount = tickets;
    s.priceInGBP = price;
    s.profitValue = profit;
    return s;
}

// The price is 0 because an ad tile shows its progress against the limits, such as "0 / 3", where
// a paid tile shows a price.
inline SaleItemSet adPack(std::string id, int hearts, int tickets, AdBonusLimits limits) {
    SaleItemSet s = pack(std::move(id), hearts, tickets, 0);
    s.isAdBonus = true;
    s.adBonusLimits = limits;
    return s;
}

// The item keeps its offer kind as a plain int, hence the cast.
inline SaleItemSet offer(std::string id, OfferType kind, int hearts) {
    SaleItemSet s = pack(std::move(id), hearts, 0, 9.99f);
    s.offerTypeInt = static_cast<int>(kind);
    return s;
}

// Every purchase it is asked for, answered as bought.
struct RecordingPlatform : IStorePurchasePlatform {
    std::vector<std::pair<std::string, PurchaseSourceEnum>> asked;
    // Calls done before it returns, so a test can check balances straight after a press. The
    // request is recorded first, which makes the first transaction "tx.1". The receipt says 1.99
    // GBP whatever the product costs.
    void Purchase(const InAppData& product, PurchaseSourceEnum source, Done done) override {
        asked.emplace_back(product.marketID, source);
        done(StorePurchaseReceipt{"tx." + std::to_string(asked.size()), 1.99, "GBP"});
    }
};

class StoreTest : public units_test::UnitTest {
  protected:
    engine::ManualTimeSource time{engine::DateTime(2024, 1, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc)};
    // Declared after the time source it refers to, so it is built later and destroyed earlier.
    engine::ScopedTimeSource scopedTime{time};
    engine::log::Capture log;
    engine::StoredSettings settings = std::move(engine::StoredSettings::open(":memory:").value());
    // Optional because its links are only ready inside the constructor body. It stands below
    // settings, so the save is destroyed before the storage it was given.
    std::optional<SaveLoadSystem> sls;
    std::vector<std::pair<int, std::string>> purchasedAccruals; // amount, currency
    RecordingPlatform platform;
    std::vector<std::vector<OfferType>> offerAttempts;
    UIManager* home = nullptr;
    engine::Object* popUps = nullptr;
    engine::Object* pages = nullptr;

    // ShopInfo hands out pointers to these vectors. A test that edits them must also reset
    // Purchaser and call StartInit again, because the product catalogue was already built in the
    // constructor.
    std::vector<SaleItemSet> packs, offers;

    StoreTest() {
        // The scoped time source is a member and so already in place, which lets the game clock
        // start from the manual time.
        GlobalTime::Reset();
        // The order matters: tiles appear in this order within their block, and tests pick them by
        // index. The ad pack sits second among the hearts so that a test can see it skipped.
        packs = {pack("pack.mixed.small", 20, 5, 4.99f, 30),
                 pack("pack.mixed.big", 100, 20, 150, 100),
                 pack("sex_credits.1", 10, 0, 0.99f),
                 adPack("sex_credits.ad3", 2, 0, {3, 3, 600, 0}),
                 pack("sex_credits.2", 25, 0, 1.99f),
                 pack("sex_credits.3", 60, 0, 4.5f),
                 pack("sex_credits.4", 150, 0, 9.99f),
                 pack("tickets.1", 0, 1, 0.99f),
                 pack("tickets.10", 0, 10, 6.99f),
                 adPack("tickets.ad", 0, 1, {2, 0, 300, 1}),
                 pack("vip.subscription.weekly", 0, 0, 2.99f),
                 pack("vip.subscription.monthly", 0, 0, 7.99f)};
        packs[0].isTheBest = true;
        packs[1].isNoAds = true;
        offers = {offer("offer.smile", OfferType::Smile, 30), offer("offer.horn", OfferType::Horn, 50)};
        // One ticket returns per hour up to 3. With VIP the maximum is 3 * 2 = 6.
        auto& values = ServerManager::JsonData.valuesBox;
        values.maxAmountTicketToRecovery = 3;
        values.oneTicketRecoveryTimeInSeconds = 3600;
        values.vipTicketsX = 2;
        values.vipHeartsX = 3;

        SaveSystemLinks links;
        links.catalogue = foundation_test::StartingBalances;
        links.CurrencyAccrural = [this](int amount, const std::string& currency, int kind) {
            // Accruals of other kinds are left out of the record.
            if (kind == 1) purchasedAccruals.emplace_back(amount, currency);
        };
        links.UpdateCurrencyInfo = [this] {
            // The save is initialised before the home screen exists, so home can still be null
            // when this link is called.
            if (home) home->UpdateCurrencyInfo();
        };
        sls.emplace(settings, links);
        sls->Init();

        ShopInfo::storePacks = [this] { return &packs; };
        ShopInfo::offers = [this] { return &offers; };
        // Clears what an earlier test left, so that StartInit below builds the catalogue from this
        // test's packs.
        Purchaser::ResetForTests();
        engine::Object& controller = engine->createObject("GameController");
        Purchaser& purchaser = controller.addComponent<Purchaser>();
        purchaser.StartInit();
        // Both price lambdas hold a reference to the component, so the destructor must clear them
        // before the next test.
        Localiz::priceById = [&purchaser](const std::string& id) { return purchaser.GetPriceByID(id); };
        Localiz::priceInDecimalById = [&purchaser](const std::string& id) {
            return purchaser.GetLocalizedPriceInDecimal(id);
        };
        StorePurchase::platform = &platform;

        UIManager::ResetForTests();
        UIManager::pages.clear();
        engine::Object& manager = engine->createObject("UIManager");
        home = &manager.addComponent<UIManager>();
        popUps = &engine->createObject("PopUps", canvas);
        pages = &engine->createObject("Pages", canvas);
        stretch(*popUps);
        stretch(*pages);
        home->popUpParent = popUps;
        home->createdPageParent = pages;
        home->CanvasRect = canvas;
        home->ticketsAmount = &engine->createObject("Tickets", canvas).addComponent<engine::TextElement>();
        home->heartAmount = &engine->createObject("Hearts", canvas).addComponent<engine::TextElement>();
        InstallStore(*home);
        // Set after InstallStore, so this recorder is what stays in the link. It notes the
        // requested kinds and activates nothing.
        StoreLinks::tryActivateOffer = [this](const std::vector<OfferType>& kinds) {
            offerAttempts.push_back(kinds);
        };
        step();
    }

    // The body runs while the members are still alive, so nothing static is left pointing at them.
    // The rewind seconds are zeroed on their own because tests add to them to jump ahead in time.
    ~StoreTest() override {
        RecoveryTicketsData::ResetForTests();
        StoreHandler::ResetForTests();
        StoreLinks::Reset();
        StorePurchase::platform = nullptr;
        Purchaser::ResetForTests();
        ShopInfo::storePacks = nullptr;
        ShopInfo::offers = nullptr;
        Localiz::priceById = nullptr;
        Localiz::priceInDecimalById = nullptr;
        IPInfo::ResetForTests();
        UIManager::pages.clear();
        UIManager::ResetForTests();
        ServerManager::ResetCatalogue();
        GlobalTime::Reset();
        GlobalTime::toAddSecondsToRewind = 0;
    }

    // Anchors from 0 to 1 with no size difference make the object as large as its parent, so pages
    // and pop-ups get the full canvas.
    static void stretch(engine::Object& o) {
        engine::RectFields f;
        f.anchorMin = {0, 0};
        f.anchorMax = {1, 1};
        f.sizeDelta = {0, 0};
        o.setRect(f);
    }

    // An unknown id fails the test but still returns a valid reference, to an empty item shared by
    // later calls, so the test can run on without a null dereference.
    const InAppData& product(const std::string& id) {
        const InAppData* p = Purchaser::GetItemDataByMarketID(id);
        EXPECT_NE(p, nullptr) << id;
        static InAppData none;
        return p ? *p : none;
    }

    // Texts of the message pop-ups on screen, title first; they are then closed.
    std::vector<std::pair<std::string, std::string>> takeMessages() {
        std::vector<std::pair<std::string, std::string>> out;
        for (InfoPopUpHandler* p : popUps->getComponentsInChildren<InfoPopUpHandler>(true)) {
            out.emplace_back(p->config().title.value_or("<none>"), p->config().message);
            // The texts are copied out before this. The frame below lets the destruction take
            // effect, so a second call does not return the same messages.
            engine::destroy(p->object());
        }
        step();
        return out;
    }

    std::vector<StorePacksHandler*> tilesUnder(engine::Object& root) {
        return root.getComponentsInChildren<StorePacksHandler>(true);
    }

    // A tile without an item gives "?", which keeps the positions in line with the tiles.
    static std::vector<std::string> ids(const std::vector<StorePacksHandler*>& tiles) {
        std::vector<std::string> out;
        for (StorePacksHandler* t : tiles)
            out.push_back(t->inAppData ? t->inAppData->marketID : "?");
        return out;
    }

    // A press on a tile's button, played through its press animation.
    void press(StorePacksHandler& tile) {
        // A failed ASSERT leaves only this method, not the calling test. The pressable check is
        // made here because the animation is started directly, without a click. The 16 frames let
        // it reach its end, where the purchase is made.
        ASSERT_NE(tile.onPack(), nullptr);
        ASSERT_TRUE(tile.pressable());
        tile.onPack()->Animation();
        step(16);
    }
};

} // namespace store_test
