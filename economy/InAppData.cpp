/*
 * Turns a sale record of the catalogue, or a bare section and market id, into a product. The
 * record constructor takes the ad flags over at that moment, so IPInfo::IsAdsShop must have
 * settled before products are built. SectionOf files the product by the parts found in its market
 * id.
 */
#include "economy/InAppData.h"

#include "economy/IPInfo.h"

InAppData::InAppData(std::shared_ptr<SaleItemSet> storePackSet)
    : saleItemSet(std::move(storePackSet)), consumableType(ConsumableType::Consumable),
      typeCurrency(TypeCurrency::Hard) {
    // Without a record the market id stays empty and the section stays VIP.
    if (!saleItemSet) return;
    marketID = saleItemSet->marketID;
    eShopSection = SectionOf(marketID);
    IsAvailableForAds = saleItemSet->isAdBonus || IPInfo::IsAdsShop;
    toEnableForAdStore = saleItemSet->toEnableForAdStore;
}

InAppData::InAppData(EShopSection section, std::string id, TypeCurrency currency)
    : saleItemSet(std::make_shared<SaleItemSet>()), marketID(std::move(id)),
      consumableType(section == EShopSection::VIP ? ConsumableType::Subscription
                                                  : ConsumableType::Consumable),
      typeCurrency(currency), eShopSection(section) {}

EShopSection InAppData::SectionOf(const std::string& marketID) {
    EShopSection section = EShopSection::VIP;
    auto has = [&](const char* part) { return marketID.find(part) != std::string::npos; };
    // These are separate tests, not a chain: "offer_tickets" becomes Tickets first and ends as
    // Offers.
    if (has("sex_credits")) section = EShopSection::Hearts;
    if (has("tickets")) section = EShopSection::Tickets;
    if (has("mixed")) section = EShopSection::MixedPacks;
    if (has("offer")) section = EShopSection::Offers;
    return section;
}
