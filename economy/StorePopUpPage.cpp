/*
 * Builds a pop-up shop for one currency and fills it from a coroutine. Create wires the closing
 * paths and shows the page before PlaceTiles starts, so tiles are added to a page already on its
 * way in. Placement is paced by the static StoreHandler::wasShown flag, which this page shares
 * with other users of StoreHandler. Since the page can be closed between two tiles, callbacks and
 * the coroutine hold Refs and test them.
 */
#include "economy/StorePopUpPage.h"

#include "economy/IPInfo.h"
#include "economy/Purchaser.h"
#include "economy/StoreHandler.h"
#include "economy/StorePacksHandler.h"
#include "engine/core/Engine.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

#include <stdexcept>

StorePopUpPage* StorePopUpPage::Create(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum) {
    auto* popUp = dynamic_cast<StorePopUpPage*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::PopUpPage, PrefabFactory::parentPopUp()));
    if (!popUp) throw std::runtime_error("the PopUpPage template carries no store pop-up");
    // Destruction hangs on the end of hiding, so callers just call Hide and must not keep the raw
    // pointer afterwards.
    popUp->PostHideAction.add(*popUp, [](Page* page) {
        if (page) engine::destroy(page->object());
    });
    if (engine::TextElement* title = popUp->titleText.get())
        title->setText(Localiz::G(currencyType == EShopSection::Tickets ? "StorePopUpTitleTickets"
                                                                        : "StorePopUpTitleHearts"));
    if (engine::TextElement* message = popUp->messageText.get()) message->setText(Localiz::G("StorePopUpText"));
    engine::Ref<StorePopUpPage> self = popUp;
    if (engine::Button* button = popUp->backdrop.get())
        button->onClick().add(*popUp, [self] {
            if (StorePopUpPage* p = self.get()) p->Hide();
        });
    popUp->Show();
    popUp->startRoutine(popUp->PlaceTiles(currencyType, purchaseSourceEnum));
    return popUp;
}

engine::Routine StorePopUpPage::PlaceTiles(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum) {
    engine::Object* gridHolder = gridParent ? gridParent.get() : &object();
    engine::GridLayoutGroup* grid = StoreHandler::CreateParentGrid({5, 50}, gridHolder, false);
    engine::Ref<engine::Object> gridObject = &grid->object();
    // Raised before the loop so that a value left over from elsewhere does not hold up the first
    // tile.
    StoreHandler::wasShown = true;
    int count = 0;
    const bool adsShop = IPInfo::IsAdsShop;
    // The list is held in the coroutine's own frame, which keeps el valid across each wait.
    std::vector<InAppData> products = Purchaser::GetProguctList(currencyType);
    if (adsShop) std::erase_if(products, [](const InAppData& p) { return !p.toEnableForAdStore; });
    engine::Ref<StorePopUpPage> self = this;
    for (const InAppData& el : products) {
        if (!adsShop && el.IsAvailableForAds) continue; // ad packs stay on the store page
        if (!adsShop && count >= 3) break;
        co_await engine::waitUntil([] { return StoreHandler::wasShown; });
        // The grid may have been destroyed during the wait, so it is tested before anything is
        // built in it.
        if (!gridObject) co_return;
        StorePacksHandler* tile =
            StoreHandler::CreateStorePackInsideWrapperBox(count, gridObject.get(), el, purchaseSourceEnum);
        if (tile)
            tile->AddMoreListener([self] {
                if (StorePopUpPage* p = self.get()) p->Hide();
            });
    }
}
