#pragma once
// The one way the add-on modules (social windows, chat stories) read and change the
// player's hearts and tickets, and get a store price, without knowing the save system or
// the store. In the modules' words hearts are "diamonds" and tickets "energy".
#include <string>

class ModuleHelper {
  public:
    // Positive values credit, negative ones spend; booked and saved as any non-purchase
    // change. Answers whether the accounting took it (a spend the balance does not cover
    // changes nothing).
    static bool AddHardCurrencies(int diamonds, int tickets);
    static int GetTickets();
    static int GetDiamonds();
    static std::string GetLocalizedPrice(const std::string& productId);
};

// A product record for the modules with a fixed-rate price text.
struct ModuleHelper_InAppData {
    std::string ID;
    float USDPrice = 0;

    ModuleHelper_InAppData(std::string id, float usdPrice) : ID(std::move(id)), USDPrice(usdPrice) {}

    // Roubles at a fixed 64 per dollar in Russian, else the dollar amount.
    std::string GetLocalizedPrice() const;
    float GetUSDPrice() const { return USDPrice; }
};
