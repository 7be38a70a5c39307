#pragma once
// The currency and store-section identifier (VIP 0, Hearts 1, Tickets 2, MixedPacks 3,
// Offers 4); a map from it to a signed amount is the unit of every currency change.
// The enum itself is declared once, with the story engine's currency records.
#include "story/StoryCurrencies.h"

#include <map>

using CurrencyChange = std::map<EShopSection, int>;
