// The VIP panel's texts and buttons.
#include "StoreFixture.h"

#include "economy/StoreVipPanelHandler.h"
#include "foundation/ButtonTemplateHandler.h"

namespace store_test {
namespace {

class VipPanel : public StoreTest {
  protected:
    // Uses EXPECT because a method that returns a value cannot contain ASSERT. The frame after
    // SetValues lets the panel settle before its texts are read.
    StoreVipPanelHandler* make() {
        auto [box, panel] = StoreVipPanelHandler::CreateVipPanel(pages);
        EXPECT_NE(panel, nullptr);
        panel->SetValues({});
        step();
        return panel;
    }
    // Searches below PanelButtons only, so other buttons of the panel are not counted. The weekly
    // button comes first.
    std::vector<ButtonTemplateHandler*> buttons(StoreVipPanelHandler& panel) {
        return panel.object().findChild("PanelButtons")->getComponentsInChildren<ButtonTemplateHandler>();
    }
};

TEST_F(VipPanel, MultipliersAndPricesAndTheWeeklyButtonBuysTheWeeklyProduct) {
    StoreVipPanelHandler* panel = make();
    EXPECT_EQ(panel->ticketsX->text(), "x2");
    EXPECT_EQ(panel->heartsX->text(), "x3");
    auto list = buttons(*panel);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(panel->EntryDirection, DirectionEnum::RIGHT);
    // Fires the end of the press animation directly, since that event starts the purchase. The
    // platform answers within the call, so the VIP state can be checked without another frame.
    list[0]->onClickButtonAnimation()->OnEndAnimation.invoke();
    EXPECT_EQ(platform.asked, (std::vector<std::pair<std::string, PurchaseSourceEnum>>{
                                  {"vip.subscription.weekly", PurchaseSourceEnum::ShopOrVIP}}));
    EXPECT_TRUE(sls->Data.VIPSubscriptionState);
}

TEST_F(VipPanel, WithoutTheVipProductsTheButtonsBuyNothing) {
    // Searching backwards from position 0 matches only ids that begin with "vip.", which removes
    // both subscriptions. The catalogue must then be rebuilt, or the old products would still be
    // found.
    std::erase_if(packs, [](const SaleItemSet& p) { return p.marketID.rfind("vip.", 0) == 0; });
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    StoreVipPanelHandler* panel = make();
    for (ButtonTemplateHandler* b : buttons(*panel))
        b->onClickButtonAnimation()->OnEndAnimation.invoke();
    EXPECT_TRUE(platform.asked.empty());
    EXPECT_FALSE(sls->Data.VIPSubscriptionState);
}

} // namespace
} // namespace store_test
