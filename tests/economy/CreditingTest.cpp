// Crediting a taken product: balances as a purchase, the VIP switch, the shopping journal
// keyed by the payment's transaction id, the thank-you message and the offers tried
// afterwards.
#include "StoreFixture.h"

#include "engine/json/Json.h"

namespace store_test {
namespace {

// Buys products through StorePurchase, or rewards them directly through ShopInfo, and checks what
// reaches the player's state. The payment platform answers with a receipt, the product is credited
// and journalled under its transaction id, and the save, the message and the offer attempts
// follow. A new player starts with 10 hearts and 2 tickets, and the expected balances build on
// that.
class Crediting : public StoreTest {};

TEST_F(Crediting, AMixedPackCreditsBothCurrenciesAsAPurchaseAndIsJournalled) {
    StorePurchase::BuyProduct(&product("pack.mixed.small"), PurchaseSourceEnum::ShopOrVIP);
    // 10 + 20 hearts and 2 + 5 tickets. The accruals below hold the amounts added, not the totals.
    EXPECT_EQ(sls->Hearts, 30);
    EXPECT_EQ(sls->Tickets, 7);
    EXPECT_EQ(purchasedAccruals, (std::vector<std::pair<int, std::string>>{{20, "HEARTS"}, {5, "TICKETS"}}));
    EXPECT_EQ(home->heartAmount->text(), "30");
    const auto& journal = sls->Data.Stats->shoppingJournalList;
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].inAppData->marketID, "pack.mixed.small");
    EXPECT_EQ(journal[0].dateTime.date(), engine::DateTime(2024, 1, 1));
    EXPECT_EQ(takeMessages(), (std::vector<std::pair<std::string, std::string>>{
                                  {"", Localiz::G("SuccessfulOfferPurchaseText")}}));
    EXPECT_EQ(offerAttempts, (std::vector<std::vector<OfferType>>{
                                 {OfferType::FirstPurchase, OfferType::Horn, OfferType::Smile}}));
    // Saved with the journal.
    EXPECT_NE(settings.getString(SaveLoadSystem::PrefsName).find("pack.mixed.small"), std::string::npos);
}

// The big pack gives 100 hearts and 20 tickets, the second one 10 hearts and no tickets: 10 + 100
// + 10 = 120 and 2 + 20 = 22. The second product has to leave the no-ads switch of the first
// alone.
TEST_F(Crediting, NoAdsStaysSetAndAZeroAmountChangesNothing) {
    StorePurchase::BuyProduct(&product("pack.mixed.big"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_TRUE(sls->Data.Stats->isNoAds);
    StorePurchase::BuyProduct(&product("sex_credits.1"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_TRUE(sls->Data.Stats->isNoAds);
    // A zero amount stays in the map as an entry, so code that reads the map has to expect zeros.
    EXPECT_EQ(ShopInfo::GetCurrencyValuesDic(product("sex_credits.1")),
              (CurrencyChange{{EShopSection::Hearts, 10}, {EShopSection::Tickets, 0}}));
    EXPECT_EQ(sls->Tickets, 22);
    EXPECT_EQ(sls->Hearts, 120);
}

TEST_F(Crediting, AVipProductSwitchesVipOnRebuildsTheStoreAndRaisesTheTicketMaximum) {
    // The store is opened before the purchase so that there is a page to rebuild.
    home->ToShowStore();
    step(30);
    StoreHandler* store = StoreHandler::Store.get();
    ASSERT_NE(store, nullptr);
    // Kept for its address alone: after the rebuild it is compared, not dereferenced.
    engine::Object* firstDivider = store->parent->child(0);
    EXPECT_EQ(RecoveryTicketsData::maxTickets(), 3);

    StorePurchase::BuyProduct(&product("vip.subscription.monthly"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_TRUE(sls->Data.VIPSubscriptionState);
    EXPECT_TRUE(sls->Data.Stats->isNoAds);
    EXPECT_EQ(sls->Hearts, 10); // no currency in a VIP product
    EXPECT_EQ(RecoveryTicketsData::maxTickets(), 6);
    step();
    EXPECT_NE(store->parent->child(0), firstDivider) << "the page was rebuilt";
    ASSERT_EQ(sls->Data.Stats->shoppingJournalList.size(), 1u);
    EXPECT_EQ(platform.asked, (std::vector<std::pair<std::string, PurchaseSourceEnum>>{
                                  {"vip.subscription.monthly", PurchaseSourceEnum::ShopOrVIP}}));
}

TEST_F(Crediting, AnOfferStampsItsLastOpeningBeforeTheShoppingRecord) {
    sls->Data.Stats->offerJournalList = {
        OfferJournal(OfferType::Smile, 60, engine::DateTime(2023, 12, 1)),
        OfferJournal(OfferType::Horn, 60, engine::DateTime(2023, 12, 2)),
        OfferJournal(OfferType::Smile, 60, engine::DateTime(2023, 12, 3))};
    // Rewards without going through the platform. Of the two Smile entries the later one is
    // stamped, with the very time of the shopping record; the earlier Smile and the Horn keep the
    // default date, which stands for not bought.
    ShopInfo::MakeReward(*Purchaser::GetOfferInAppData(OfferType::Smile), true);
    const auto& offers = sls->Data.Stats->offerJournalList;
    EXPECT_EQ(offers[0].purchaseDateTime, engine::DateTime());
    EXPECT_EQ(offers[1].purchaseDateTime, engine::DateTime());
    EXPECT_EQ(offers[2].purchaseDateTime, sls->Data.Stats->shoppingJournalList.back().dateTime);
    EXPECT_EQ(sls->Hearts, 40);
}

// Reports each payment of a purchase twice, as some stores do.
struct TwiceReportingPlatform : IStorePurchasePlatform {
    std::string transaction;
    // Both reports arrive inside Purchase, one after the other and with the same receipt, so the
    // second meets a journal that already holds the first.
    void Purchase(const InAppData&, PurchaseSourceEnum, Done done) override {
        const StorePurchaseReceipt receipt{transaction, 0.99, "GBP"};
        done(receipt);
        done(receipt);
    }
};

TEST_F(Crediting, APaymentReportedTwiceIsCreditedOnce) {
    TwiceReportingPlatform store;
    StorePurchase::platform = &store;
    store.transaction = "tx-42";
    StorePurchase::BuyProduct(&product("sex_credits.1"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_EQ(sls->Hearts, 20) << "10 hearts, once";
    ASSERT_EQ(sls->Data.Stats->shoppingJournalList.size(), 1u);
    EXPECT_EQ(sls->Data.Stats->shoppingJournalList[0].transactionId, "tx-42");
    EXPECT_EQ(purchasedAccruals.size(), 1u);
    EXPECT_TRUE(log.contains(engine::log::Level::Warning, "tx-42"));
    // The repeat is dropped as a whole: it brings no second accrual, journal entry or round of
    // offers.
    EXPECT_EQ(offerAttempts.size(), 1u);

    // The id is kept in the save, so a report after a restart credits nothing either.
    SaveLoadData stored;
    ASSERT_TRUE(engine::json::read(settings.getString(SaveLoadSystem::PrefsName), stored));
    ASSERT_EQ(stored.Stats->shoppingJournalList.size(), 1u);
    EXPECT_EQ(stored.Stats->shoppingJournalList[0].transactionId, "tx-42");
    // Calls the crediting step directly with the old id; false means that nothing was credited.
    EXPECT_FALSE(StorePurchase::OnPurchased(product("sex_credits.1"), {"tx-42", 0.99, "GBP"}));

    store.transaction = "tx-43"; // another payment of the same pack
    StorePurchase::BuyProduct(&product("sex_credits.1"), PurchaseSourceEnum::ShopOrVIP);
    // Repeats are recognised by transaction id, not by product, so the same pack under a new id
    // takes the hearts from 20 to 30.
    EXPECT_EQ(sls->Hearts, 30);
    EXPECT_EQ(sls->Data.Stats->shoppingJournalList.size(), 2u);
}

TEST_F(Crediting, AProductMissingFromTheCatalogueBuysNothing) {
    StorePurchase::BuyProduct(Purchaser::GetItemDataByMarketID("vip.subscription.yearly"),
                              PurchaseSourceEnum::ShopOrVIP);
    // The purchase stops before the platform is asked, so no payment can start for an unknown
    // product.
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_TRUE(sls->Data.Stats->shoppingJournalList.empty());
}

} // namespace
} // namespace store_test
