// The store page's blocks, the store pop-up of one currency and the web-shop modules.
#include "StoreFixture.h"

#include "economy/GibridStoreModule.h"
#include "economy/StorePopUpPage.h"

namespace store_test {
namespace {

class StorePage : public StoreTest {
  protected:
    // The names of the page content's children, grids as "grid:<ids>".
    std::vector<std::string> blocks(StoreHandler& store) {
        std::vector<std::string> out;
        engine::Object& content = *store.parent;
        for (size_t i = 0; i < content.childCount(); ++i) {
            engine::Object& child = *content.child(i);
            // A destroyed child stays in the hierarchy until the engine removes it, so it has to
            // be skipped here.
            if (child.isPendingDestroy()) continue;
            if (child.getComponent<engine::GridLayoutGroup>()) {
                // The column count is part of the name, as in "grid3 tickets.1 tickets.10
                // tickets.ad". A grid without tiles gives just "grid3".
                std::string line =
                    "grid" + std::to_string(child.getComponent<engine::GridLayoutGroup>()->constraintCount());
                for (const std::string& id : ids(tilesUnder(child)))
                    line += " " + id;
                out.push_back(line);
            } else {
                // A divider may sit inside a wrapper, so the name of the first child is preferred.
                // Without a "(Clone)" suffix find returns npos and substr keeps the whole name.
                std::string name = child.child(0) ? child.child(0)->name() : child.name();
                out.push_back(name.substr(0, name.find("(Clone)")));
            }
        }
        return out;
    }
};

TEST_F(StorePage, PlainLayoutHasThreeBlocksWithAdPacksAmongThePaidOnes) {
    home->ToShowStore();
    // Gives the page enough frames to build its blocks and finish its entry before they are read.
    step(30);
    StoreHandler* store = StoreHandler::Store.get();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(blocks(*store),
              (std::vector<std::string>{
                  "CurrencyDividerPacks", "grid2 pack.mixed.small pack.mixed.big", "CurrencyDividerHearts",
                  "grid3 sex_credits.1 sex_credits.ad3 sex_credits.2 sex_credits.3 sex_credits.4",
                  "CurrencyDividerTickets", "grid3 tickets.1 tickets.10 tickets.ad"}));
    std::vector<DirectionEnum> directions;
    for (StorePacksHandler* tile : tilesUnder(*store->parent))
        directions.push_back(tile->EntryDirection);
    using D = DirectionEnum;
    // The ten directions fall into blocks of 2, 5 and 3 tiles. Among the five hearts tiles the
    // first three come from the left and the fourth and fifth from the right.
    EXPECT_EQ(directions, (std::vector<D>{D::RIGHT, D::LEFT, D::LEFT, D::LEFT, D::LEFT, D::RIGHT, D::RIGHT,
                                          D::LEFT, D::LEFT, D::LEFT}))
        << "without VIP the first mixed tile enters from the right; three-column grids: three from the left";
    // Twelve packs less the two VIP subscriptions, which get no tile in these grids.
    EXPECT_EQ(StoreHandler::allPacksList.size(), 10u);
    EXPECT_EQ(UIManager::pages.size(), 1u);

    // Open again after closing: the same page, not rebuilt.
    engine::Object* firstTile = &tilesUnder(*store->parent)[0]->object();
    store->Hide();
    step(30);
    home->ToShowStore();
    step(30);
    EXPECT_EQ(StoreHandler::Store.get(), store);
    EXPECT_EQ(&tilesUnder(*store->parent)[0]->object(), firstTile);
}

// Only one hearts pack is enabled, so the mixed and tickets grids end up without tiles while their
// dividers stay.
TEST_F(StorePage, AdsShopKeepsOnlyAdStorePacksAndLeavesEmptyGrids) {
    IPInfo::IsAdsShop = true;
    for (SaleItemSet& p : packs)
        p.toEnableForAdStore = p.marketID == "sex_credits.2";
    // The flags changed after the catalogue was built, so it is built again on the component the
    // fixture created.
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    home->ToShowStore();
    step(30);
    EXPECT_EQ(blocks(*StoreHandler::Store),
              (std::vector<std::string>{"CurrencyDividerPacks", "grid2", "CurrencyDividerHearts",
                                        "grid3 sex_credits.2", "CurrencyDividerTickets", "grid3"}));
}

TEST_F(StorePage, PackTilesShowPricesAmountsAndRibbons) {
    home->ToShowStore();
    step(30);
    // Indices follow the page order: 0 and 1 are the mixed packs, 2 is the first hearts pack and 3
    // the hearts ad pack.
    auto tiles = tilesUnder(*StoreHandler::Store->parent);
    StorePacksHandler& small = *tiles[0];
    EXPECT_EQ(small.priceValueTMP->text(), "£4.99");
    EXPECT_EQ(small.crossedPriceValueTMP->text(), "£6.49") << "the crossed price in the currency too";
    EXPECT_EQ(small.heartsValueTMP->text(), "20");
    EXPECT_EQ(small.ticketsValueTMP->text(), "5");
    EXPECT_TRUE(small.theBest->activeSelf());
    EXPECT_FALSE(small.noAdsRibbon->activeSelf());
    EXPECT_TRUE(tiles[1]->noAdsRibbon->activeSelf());
    StorePacksHandler& hearts = *tiles[2];
    // The text's parent is what gets hidden, so anything else in that holder disappears along with
    // the number.
    EXPECT_FALSE(hearts.ticketsValueTMP->object().parent()->activeSelf()) << "no tickets: holder hidden";
    StorePacksHandler& ad = *tiles[3];
    EXPECT_EQ(ad.priceValueTMP->text(), " 0 / 3");
    EXPECT_EQ(ad.crossedPriceValueTMP->text(), Localiz::G("Days") + " 0 / 3");
    EXPECT_TRUE(ad.priceValueTMP->object().parent()->findChild("AdImage")->activeSelf());
    EXPECT_FALSE(small.priceValueTMP->object().parent()->findChild("AdImage")->activeSelf());
}

TEST_F(StorePage, PopUpShowsTheFirstThreePaidPacksOneByOneAndHandsOnItsSource) {
    StoreHandler::CreateStorePopUp(EShopSection::Hearts, PurchaseSourceEnum::OnPremiumChoice);
    // A single frame is enough for the pop-up and its first tile. The others need the longer run
    // below.
    step();
    StorePopUpPage* popUp = popUps->getComponentInChildren<StorePopUpPage>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(tilesUnder(popUp->object()).size(), 1u) << "the next tile waits for the previous one";
    step(60);
    auto tiles = tilesUnder(popUp->object());
    EXPECT_EQ(ids(tiles), (std::vector<std::string>{"sex_credits.1", "sex_credits.2", "sex_credits.3"}))
        << "the ad pack is skipped, the fourth paid pack is not shown";
    for (StorePacksHandler* t : tiles)
        EXPECT_EQ(t->EntryDirection, DirectionEnum::LEFT);

    // The second tile is sex_credits.2 and not the ad pack that follows sex_credits.1 in the list.
    // The source given when the pop-up was opened must arrive at the platform unchanged.
    press(*tiles[1]);
    EXPECT_EQ(platform.asked, (std::vector<std::pair<std::string, PurchaseSourceEnum>>{
                                  {"sex_credits.2", PurchaseSourceEnum::OnPremiumChoice}}));
    // The 10 starting hearts plus the 25 of the pack.
    EXPECT_EQ(sls->Hearts, 35);
    step(30);
    EXPECT_EQ(popUps->getComponentInChildren<StorePopUpPage>(true), nullptr) << "hidden and destroyed";
}

TEST_F(StorePage, PopUpInTheAdsShopShowsEveryAdStorePackAndTheBackdropCloses) {
    IPInfo::IsAdsShop = true;
    for (SaleItemSet& p : packs)
        p.toEnableForAdStore = p.marketID.find("sex_credits") == 0;
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    StoreHandler::CreateStorePopUp(EShopSection::Hearts, PurchaseSourceEnum::Slots);
    // Tiles enter one after another, so five of them need more frames than the three of the plain
    // pop-up.
    step(120);
    StorePopUpPage* popUp = popUps->getComponentInChildren<StorePopUpPage>();
    ASSERT_NE(popUp, nullptr);
    // Four paid hearts packs and the ad pack: here neither the limit of three nor the skipping of
    // ad packs applies.
    EXPECT_EQ(tilesUnder(popUp->object()).size(), 5u);
    popUp->backdrop->onClick().invoke();
    step(30);
    EXPECT_EQ(popUps->getComponentInChildren<StorePopUpPage>(true), nullptr);
}

// Three more hearts packs make eight, enough to go past the cap of six. Of the tickets only
// tickets.10 is enabled for the ads tab, and the 0 in its id keeps it out of the money tab, so it
// shows up in one tab only.
TEST_F(StorePage, WebShopModulesCapAdTabsAtSixAndDropZeroIdsFromMoneyTabs) {
    for (int i = 5; i <= 7; ++i)
        packs.push_back(pack("sex_credits." + std::to_string(i), i, 0, 1));
    for (SaleItemSet& p : packs)
        p.toEnableForAdStore = p.marketID.find("sex_credits") == 0 || p.marketID == "tickets.10";
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    IPInfo::IsXsollaShop = true;
    home->ToShowStore();
    step(30);
    std::vector<GibridStoreModule*> modules =
        StoreHandler::Store->parent->getComponentsInChildren<GibridStoreModule>();
    ASSERT_EQ(modules.size(), 3u);
    EXPECT_EQ(modules[0]->eShopSection, EShopSection::MixedPacks);
    GibridStoreModule& hearts = *modules[1];
    GibridStoreModule& tickets = *modules[2];
    EXPECT_EQ(tilesUnder(hearts.adsGridPage->object()).size(), 6u);
    // Just one of the eight hearts packs is built as an ad pack, so a tile's answer in this grid
    // cannot rest on that flag alone.
    for (StorePacksHandler* t : tilesUnder(hearts.adsGridPage->object()))
        EXPECT_TRUE(t->isAdPack());
    EXPECT_EQ(ids(tilesUnder(tickets.moneyGridPage->object())),
              (std::vector<std::string>{"tickets.1", "tickets.ad"}));
    EXPECT_EQ(ids(tilesUnder(tickets.adsGridPage->object())), (std::vector<std::string>{"tickets.10"}));
    // All eight hearts packs are listed, so the cap of six holds for the ads tab and not for this
    // one.
    EXPECT_EQ(tilesUnder(hearts.moneyGridPage->object()).size(), 8u) << "hearts keep ids with a 0";
    // The money tab starts on; the ads tab shows its grid when chosen.
    EXPECT_TRUE(hearts.isMoneyOn);
    EXPECT_FALSE(hearts.isAdsOn);
    EXPECT_FALSE(hearts.adsGridPage->object().activeSelf());
    // Switching one toggle on must also switch the other tab off, which the flags below check in
    // both directions.
    hearts.adToggle->setIsOn(true);
    step(30);
    EXPECT_TRUE(hearts.isAdsOn);
    EXPECT_FALSE(hearts.isMoneyOn);
    EXPECT_TRUE(hearts.adsGridPage->object().activeSelf());
}

} // namespace
} // namespace store_test
