#pragma once
// The product catalogue: once per process it builds the list of in-app products from the
// catalogue's store packs and offers. Prices come from the catalogue; there is no store
// price query, so a price is known only once the list is built.
#include "economy/InAppData.h"
#include "economy/SaleItemSet.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <vector>

class Purchaser : public engine::Component {
  public:
    std::vector<InAppData> inAppDatas;
    bool IsInitialized() const { return initialized_; }

    // Builds the list from the packs and offers (offers are non-consumable); later calls
    // in the same process do nothing.
    void StartInit(const std::vector<SaleItemSet>& packs, const std::vector<SaleItemSet>& offers);
    const InAppData* Find(const std::string& productId) const;
    // "<price> gold", or "" when the list is not built or the id unknown.
    std::string GetPriceByID(const std::string& productId) const;
    double GetLocalizedPriceInDecimal(const std::string& productId) const;

    static void ResetForTests() { startedInProcess_ = false; }

  private:
    bool initialized_ = false;
    static inline bool startedInProcess_ = false;
};

ENGINE_REGISTER_COMPONENT(Purchaser, engine::Component, "Purchaser");

struct ShopInfo {
    // The purchaser component and the catalogue's packs and offers; set by the game
    // controller.
    static inline std::function<Purchaser*()> GetPurchaserComp;
    static inline std::function<const std::vector<SaleItemSet>*()> storePacks;
    static inline std::function<const std::vector<SaleItemSet>*()> offers;

    // Starts the product catalogue; nothing waits for it.
    static void Init();
};
