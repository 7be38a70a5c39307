#include "economy/StoreHandler.h"

#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <string>

void StoreHandler::UseCurrencies(EShopSection section, int amount) {
    UseCurrencies(CurrencyChange{{section, amount}});
}

void StoreHandler::UseCurrencies(const CurrencyChange& change) {
    if (SaveLoadSystem* sls = SaveLoadSystem::Instance) sls->UseCurrencies(change, std::nullopt, false);
}

void StoreHandler::UseCurrencies(int tickets, int hearts) {
    UseCurrencies(CurrencyChange{{EShopSection::Tickets, tickets}, {EShopSection::Hearts, hearts}});
}

void StoreHandler::CreateStorePopUp(EShopSection currencyType, PurchaseSourceEnum purchaseSourceEnum) {
    if (storePopUpBuilder) {
        storePopUpBuilder(currencyType, purchaseSourceEnum);
        return;
    }
    OwnDebug::Log("CreateStorePopUp " + std::to_string(static_cast<int>(currencyType)) + " without a store");
}
