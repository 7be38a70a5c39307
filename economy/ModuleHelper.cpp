/*
 * Passes the modules' currency requests to the save system and builds price texts. Balances are
 * read from the save system at each call; a change goes through its UseCurrencies, whose answer
 * decides both the result and the log line. Without a save system balances read 0 and changes are
 * refused.
 */
#include "economy/ModuleHelper.h"

#include "economy/EShopSection.h"
#include "foundation/Localiz.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"
#include "foundation/SaveLoadSystem.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

bool ModuleHelper::AddHardCurrencies(int diamonds, int tickets) {
    SaveLoadSystem* sls = SLS::Instance();
    // Both amounts go in one call, so the pair gets a single answer.
    if (!sls || !sls->UseCurrencies(
                    CurrencyChange{{EShopSection::Hearts, diamonds}, {EShopSection::Tickets, tickets}})) {
        OwnDebug::LogWarning("Not added: " + std::to_string(diamonds) + " diamonds and " +
                             std::to_string(tickets) + " energy");
        return false;
    }
    OwnDebug::Log(
        "Added " + std::to_string(diamonds) + " diamonds and " + std::to_string(tickets) + " energy", 0);
    return true;
}

int ModuleHelper::GetTickets() {
    SaveLoadSystem* sls = SLS::Instance();
    return sls ? sls->Tickets : 0;
}

int ModuleHelper::GetDiamonds() {
    SaveLoadSystem* sls = SLS::Instance();
    return sls ? sls->Hearts : 0;
}

std::string ModuleHelper::GetLocalizedPrice(const std::string& productId) {
    return Localiz::GetLocalPrice(productId);
}

std::string ModuleHelper_InAppData::GetLocalizedPrice() const {
    if (LocalizController::IsRussian()) {
        // Halves go to the even neighbour (the default rounding mode).
        const double roubles = std::nearbyint(static_cast<double>(USDPrice) * 64.0);
        // A price of 0.99 gives 63.36 and is shown as 63.
        return std::to_string(static_cast<long long>(roubles)) + " руб.";
    }
    // The shortest text that reads back as the same float ("0.99", "5").
    char buf[32];
    // Nine significant digits tell any two floats apart, so a finite price finds its match by
    // then: 0.99 prints as "1" at one digit, which differs, and as "0.99" at two, which matches.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(USDPrice));
        if (std::strtof(buf, nullptr) == USDPrice) break;
    }
    return std::string(buf) + " $";
}
