// The product catalogue: sections from market ids, what is left out, lookups and the price
// texts of the store.
#include "StoreFixture.h"

#include "foundation/Culture.h"

namespace store_test {
namespace {

// Several ids hold two section words: "tickets.offer.1" matches tickets and offer, and the offer
// wins. Reordering the matches would move such packs to another section.
TEST(ProductSection, MarketIdSubstringsLaterMatchesWin) {
    struct Case {
        const char* id;
        EShopSection section;
    } cases[] = {
        {"sex_credits.1", EShopSection::Hearts},           {"tickets.10", EShopSection::Tickets},
        {"pack.mixed.small", EShopSection::MixedPacks},    {"tickets.offer.1", EShopSection::Offers},
        {"sex_credits.mixed.1", EShopSection::MixedPacks}, {"vip.subscription.weekly", EShopSection::VIP},
        {"vip.subscription.monthly", EShopSection::VIP},   {"", EShopSection::VIP}};
    for (const Case& c : cases)
        EXPECT_EQ(InAppData::SectionOf(c.id), c.section) << c.id;
}

class ProductCatalogue : public StoreTest {};

// The same flag acts differently by record: it removes a pack from the lookups, while an offer can
// still be found by its kind.
TEST_F(ProductCatalogue, ExcludedPacksAreNotInTheCatalogueButExcludedOffersAre) {
    packs.push_back(pack("tickets.hidden", 0, 3, 1));
    packs.back().toExcludePackFromStore = true;
    offers.back().toExcludePackFromStore = true;
    // The catalogue has to be dropped and built again, as the flags were changed after the
    // fixture's records were set up.
    Purchaser::ResetForTests();
    // The hook is needed only while Init runs and is cleared straight after, so it does not carry
    // over into other tests.
    ShopInfo::GetPurchaserComp = [] { return engine::Engine::current()->findComponent<Purchaser>(); };
    ShopInfo::Init();
    ShopInfo::GetPurchaserComp = nullptr;
    ASSERT_TRUE(Purchaser::isInit);
    EXPECT_EQ(Purchaser::GetItemDataByMarketID("tickets.hidden"), nullptr);
    EXPECT_NE(Purchaser::GetOfferInAppData(OfferType::Horn), nullptr);
    std::vector<std::string> tickets;
    for (const InAppData& p : Purchaser::GetProguctList(EShopSection::Tickets))
        tickets.push_back(p.marketID);
    EXPECT_EQ(tickets, (std::vector<std::string>{"tickets.1", "tickets.10", "tickets.ad"}));
    EXPECT_TRUE(Purchaser::GetItemDataByMarketID("tickets.ad")->IsAvailableForAds);
    // An empty list of kinds asks for no offers, not for all of them.
    EXPECT_TRUE(Purchaser::GetTheOffers({}).empty());
    EXPECT_EQ(Purchaser::GetTheOffers({OfferType::Horn, OfferType::Smile}).size(), 2u);
}

TEST_F(ProductCatalogue, AFailedBuildLeavesPricesEmptyAndIsRetried) {
    Purchaser::ResetForTests();
    // Without a pack source the build cannot finish, and isInit has to stay false so that a later
    // StartInit tries again.
    ShopInfo::storePacks = nullptr;
    engine::Engine::current()->findComponent<Purchaser>()->StartInit();
    EXPECT_FALSE(Purchaser::isInit);
    EXPECT_EQ(Localiz::GetLocalPrice("sex_credits.1"), "");
    EXPECT_EQ(Localiz::GetLocalPriceInDecimal("sex_credits.1"), 0.0);
    // This lookup reports a missing price as -1, whereas the Localiz one above gives 0. Callers
    // must not mix the two up.
    EXPECT_EQ(Purchaser::GetPriceInDecimalByID("sex_credits.1"), -1.0);
    ShopInfo::storePacks = [this] { return &packs; };
    engine::Engine::current()->findComponent<Purchaser>()->StartInit();
    EXPECT_TRUE(Purchaser::isInit);
    EXPECT_EQ(Localiz::GetLocalPrice("sex_credits.1"), "£0.99");
}

TEST_F(ProductCatalogue, PriceTextFollowsTheDeviceDecimalMark) {
    // Trailing zeros are dropped: 4.50 shows as 4.5, and a whole price has no decimal mark.
    EXPECT_EQ(Localiz::GetLocalPrice("sex_credits.3"), "£4.5");
    EXPECT_EQ(Localiz::GetLocalPrice("pack.mixed.big"), "£150");
    EXPECT_EQ(Localiz::GetLocalPrice("no.such.pack"), "");
    CultureInfo::SetCurrent("ru-RU");
    EXPECT_EQ(Localiz::GetLocalPrice("sex_credits.3"), "£4,5");
    // The culture is set through a static call and would outlast this test, so it is put back.
    CultureInfo::SetCurrent("");
}

TEST(CrossedOutPrice, ProfitOnTheDecimalPriceRoundedToCentsTiesToEven) {
    struct Case {
        double price;
        int profit;
        const char* text;
    } cases[] = {{4.99, 30, "6.49"}, {150, 100, "300"},  {4.99, 0, "4.99"},
                 {0.125, 0, "0.12"}, {0.135, 0, "0.14"}, {4.5, 10, "4.95"}};
    for (const Case& c : cases)
        EXPECT_EQ(StorePacksHandler::CrossedOutPrice(c.price, c.profit, '.'), c.text)
            << c.price << " " << c.profit;
    EXPECT_EQ(StorePacksHandler::CrossedOutPrice(4.99, 30, ','), "6,49");
}

} // namespace
} // namespace store_test
