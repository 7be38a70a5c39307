#pragma once
// The static facade through which every part gets an interface text by key in the current
// language, with plural markup ("[[0|book,books]]") resolved and composite formatting.
#include "engine/base/Result.h"
#include "foundation/CompositeFormat.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Localiz {
  public:
    static void InitGeneralDict(const std::map<std::string, std::string>& dictionary);

    // The key's text; "#" + key when the key is absent or its text is empty.
    static std::string G(const std::string& key);
    // The key's text with plural markup resolved, then formatted with the device culture.
    // Any error (absent key, bad markup, a placeholder without argument) is logged and
    // gives "#" + key; an empty text gives "".
    static std::string G(const std::string& key, const FormatArgs& args);
    static std::string G(const CultureInfo& culture, const std::string& key, const FormatArgs& args);
    // Resolves the plural markup and formats the result.
    static engine::Result<std::string> G_Decl(const std::string& text, const FormatArgs& args,
                                              const CultureInfo& culture = CultureInfo::Current());
    // Genre 1 the female key, 2 the male key, otherwise the default key.
    static std::string G_withGenre(int genre, const std::string& femaleKey, const std::string& maleKey,
                                   const std::string& defaultKey);
    static std::string G_withGenre(int genre, const std::string& femaleKey, const std::string& maleKey,
                                   const std::string& defaultKey, const FormatArgs& args);

    // The name of the current language ("Russian", "English", ...).
    static std::string CurrentLanguage();

    // The store's price text of a product (the hook reaches the product catalogue) with
    // every ",00" and ".00" removed; "" when unknown.
    static inline std::function<std::string(const std::string& productId)> priceById;
    static inline std::function<double(const std::string& productId)> priceInDecimalById;
    template <class V> static void Hooks(V& v) {
        v("priceById", "economy", priceById);
        v("priceInDecimalById", "economy", priceInDecimalById);
    }
    static std::string GetLocalPrice(const std::string& productId);
    static double GetLocalPriceInDecimal(const std::string& productId);
    static std::string Price(const std::string& text);

    // The version up to its first "p", then up to its first "u" ("1p20" -> "1").
    static std::string OptimizeBinVersionToAnalytics(const std::string& version);

    static std::string Native(const std::string& text) { return text; }
    static bool IsItCurrentLantuage(const std::string& tag);

    // Countdown texts from seconds: "mm:ss" up to an hour, else "hh:mm:ss".
    static std::string Time(float seconds);
    static std::string TimeGiftCalendar(float seconds, bool footer);
    static std::string FDPTextTimer(int seconds);
    static std::string GetUpdatesWeeklyLabel(const std::vector<int>& dayIndices, bool oneLine);

  private:
    static inline std::map<std::string, std::string> dictionary_;
};
