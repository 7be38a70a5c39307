#pragma once
// One product of the product catalogue. It is also stored whole inside each shopping
// journal record, catalogue record included.
#include "economy/EShopSection.h"
#include "economy/SaleItemSet.h"

#include <memory>
#include <string>

enum class ConsumableType : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };
enum class TypeCurrency : int { Hard = 0, Soft = 1 };

struct InAppData {
    std::shared_ptr<SaleItemSet> saleItemSet; // shared with the catalogue, never copied
    std::string marketID;
    ConsumableType consumableType = ConsumableType::Consumable;
    TypeCurrency typeCurrency = TypeCurrency::Hard;
    EShopSection eShopSection = EShopSection::VIP;
    bool IsAvailableForAds = false;
    bool toEnableForAdStore = false;

    // For reading saved journals.
    InAppData() = default;
    // A catalogue product: its section from the market id (SectionOf); an ad pack when the
    // record says so or in the ads shop.
    explicit InAppData(std::shared_ptr<SaleItemSet> storePackSet);
    InAppData(EShopSection eShopSection, std::string marketID, TypeCurrency typeCurrency);
    InAppData(const InAppData&) = default;
    InAppData& operator=(const InAppData&) = default;

    // "sex_credits" -> Hearts, "tickets" -> Tickets, "mixed" -> MixedPacks, "offer" ->
    // Offers, tested in that order with later matches winning; none of them -> VIP.
    static EShopSection SectionOf(const std::string& marketID);

    template <class V> void Fields(V& v) {
        v("saleItemSet", saleItemSet);
        v("marketID", marketID);
        v("consumableType", consumableType);
        v("typeCurrency", typeCurrency);
        v("eShopSection", eShopSection);
        v("IsAvailableForAds", IsAvailableForAds);
        v("toEnableForAdStore", toEnableForAdStore);
    }
};
