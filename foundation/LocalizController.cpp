/*
 * Fills the dictionary that interface texts are read from. Init() finds and parses the packed
 * table and ends in Init(table) even when that fails, so a language is chosen in any case.
 * CurrentLanguage has to be set before the rows are read, since it decides which column of each
 * row is kept; the finished map then goes to Localiz. Book texts bypass the dictionary and come
 * through hooks, which give an empty string while unset.
 */
#include "foundation/LocalizController.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "foundation/AppPlatform.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"

#include <fstream>
#include <sstream>

LocalizController* LocalizController::Instance = nullptr;
// Language queries answer English until Init has run.
LocalizController::Language LocalizController::CurrentLanguage = LocalizController::Language::English;

namespace {

struct LanguageRow {
    const char* name;
    const char* tag;
    const char* culture;
};

// The rows follow the numeric order of Language, because row() indexes the array by that number. A
// new language needs its row here, a higher bound in row() and a case in column().
constexpr LanguageRow languages[] = {
    {"Russian", "ru", "ru-RU"},    {"English", "en", "en-US"},    {"Deutsch", "de", "de-DE"},
    {"French", "fr", "fr-FR"},     {"Spanish", "es", "es-ES"},    {"Polish", "pl", "pl-PL"},
    {"Portuguese", "pt", "pt-BR"}, {"Turkish", "tr", "tr-TR"},    {"Japanese", "ja", "ja-JP"},
    {"Italian", "it", "it-IT"},    {"Indonesian", "id", "id-ID"},
};

const LanguageRow* row(LocalizController::Language language) {
    int index = static_cast<int>(language);
    return index >= 0 && index < 11 ? &languages[index] : nullptr;
}

// Returns a reference into the row, so the row must outlive it. Russian, like a value outside the
// enum, is handled by the default case.
const std::string& column(const LocalizTableData& data, LocalizController::Language language) {
    using L = LocalizController::Language;
    switch (language) {
    case L::English:
        return data.english;
    case L::Deutsch:
        return data.deutsch;
    case L::French:
        return data.french;
    case L::Spanish:
        return data.spanish;
    case L::Polish:
        return data.polish;
    case L::Portuguese:
        return data.portuguese;
    case L::Turkish:
        return data.turkish;
    case L::Japanese:
        return data.japanese;
    case L::Italian:
        return data.italian;
    case L::Indonesian:
        return data.indonesian;
    default:
        return data.russian;
    }
}

} // namespace

std::string LocalizController::LanguageName(Language language) {
    const LanguageRow* r = row(language);
    return r ? r->name : std::to_string(static_cast<int>(language));
}

std::string LocalizController::LanguageTag(Language language) {
    const LanguageRow* r = row(language);
    return r ? r->tag : "en";
}

std::string LocalizController::LanguageCulture(Language language) {
    const LanguageRow* r = row(language);
    return r ? r->culture : "en-US";
}

std::string LocalizController::CurrentLanguageTag() {
    return LanguageTag(CurrentLanguage);
}
std::string LocalizController::CurrentLanguageCulterName() {
    return LanguageCulture(CurrentLanguage);
}

// The result is still a SystemLanguage number, not a Language, and must not be used as an index
// into languages.
int LocalizController::GetSystemLanguage() {
    int language = AppPlatform::SystemLanguage();
    switch (language) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Ukrainian:
        return SystemLanguage::Russian;
    case SystemLanguage::French:
    case SystemLanguage::German:
    case SystemLanguage::Indonesian:
    case SystemLanguage::Italian:
    case SystemLanguage::Japanese:
    case SystemLanguage::Polish:
    case SystemLanguage::Portuguese:
    case SystemLanguage::Russian:
    case SystemLanguage::Spanish:
    case SystemLanguage::Turkish:
        return language;
    default:
        return SystemLanguage::English;
    }
}

// Groups the numbers the same way as GetSystemLanguage, so a raw and a normalised number lead to
// the same Language. Changing one switch without the other would break this.
LocalizController::Language LocalizController::LanguageFromSystem(int systemLanguage) {
    switch (systemLanguage) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian:
        return Language::Russian;
    case SystemLanguage::French:
        return Language::French;
    case SystemLanguage::German:
        return Language::Deutsch;
    case SystemLanguage::Indonesian:
        return Language::Indonesian;
    case SystemLanguage::Italian:
        return Language::Italian;
    case SystemLanguage::Japanese:
        return Language::Japanese;
    case SystemLanguage::Polish:
        return Language::Polish;
    case SystemLanguage::Portuguese:
        return Language::Portuguese;
    case SystemLanguage::Spanish:
        return Language::Spanish;
    case SystemLanguage::Turkish:
        return Language::Turkish;
    default:
        return Language::English;
    }
}

LocalizController::Language LocalizController::GetLanguageByBridgeCode(const std::string& code) {
    return code == "ru" ? Language::Russian : Language::English;
}

engine::Result<LocalizTable> LocalizController::LoadTableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::fail("cannot open the localisation table " + path);
    std::stringstream text;
    text << in.rdbuf();
    LocalizTable table;
    auto read = engine::json::read(text.str(), table);
    if (!read) return engine::fail("localisation table " + path + ": " + read.error());
    return table;
}

LocalizController::~LocalizController() {
    // A duplicate that leaves must not unregister the controller that stays.
    if (Instance == this) Instance = nullptr;
}

namespace {

// Attached to an object of the running engine (a weak reference to it resolves).
bool inWorld(const engine::Component& c) {
    return engine::Ref<engine::Component>(const_cast<engine::Component*>(&c)).get() != nullptr;
}

// A controller outside the world counts as alive as long as the pointer is set. One already marked
// for destruction counts as gone, so a successor can register before its destructor has run.
bool alive(const LocalizController* c) {
    return c && !(inWorld(*c) && c->isPendingDestroy());
}

} // namespace

// Running Init again on the registered controller changes nothing here. The inWorld test keeps
// destroy() from being called for a controller that has no object in the running engine.
void LocalizController::registerOrLeave() {
    if (!alive(Instance)) {
        Instance = this;
    } else if (Instance != this && inWorld(*this)) {
        engine().destroy(object());
    }
}

void LocalizController::Init() {
    std::string path = TablePath;
    // Resources are looked up without the extension: "localisation/LocalizTable.json" becomes
    // "localisation/LocalizTable".
    path = path.substr(0, path.rfind('.'));
    const engine::ResourceEntry* entry =
        resources ? resources->findByPath(path, engine::AssetKind::Text) : nullptr;
    if (!entry) {
        OwnDebug::LogError("The localisation table " + path + " is missing");
        Init(LocalizTable());
        return;
    }
    LocalizTable table;
    auto text = resources->readText(*entry);
    if (!text) {
        OwnDebug::LogError("The localisation table " + path + ": " + text.error());
    } else if (auto read = engine::json::read(*text, table); !read) {
        OwnDebug::LogError("The localisation table " + path + ": " + read.error());
        // Whatever the parser had stored before it failed is dropped, so a broken table gives no
        // texts rather than some of them.
        table = LocalizTable();
    }
    Init(table);
}

void LocalizController::Init(const LocalizTable& table) {
    registerOrLeave();
    CurrentLanguage = LanguageFromSystem(AppPlatform::SystemLanguage());
    // A repeated Init starts afresh; otherwise the old keys would count as duplicates and keep the
    // texts of the previous language.
    generalDict_.clear();
    for (const auto& data : table.dataArray) {
        if (generalDict_.count(data.id)) {
            OwnDebug::LogWarning("Key already exist");
            continue;
        }
        generalDict_.emplace(data.id, column(data, CurrentLanguage));
    }
    // Localiz keeps its own copy, so this must follow the loop.
    Localiz::InitGeneralDict(generalDict_);
}

bool LocalizController::IsRussian() {
    return LanguageName(CurrentLanguage) == "Russian";
}

// An absent id gives an empty string here, where Localiz::G gives "#" + key.
std::string LocalizController::GetGeneralDictString(const std::string& id) const {
    auto it = generalDict_.find(id);
    return it == generalDict_.end() ? std::string() : it->second;
}

std::string LocalizController::GetBookLocalizString(const std::string& id) const {
    return bookStringLookup ? bookStringLookup(id) : std::string();
}

std::string LocalizController::GetBookChapterDescription(const std::string& bookId, int chapterIndex) const {
    // Chapter indices start at 0 and entry names at 1: index 2 asks for "BookChapter3".
    return bookDescriptionLookup
               ? bookDescriptionLookup(bookId, "BookChapter" + std::to_string(chapterIndex + 1))
               : std::string();
}

std::string LocalizController::GetBookName(const std::string& bookId) const {
    return bookDescriptionLookup ? bookDescriptionLookup(bookId, "BookName") : std::string();
}

std::string LocalizController::GetBookDescription(const std::string& bookId) const {
    return bookDescriptionLookup ? bookDescriptionLookup(bookId, "BookDescription") : std::string();
}

// Walks from comma to comma while counting entries: for "a,b,c" and index 1 the second round
// starts at position 2 and returns "b". A negative index, or one past the last entry, matches no
// round and gives an empty string once the commas run out.
std::string LocalizController::GetShopItemName(int index) const {
    std::string names = GetGeneralDictString("ShopDiamondsItemsNames");
    int current = 0;
    size_t start = 0;
    while (true) {
        size_t comma = names.find(',', start);
        if (current == index)
            return names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) return std::string();
        start = comma + 1;
        ++current;
    }
}

namespace {

// Both values are passed as integers, as plural markup in the text requires. A span of 1 day
// 05:20:10 gives 1 and 6, because its 10 seconds add an hour.
std::string BookUpdateTimer(const char* key, engine::DateTime until, engine::DateTime now) {
    const engine::TimeSpan span = until - now;
    const int hours = span.hours() + (span.seconds() > 0 ? 1 : 0);
    return Localiz::G(key, {FormatArg(static_cast<int64_t>(span.days())), FormatArg(hours)});
}

} // namespace

std::string LocalizController::GetLocalizedBookUpdateTimer(engine::DateTime until, bool withMinutes,
                                                           engine::DateTime now) {
    if (!withMinutes) return BookUpdateTimer("BookUpdateTimer", until, now);
    // The hours are not raised here because the minutes are shown as well: 05:20:10 gives 5 hours
    // and 20 minutes.
    const engine::TimeSpan span = until - now;
    return Localiz::G("BookUpdateTimerVariantWithMinutes",
                      {FormatArg(static_cast<int64_t>(span.days())), FormatArg(span.hours()), FormatArg(span.minutes())});
}

std::string LocalizController::GetLocalizedBookUpdateTimerVariant2(engine::DateTime until, engine::DateTime now) {
    return BookUpdateTimer("BookUpdateTimerVariant2", until, now);
}
