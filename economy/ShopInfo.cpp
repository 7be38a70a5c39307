// Crediting a taken product.
#include "economy/ShopInfo.h"

#include "economy/JournalRecords.h"
#include "economy/RecoveryTicketsData.h"
#include "economy/StoreLinks.h"
#include "engine/core/Engine.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/WaitingPopUpHandler.h"
#include "story/BookController.h"

namespace {

BookController* openBookController() {
    engine::Engine* engine = engine::Engine::current();
    return engine ? engine->findComponent<BookController>() : nullptr;
}

// Changes the data in memory only; MakeReward's later save writes it out.
void setNoAds() {
    if (SaveLoadData* data = SLS::Data()) {
        if (!data->Stats) data->Stats.emplace();
        data->Stats->isNoAds = true;
    }
}

} // namespace

// More than a query: it can set the no-ads flag, so call it only when the product is really being
// credited. A product without a record yields zero hearts and tickets, and no-ads only if it is
// VIP.
CurrencyChange ShopInfo::GetCurrencyValuesDic(const InAppData& data) {
    const SaleItemSet* record = data.saleItemSet.get();
    if ((record && record->isNoAds) || (!record && data.eShopSection == EShopSection::VIP)) setNoAds();
    if (data.eShopSection == EShopSection::VIP) return {};
    return CurrencyChange{{EShopSection::Hearts, record ? record->heartsAmount : 0},
                          {EShopSection::Tickets, record ? record->ticketsAmount : 0}};
}

void ShopInfo::MakeReward(const InAppData& inAppData, bool isPurchased, const std::string& transactionId) {
    if (WaitingPopUpHandler* waiting = WaitingPopUpHandler::waitingPopUp.get()) waiting->Hide();
    const CurrencyChange change = GetCurrencyValuesDic(inAppData);
    if (inAppData.eShopSection != EShopSection::VIP) {
        if (SaveLoadSystem* save = SaveLoadSystem::Instance)
            save->UseCurrencies(change, std::nullopt, isPurchased);
        if (StoreLinks::updateCurrencyInfo) StoreLinks::updateCurrencyInfo();
        if (BookController* book = openBookController()) {
            book->ReloadChoiceIfItsActive();
            book->ResaveSnapshotAfterPurchase();
        }
    } else {
        // The VIP state has to be set before Check runs, because maxTickets reads it and the
        // countdown then works against the raised maximum.
        if (SaveLoadData* data = SLS::Data()) data->VIPSubscriptionState = true;
        setNoAds();
        if (StoreLinks::updateStore) StoreLinks::updateStore();
        RecoveryTicketsData::Check();
    }
    // The journal entry precedes the save so that one write holds both it and the credit, and
    // precedes the offers because their rules look at past purchases.
    ShoppingJournal::AddIntoShoppingJournalList(inAppData, transactionId);
    SLS::Save();
    StoreLinks::TryActivateOffer(tryActivateOffers);
}
