#pragma once
// The product catalogue: once per process it turns the catalogue's store packs and offers
// into one list of products, each tagged with its store section, and answers the economy's
// lookups (a section's products, a product by id, offers by kind, prices). Prices are the
// catalogue's own, in the publisher platform's currency ("gold").
#include "economy/InAppData.h"
#include "economy/OfferType.h"
#include "economy/SaleItemSet.h"
#include "economy/ShopInfo.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

class Purchaser : public engine::Component {
  public:
    // The catalogue in build order, and whether a build has finished without error.
    static inline std::vector<InAppData> Purchases;
    static inline bool isInit = false;

    // Builds the catalogue from ShopInfo's packs and offers once; a failed build (no
    // catalogue) is logged and leaves isInit false, so a later call builds again.
    void StartInit();

    static std::vector<InAppData> GetProguctList(EShopSection eShopSection);
    // The first product with that id, or none.
    static const InAppData* GetItemDataByMarketID(const std::string& pid);
    static const InAppData* GetProduct(const std::string& marketID) {
        return GetItemDataByMarketID(marketID);
    }
    // The first offer of that kind, or none.
    static const InAppData* GetOfferInAppData(OfferType ofer);
    static std::vector<InAppData> GetTheOffers(const std::vector<OfferType>& offers);

    // "<price> gold" in the device's number format; "" while unbuilt or for an unknown id.
    std::string GetPriceByID(const std::string& id) const;
    // The price as a decimal; 0 while unbuilt or for an unknown id.
    double GetLocalizedPriceInDecimal(const std::string& id) const;
    // The same, but -1 while unbuilt or for an unknown id.
    static double GetPriceInDecimalByID(const std::string& id);
    // The shortest decimal that reads back as the single-precision price, e.g. 4.99.
    static double DecimalPrice(float price);
    static std::string GetLocalCurrency(const std::string&) { return "gold"; }
    static bool IsInitialized() { return isInit; }

    static void ResetForTests() {
        Purchases.clear();
        isInit = false;
    }
};

ENGINE_REGISTER_COMPONENT(Purchaser, engine::Component, "Purchaser");
