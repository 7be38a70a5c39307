/*
 * Fills the static slots and start-up hooks through which the economy classes reach each other,
 * the web client and the catalogue. Most slots get small functions that run later, when a consumer
 * calls them, and look up the component or catalogue value at that moment. Plain values such as
 * addresses are copied once, here. The economy classes therefore need this call before they use
 * their slots.
 */
#include "economy/EconomyWiring.h"

#include "economy/AdController.h"
#include "economy/CalendarHandler.h"
#include "economy/CardsController.h"
#include "economy/IPInfo.h"
#include "economy/OfferController.h"
#include "economy/Purchaser.h"
#include "economy/RewardsLinks.h"
#include "economy/ShopInfo.h"
#include "economy/StoreHandler.h"
#include "economy/StoreLinks.h"
#include "foundation/Localiz.h"
#include "foundation/startup/DebugHelper.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameWiring.h"
#include "story/ServerManager.h"

namespace {

// The pay table's document id at the spreadsheet service.
constexpr const char* kPayTableDocument = "good";

} // namespace

void WireEconomy(GameWiring& w) {
    GameController& gc = w.controller;
    const GameServices& services = w.services;

    // The product catalogue reads the purchaser and the catalogue's packs and offers.
    engine::Ref<Purchaser> purchaser = w.component<Purchaser>();
    // The lambda holds a reference and resolves it on each call, so callers can get null and have
    // to check for it.
    ShopInfo::GetPurchaserComp = [purchaser] { return purchaser.get(); };
    // Hands out the address of the catalogue's own member, not a copy, so a caller sees its
    // current contents.
    ShopInfo::storePacks = [] { return &ServerManager::JsonData.storePackSet; };
    ShopInfo::offers = [] { return &ServerManager::JsonData.offerSet; };
    // Without a purchaser a price text is empty, and the decimal price below is 0.0, so texts can
    // be built either way.
    Localiz::priceById = [purchaser](const std::string& id) {
        Purchaser* p = purchaser.get();
        return p ? p->GetPriceByID(id) : std::string();
    };
    Localiz::priceInDecimalById = [purchaser](const std::string& id) {
        Purchaser* p = purchaser.get();
        return p ? p->GetLocalizedPriceInDecimal(id) : 0.0;
    };
    // Gathers the values anew at each call, so a catalogue that arrives after the wiring is still
    // picked up.
    CalendarHandler::catalogue = [] {
        const auto& values = ServerManager::JsonData.valuesBox;
        return CalendarCatalogue{values.toEnableCalendar, values.maxLimitDaysToShowCalendar,
                                 ServerManager::JsonData.CalendarBonusConfigList,
                                 values.calendarHeartsMultiplicator};
    };
    DebugHelper::useCurrencies = [](EShopSection section, int amount) {
        StoreHandler::UseCurrencies(section, amount);
    };

    // Cards, calendar and slots: the web client, the data folder and the addresses.
    RewardsLinks::http = services.http;
    RewardsLinks::settings = services.settings;
    RewardsLinks::dataFolder = services.PersistentDataFolder();
    RewardsLinks::backendUrl = services.config.backendUrl;
    // The sheet service is reached through the same backend address as the other reward calls.
    RewardsLinks::sheetServiceUrl = services.config.backendUrl;
    RewardsLinks::googleTableID = kPayTableDocument;
    // The card steps are attached only when the controller has a save system; otherwise the rest
    // of the wiring goes on without them.
    if (SaveLoadSystem* save = gc.saveLoadSystem.get()) {
        save->links().RestoreCards = [] { CardsController::RestoreCards(); };
        save->links().LoadCards = [] { CardsController::LoadCards(); };
    }

    // The country lookup: one request at start-up to the configured service.
    IPInfo::http = services.http;
    // IPInfo waits one frame after waking before it reads the client and this address, which
    // leaves time for them to be set here.
    IPInfo::serviceUrl = services.config.CountryLookupUrl();
    // Offers tried after a purchase and after a counted store advert.
    StoreLinks::tryActivateOffer = [](const std::vector<OfferType>& offers) {
        OfferController::TryActivateOffer(offers);
    };

    // The start-up's steps.
    gc.hooks.CountryLookupOver = [] { return !IPInfo::IsLookingUp(); };
    gc.hooks.ShopInfoInit = [] { ShopInfo::Init(); };
    // The component is looked up now but initialised only when the start-up runs the hook, and
    // skipped if it is gone by then.
    engine::Ref<AdController> ads = w.component<AdController>();
    gc.hooks.AdControllerInit = [ads] {
        if (AdController* a = ads.get()) a->Init();
    };
    gc.hooks.CheckAndInitializeBonusCalendar = [] { CalendarHandler::CheckAndInitializeBonusCalendar(); };

    w.seam<ShopInfo>("ShopInfo");
    w.seam<CalendarHandler>("CalendarHandler");
    w.seam<StoreLinks>("StoreLinks");
    w.seam<RewardsLinks>("RewardsLinks");
}
