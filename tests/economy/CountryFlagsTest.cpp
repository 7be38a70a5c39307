// The country lookup against the backend stand-in's "/json": the web-shop and advert-shop
// flags by platform, the slot exclusion, exact comparison, and replies that set nothing.
#include "RewardsFixture.h"

#include "economy/GibridStoreModule.h"
#include "foundation/AppPlatform.h"

namespace rewards_test {
namespace {

// Runs the country lookup against a local HTTP server and compares the three flags it sets with
// what each reply should produce. Every test goes through locate, which starts the component,
// holds back the catalogue for a few frames, delivers it and waits for the end. Some tests then
// open the store or press the slot button to see the flags at work. The flags and the catalogue
// are statics, so they are cleared before and after each test.
class CountryFlags : public RewardsTest {
  protected:
    IPInfo* lookup = nullptr;
    const RuntimePlatform platformBefore = AppPlatform::Current();

    // FR is kept out of the web-shop list, so a slot exclusion can be told apart from a shop flag.
    CountryFlags() {
        IPInfo::ResetForTests();
        ServerManager::JsonData.XsollaShopCountries = {"DE", "AT"};
        ServerManager::JsonData.CountryExclusionSlot = {"FR"};
        ServerManager::JsonData.valuesBox.toEnableSlots = true;
    }
    // The component goes first and a frame runs before the statics are cleared, so the reset comes
    // after its removal.
    ~CountryFlags() override {
        if (lookup) engine::destroy(lookup->object());
        step();
        IPInfo::ResetForTests();
        AppPlatform::SetCurrent(platformBefore);
    }

    // The component made, the service answering `country`, the catalogue arriving a few
    // frames later; stepped until the lookup has ended.
    void locate(const std::string& country, RuntimePlatform platform = RuntimePlatform::Android) {
        AppPlatform::SetCurrent(platform);
        server->setCountry(country);
        IPInfo::http = http.get();
        IPInfo::serviceUrl = server->baseUrl();
        lookup = &engine->createObject("IPInfo").addComponent<IPInfo>();
        step(3);
        EXPECT_TRUE(IPInfo::IsLookingUp()) << "the lookup waits for the catalogue";
        ServerManager::ServerStoriesJSONDataEvent.invoke(ServerManager::JsonData);
        // IsLocated means that the lookup ended, not that it found a country: the failure tests
        // pass this wait too. A failed ASSERT here leaves locate alone, and the calling test
        // carries on.
        ASSERT_TRUE(pump([] { return IPInfo::IsLocated; }));
        EXPECT_FALSE(IPInfo::IsLookingUp());
    }

    // The defaulted comparison lets one EXPECT_EQ check all three flags, so a flag set by mistake
    // fails the test as well.
    struct Flags {
        bool webShop, adsShop, slotExcluded;
        bool operator==(const Flags&) const = default;
    };
    static Flags flags() { return {IPInfo::IsXsollaShop, IPInfo::IsAdsShop, IPInfo::IsCountryExclusionSlot}; }
};

TEST_F(CountryFlags, AWebShopCountryOnAndroidGetsTheWebShopLayout) {
    locate("DE");
    EXPECT_EQ(flags(), (Flags{true, false, false}));
    EXPECT_EQ(IPInfo::LocatingCountry, "DE");
    EXPECT_EQ(server->countRequests("/json"), 1u);
    EXPECT_TRUE(log.contains("Country Locating : Localhost | Loopback | DE | 00000 | Etc/UTC "));
    home->ToShowStore();
    step(30);
    EXPECT_EQ(StoreHandler::Store->parent->getComponentsInChildren<GibridStoreModule>().size(), 3u);
}

TEST_F(CountryFlags, AWebShopCountryOnIPhoneGetsTheAdvertShopInstead) {
    locate("AT", RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(flags(), (Flags{false, true, false}));
    home->ToShowStore();
    step(30);
    EXPECT_TRUE(StoreHandler::Store->parent->getComponentsInChildren<GibridStoreModule>().empty());
}

TEST_F(CountryFlags, ASlotExcludedCountryOpensNoSlotMachine) {
    locate("FR");
    EXPECT_EQ(flags(), (Flags{false, false, true}));
    home->OnClickSlotButton();
    step(5);
    EXPECT_TRUE(pages->getComponentsInChildren<SlotsManager>(true).empty());
}

TEST_F(CountryFlags, AnotherCountryAndALowerCaseCodeChangeNothing) {
    // Each code differs from a listed one by case or a trailing space, except GB, which is in
    // neither list.
    for (const char* country : {"GB", "de", "fr", "DE "}) {
        SCOPED_TRACE(country);
        locate(country);
        EXPECT_EQ(flags(), (Flags{false, false, false}));
        EXPECT_EQ(IPInfo::LocatingCountry, country);
        engine::destroy(lookup->object());
        // Clearing the pointer keeps the destructor from destroying the same object again.
        lookup = nullptr;
        step();
        IPInfo::ResetForTests();
    }
    // The counterpart of the FR test: without the exclusion the same button does open a slot
    // machine.
    home->OnClickSlotButton();
    step(5);
    EXPECT_EQ(pages->getComponentsInChildren<SlotsManager>(true).size(), 1u);
}

// FR is still in the exclusion list, yet its flag stays false and the country reads the same as
// with no connection.
TEST_F(CountryFlags, AnEmptyWebShopListSkipsTheSlotExclusionToo) {
    ServerManager::JsonData.XsollaShopCountries.clear();
    locate("FR");
    EXPECT_EQ(flags(), (Flags{false, false, false}));
    EXPECT_EQ(IPInfo::LocatingCountry, "ConnectionError");
}

TEST_F(CountryFlags, AFailedOrMalformedReplyLeavesEveryFlagFalseAndSaysSo) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    } cases[] = {
        {"not JSON", {200, "<html>rate limited</html>", "text/html"}},
        {"an array", {200, R"(["DE"])"}},
        {"a country of the wrong kind", {200, R"({"country": 276})"}},
        {"a server error", {503, R"({"country": "DE"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, or the line logged for the previous case would satisfy the check
        // below.
        log.clear();
        server->script("/json", c.reply);
        locate("DE");
        EXPECT_EQ(flags(), (Flags{false, false, false}));
        EXPECT_TRUE(log.contains("Country Locating")) << "the failure is logged";
        // The success line has " : " after the words and the failure line does not, which is how
        // the two are told apart.
        EXPECT_FALSE(log.contains("Country Locating : ")) << "no place is reported";
        engine::destroy(lookup->object());
        lookup = nullptr;
        step();
        IPInfo::ResetForTests();
    }
}

TEST_F(CountryFlags, NoConnectionLeavesTheFlagsAndEndsTheLookup) {
    http->setForcedOffline(true);
    locate("DE");
    EXPECT_EQ(flags(), (Flags{false, false, false}));
    EXPECT_EQ(IPInfo::LocatingCountry, "ConnectionError");
}

TEST_F(CountryFlags, ASecondLookupComponentRemovesItself) {
    locate("DE");
    engine::Object& second = engine->createObject("IPInfo2");
    second.addComponent<IPInfo>();
    step(3);
    EXPECT_EQ(second.getComponent<IPInfo>(), nullptr);
    // The count is still one, so the second component went away without sending a request of its
    // own.
    EXPECT_EQ(server->countRequests("/json"), 1u);
}

} // namespace
} // namespace rewards_test
