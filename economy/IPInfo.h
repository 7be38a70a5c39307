#pragma once
// The country flags that the store, the product catalogue and the home's slots button read.
// Once per process, at start-up, the component asks the IP-geolocation service for the
// player's country, waits for the catalogue and compares the country, exactly, with the
// catalogue's web-shop and slot exclusion lists. Until the lookup has ended (or when it
// fails) the flags keep their start values: no web shop, no ads shop, slots allowed.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "story/ServerStoriesJSONData.h"

#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

class IPInfo : public engine::Component {
  public:
    // The country is in the web-shop list: not on iPhone (the web shop), on iPhone (the ads shop).
    static inline bool IsXsollaShop = false;
    static inline bool IsAdsShop = false;
    static inline bool IsCountryExclusionSlot = false;
    // The lookup has come to an end, whatever its outcome.
    static inline bool IsLocated = false;
    static inline std::string LocatingCountry = "ConnectionError";

    // Where the lookup goes: the app's HTTP client and the service's address (the "json"
    // path is appended).
    static inline engine::HttpClient* http = nullptr;
    static inline std::string serviceUrl;

    // The service's reply; other keys are ignored.
    struct Country {
        std::string city, region, country, postal, timezone;
        template <class V> void Fields(V& v) {
            v("city", city);
            v("region", region);
            v("country", country);
            v("postal", postal);
            v("timezone", timezone);
        }
    };

    std::vector<std::string> xsollaShopCountries;
    std::vector<std::string> countriesExclusionSlot;
    bool isJsonHasValue = false;

    // A second lookup component removes itself; the first starts the lookup and listens for
    // the catalogue (taking it at once when it is already there).
    void awake() override;
    void onDestroy() override;
    engine::Routine DetectCountry();
    void ServerManager_ServerStoriesJSONDataEvent(const ServerStoriesJSONData& json);
    // Sets the flags from the service's reply text; a text that is not a country record
    // leaves them at their start values.
    void TakeReply(const std::string& replyText);

    // A lookup component exists and its lookup has not ended: the start-up waits for it
    // before the product catalogue reads the flags.
    static bool IsLookingUp();

    static void ResetForTests();

  private:
    static inline IPInfo* instance_ = nullptr;
};

ENGINE_REGISTER_COMPONENT(IPInfo, engine::Component, "IPInfo");
