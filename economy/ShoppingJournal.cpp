// The shopping journal: every product the player has taken from the store, oldest first.
#include "economy/JournalRecords.h"

#include "accounts/AnalyticsC.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoConfig.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/UnitLinks.h"

#include <algorithm>

ShoppingJournal::ShoppingJournal(const InAppData& data)
    : inAppData(data), dateTime(GlobalTime::CurrentLocalDateTime()) {}

std::vector<ShoppingJournal> ShoppingJournal::ShoppingsList() {
    const SaveLoadData* data = SLS::Data();
    // The result is a copy of the saved list, so a change to it does not reach the save until it
    // is handed to SetShoppingsList. With no save data or no Stats it is empty.
    return data && data->Stats ? data->Stats->shoppingJournalList : std::vector<ShoppingJournal>{};
}

bool ShoppingJournal::IsJournalled(const std::string& transactionId) {
    const SaveLoadData* data = SLS::Data();
    // An empty id counts as not journalled: AddIntoShoppingJournalList stores whatever id it is
    // given, so records without one would otherwise match each other.
    if (transactionId.empty() || !data || !data->Stats) return false;
    const auto& list = data->Stats->shoppingJournalList;
    return std::any_of(list.begin(), list.end(),
                       [&](const ShoppingJournal& record) { return record.transactionId == transactionId; });
}

void ShoppingJournal::SetShoppingsList(std::vector<ShoppingJournal> list) {
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    if (!data->Stats) data->Stats.emplace();
    data->Stats->shoppingJournalList = std::move(list);
    SLS::Save();
}

void ShoppingJournal::AddIntoShoppingJournalList(const InAppData& data, const std::string& transactionId) {
    if (SaveLoadData* save = SLS::Data()) {
        if (!save->Stats) save->Stats.emplace();
        if (data.eShopSection == EShopSection::Offers) OfferJournal::SetCurrentPurchaseDateTime(data);
        // Appending at the end keeps the oldest-first order, and the constructor stamps the record
        // with the current local time. Nothing here looks for a duplicate id; IsJournalled answers
        // that and has to be asked beforehand.
        save->Stats->shoppingJournalList.emplace_back(data).transactionId = transactionId;
    }
    // The report and the message stand outside the save check, so they also run when there is no
    // save data to hold the record.
    if (data.IsAvailableForAds)
        if (AnalyticsC* analytics = AnalyticsC::Instance()) analytics->AdvertisingPurchasingJournal(data);
    if (InfoPopUpHandler* popUp = InfoPopUpHandler::CreateInfoPopUp(UnitLinks::PopUpParent()))
        popUp->SetValues(InfoConfig(Localiz::G("SuccessfulOfferPurchaseText"), std::string()));
}
