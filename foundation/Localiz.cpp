/*
 * Turns a text key into finished interface text through one static dictionary, which
 * InitGeneralDict must fill before lookups can find anything. A formatted lookup runs from G to
 * G_Decl, where findMarkup locates the plural markup, chooseForm picks a word for each number and
 * FormatComposite fills the placeholders left behind. Errors travel back as engine::Result and end
 * in G, which logs them. Timers and labels build on the same lookups, while prices come from hooks
 * that may be unset.
 */
#include "foundation/Localiz.h"

#include "engine/base/NumberText.h"
#include "foundation/Extensions.h"
#include "foundation/LocalizController.h"
#include "foundation/OwnDebug.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The search resumes after the inserted text, so a replacement containing the searched text is not
// replaced again. An empty search text would match at every position and keep the loop from
// ending.
std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    if (what.empty()) return text;
    size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
    return text;
}

std::string trimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Keeps empty parts and returns at least one part: "a,,b" gives "a", "", "b", and an empty text
// gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

struct Markup {
    std::string whole;
    size_t index;
    std::string forms;
};

// Every "[[digits|forms]]" in the text, leftmost first, as the pattern
// \[\[(\d+)\|([^\]]+)\]\] would find them.
std::vector<Markup> findMarkup(const std::string& text) {
    std::vector<Markup> found;
    size_t i = 0;
    while (i + 1 < text.size()) {
        if (text[i] != '[' || text[i + 1] != '[') {
            ++i;
            continue;
        }
        size_t p = i + 2, digits = p;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            ++p;
        size_t formsStart = p + 1;
        if (p == digits || p >= text.size() || text[p] != '|') {
            // A failed match moves on by one character only, so "[[[0|a]]" is still found from its
            // second bracket.
            ++i;
            continue;
        }
        size_t close = text.find(']', formsStart);
        if (close == std::string::npos || close == formsStart || close + 1 >= text.size() ||
            text[close + 1] != ']') {
            ++i;
            continue;
        }
        std::string index = text.substr(digits, p - digits);
        // std::stoul throws on a number too large for it. Nine digits fit an unsigned long on
        // every platform; a longer index becomes SIZE_MAX, which G_Decl then rejects as out of
        // range.
        found.push_back({text.substr(i, close + 2 - i), index.size() > 9 ? SIZE_MAX : std::stoul(index),
                         text.substr(formsStart, close - formsStart)});
        i = close + 2;
    }
    return found;
}

// Russian leaves the choice to DeclOfNumRu, Deutsch takes the first form, and the other languages
// take the first for exactly 1 and the second otherwise, so 0 and -1 both give "books" from
// "book,books". A list too short for the chosen form is an error.
engine::Result<std::string> chooseForm(int64_t number, const std::vector<std::string>& forms) {
    using L = LocalizController::Language;
    size_t form = 0; // 0-based
    if (LocalizController::CurrentLanguage == L::Russian) {
        auto chosen = Extensions::DeclOfNumRu(number, "{1}", forms);
        if (!chosen) return chosen;
        return trimBlanks(chosen.value());
    }
    if (LocalizController::CurrentLanguage == L::Deutsch)
        form = 0;
    else
        form = number == 1 ? 0 : 1;
    if (form >= forms.size()) return engine::fail("Index was outside the bounds of the array.");
    // Trimming lets the markup be written with a blank after the comma, as in "book, books".
    return trimBlanks(forms[form]);
}

} // namespace

// Replaces the whole dictionary with a copy, so no text of an earlier language stays behind and
// lookups don't depend on the caller's map.
void Localiz::InitGeneralDict(const std::map<std::string, std::string>& dictionary) {
    dictionary_ = dictionary;
}

std::string Localiz::G(const std::string& key) {
    auto it = dictionary_.find(key);
    if (it == dictionary_.end() || it->second.empty()) return "#" + key;
    return it->second;
}

std::string Localiz::G(const std::string& key, const FormatArgs& args) {
    return G(CultureInfo::Current(), key, args);
}

std::string Localiz::G(const CultureInfo& culture, const std::string& key, const FormatArgs& args) {
    auto it = dictionary_.find(key);
    if (it == dictionary_.end()) {
        OwnDebug::LogError("The given key '" + key + "' was not present in the dictionary.");
        return "#" + key;
    }
    if (it->second.empty()) return std::string();
    auto text = G_Decl(it->second, args, culture);
    if (!text) {
        OwnDebug::LogError(text.error());
        return "#" + key;
    }
    return std::move(text.value());
}

engine::Result<std::string> Localiz::G_Decl(const std::string& text, const FormatArgs& args,
                                            const CultureInfo& culture) {
    std::string result = text;
    // Markup is collected from the original text and replaced in the copy. One that occurs twice
    // is replaced in both places on its first turn; the second turn finds nothing.
    for (const auto& markup : findMarkup(text)) {
        if (markup.index >= args.size())
            return engine::fail(
                "Index was out of range. Must be non-negative and less than the size of the collection.");
        if (!args[markup.index].isInteger()) return engine::fail("Specified cast is not valid.");
        auto form = chooseForm(args[markup.index].asInteger(), split(markup.forms, ','));
        if (!form) return engine::fail(form.error());
        // The number itself stays a placeholder: in English, with argument 0 equal to 3,
        // "[[0|book,books]]" becomes "{0} books", and the formatting below turns that into "3
        // books".
        result = replaceAll(result, markup.whole, "{" + std::to_string(markup.index) + "} " + form.value());
    }
    return FormatComposite(result, args, culture);
}

std::string Localiz::G_withGenre(int genre, const std::string& femaleKey, const std::string& maleKey,
                                 const std::string& defaultKey) {
    return G(genre == 1 ? femaleKey : genre == 2 ? maleKey : defaultKey);
}

std::string Localiz::G_withGenre(int genre, const std::string& femaleKey, const std::string& maleKey,
                                 const std::string& defaultKey, const FormatArgs& args) {
    return G(genre == 1 ? femaleKey : genre == 2 ? maleKey : defaultKey, args);
}

std::string Localiz::CurrentLanguage() {
    return LocalizController::LanguageName(LocalizController::CurrentLanguage);
}

std::string Localiz::Price(const std::string& text) {
    return replaceAll(replaceAll(text, ",00", ""), ".00", "");
}

std::string Localiz::GetLocalPrice(const std::string& productId) {
    return priceById ? Price(priceById(productId)) : std::string();
}

double Localiz::GetLocalPriceInDecimal(const std::string& productId) {
    return priceInDecimalById ? priceInDecimalById(productId) : 0.0;
}

std::string Localiz::OptimizeBinVersionToAnalytics(const std::string& version) {
    if (version.empty()) return version;
    std::string result = version;
    if (auto p = result.find('p'); p != std::string::npos) result = result.substr(0, p);
    if (auto u = result.find('u'); u != std::string::npos) result = result.substr(0, u);
    return result;
}

bool Localiz::IsItCurrentLantuage(const std::string& tag) {
    std::string lower = tag;
    // The comparison ignores case, so "RU" matches but "ru-RU" does not. std::tolower is undefined
    // for negative values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    using L = LocalizController::Language;
    static const std::pair<const char*, L> known[] = {
        {"en", L::English}, {"pl", L::Polish},  {"es", L::Spanish},   {"ru", L::Russian},
        {"fr", L::French},  {"de", L::Deutsch}, {"pt", L::Portuguese}};
    for (const auto& [name, language] : known)
        if (lower == name) return LocalizController::CurrentLanguage == language;
    return false;
}

namespace {

struct MinutesAndSeconds {
    int64_t minutes;
    int64_t seconds;
};

// Minutes are rounded down, the remaining seconds to the nearest whole number with halves going to
// the even one: 124.5 gives 2 minutes and 4 seconds.
MinutesAndSeconds splitSeconds(float seconds) {
    return {static_cast<int64_t>(std::floor(seconds / 60.0f)),
            static_cast<int64_t>(engine::number::roundHalfEven(std::fmod(seconds, 60.0f)))};
}

std::string formatOr(std::string_view format, const FormatArgs& args) {
    auto text = FormatComposite(format, args);
    return text ? std::move(text.value()) : std::string();
}

} // namespace

std::string Localiz::Time(float seconds) {
    auto [m, s] = splitSeconds(seconds);
    // Sixty minutes still use the short form: 3600 seconds give "60:00", and 3660 give "01:01:00".
    if (m <= 60) return formatOr("{0:00}:{1:00}", {m, s});
    return formatOr("{0:00}:{1:00}:{2:00}", {m / 60, m % 60, s});
}

std::string Localiz::TimeGiftCalendar(float seconds, bool footer) {
    auto [m, s] = splitSeconds(seconds);
    // Placeholder 0 means minutes in the short footer text but hours in the long one, so the two
    // dictionary texts cannot be swapped.
    if (m <= 60) return footer ? G("CalendarTimerShort", {m, s}) : formatOr("{0:00} : {1:00}", {m, s});
    return footer ? G("CalendarTimerLong", {m / 60, m % 60, s})
                  : formatOr("{0:00} : {1:00} : {2:00}", {m / 60, m % 60, s});
}

std::string Localiz::FDPTextTimer(int seconds) {
    int m = seconds / 60;
    std::string text = G("FDP_TextTimer");
    if (m < 60) {
        // Under an hour everything before "{1}" is dropped, while the argument positions stay the
        // same: with the text "{0} h {1} m", 1500 seconds give "25 m" and 3900 give "1 h 5 m".
        if (auto at = text.find("{1}"); at != std::string::npos) text = text.substr(at);
    }
    return formatOr(text, {m / 60, m % 60});
}

// Days beyond the second are ignored, and an index outside the list of names gives an empty name.
std::string Localiz::GetUpdatesWeeklyLabel(const std::vector<int>& dayIndices, bool oneLine) {
    std::string label = G("UpdatesWeeklyBase") + (oneLine ? " " : "\n");
    std::vector<std::string> names = split(G("UpdatesWeeklyArray"), ',');
    auto name = [&](int index) {
        return index >= 0 && static_cast<size_t>(index) < names.size() ? names[index] : std::string();
    };
    if (dayIndices.size() >= 2)
        return label + G("UpdatesWeeklyAddTwoDays", {name(dayIndices[0]), name(dayIndices[1])});
    if (dayIndices.size() == 1) return label + name(dayIndices[0]);
    return label;
}
