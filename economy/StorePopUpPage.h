#pragma once
// The store pop-up (unit kind PopUpPage): a small store over the current screen that
// shows, one after another, up to three paid packs of one currency (every ad-store pack of
// it in the ads shop), under a title that names the missing currency. A press on the
// backdrop, on its close button or on a tile hides it, and hiding destroys it; each request
// makes a new one.
#include "economy/EShopSection.h"
#include "economy/PurchaseSourceEnum.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextElement.h"
#include "foundation/BaseUnit.h"

class StorePopUpPage : public BaseUnit {
  public:
    engine::Ref<engine::Button> backdrop;
    // Where the grid goes; the pop-up itself when unset.
    engine::Ref<engine::Object> gridParent;
    engine::Ref<engine::TextElement> titleText, messageText;

    // Creates the pop-up under the home's pop-up parent and starts placing its tiles.
    static StorePopUpPage* Create(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum);
    // Not filled from data.
    Page* SetValues(const std::any&) override { return this; }

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("backdrop", backdrop);
        v("gridParent", gridParent);
        v("titleText", titleText);
        v("messageText", messageText);
    }

  private:
    engine::Routine PlaceTiles(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum);
};

ENGINE_REGISTER_COMPONENT(StorePopUpPage, Page, "StorePopUpPage");
