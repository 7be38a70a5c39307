#pragma once
// Picks the interface language once from the device's system language and builds the
// dictionary of the current language from the localisation table. A scene component
// reached through the static `Instance`: the first controller to run Init registers, a
// later one while that one lives destroys its own object. `Localiz` is the facade every
// part reads texts through.
#include "engine/base/DateTime.h"
#include "engine/base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/LocalizTable.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class Resources;
}

class LocalizController : public engine::Component {
  public:
    ~LocalizController() override;

    enum class Language : int {
        Russian = 0,
        English = 1,
        Deutsch = 2,
        French = 3,
        Spanish = 4,
        Polish = 5,
        Portuguese = 6,
        Turkish = 7,
        Japanese = 8,
        Italian = 9,
        Indonesian = 10,
    };

    // Where the table lives among the resources packed with the app.
    static constexpr const char* TablePath = "localisation/LocalizTable.json";
    // The app's resources, where Init() finds the table.
    static inline const engine::Resources* resources = nullptr;

    static LocalizController* Instance;

    // The current language; set only by Init.
    static Language CurrentLanguage;
    static std::string CurrentLanguageTag();            // "ru", "en", ...; "en" outside the table
    static std::string CurrentLanguageCulterName();     // "ru-RU", ...; "en-US" outside the table
    static std::string LanguageName(Language language); // "Russian", "English", ...
    static std::string LanguageTag(Language language);
    static std::string LanguageCulture(Language language);

    // The system language normalised: Belarusian and Ukrainian become Russian, the ten
    // other game languages stay, every other language becomes English.
    static int GetSystemLanguage();
    // The game language for a raw system language.
    static Language LanguageFromSystem(int systemLanguage);
    // "en" -> English, "ru" -> Russian, anything else English.
    static Language GetLanguageByBridgeCode(const std::string& code);

    // Reads a table file; a missing or malformed file is an error.
    static engine::Result<LocalizTable> LoadTableFile(const std::string& path);

    // Registers this controller (or destroys its object when another one lives), chooses
    // the language from the system language and builds the dictionary from the table in
    // the resources; a key seen twice keeps its first row. A missing table is logged and
    // gives an empty dictionary.
    void Init();
    void Init(const LocalizTable& table);

    static bool IsRussian();
    static bool ShowVk() { return IsRussian(); }
    static bool IsForeignModeActive() { return CurrentLanguage != Language::Russian; }

    std::string GetGeneralDictString(const std::string& id) const;

    // Book texts come from the open book's content; these hooks reach it.
    std::function<std::string(const std::string& id)> bookStringLookup;
    // (book id, entry name such as "BookChapter3") -> the preview description entry or "".
    std::function<std::string(const std::string& bookId, const std::string& entry)> bookDescriptionLookup;
    template <class V> void hooks(V& v) const {
        v("bookStringLookup", "story", bookStringLookup);
        v("bookDescriptionLookup", "story", bookDescriptionLookup);
    }

    std::string GetBookLocalizString(const std::string& id) const;
    std::string GetBookChapterDescription(const std::string& bookId, int chapterIndex) const;
    std::string GetBookName(const std::string& bookId) const;
    std::string GetBookDescription(const std::string& bookId) const;
    // Entry `index` of the general text "ShopDiamondsItemsNames" split at ",".
    std::string GetShopItemName(int index) const;

    // The wait from `now` (the device's local time) until a book's next update: with
    // minutes "BookUpdateTimerVariantWithMinutes" of days, hours and minutes; otherwise
    // "BookUpdateTimer" (or "BookUpdateTimerVariant2") of days and hours, the hours counted
    // one more when the span has seconds beyond its minutes.
    static std::string GetLocalizedBookUpdateTimer(engine::DateTime until, bool withMinutes,
                                                   engine::DateTime now = engine::DateTime::now());
    static std::string GetLocalizedBookUpdateTimerVariant2(engine::DateTime until,
                                                           engine::DateTime now = engine::DateTime::now());

  private:
    void registerOrLeave();
    std::map<std::string, std::string> generalDict_;
};
ENGINE_REGISTER_COMPONENT(LocalizController, engine::Component, "LocalizController");
