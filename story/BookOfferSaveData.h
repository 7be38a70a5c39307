#pragma once
// The per-book offer state kept in the player save (`OffersData`). No feature acts on it;
// only its shape is kept so that a save round-trips whole.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct BOfferResult {
    std::vector<std::string> Currencies;
    std::vector<std::string> Values;
    std::vector<int> CalculatedValues;

    template <class V> void Fields(V& v) {
        v("Currencies", Currencies);
        v("Values", Values);
        v("CalculatedValues", CalculatedValues);
    }
};

struct BOfferGameData {
    std::string BookID;
    std::string SystemName;
    std::string OfferID;
    std::string SpriteName;
    std::string ViewFilename;
    int64_t FinishDT = 0;
    std::optional<BOfferResult> CalculatedResults;

    // "{offer id}/{book id}/{system name}"
    std::string ToString() const { return OfferID + "/" + BookID + "/" + SystemName; }

    template <class V> void Fields(V& v) {
        v("BookID", BookID);
        v("SystemName", SystemName);
        v("OfferID", OfferID);
        v("SpriteName", SpriteName);
        v("ViewFilename", ViewFilename);
        v("FinishDT", FinishDT);
        v("CalculatedResults", CalculatedResults);
    }
};

struct BOfferSLData {
    std::vector<BOfferGameData> ActiveOffers;
    std::vector<BOfferGameData> BoughtOffers;
    std::vector<BOfferGameData> ExpiredOffers;
    std::optional<std::map<std::string, std::string>> AB_Data; // created empty at load when absent

    template <class V> void Fields(V& v) {
        v("ActiveOffers", ActiveOffers);
        v("BoughtOffers", BoughtOffers);
        v("ExpiredOffers", ExpiredOffers);
        v("AB_Data", AB_Data);
    }
};
