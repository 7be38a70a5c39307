#pragma once
// The deployment settings of one run: the backend's address, the application identifier and
// version (which decide the edition), the edition identifiers, the device's system
// language and platform, and the few outside addresses the start-up opens. Read from a
// small JSON file, then overridden from the command line; every value has a default that
// works with the local backend stand-in.
#include "engine/base/Result.h"
#include "engine/device/Device.h"

#include <string>
#include <string_view>
#include <vector>

struct GameSettings {
    std::string backendUrl = "http://127.0.0.1:8080/"; // always ends with "/"
    // Empty: the backend's address (a reply of any kind proves the network is there).
    std::string connectionProbeUrl;
    // The cloud-save service; empty: the backend's address.
    std::string cloudSaveUrl;
    std::string applicationIdentifier = "org.stories.game";
    std::string applicationVersion = "1.5.0";
    std::string proEditionIdentifier = "org.stories.game.pro";
    std::string separateEditionPrefix = "org.stories.book";
    // A language name ("English", "Russian", ...) or its platform number; empty: the device's.
    std::string systemLanguage;
    // "Android", "IPhone", "WindowsEditor", "MacEditor" or "Other".
    std::string platform = "Android";
    std::string termsOfUseUrl = "https://example.org/terms.pdf";
    std::string privacyPolicyUrl = "https://example.org/privacy.pdf";
    // The store page of an application: the identifier is appended.
    std::string storePageUrl = "https://example.org/store/apps/details?id=";
    std::string communityInviteUrl = "https://example.org/community";
    // The chat mode's content server and request API.
    std::string chatContentHost = "127.0.0.1";
    std::string chatContentPort = "3013";
    std::string chatApiUrl = "http://127.0.0.1:3013/api";
    // The folder the device's photo gallery shows (its first picture is the one picked);
    // empty: a gallery without pictures, so every pick is cancelled.
    std::string galleryFolder;
    // The social network's sign-in, profile and group answers; empty: "<backendUrl>social/".
    std::string socialUrl;
    std::string vkGroupUrl = "https://example.org/vk-group";
    std::string vkGroupId = "100000001";
    std::string fbGroupUrl = "https://example.org/fb-page";
    std::string fbGroupId = "200000002";
    // The app's page on the iPhone store: the app's number is appended.
    std::string iphoneStorePageUrl = "https://example.org/us/app/id";
    std::string appStoreNumber = "1000000001";
    // Seconds a social sign-in may go without an answer before it counts as failed.
    std::string socialSignInTimeout = "30";
    // The older game server that takes save reports.
    std::string gameServerHost = "127.0.0.1";
    // The IP-geolocation service of the country lookup ("json" is appended); empty: the backend's address.
    std::string countryLookupUrl;
    // "on": offers open at the moments the game tries them; "off" (as shipped): they open only
    // from the offer controller's debug check.
    std::string offerActivation = "off";
    // The analytics services' keys, ids and event tokens (values of the services' accounts).
    std::string analyticsAppToken;     // token attribution: 12 lowercase letters and digits
    std::string analyticsDevKey;       // named-event attribution: 22 letters and digits
    std::string analyticsAndroidAppId; // handed to the named-event service on every platform
    std::string analyticsIosAppId;
    std::string finishedStoryToken1, finishedStoryToken2, finishedStoryToken3;
    std::string revenueToken;
    std::string spendTierLowToken, spendTierMiddleToken, spendTierTopToken; // 3, 5 and 25 US dollars

    // Reads the keys it knows (same names as the fields); unknown keys are ignored, a value
    // of the wrong kind is an error.
    static engine::Result<GameSettings> FromJson(std::string_view text);
    // One "key=value" override; false for an unknown key or a bad value.
    bool Set(std::string_view key, std::string_view value);

    std::string ProbeUrl() const { return connectionProbeUrl.empty() ? backendUrl : connectionProbeUrl; }
    std::string CloudSaveUrl() const;
    std::string SocialUrl() const { return socialUrl.empty() ? backendUrl + "social/" : socialUrl; }
    std::string CountryLookupUrl() const { return countryLookupUrl.empty() ? backendUrl : countryLookupUrl; }
    bool OfferActivation() const { return offerActivation == "on"; }

    // The device facts these settings name (identifier, version, language, platform).
    void ApplyTo(engine::Device& device) const;
    static bool IsKnownKey(std::string_view key);
    // Every key it knows.
    static std::vector<std::string_view> Keys();
    static bool ParsePlatform(std::string_view text, engine::PlatformKind& out);
    static bool ParseLanguage(std::string_view text, engine::SystemLanguage& out);
};
