#pragma once
// The picture-card part of the save: which cards are open, and whether the one-time
// migration of older card states has run.
#include <map>
#include <string>

struct CardsDataCollection {
    bool wasRestoreFromPremiumChoices = false;
    std::map<std::string, bool> cardsState; // card key -> open; a missing key is closed

    template <class V> void Fields(V& v) {
        v("wasRestoreFromPremiumChoices", wasRestoreFromPremiumChoices);
        v("cardsState", cardsState);
    }
};
