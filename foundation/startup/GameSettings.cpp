/*
 * Turns setting texts, from a JSON object or single key and value pairs, into a GameSettings and
 * passes the device facts on. Both routes end in Set, which stores plain texts through a table of
 * member pointers and checks the other keys before storing them. Values stay texts even where they
 * name a number, a language or a platform, so ApplyTo parses the last two again when it hands them
 * to the device. A new key needs an entry in one of the two key lists, because FromJson skips a
 * key that Keys() does not give.
 */
#include "foundation/startup/GameSettings.h"

#include "engine/base/NumberText.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

// Paths such as "social/" are appended directly to these addresses, so "host/api" has to become
// "host/api/". One that already ends with a slash is left as it is.
std::string WithSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

struct NamedLanguage {
    const char* name;
    engine::SystemLanguage value;
};

// Keep the array size equal to the number of entries: with a larger size the unfilled entries
// would have a null name, which ParseLanguage would then compare with the text.
constexpr std::array<NamedLanguage, 13> kLanguages{{
    {"Belarusian", engine::SystemLanguage::Belarusian},
    {"English", engine::SystemLanguage::English},
    {"French", engine::SystemLanguage::French},
    {"German", engine::SystemLanguage::German},
    {"Indonesian", engine::SystemLanguage::Indonesian},
    {"Italian", engine::SystemLanguage::Italian},
    {"Japanese", engine::SystemLanguage::Japanese},
    {"Polish", engine::SystemLanguage::Polish},
    {"Portuguese", engine::SystemLanguage::Portuguese},
    {"Russian", engine::SystemLanguage::Russian},
    {"Spanish", engine::SystemLanguage::Spanish},
    {"Turkish", engine::SystemLanguage::Turkish},
    {"Ukrainian", engine::SystemLanguage::Ukrainian},
}};

// The settings that are plain texts, by key; the other keys are checked in Set.
constexpr std::pair<const char*, std::string GameSettings::*> kTexts[] = {
    {"connectionProbeUrl", &GameSettings::connectionProbeUrl},
    {"cloudSaveUrl", &GameSettings::cloudSaveUrl},
    {"applicationIdentifier", &GameSettings::applicationIdentifier},
    {"applicationVersion", &GameSettings::applicationVersion},
    {"proEditionIdentifier", &GameSettings::proEditionIdentifier},
    {"separateEditionPrefix", &GameSettings::separateEditionPrefix},
    {"termsOfUseUrl", &GameSettings::termsOfUseUrl},
    {"privacyPolicyUrl", &GameSettings::privacyPolicyUrl},
    {"storePageUrl", &GameSettings::storePageUrl},
    {"communityInviteUrl", &GameSettings::communityInviteUrl},
    {"chatContentHost", &GameSettings::chatContentHost},
    {"chatContentPort", &GameSettings::chatContentPort},
    {"chatApiUrl", &GameSettings::chatApiUrl},
    {"galleryFolder", &GameSettings::galleryFolder},
    {"analyticsAppToken", &GameSettings::analyticsAppToken},
    {"analyticsDevKey", &GameSettings::analyticsDevKey},
    {"analyticsAndroidAppId", &GameSettings::analyticsAndroidAppId},
    {"analyticsIosAppId", &GameSettings::analyticsIosAppId},
    {"finishedStoryToken1", &GameSettings::finishedStoryToken1},
    {"finishedStoryToken2", &GameSettings::finishedStoryToken2},
    {"finishedStoryToken3", &GameSettings::finishedStoryToken3},
    {"revenueToken", &GameSettings::revenueToken},
    {"spendTierLowToken", &GameSettings::spendTierLowToken},
    {"spendTierMiddleToken", &GameSettings::spendTierMiddleToken},
    {"spendTierTopToken", &GameSettings::spendTierTopToken},
    {"vkGroupUrl", &GameSettings::vkGroupUrl},
    {"fbGroupUrl", &GameSettings::fbGroupUrl},
    {"iphoneStorePageUrl", &GameSettings::iphoneStorePageUrl},
    {"appStoreNumber", &GameSettings::appStoreNumber},
    {"gameServerHost", &GameSettings::gameServerHost},
    {"countryLookupUrl", &GameSettings::countryLookupUrl},
    {"offerActivation", &GameSettings::offerActivation},
};
// Each key here has its own branch in Set. A branch added there without its key here would work
// for a direct Set call, yet FromJson would pass over the key as unknown.
constexpr const char* kCheckedKeys[] = {"backendUrl",  "systemLanguage", "platform",           "socialUrl",
                                        "vkGroupId",   "fbGroupId",      "socialSignInTimeout"};

} // namespace

// The views point at string literals, so they stay valid after the returned vector is gone.
std::vector<std::string_view> GameSettings::Keys() {
    std::vector<std::string_view> keys(std::begin(kCheckedKeys), std::end(kCheckedKeys));
    for (const auto& [key, field] : kTexts)
        keys.push_back(key);
    return keys;
}

bool GameSettings::IsKnownKey(std::string_view key) {
    for (std::string_view k : Keys())
        if (key == k) return true;
    return false;
}

// Names must match exactly, so "android" is refused. On false, `out` is not written, and callers
// must not read it.
bool GameSettings::ParsePlatform(std::string_view text, engine::PlatformKind& out) {
    static const std::pair<const char*, engine::PlatformKind> kinds[] = {
        {"Android", engine::PlatformKind::Android},
        {"IPhone", engine::PlatformKind::IPhone},
        {"WindowsEditor", engine::PlatformKind::WindowsEditor},
        {"MacEditor", engine::PlatformKind::MacEditor},
        {"Other", engine::PlatformKind::Other},
    };
    for (const auto& [name, kind] : kinds)
        if (text == name) {
            out = kind;
            return true;
        }
    return false;
}

// Tries the names first, then a platform number; `out` is written only when the result is true.
bool GameSettings::ParseLanguage(std::string_view text, engine::SystemLanguage& out) {
    for (const NamedLanguage& l : kLanguages)
        if (text == l.name) {
            out = l.value;
            return true;
        }
    // A number in range is accepted even if no name above stands for it: "10" gives the enum value
    // 10, while "44" and "-1" are refused.
    if (auto number = engine::number::parseInt(text); number && *number >= 0 && *number <= 43) {
        out = static_cast<engine::SystemLanguage>(*number);
        return true;
    }
    return false;
}

// Each check comes before its assignment, so a false result leaves the settings as they were.
bool GameSettings::Set(std::string_view key, std::string_view value) {
    const std::string v(value);
    for (const auto& [name, field] : kTexts)
        if (key == name) {
            this->*field = v;
            return true;
        }
    if (key == "backendUrl") {
        backendUrl = WithSlash(v);
    } else if (key == "systemLanguage") {
        // Parsed only as a check: the text itself is stored. Empty is let through, since it means
        // the device's own language.
        engine::SystemLanguage language;
        if (!v.empty() && !ParseLanguage(v, language)) return false;
        systemLanguage = v;
    } else if (key == "platform") {
        engine::PlatformKind platformKind;
        if (!ParsePlatform(v, platformKind)) return false;
        platform = v;
    } else if (key == "socialUrl") {
        // Empty must stay empty, because SocialUrl() takes that as the sign to build the address
        // from backendUrl.
        socialUrl = v.empty() ? v : WithSlash(v);
    } else if (key == "vkGroupId" || key == "fbGroupId" || key == "socialSignInTimeout") {
        // The number serves only as a check, and the text is stored as given. "30" passes; "abc"
        // and "-5" are refused.
        auto number = engine::number::parseInt64(v);
        if (!number || *number < 0) return false;
        (key == "vkGroupId" ? vkGroupId : key == "fbGroupId" ? fbGroupId : socialSignInTimeout) = v;
    } else {
        return false;
    }
    return true;
}

// Starts from the defaults, so keys absent from the text keep them. The first bad entry ends the
// read with an error naming its key, and the values read before it are dropped.
engine::Result<GameSettings> GameSettings::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing, and
    // the next line turns that into an error result.
    nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return engine::fail("settings: not a JSON object");
    GameSettings settings;
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Tested before the key is looked up, so a number or a nested object is an error even
        // under an unknown key.
        if (!it.value().is_string()) return engine::fail("settings: \"" + it.key() + "\" is not a text");
        const std::string value = it.value().get<std::string>();
        // Unknown keys are ignored; a known key with a bad value is an error.
        if (IsKnownKey(it.key()) && !settings.Set(it.key(), value))
            return engine::fail("settings: bad value for \"" + it.key() + "\"");
    }
    return settings;
}

// Gives the address without a closing slash, unlike backendUrl, which it falls back to: "host/"
// comes out as "host".
std::string GameSettings::CloudSaveUrl() const {
    std::string url = cloudSaveUrl.empty() ? backendUrl : cloudSaveUrl;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// The fields are public and can be assigned without Set, so platform and language are parsed here
// again. If one does not parse, or the language is empty, the device keeps the value it has.
void GameSettings::ApplyTo(engine::Device& device) const {
    device.setAppIdentifier(applicationIdentifier);
    device.setAppVersion(applicationVersion);
    engine::PlatformKind kind;
    if (ParsePlatform(platform, kind)) device.setPlatform(kind);
    engine::SystemLanguage language;
    if (!systemLanguage.empty() && ParseLanguage(systemLanguage, language))
        device.setSystemLanguage(language);
    device.media().setGalleryFolder(galleryFolder);
}
