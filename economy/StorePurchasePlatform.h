#pragma once
// The purchase step: a buy button hands a product and where it was pressed to the store's
// purchase platform, and a product the platform reports paid for is credited through
// ShopInfo::MakeReward and its payment reported to analytics. This build has no phone
// store: the desktop platform reports every purchase paid at once, at the catalogue price.
#include "economy/InAppData.h"
#include "economy/PurchaseSourceEnum.h"

#include <functional>
#include <optional>
#include <string>

// What the store reports of one completed payment.
struct StorePurchaseReceipt {
    std::string transactionId; // the store's id of this one payment
    double price = 0;          // what was paid, in currencyCode
    std::string currencyCode;
};

class IStorePurchasePlatform {
  public:
    using Done = std::function<void(const std::optional<StorePurchaseReceipt>&)>;
    virtual ~IStorePurchasePlatform() = default;
    // Calls `done` with the receipt once the product is paid for, with none when the
    // purchase failed or was cancelled.
    virtual void Purchase(const InAppData& product, PurchaseSourceEnum source, Done done) = 0;
    // A price as the store writes it in its currency, the amount given as a number text;
    // unless a store writes its own, the desktop currency's sign before it: "£4.99".
    virtual std::string PriceText(const std::string& amount) const;
};

class DesktopStorePurchasePlatform : public IStorePurchasePlatform {
  public:
    // The catalogue's price in the publisher platform's currency, under a new transaction id.
    void Purchase(const InAppData& product, PurchaseSourceEnum, Done done) override;
    static constexpr const char* CurrencyCode = "GBP";
    static constexpr const char* CurrencySign = "£";
};

struct StorePurchase {
    // The platform in use; none: the desktop one.
    static inline IStorePurchasePlatform* platform = nullptr;

    // The platform in use, the desktop one unless another is set.
    static IStorePurchasePlatform& Store();
    // A price as the platform in use writes it.
    static std::string PriceText(const std::string& amount) { return Store().PriceText(amount); }
    // Buys the product; none (a product missing from the catalogue) buys nothing.
    static void BuyProduct(const InAppData* product, PurchaseSourceEnum source);
    // A completed payment: credits the product, then reports the payment (and, for a pack
    // other than VIP, the purchase report the social module hears). Keyed by the receipt's
    // transaction id: a payment already in the shopping journal credits and reports
    // nothing again (a store may report one purchase twice). Answers whether it credited.
    static bool OnPurchased(const InAppData& product, const StorePurchaseReceipt& receipt);
};
