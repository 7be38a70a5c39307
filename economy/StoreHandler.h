#pragma once
// The economy's currency facade: every feature outside the store changes a balance through
// UseCurrencies (negative spends, positive credits), which books the change in the save
// system's accounting with no spend place and not as a purchase. It also opens the store
// pop-up on one section.
#include "economy/EShopSection.h"
#include "economy/PurchaseSourceEnum.h"

#include <functional>

class StoreHandler {
  public:
    static void UseCurrencies(EShopSection section, int amount);
    static void UseCurrencies(const CurrencyChange& change);
    // Tickets first, then hearts.
    static void UseCurrencies(int tickets, int hearts);

    // Opens the store pop-up page with the packs of that section. The page belongs to the
    // store; it is made by `storePopUpBuilder`, which the store installs. Until then the
    // request is only logged.
    static void CreateStorePopUp(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum);
    static inline std::function<void(EShopSection, PurchaseSourceEnum)> storePopUpBuilder;
};
