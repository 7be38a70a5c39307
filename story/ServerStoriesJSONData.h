#pragma once
// The catalogue the backend serves and the game downloads at every start: books, shelves,
// start books, store packs and offers, calendar days, social values and tuning values.
// Keys are matched exactly as spelled (letter case included); unknown keys are ignored and
// absent ones leave their defaults; a key given twice in one object refuses the document (or,
// inside a book, that book).
#include "economy/CalendarRecords.h"
#include "economy/SaleItemSet.h"
#include "engine/base/Result.h"
#include "engine/json/Json.h"
#include "story/CatalogueBookRecords.h"
#include "story/CatalogueValues.h"

#include <string>
#include <string_view>
#include <vector>

struct ServerStoriesJSONData {
    // The key of UniqueCardCoefficient: its eleventh character is the Cyrillic capital Es
    // (U+0421), so a key spelled with a Latin C is an unknown key.
    static constexpr const char* UniqueCardCoefficientKey = "UniqueCard\xD0\xA1oefficient";

    std::string NewGenresVersion;
    float PremiumChoicesCostMultiplier = 0.0f;
    float UniqueCardCoefficient = 3.0f;
    float WardrobeChoiceCostMultiplier = 0.0f;
    float CostRewardButtonChoise = 0.0f;
    std::vector<std::string> CountryExclusionSlot;
    std::vector<std::string> XsollaShopCountries;
    std::vector<StartBooksData> StartBooks;
    // A book whose record does not read is left out (and noted), not the whole catalogue.
    engine::json::TolerantList<ServerBookData> Books;
    std::vector<ServerGenreData> Genres;
    Social_JsonServerData socialData;
    std::vector<SaleItemSet> storePackSet;
    std::vector<SaleItemSet> offerSet;
    ValuesBox valuesBox;
    std::vector<std::string> specialCountry;
    BookUIData bookUIData;
    std::vector<CalendarBonusConfig> CalendarBonusConfigList;

    template <class V> void Fields(V& v) {
        v("NewGenresVersion", NewGenresVersion);
        v("PremiumChoicesCostMultiplier", PremiumChoicesCostMultiplier);
        v(UniqueCardCoefficientKey, UniqueCardCoefficient);
        v("WardrobeChoiceCostMultiplier", WardrobeChoiceCostMultiplier);
        v("CostRewardButtonChoise", CostRewardButtonChoise);
        v("CountryExclusionSlot", CountryExclusionSlot);
        v("XsollaShopCountries", XsollaShopCountries);
        v("StartBooks", StartBooks);
        v("Books", Books);
        v("Genres", Genres);
        v("socialData", socialData);
        v("storePackSet", storePackSet);
        v("offerSet", offerSet);
        v("valuesBox", valuesBox);
        v("specialCountry", specialCountry);
        v("bookUIData", bookUIData);
        v("CalendarBonusConfigList", CalendarBonusConfigList);
    }
};

// Reads the document with exact keys. An empty text, malformed JSON, a key given twice or
// a value of the wrong type outside the books is an error naming its path; a book that
// does not read is noted in `Books.skipped`.
engine::Result<ServerStoriesJSONData> ReadServerStoriesJSONData(std::string_view text);
