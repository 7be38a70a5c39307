// Timed offers in the game as it is wired: with the app's activation setting on, a returning
// player's first entry opens its offer once the shelves have scrolled in; the pop-up closed,
// the banner in the home's strip is tapped, and the offer bought from its pop-up through the
// store's crediting, after which the next offer opens. With the setting off nothing opens. The country lookup answers before
// the store is built.
#include "GameHarness.h"

#include "chat/BlockSetup.h"
#include "economy/IPInfo.h"
#include "engine/ui/RectTransform.h"
#include "economy/OfferBannerHandler.h"
#include "economy/OfferPopUpHandler.h"
#include "economy/GibridStoreModule.h"
#include "foundation/SaveLoadSystem.h"
#include "home/UIManager.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

constexpr const char* kReturningSave = R"({"Stats":{},"Currencies":{"Hearts":10,"Tickets":5}})";

const std::vector<OfferJournal>& Journal() {
    static const std::vector<OfferJournal> none;
    const SaveLoadData* data = SLS::Data();
    return data && data->Stats ? data->Stats->offerJournalList : none;
}

bool Overlap(engine::Object& a, engine::Object& b) {
    const engine::Rect r = engine::RectTransform(a).worldBounds(), q = engine::RectTransform(b).worldBounds();
    return r.x < q.xMax() && q.x < r.xMax() && r.y < q.yMax() && q.y < r.yMax();
}

bool Drawn(GameRun& run, engine::Object& object) {
    for (engine::Object* top = run.drawnOnTop(object); top; top = top->parent())
        if (top == &object) return true;
    return false;
}

TEST(OfferScenarios, TheFirstEntryOfferOpensItsBannerIsTappedAndItIsBought) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReturningSave);
    GameSettings settings = world.defaults();
    ASSERT_TRUE(settings.Set("offerActivation", "on"));
    GameRun run(world, settings);
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();

    // The shelves scroll in, then the start offers are tried: the first entry opens.
    ASSERT_TRUE(run.runUntil([&] { return run.live<OfferPopUpHandler>() != nullptr; }, 30));
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].offerType, OfferType::FirstEntry);
    EXPECT_EQ(Journal()[0].durationInseconds, 3600);
    OfferPopUpHandler* popUp = run.live<OfferPopUpHandler>();
    run.run(0.5);
    EXPECT_TRUE(run.showsText("Welcome gift"));
    EXPECT_TRUE(run.showsText("59:5")) << "the countdown runs";
    ASSERT_TRUE(Drawn(run, popUp->close->object()));
    ASSERT_TRUE(run.tap(popUp->close->object()));
    ASSERT_TRUE(run.runUntil([&] { return run.live<OfferPopUpHandler>() == nullptr; }, 5));
    // The bonus calendar comes up once the start-up ends.
    run.dismissStartPopUps();

    // Its banner waits in the strip above the shelves.
    OfferBannerHandler* banner = run.live<OfferBannerHandler>();
    ASSERT_NE(banner, nullptr);
    run.run(1);
    engine::Object* top = run.drawnOnTop(banner->object());
    ASSERT_TRUE(Drawn(run, banner->object())) << (top ? top->path() : "nothing") << " is on top";
    // The strip pushes the home's shelves down: it covers neither the top bar nor the chat
    // block, whose buttons still take their taps.
    BlockSetup* chat = run.live<BlockSetup>();
    ASSERT_NE(chat, nullptr);
    engine::Object* topBar = run.find("TopBar");
    ASSERT_NE(topBar, nullptr);
    for (engine::Object* other : {topBar, &chat->object(), &chat->libraryButton->object(),
                                  &chat->myStoriesButton->object()}) {
        SCOPED_TRACE(other->path());
        EXPECT_FALSE(Overlap(banner->object(), *other));
    }
    EXPECT_TRUE(Drawn(run, chat->libraryButton->object()));
    EXPECT_TRUE(Drawn(run, chat->myStoriesButton->object()));
    ASSERT_TRUE(run.tap(banner->object()));
    ASSERT_TRUE(run.runUntil([&] { return run.live<OfferPopUpHandler>() != nullptr; }, 5));
    popUp = run.live<OfferPopUpHandler>();
    run.run(1);

    const int hearts = SaveLoadSystem::Instance->Hearts;
    const int tickets = SaveLoadSystem::Instance->Tickets;
    engine::Object& buy = popUp->buyButton->object();
    ASSERT_TRUE(Drawn(run, buy));
    ASSERT_TRUE(run.tap(buy));
    ASSERT_TRUE(run.runUntil([&] { return !Journal().empty() && Journal()[0].IsBought(); }, 10));
    run.run(2);
    EXPECT_EQ(SaveLoadSystem::Instance->Hearts, hearts + 30);
    EXPECT_EQ(SaveLoadSystem::Instance->Tickets, tickets + 3);
    const auto& shoppings = SLS::Data()->Stats->shoppingJournalList;
    ASSERT_EQ(shoppings.size(), 1u);
    EXPECT_EQ(shoppings[0].inAppData->marketID, "offer.firstentry");
    EXPECT_FALSE(shoppings[0].transactionId.empty());

    // The purchase tries the offers that follow one: the smile opens in its place.
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[1].offerType, OfferType::Smile);
    OfferPopUpHandler* next = run.live<OfferPopUpHandler>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->inAppData->marketID, "offer.smile");
    std::vector<std::string> strip;
    run.engine().visitAll([&](engine::Object& o) {
        if (auto* b = o.getComponent<OfferBannerHandler>(); b && o.activeInHierarchy() && !o.isTemplate())
            strip.push_back(b->inAppData->marketID);
        return true;
    });
    EXPECT_EQ(strip, std::vector<std::string>{"offer.smile"}) << "the bought offer left the strip";

    int offerReports = 0;
    for (const std::string& line : world.analyticsJournal())
        if (line.find("OffersJournal") != std::string::npos) ++offerReports;
    EXPECT_EQ(offerReports, 3) << "the first entry opened and bought, the smile opened";
}

TEST(OfferScenarios, WithActivationOffTheSameStartOpensNothingAndTheLookupSetsTheWebShop) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReturningSave);
    world.backend().setCountry("DE");
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    run.run(8);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(run.live<OfferPopUpHandler>(), nullptr);
    EXPECT_EQ(run.find("OfferBanners"), nullptr) << "the strip stays hidden";

    EXPECT_TRUE(IPInfo::IsLocated);
    EXPECT_TRUE(IPInfo::IsXsollaShop);
    ASSERT_TRUE(run.tap("StoreButton"));
    ASSERT_TRUE(run.runUntil([&] { return run.live<GibridStoreModule>() != nullptr; }, 10));
}

} // namespace
} // namespace e2e
