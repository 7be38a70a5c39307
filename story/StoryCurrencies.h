#pragma once
// The currency identifiers and balances the story engine exchanges with the economy and the
// save system.
#include <algorithm>
#include <cstdint>
#include <limits>

// The currency and store-section identifier; a change of a balance is keyed by it.
enum class EShopSection { VIP = 0, Hearts = 1, Tickets = 2, MixedPacks = 3, Offers = 4 };

// The balances as the flow player receives them.
struct SafeCurrenciesData {
    int32_t Tickets = 0;
    int32_t Hearts = 0;
    int32_t Ruby = 0;
};

// Currency arithmetic runs in 64 bits; what is stored or shown is clamped to 32 bits.
inline int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
