/*
 * Builds the product list from copies of the catalogue records and answers lookups by scanning it
 * from the front. ShopInfo::Init reaches StartInit through a hook, and the price methods and
 * GetTheOffers check isInit before they read the list. The list is static, so every Purchaser
 * shares it.
 */
#include "economy/Purchaser.h"

#include "economy/StorePurchasePlatform.h"

#include "engine/base/NumberText.h"
#include "foundation/Culture.h"
#include "foundation/OwnDebug.h"

#include <memory>
#include <stdexcept>

void Purchaser::StartInit() {
    if (isInit) return;
    // Emptying the list first keeps a retry after a failed build from adding products twice.
    Purchases = {};
    try {
        const std::vector<SaleItemSet>* packs = ShopInfo::storePacks ? ShopInfo::storePacks() : nullptr;
        const std::vector<SaleItemSet>* offerSet = ShopInfo::offers ? ShopInfo::offers() : nullptr;
        if (!packs || !offerSet)
            throw std::runtime_error("Purchaser: no catalogue to build the products from");
        // Only packs are filtered by toExcludePackFromStore; excluded offers stay in the list.
        // Packs go in first, so an id used by both a pack and an offer resolves to the pack.
        for (const SaleItemSet& pack : *packs)
            if (!pack.toExcludePackFromStore) Purchases.emplace_back(std::make_shared<SaleItemSet>(pack));
        for (const SaleItemSet& offer : *offerSet)
            Purchases.emplace_back(std::make_shared<SaleItemSet>(offer));
        isInit = true;
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}

std::vector<InAppData> Purchaser::GetProguctList(EShopSection eShopSection) {
    std::vector<InAppData> out;
    for (const InAppData& data : Purchases)
        if (data.eShopSection == eShopSection) out.push_back(data);
    return out;
}

// The pointer refers to an element of Purchases, so it must not be kept across a rebuild or
// ResetForTests.
const InAppData* Purchaser::GetItemDataByMarketID(const std::string& pid) {
    for (const InAppData& data : Purchases)
        if (data.marketID == pid) return &data;
    return nullptr;
}

const InAppData* Purchaser::GetOfferInAppData(OfferType ofer) {
    for (const InAppData& data : Purchases)
        if (data.eShopSection == EShopSection::Offers && data.saleItemSet &&
            data.saleItemSet->offerTypeInt == static_cast<int>(ofer))
            return &data;
    return nullptr;
}

std::vector<InAppData> Purchaser::GetTheOffers(const std::vector<OfferType>& offers) {
    std::vector<InAppData> out;
    if (!isInit) return out;
    for (const InAppData& data : Purchases) {
        if (data.eShopSection != EShopSection::Offers || !data.saleItemSet) continue;
        for (OfferType kind : offers)
            if (data.saleItemSet->offerTypeInt == static_cast<int>(kind)) {
                out.push_back(data);
                // One match is enough, so a kind requested twice still yields the offer once.
                // Results keep catalogue order, not request order.
                break;
            }
    }
    return out;
}

namespace {

const InAppData* built(const std::string& id) {
    const InAppData* data = Purchaser::isInit ? Purchaser::GetItemDataByMarketID(id) : nullptr;
    return data && data->saleItemSet ? data : nullptr;
}

} // namespace

// Widening 4.99f directly gives about 4.98999977; formatting it and parsing the text gives 4.99.
double Purchaser::DecimalPrice(float price) {
    return engine::number::parseDouble(engine::number::formatFloat(price)).value_or(0.0);
}

std::string Purchaser::GetPriceByID(const std::string& id) const {
    const InAppData* data = built(id);
    if (!data) return "";
    return StorePurchase::PriceText(
        engine::number::formatFloat(data->saleItemSet->priceInGBP, CultureInfo::Current().decimalMark));
}

double Purchaser::GetLocalizedPriceInDecimal(const std::string& id) const {
    const InAppData* data = built(id);
    return data ? DecimalPrice(data->saleItemSet->priceInGBP) : 0.0;
}

double Purchaser::GetPriceInDecimalByID(const std::string& id) {
    const InAppData* data = built(id);
    // Unlike 0, -1 cannot be mistaken for a product priced at 0.
    return data ? DecimalPrice(data->saleItemSet->priceInGBP) : -1.0;
}

void ShopInfo::Init() {
    Purchaser* purchaser = GetPurchaserComp ? GetPurchaserComp() : nullptr;
    if (!purchaser) {
        OwnDebug::LogError("ShopInfo: no purchaser");
        return;
    }
    purchaser->StartInit();
}
