#pragma once
// The purchase step: a buy button hands a product and where it was pressed to the store's
// purchase platform, and a product the platform reports bought is credited through
// ShopInfo::MakeReward. This build has no phone store: the desktop platform reports every
// purchase bought at once.
#include "economy/InAppData.h"
#include "economy/PurchaseSourceEnum.h"

#include <functional>

class IStorePurchasePlatform {
  public:
    virtual ~IStorePurchasePlatform() = default;
    // Calls `done` with true once the product is paid for, false when the purchase failed
    // or was cancelled.
    virtual void Purchase(const InAppData& product, PurchaseSourceEnum source,
                          std::function<void(bool)> done) = 0;
};

class DesktopStorePurchasePlatform : public IStorePurchasePlatform {
  public:
    void Purchase(const InAppData&, PurchaseSourceEnum, std::function<void(bool)> done) override {
        if (done) done(true);
    }
};

struct StorePurchase {
    // The platform in use; none: the desktop one.
    static inline IStorePurchasePlatform* platform = nullptr;

    // Buys the product; none (a product missing from the catalogue) buys nothing.
    static void BuyProduct(const InAppData* product, PurchaseSourceEnum source);
};
