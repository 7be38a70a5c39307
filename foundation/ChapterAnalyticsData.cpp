/*
 * Builds the per-chapter record with its two identifiers and zeroed currency maps, and produces
 * the copies that are handed out.
 */
#include "foundation/ChapterAnalyticsData.h"

#include <cmath>

// Book "b1", version "3" and chapter 2 give Identifier "b1-2-v3" and Identifier2 "b1_2".
ChapterAnalyticsData::ChapterAnalyticsData(const std::string& bookId, const std::string& version,
                                           int chapterNumber, const std::vector<std::string>& currencyNames)
    : UniqueID(bookId), Identifier(bookId + "-" + std::to_string(chapterNumber) + "-v" + version),
      Identifier2(bookId + "_" + std::to_string(chapterNumber)),
      EarnedCurrencies(std::map<std::string, int>()), SpentCurrencies(std::map<std::string, int>()) {
    for (const auto& name : currencyNames) {
        (*EarnedCurrencies)[name] = 0;
        (*SpentCurrencies)[name] = 0;
    }
}

std::map<std::string, int> ChapterAnalyticsData::GetSpentResources() const {
    std::map<std::string, int> spent = SpentCurrencies.value_or(std::map<std::string, int>());
    // Written into the local copy, so SpentCurrencies never gains this key. A Duration of 61.2 is
    // reported as 62.
    spent["Duration"] = static_cast<int>(std::ceil(Duration));
    return spent;
}

std::optional<ChapterAnalyticsData> ChapterAnalyticsData::Copy() const {
    if (!EarnedCurrencies || !SpentCurrencies) return std::nullopt;
    return *this;
}
