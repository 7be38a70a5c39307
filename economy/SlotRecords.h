#pragma once
// The slot machine's plain records: reel symbols, the two spin kinds, the record of one
// bought spin, and the pay table parsed from the online sheet (rows, jackpot ranges and
// the two spin prices).
#include "economy/EShopSection.h"

#include <array>
#include <map>
#include <vector>

enum class SlotSymbol : int { None = -1, Joker = 0, Heart = 1, Ticket = 2 };

enum class SpeenButton : int { SpeenX1 = 0, SpeenX5 = 1 };

struct SlotMachineSpeenData {
    SpeenButton speenButton = SpeenButton::SpeenX1;
    EShopSection currency = EShopSection::Hearts;
    int value = 0; // the price as a negative amount
};

// The sheet's column names. The "С" of the name is the Cyrillic letter, as the sheet's
// tooling has always spelled it.
enum class SlotTableСolumn : int {
    N = 0,
    Slot1 = 1,
    Slot2 = 2,
    Slot3 = 3,
    TicketX1 = 4,
    HeartX1 = 5,
    TicketX5 = 6,
    HeartX5 = 7
};

struct SlotReward {
    SlotSymbol slotItem = SlotSymbol::None;
    int rewardValueX1 = 0;
    int rewardValueX5 = 0;

    SlotReward() = default;
    SlotReward(SlotSymbol item, int x1, int x5) : slotItem(item), rewardValueX1(x1), rewardValueX5(x5) {}
};

struct SlotTableData {
    int tableLineN = 0;
    std::vector<SlotSymbol> combination; // reels 1, 2, 3
    std::vector<SlotReward> rewards;     // the ticket reward, then the heart reward
};

struct SpeenPrice {
    EShopSection shopSection = EShopSection::VIP;
    int value = 0;
};

struct RangeValues {
    std::array<int, 2> rotationCyclesRange{3, 9}; // start inclusive, end exclusive
    std::array<int, 2> ticketsWinsRange{0, 0};
    std::array<int, 2> heartsWinsRange{0, 0};
    std::array<int, 2> jokerWinsRange{0, 0};
    SpeenPrice speenPriceX1;
    SpeenPrice speenPriceX5;
};
