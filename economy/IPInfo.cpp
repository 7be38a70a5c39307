/*
 * Finds the player's country with one web request and sets the shop and slot flags by comparing it
 * with the catalogue's country lists. The request and the catalogue arrive independently, so the
 * routine sends the request first and then waits for the lists. The results are static and outlive
 * the component. Whichever way the lookup ends, IsLocated becomes true, which is what a start-up
 * polling IsLookingUp waits for.
 */
#include "economy/IPInfo.h"

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/netawait/HttpAwait.h"
#include "foundation/AppPlatform.h"
#include "foundation/OwnDebug.h"
#include "story/ServerManager.h"

#include <algorithm>
#include <chrono>

namespace {

bool holds(const std::vector<std::string>& list, const std::string& country) {
    return std::find(list.begin(), list.end(), country) != list.end();
}

} // namespace

void IPInfo::awake() {
    // A second instance leaves before it subscribes or sends a request, so there is only one
    // lookup.
    if (instance_ && instance_ != this) {
        engine::destroy(*this);
        return;
    }
    instance_ = this;
    ServerManager::ServerStoriesJSONDataEvent.add(
        *this, [this](const ServerStoriesJSONData& json) { ServerManager_ServerStoriesJSONDataEvent(json); });
    // A catalogue that came before this component woke would raise no event for it, so it is taken
    // over directly.
    if (ServerManager::HasCatalogue()) ServerManager_ServerStoriesJSONDataEvent(ServerManager::JsonData);
    startRoutine(DetectCountry());
}

void IPInfo::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the instance in use.
    if (instance_ == this) instance_ = nullptr;
}

void IPInfo::ServerManager_ServerStoriesJSONDataEvent(const ServerStoriesJSONData& json) {
    isJsonHasValue = true;
    xsollaShopCountries = json.XsollaShopCountries;
    countriesExclusionSlot = json.CountryExclusionSlot;
}

bool IPInfo::IsLookingUp() {
    // Without an instance nothing is being looked up, so nobody waits for it.
    return instance_ && !IsLocated;
}

engine::Routine IPInfo::DetectCountry() {
    // A frame later, so the game's wiring has handed over the client and the address.
    co_await engine::nextFrame();
    engine::HttpResponse reply;
    if (http) {
        engine::HttpRequest request;
        // The path is joined without a separator, so serviceUrl has to end with its own slash.
        request.url = serviceUrl + "json";
        request.totalTimeout = std::chrono::seconds(10);
        engine::HttpCall call(*http, std::move(request));
        reply = co_await call;
    } else {
        reply.error = "no HTTP client";
    }
    // The lookup counts as running until the catalogue is here, even if the reply came long
    // before.
    co_await engine::waitWhile([this] { return !isJsonHasValue; });

    // With no web-shop countries the reply is not read at all, and the country keeps its earlier
    // value.
    if (xsollaShopCountries.empty()) {
        IsLocated = true;
        IsXsollaShop = false;
        co_return;
    }
    if (!reply.ok()) {
        // No connection, or a service that answered with an error: nothing to compare.
        OwnDebug::Log("Country Locating failed: " +
                      (reply.error.empty() ? std::string(engine::toString(reply.outcome)) : reply.error));
        IsLocated = true;
        co_return;
    }
    TakeReply(reply.body);
}

void IPInfo::TakeReply(const std::string& replyText) {
    // Set before parsing, so an unreadable reply also ends the wait.
    IsLocated = true;
    Country country;
    if (auto read = engine::json::read(replyText, country); !read) {
        OwnDebug::LogWarning("Country Locating: the reply is not a country record (" + read.error() + ")");
        return;
    }
    OwnDebug::Log("Country Locating : " + country.city + " | " + country.region + " | " + country.country + " | " +
                  country.postal + " | " + country.timezone + " ");
    LocatingCountry = country.country;
    IsCountryExclusionSlot = holds(countriesExclusionSlot, country.country);
    const bool webShop = holds(xsollaShopCountries, country.country);
    const bool iPhone = AppPlatform::Current() == RuntimePlatform::IPhonePlayer;
    // A listed country leads to one flag only: IsAdsShop on an iPhone, IsXsollaShop on other
    // platforms.
    IsXsollaShop = webShop && !iPhone;
    IsAdsShop = webShop && iPhone;
}

void IPInfo::ResetForTests() {
    IsXsollaShop = IsAdsShop = IsCountryExclusionSlot = IsLocated = false;
    LocatingCountry = "ConnectionError";
    instance_ = nullptr;
    http = nullptr;
    serviceUrl.clear();
}
