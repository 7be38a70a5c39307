#pragma once
// The country flags that the store reads, set once per process by the country lookup;
// until it has run (or when it never does) they keep their start values: no web shop, no
// ads shop, slots allowed.
#include <string>

struct IPInfo {
    static inline bool IsXsollaShop = false;
    static inline bool IsAdsShop = false;
    static inline bool IsCountryExclusionSlot = false;
    static inline bool IsLocated = false;
    static inline std::string LocatingCountry = "ConnectionError";

    static void ResetForTests() {
        IsXsollaShop = IsAdsShop = IsCountryExclusionSlot = IsLocated = false;
        LocatingCountry = "ConnectionError";
    }
};
