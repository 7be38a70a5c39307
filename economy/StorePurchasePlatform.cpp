#include "economy/StorePurchasePlatform.h"

#include "economy/ShopInfo.h"
#include "foundation/OwnDebug.h"

void StorePurchase::BuyProduct(const InAppData* product, PurchaseSourceEnum source) {
    if (!product) {
        OwnDebug::LogError("BuyProduct: no product");
        return;
    }
    static DesktopStorePurchasePlatform desktop;
    IStorePurchasePlatform& store = platform ? *platform : desktop;
    InAppData bought = *product; // the catalogue entry may not outlive an asynchronous answer
    store.Purchase(bought, source, [bought](bool ok) {
        if (ok)
            ShopInfo::MakeReward(bought, true);
        else
            OwnDebug::Log("Purchase of " + bought.marketID + " did not complete");
    });
}
