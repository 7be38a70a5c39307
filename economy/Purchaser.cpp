#include "economy/Purchaser.h"

#include "engine/base/NumberText.h"
#include "foundation/OwnDebug.h"

#include <memory>

void Purchaser::StartInit(const std::vector<SaleItemSet>& packs, const std::vector<SaleItemSet>& offers) {
    if (startedInProcess_) return;
    startedInProcess_ = true;
    inAppDatas.clear();
    auto add = [this](const SaleItemSet& item, ConsumableType type) {
        if (item.marketID.empty() || Find(item.marketID)) return;
        InAppData data;
        data.saleItemSet = std::make_shared<SaleItemSet>(item);
        data.marketID = item.marketID;
        data.consumableType = type;
        data.toEnableForAdStore = item.toEnableForAdStore;
        inAppDatas.push_back(std::move(data));
    };
    for (const SaleItemSet& pack : packs)
        add(pack, ConsumableType::Consumable);
    for (const SaleItemSet& offer : offers)
        add(offer, ConsumableType::NonConsumable);
    initialized_ = true;
    OwnDebug::Log("Purchaser: " + std::to_string(inAppDatas.size()) + " products");
}

const InAppData* Purchaser::Find(const std::string& productId) const {
    for (const InAppData& data : inAppDatas)
        if (data.marketID == productId) return &data;
    return nullptr;
}

std::string Purchaser::GetPriceByID(const std::string& productId) const {
    const InAppData* data = initialized_ ? Find(productId) : nullptr;
    if (!data || !data->saleItemSet) return "";
    return engine::number::formatFloat(data->saleItemSet->priceInGBP) + " gold";
}

double Purchaser::GetLocalizedPriceInDecimal(const std::string& productId) const {
    const InAppData* data = initialized_ ? Find(productId) : nullptr;
    if (!data || !data->saleItemSet) return 0.0;
    return engine::number::parseDouble(engine::number::formatFloat(data->saleItemSet->priceInGBP))
        .value_or(0.0);
}

void ShopInfo::Init() {
    Purchaser* purchaser = GetPurchaserComp ? GetPurchaserComp() : nullptr;
    if (!purchaser) {
        OwnDebug::LogError("ShopInfo: no purchaser");
        return;
    }
    static const std::vector<SaleItemSet> none;
    const std::vector<SaleItemSet>* packs = storePacks ? storePacks() : nullptr;
    const std::vector<SaleItemSet>* offerList = offers ? offers() : nullptr;
    purchaser->StartInit(packs ? *packs : none, offerList ? *offerList : none);
}
