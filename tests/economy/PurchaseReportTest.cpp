// A completed payment is reported once: the revenue under its transaction id, the real
// payment, the "af_purchase" attribution event, and the purchase report that the social
// module hears, for packs other than VIP.
#include "StoreFixture.h"

#include "accounts/AnalyticsC.h"
#include "accounts/AnalyticsRecorder.h"
#include "accounts/Social_Module.h"

namespace store_test {
namespace {

// Answers each purchase with the receipt it is given, or as failed.
struct ReceiptPlatform : IStorePurchasePlatform {
    // Not used up by a purchase: the same answer is given until a test replaces it. An empty value
    // means the payment failed.
    std::optional<StorePurchaseReceipt> next;
    // Answers before returning, so a test can check the reports right after BuyProduct without
    // waiting.
    void Purchase(const InAppData&, PurchaseSourceEnum, Done done) override { done(next); }
};

class PurchaseReport : public StoreTest {
  protected:
    // Joins the real analytics component to a recorder in place of its services, and sets up the
    // social module so that it can take the purchase report.
    PurchaseReport() {
        AnalyticsSettings values;
        values.revenueToken = "rev001";
        AnalyticsLinks links;
        // Counts purchase reports. The lambda holds this fixture's address, so it must not be
        // called after the fixture is gone.
        links.OnPurchase = [this] { ++iapReports; };
        analytics = &engine->createObject("Analytics").addComponent<AnalyticsC>();
        analytics->Configure(recorder.services(), values, links);
        analytics->Init();
        // Matches the androidEnabled flag given to the social module below.
        AppPlatform::SetCurrent(RuntimePlatform::Android);
        social = &engine->createObject("Social").addComponent<Social_Module>();
        Social_Data data;
        data.firstEntryMade = true;
        Social_JsonServerData server;
        server.androidEnabled = true;
        social->Init(data, server, [] {});
    }
    // These components and the platform are kept in static state, which would leak into the next
    // test. The body runs before the members are destroyed, so the recorder still exists during
    // the resets.
    ~PurchaseReport() override {
        AnalyticsC::ResetForTests();
        Social_Module::ResetForTests();
        AppPlatform::SetCurrent(RuntimePlatform::Other);
    }

    // Lists the transaction ids of one recorded call, in the order they were made. Comparing whole
    // lists checks both the ids and how many reports there were.
    std::vector<std::string> transactions(const char* service, const char* call) const {
        std::vector<std::string> out;
        for (const auto& r : recorder.calls(service, call))
            out.push_back(r["transaction"].get<std::string>());
        return out;
    }

    AnalyticsRecorder recorder;
    AnalyticsC* analytics = nullptr;
    Social_Module* social = nullptr;
    int iapReports = 0;
};

TEST_F(PurchaseReport, TheDesktopStoreReportsTheCataloguePriceUnderANewTransaction) {
    StorePurchase::platform = nullptr; // the desktop store
    StorePurchase::BuyProduct(&product("pack.mixed.small"), PurchaseSourceEnum::ShopOrVIP);
    const auto revenue = recorder.calls("tokens", "TrackRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["name"], "rev001");
    // No receipt exists on this path, so amount and currency come from the catalogue entry of the
    // pack.
    EXPECT_EQ(revenue[0]["amount"], 4.99);
    EXPECT_EQ(revenue[0]["currency"], "GBP");
    const std::string id = revenue[0]["transaction"];
    // The rest of the id is generated, so only its prefix can be checked: rfind from position 0
    // matches at the very start or not at all.
    EXPECT_EQ(id.rfind("desktop.", 0), 0u) << id;
    // Both reports must carry the same id, or one payment could be counted as two.
    EXPECT_EQ(transactions("analytics", "RealPayment"), std::vector<std::string>{id});
    const auto named = recorder.calls("named", "LogEvent");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["name"], "af_purchase");
    // The attribution event carries the price as text, unlike the numeric amount in the revenue
    // call.
    EXPECT_EQ(named[0]["values"],
              nlohmann::ordered_json::parse(
                  R"({"af_content_id":"pack.mixed.small","af_revenue":"4.99","af_currency":"GBP"})"));
    EXPECT_EQ(iapReports, 1);
    // Shows that the report also reached the social module, not just the counter.
    EXPECT_TRUE(social->Data->firstPurchaseMade);

    StorePurchase::BuyProduct(&product("tickets.1"), PurchaseSourceEnum::ShopOrVIP);
    // The recorder was not cleared, so both purchases are listed, and the second must have an id
    // of its own.
    const auto ids = transactions("analytics", "RealPayment");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[1], ids[0]);
}

TEST_F(PurchaseReport, EachPaymentOnceAndVipWithoutThePurchaseReport) {
    ReceiptPlatform store;
    StorePurchase::platform = &store;
    struct Case {
        const char* product;
        std::optional<StorePurchaseReceipt> receipt;
        bool iapReport;
    };
    const Case cases[] = {
        {"sex_credits.2", StorePurchaseReceipt{"tx-a", 1.99, "USD"}, true},
        {"vip.subscription.weekly", StorePurchaseReceipt{"tx-b", 2.99, "USD"}, false},
        {"sex_credits.3", std::nullopt, false}, // cancelled: nothing paid, nothing reported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // Each case counts from zero; otherwise reports of the case before would be added to its
        // totals.
        recorder.clear();
        iapReports = 0;
        store.next = c.receipt;
        StorePurchase::BuyProduct(&product(c.product), PurchaseSourceEnum::ShopOrVIP);
        // A receipt gives a list of one id and a failed payment an empty list, so the same checks
        // serve both outcomes.
        const std::vector<std::string> expected =
            c.receipt ? std::vector<std::string>{c.receipt->transactionId} : std::vector<std::string>{};
        EXPECT_EQ(transactions("tokens", "TrackRevenue"), expected);
        EXPECT_EQ(transactions("analytics", "RealPayment"), expected);
        EXPECT_EQ(recorder.names("named", "LogEvent").size(), expected.size());
        // VIP is where the two part: its revenue, real payment and attribution event are recorded,
        // yet this counter stays at 0.
        EXPECT_EQ(iapReports, c.iapReport ? 1 : 0);
    }
}

TEST_F(PurchaseReport, AStoreReportingOnePaymentTwiceIsReportedOnce) {
    ReceiptPlatform store;
    StorePurchase::platform = &store;
    // The receipt stays in place for both purchases below, so the second arrives with a
    // transaction id already reported. Every report, including the attribution event, must stay at
    // one.
    store.next = StorePurchaseReceipt{"tx-twice", 0.99, "USD"};
    StorePurchase::BuyProduct(&product("sex_credits.1"), PurchaseSourceEnum::ShopOrVIP);
    StorePurchase::BuyProduct(&product("sex_credits.1"), PurchaseSourceEnum::ShopOrVIP);
    EXPECT_EQ(transactions("tokens", "TrackRevenue"), std::vector<std::string>{"tx-twice"});
    EXPECT_EQ(transactions("analytics", "RealPayment"), std::vector<std::string>{"tx-twice"});
    EXPECT_EQ(recorder.names("named", "LogEvent"), std::vector<std::string>{"af_purchase"});
    EXPECT_EQ(iapReports, 1);
}

} // namespace
} // namespace store_test
