#pragma once
// The product catalogue's start-up entry and the crediting of a taken product: hearts and
// tickets as a purchase, a VIP product switches the saved VIP state on, then the shopping
// journal, a save and the offers that follow a purchase.
#include "economy/EShopSection.h"
#include "economy/InAppData.h"
#include "economy/OfferType.h"
#include "economy/SaleItemSet.h"

#include <functional>
#include <vector>

class Purchaser;

struct ShopInfo {
    // The purchaser component and the catalogue's packs and offers.
    static inline std::function<Purchaser*()> GetPurchaserComp;
    static inline std::function<const std::vector<SaleItemSet>*()> storePacks;
    static inline std::function<const std::vector<SaleItemSet>*()> offers;
    template <class V> static void Hooks(V& v) {
        v("GetPurchaserComp", "economy", GetPurchaserComp);
        v("storePacks", "economy", storePacks);
        v("offers", "economy", offers);
    }

    // Tried after every credited purchase.
    static inline const std::vector<OfferType> tryActivateOffers = {OfferType::FirstPurchase, OfferType::Horn,
                                                                    OfferType::Smile};

    // Builds the product catalogue (Purchaser::StartInit) on the game controller's purchaser.
    static void Init();

    // Credits a taken product; the purchase flag goes to the save's accounting, the
    // payment's transaction id (if any) to the shopping journal.
    static void MakeReward(const InAppData& inAppData, bool isPurchased,
                           const std::string& transactionId = {});
    // The product's currency change (none for a VIP product); sets the saved no-ads flag for
    // a no-ads product.
    static CurrencyChange GetCurrencyValuesDic(const InAppData& data);
};
