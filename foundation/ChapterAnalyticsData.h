#pragma once
// The analytics record of the chapter being read: identifiers, time spent, and the
// earned and spent amounts per currency variable. The analytics facade gets copies.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ChapterAnalyticsData {
    std::string UniqueID;    // book id
    std::string Identifier;  // id-chapter-v<version>
    std::string Identifier2; // id_chapter
    float Duration = 0.0f;
    std::optional<std::map<std::string, int>> EarnedCurrencies;
    std::optional<std::map<std::string, int>> SpentCurrencies;

    ChapterAnalyticsData() = default;
    // chapterNumber is 1-based; every currency name starts at 0 in both maps.
    ChapterAnalyticsData(const std::string& bookId, const std::string& version, int chapterNumber,
                         const std::vector<std::string>& currencyNames);

    void AddTimer(float seconds) { Duration += seconds; }
    std::map<std::string, int>* GetEarnedResources() {
        return EarnedCurrencies ? &*EarnedCurrencies : nullptr;
    }
    // A copy of the spent map with "Duration" = Duration rounded up.
    std::map<std::string, int> GetSpentResources() const;
    // None when either map is absent.
    std::optional<ChapterAnalyticsData> Copy() const;

    bool operator==(const ChapterAnalyticsData&) const = default;

    template <class V> void Fields(V& v) {
        v("UniqueID", UniqueID);
        v("Identifier", Identifier);
        v("Identifier2", Identifier2);
        v("Duration", Duration);
        v("EarnedCurrencies", EarnedCurrencies);
        v("SpentCurrencies", SpentCurrencies);
    }
};
