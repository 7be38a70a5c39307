#include "engine/device/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

struct LanguageCode {
    const char* code; // ISO 639-1, plus the old codes some systems still report
    SystemLanguage language;
};

constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Traditional script in Taiwan, Hong Kong and Macau, or when the locale says so.
bool traditionalChinese(const std::string& territory, const std::string& rest) {
    return territory == "tw" || territory == "hk" || territory == "mo" ||
           rest.find("hant") != std::string::npos;
}

} // namespace

SystemLanguage systemLanguageFromLocale(std::string_view locale) {
    const std::string text = lower(locale);
    const std::size_t languageEnd = text.find_first_of("_-.@");
    const std::string language = text.substr(0, languageEnd);
    if (language.empty() || language == "c" || language == "posix") return SystemLanguage::Unknown;
    if (language == "zh") {
        std::string territory;
        if (languageEnd != std::string::npos && (text[languageEnd] == '_' || text[languageEnd] == '-')) {
            const std::size_t end = text.find_first_of(".@", languageEnd + 1);
            territory = text.substr(languageEnd + 1,
                                    end == std::string::npos ? std::string::npos : end - languageEnd - 1);
        }
        return traditionalChinese(territory, text) ? SystemLanguage::ChineseTraditional
                                                   : SystemLanguage::ChineseSimplified;
    }
    for (const LanguageCode& code : kCodes)
        if (language == code.code) return code.language;
    return SystemLanguage::Unknown;
}

std::string desktopLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

} // namespace engine
