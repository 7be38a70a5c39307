// Currency accounting: the one place where the live balances change.
#include "foundation/SaveLoadSystem.h"

#include "foundation/OwnDebug.h"

#include <climits>
#include <cstdint>

namespace {

// A section missing from the change counts as 0, so a caller need only name what it alters.
int amountOf(const CurrencyChange& change, EShopSection section) {
    auto it = change.find(section);
    return it == change.end() ? 0 : it->second;
}

// Adding in 64 bits avoids int overflow: 2147483000 + 1000 gives 2147484000, which is cut to
// 2147483647. There is no lower bound here, so UseCurrencies must refuse negative results first.
int clampedSum(int balance, int amount) {
    int64_t sum = static_cast<int64_t>(balance) + amount;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

// Any section other than Hearts reads as Tickets here and in analyticsName, so callers must filter
// the section beforehand.
const char* sectionName(EShopSection section) {
    return section == EShopSection::Hearts ? "Hearts" : "Tickets";
}
const char* analyticsName(EShopSection section) {
    return section == EShopSection::Hearts ? "HEARTS" : "TICKETS";
}

std::string fill(std::string_view format, const FormatArgs& args) {
    auto text = FormatComposite(format, args, CultureInfo::Invariant());
    // When formatting fails, the raw format text is logged in place of the filled one.
    return text ? std::move(text.value()) : std::string(format);
}

} // namespace

bool SaveLoadSystem::UseCurrencies(const CurrencyChange& change, const std::optional<std::string>& spendPlace,
                                   bool isPurchased) {
    int hearts = amountOf(change, EShopSection::Hearts);
    int tickets = amountOf(change, EShopSection::Tickets);
    // Both balances are tested before either changes, so a mixed change is applied whole or not at
    // all. With 10 hearts and 2 tickets, a change of -5 and -3 is refused and the hearts stay at
    // 10.
    if (static_cast<int64_t>(Hearts) + hearts < 0 || static_cast<int64_t>(Tickets) + tickets < 0) {
        OwnDebug::LogWarning("UseCurrencies refused: hearts " + std::to_string(Hearts) + " " +
                             std::to_string(hearts) + ", tickets " + std::to_string(Tickets) + " " +
                             std::to_string(tickets));
        return false;
    }

    // Purchased amounts bypass the earned and spent counters. Only their positive parts go to
    // analytics, with accrual kind 1, where earned amounts use 0.
    if (isPurchased) {
        if (links_.CurrencyAccrural) {
            if (hearts > 0) links_.CurrencyAccrural(hearts, analyticsName(EShopSection::Hearts), 1);
            if (tickets > 0) links_.CurrencyAccrural(tickets, analyticsName(EShopSection::Tickets), 1);
        }
    } else {
        ProsessDataCurrencyFlow(hearts, tickets, spendPlace);
    }

    Hearts = clampedSum(Hearts, hearts);
    Tickets = clampedSum(Tickets, tickets);
    // Listeners and hooks run after both balances are set, so they read the new values, but before
    // the record is saved.
    CurrencyChanged.raise();
    if (links_.UpdateCurrencyInfo) links_.UpdateCurrencyInfo();
    if (links_.SyncCurrenciesValues) links_.SyncCurrenciesValues();
    if (links_.SendBalance) links_.SendBalance(Hearts, Tickets);
    Save(true);
    return true;
}

void SaveLoadSystem::ProsessDataCurrencyFlow(int hearts, int tickets,
                                             const std::optional<std::string>& spendPlace) {
    if (hearts != 0) ProsessDataCurrencyFlow(EShopSection::Hearts, hearts, spendPlace);
    if (tickets != 0) ProsessDataCurrencyFlow(EShopSection::Tickets, tickets, spendPlace);
}

void SaveLoadSystem::ProsessDataCurrencyFlow(EShopSection section, int amount,
                                             const std::optional<std::string>& spendPlace) {
    // Created before the early returns, so even a zero amount or an uncounted section leaves a
    // flow record in the save.
    if (!Data.BaseResourceFlow) Data.BaseResourceFlow = ::BaseResourceFlow();
    if (amount == 0) return;
    bool counted = section == EShopSection::Hearts || section == EShopSection::Tickets;
    if (!counted) return;
    ::BaseResourceFlow& flow = *Data.BaseResourceFlow;
    if (amount > 0) {
        (section == EShopSection::Tickets ? flow.earnedTickets : flow.earnedHearts) += amount;
        if (links_.CurrencyAccrural) links_.CurrencyAccrural(amount, analyticsName(section), 0);
        OwnDebug::LogColor(fill(" EARNED {0} {1}", {amount, sectionName(section)}), OwnDebug::yellow);
        return;
    }
    // The caller's place wins; otherwise the hook for the current book and chapter names it.
    // Results under four bytes, including a missing hook's, become the fixed text below.
    std::string place = spendPlace
                            ? *spendPlace
                            : (links_.CurrentBookNameAndChapter ? links_.CurrentBookNameAndChapter() : "");
    if (place.size() < 4) place = "Outside_history_write-off";
    // The amount is negative here. For -30, the counter grows by 30 and analytics gets a price of
    // 30, while the log line still prints -30.
    int spent = -amount;
    (section == EShopSection::Tickets ? flow.spentTickets : flow.spentHearts) += spent;
    if (links_.InAppPurchase) links_.InAppPurchase(place, "InAppPurchase", 1, spent, analyticsName(section));
    const char* format = section == EShopSection::Tickets ? " SPENT {0} {1} spendPlace = {2}"
                                                          : " SPENT {0} {1} spendPlace = {2} ";
    OwnDebug::LogColor(fill(format, {amount, sectionName(section), place}), OwnDebug::yellow);
}

void SaveLoadSystem::SetCurrencies(int hearts, int /*keys*/) {
    Hearts = std::max(0, hearts);
}
