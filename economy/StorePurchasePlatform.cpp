/*
 * Carries a purchase from a button to the credited reward. BuyProduct passes a copy of the product
 * to the current platform, whose answer, immediate or later, leads to OnPurchased when there is a
 * receipt and to a log line when there is none. OnPurchased uses the transaction id to credit a
 * payment once, then informs analytics and the social module.
 */
#include "economy/StorePurchasePlatform.h"

#include "accounts/AnalyticsC.h"
#include "accounts/Social_Module.h"
#include "economy/Purchaser.h"
#include "economy/ShopInfo.h"
#include "foundation/OwnDebug.h"

#include <cstdint>
#include <cstdio>
#include <random>

// Answers before it returns, so the reward is given inside the BuyProduct call. The generator is
// seeded once per run, and the id is "desktop." plus 16 zero-padded hex digits, well within the
// buffer. A product without a sale record is receipted at 0.
void DesktopStorePurchasePlatform::Purchase(const InAppData& product, PurchaseSourceEnum, Done done) {
    static std::mt19937_64 random{std::random_device{}()};
    char id[40];
    std::snprintf(id, sizeof id, "desktop.%016llx", static_cast<unsigned long long>(random()));
    StorePurchaseReceipt receipt;
    receipt.transactionId = id;
    receipt.price = product.saleItemSet ? Purchaser::DecimalPrice(product.saleItemSet->priceInGBP) : 0.0;
    receipt.currencyCode = CurrencyCode;
    if (done) done(receipt);
}

std::string IStorePurchasePlatform::PriceText(const std::string& amount) const {
    return DesktopStorePurchasePlatform::CurrencySign + amount;
}

// Looks at the platform pointer on each call, so a platform set later takes effect from the next
// purchase or price text.
IStorePurchasePlatform& StorePurchase::Store() {
    static DesktopStorePurchasePlatform desktop;
    return platform ? *platform : desktop;
}

void StorePurchase::BuyProduct(const InAppData* product, PurchaseSourceEnum source) {
    if (!product) {
        OwnDebug::LogError("BuyProduct: no product");
        return;
    }
    IStorePurchasePlatform& store = Store();
    InAppData bought = *product; // the catalogue entry may not outlive an asynchronous answer
    store.Purchase(bought, source, [bought](const std::optional<StorePurchaseReceipt>& receipt) {
        if (receipt)
            OnPurchased(bought, *receipt);
        else
            OwnDebug::Log("Purchase of " + bought.marketID + " did not complete");
    });
}

bool StorePurchase::OnPurchased(const InAppData& product, const StorePurchaseReceipt& receipt) {
    // Checked before anything is credited or reported, so a repeated receipt has no effect beyond
    // the warning.
    if (ShoppingJournal::IsJournalled(receipt.transactionId)) {
        OwnDebug::LogWarning("Purchase " + receipt.transactionId + " of " + product.marketID +
                             " was reported again; it is credited once");
        return false;
    }
    if (receipt.transactionId.empty())
        OwnDebug::LogWarning("Purchase of " + product.marketID + " without a transaction id");
    // The id goes along with the reward; an empty one was merely logged above and does not stop
    // the credit.
    ShopInfo::MakeReward(product, true, receipt.transactionId);
    if (AnalyticsC* analytics = AnalyticsC::Instance()) {
        analytics->RealPayment(receipt.transactionId, receipt.price, product.marketID, receipt.currencyCode,
                               "");
        if (product.eShopSection != EShopSection::VIP) analytics->SendIAPData(receipt.transactionId);
    }
    // Also heard without analytics (and for VIP): the first purchase is the module's to note.
    if (Social_Module::Instance) Social_Module::Instance->OnPurchase();
    return true;
}
