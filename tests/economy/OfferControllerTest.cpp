// The offer controller on the store fixture's manual clock: opening an offer journals it,
// shows its pop-up and its banner in the home's strip, both counting down on the game clock;
// the offer ends by time or by purchase; seasonal durations; the attempts at the game's
// moments open nothing unless the app's setting turns activation on.
#include "StoreFixture.h"

#include "accounts/AnalyticsRecorder.h"
#include "economy/OfferBannerHandler.h"
#include "economy/OfferController.h"
#include "economy/OfferLinks.h"
#include "economy/OfferPopUpHandler.h"
#include "engine/ui/Fitters.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroups.h"
#include "foundation/AppPlatform.h"
#include "foundation/EngagementController.h"
#include "home/OfferHooks.h"

namespace store_test {
namespace {

// Follows timed offers from opening to their end, on a clock that the tests move by hand. The
// saved offer journal is the source of truth: ShowOffer adds an entry, and the banners and pop-ups
// take their remaining time from it. Several tests therefore write the journal directly and ask
// the controller to rebuild the strip. Catalogue changes take effect after the Purchaser is reset
// and started again, so tests that edit offers do both first.
class Offers : public StoreTest {
  protected:
    AnalyticsRecorder recorder;
    engine::ScrollView* strip = nullptr;
    engine::Object* content = nullptr;

    Offers() {
        // The edits come before the restart below, which builds the catalogue from them.
        offers[0].offerDurationInSeconds = 3600; // Smile
        offers[0].ticketsAmount = 2;
        offers[0].offersCondition.repeatingOfferIntervalInSeconds = 7200;
        offers[1].offerDurationInSeconds = 1800; // Horn
        Purchaser::ResetForTests();
        engine->findComponent<Purchaser>()->StartInit();

        // The home's strip: a horizontal scroll view whose content lays banners out in a row.
        engine::Object& stripObject = engine->createObject("OfferBanners", canvas);
        engine::RectFields f;
        f.anchorMin = {0, 1};
        f.anchorMax = {1, 1};
        f.anchoredPosition = {0, -310};
        f.sizeDelta = {-60, 220};
        stripObject.setRect(f);
        strip = &stripObject.addComponent<engine::ScrollView>();
        stripObject.addComponent<engine::LayoutElement>();
        content = &engine->createObject("Content", &stripObject);
        content->addComponent<engine::HorizontalLayoutGroup>();
        content->addComponent<engine::ContentSizeFitter>();
        strip->setContent(content);
        home->offerBannersParent = strip;
        // The strip starts hidden, so a test that finds it visible knows that the controller
        // showed it.
        stripObject.setActive(false);
        // Activation is off by default; the test of the game's attempts installs the offers again
        // with it on.
        InstallOffers(*home, false);

        AppPlatform::SetCurrent(RuntimePlatform::Android);
        AnalyticsC& analytics = engine->createObject("Analytics").addComponent<AnalyticsC>();
        // The recorder stands in for the analytics services, so offerEvents can read back what was
        // sent.
        analytics.Configure(recorder.services(), {}, {});
        analytics.Init();
        step();
    }
    // The controller, its links and the analytics are static and would carry over into the next
    // test.
    ~Offers() override {
        AnalyticsC::ResetForTests();
        AppPlatform::SetCurrent(RuntimePlatform::Other);
        OfferController::ResetForTests();
        OfferLinks::Reset();
    }

    // Returned by reference, so tests can replace the saved list as well as read it.
    std::vector<OfferJournal>& journal() { return sls->Data.Stats->offerJournalList; }
    std::vector<OfferBannerHandler*> banners() {
        std::vector<OfferBannerHandler*> out;
        for (OfferBannerHandler* b : content->getComponentsInChildren<OfferBannerHandler>())
            out.push_back(b);
        return out;
    }
    OfferPopUpHandler* popUp() { return popUps->getComponentInChildren<OfferPopUpHandler>(); }
    // A press and a release at the centre of what is drawn there.
    void tap(engine::Object& o) {
        const auto corners = engine::RectTransform(o).worldCorners();
        const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        ui->input().pointerDown(centre);
        step();
        ui->input().pointerUp(centre);
        step();
    }
    // Advancing the clock also drives the countdowns: the labels change with no step after it.
    // clock.passTime lets time go by without that, like time spent away from the game.
    void passSeconds(int seconds) { clock.advance(seconds); }
    // The parameters are kept as ordered JSON, because the tests compare their dumped text, order
    // included.
    std::vector<nlohmann::ordered_json> offerEvents() const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& r : recorder.calls("analytics", "CustomEvent"))
            if (r["name"] == "OffersJournal") out.push_back(r["params"]);
        return out;
    }
};

TEST_F(Offers, ShowingAnOfferJournalsItAndCountsDownInItsPopUpAndItsBanner) {
    // Read before the offer opens. The clock is manual and does not move in between, so the
    // activation time can be compared exactly.
    const engine::DateTime opened = GlobalTime::CurrentLocalDateTime();
    OfferController::ShowOffer(OfferType::Smile);
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].acctivationDateTime, opened);
    step(3);
    EXPECT_EQ(journal()[0].offerType, OfferType::Smile);
    EXPECT_EQ(journal()[0].durationInseconds, 3600);
    EXPECT_FALSE(journal()[0].IsBought());
    EXPECT_NE(settings.getString(SaveLoadSystem::PrefsName).find("\"offerType\":5"), std::string::npos)
        << "saved";

    OfferPopUpHandler* shown = popUp();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->timerText->text(), "1:00:00");
    EXPECT_EQ(shown->heartsAmountText->text(), "30");
    EXPECT_EQ(shown->ticketsAmountText->text(), "2");
    EXPECT_EQ(shown->nameText->text(), Localiz::G("OfferName_Smile"));
    // The ordinary banner and pop-up have no struck-through price; the wide-screen case further
    // down does.
    EXPECT_FALSE(shown->crossedPriceText->object().activeSelf());
    EXPECT_TRUE(strip->object().activeSelf());
    ASSERT_EQ(banners().size(), 1u);
    EXPECT_EQ(banners()[0]->timerTMP->text(), "1:00:00");

    // 3600 - 2 = 3598 seconds, which is 59:58 in both places, so the two timers run in step.
    passSeconds(2);
    EXPECT_EQ(shown->timerText->text(), "59:58");
    EXPECT_EQ(banners()[0]->timerTMP->text(), "59:58");
    // Reported once, when it opened.
    const auto events = offerEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].dump(), R"([["OfferType","Smile"],["OfferDuration","1:00:00"]])");
}

TEST_F(Offers, AnOfferEndsByTimeItsBannerAndPopUpHideAndTheStripWithThem) {
    OfferController::ShowOffer(OfferType::Horn);
    step(3);
    ASSERT_EQ(banners().size(), 1u);
    // Away for most of its half hour: the countdown picks up from the game clock.
    engine->postApplicationPause(true);
    step();
    // Passed while paused, so no countdown sees these seconds go by. 1800 - 1795 leaves 5, and the
    // few frames already run bring that just under 5, shown as 0:04.
    clock.passTime(1795);
    engine->postApplicationPause(false);
    step(2);
    EXPECT_EQ(banners()[0]->timerTMP->text(), "0:04");
    EXPECT_EQ(popUp()->timerText->text(), "0:04");
    // More than the rest of the time, so the offer ends by the running countdown and not by a
    // rebuild of the strip.
    passSeconds(6);
    EXPECT_TRUE(banners().empty());
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_FALSE(strip->object().activeSelf());
    EXPECT_TRUE(OfferJournal::GetAllActiveOffers().empty());
    // An entry whose time ran out stays in the journal as not bought.
    EXPECT_FALSE(journal()[0].IsBought());
}

TEST_F(Offers, BuyingFromThePopUpCreditsStampsTheJournalAndRemovesTheBanner) {
    OfferController::ShowOffer(OfferType::Smile);
    step(3);
    // A whole minute between opening and buying; it comes back as the purchase span 1:00 in the
    // last check.
    passSeconds(60);
    OfferPopUpHandler* shown = popUp();
    ASSERT_NE(shown, nullptr);
    const int hearts = sls->Hearts;
    const engine::DateTime before = GlobalTime::CurrentLocalDateTime();
    tap(shown->buyButton->object());
    step(10);
    ASSERT_EQ(journal().size(), 1u);
    ASSERT_TRUE(journal()[0].IsBought());
    // The stamp has to fall between the tap and now, and within half a second of now, since the
    // purchase needs some frames to go through.
    EXPECT_GE(GlobalTime::SecondsBetween(before, journal()[0].purchaseDateTime), 0);
    EXPECT_LE(GlobalTime::SecondsBetween(journal()[0].purchaseDateTime, GlobalTime::CurrentLocalDateTime()), 0.5);
    // Gives the pop-up and the banner time to leave before their absence is checked.
    step(40);
    EXPECT_EQ(platform.asked, (std::vector<std::pair<std::string, PurchaseSourceEnum>>{
                                  {"offer.smile", PurchaseSourceEnum::OfferPopUp}}));
    EXPECT_EQ(sls->Hearts, hearts + 30);
    EXPECT_EQ(popUp(), nullptr);
    EXPECT_TRUE(banners().empty());
    EXPECT_FALSE(strip->object().activeSelf());
    const auto events = offerEvents();
    // One event for the opening and one for the purchase; the second repeats the fields of the
    // first and adds the span.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].dump(),
              R"([["OfferType","Smile"],["OfferDuration","1:00:00"],["PurchaseSpan","1:00"]])");
}

TEST_F(Offers, TheStripShowsOneBannerPerActiveOfferInJournalOrderAndHidesWhenNone) {
    // With an empty journal the check leaves the strip hidden.
    OfferController::ToCheckAndShowOfferBanner();
    EXPECT_FALSE(strip->object().activeSelf());
    const engine::DateTime now = GlobalTime::CurrentLocalDateTime();
    // The rest is duration less age: 600 - 60 = 540 gives 9:00 and 3600 - 10 = 3590 gives 59:50.
    // The middle entry is 120 seconds old with a duration of 60, so it gets no banner.
    journal() = {OfferJournal(OfferType::Horn, 600, now.addSeconds(-60)),
                 OfferJournal(OfferType::Smile, 60, now.addSeconds(-120)), // over
                 OfferJournal(OfferType::Smile, 3600, now.addSeconds(-10))};
    OfferController::ToCheckAndShowOfferBanner();
    step(3);
    EXPECT_TRUE(strip->object().activeSelf());
    std::vector<std::string> shown;
    for (OfferBannerHandler* b : banners())
        shown.push_back(b->inAppData->marketID + " " + b->timerTMP->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"offer.horn 9:00", "offer.smile 59:50"}));
    // Rebuilt whole: the same two again, not four.
    OfferController::ToCheckAndShowOfferBanner();
    step(3);
    EXPECT_EQ(banners().size(), 2u);
    EXPECT_EQ(OfferController::CountActiveOffers(), 2);
}

TEST_F(Offers, APressOnTheBannerOpensItsPopUp) {
    // Writing the journal by hand gives an active offer without the pop-up that ShowOffer would
    // open, so the press is what opens it.
    journal() = {OfferJournal(OfferType::Horn, 600, GlobalTime::CurrentLocalDateTime())};
    OfferController::ToCheckAndShowOfferBanner();
    step(10);
    ASSERT_EQ(banners().size(), 1u);
    ASSERT_EQ(popUp(), nullptr);
    tap(banners()[0]->object());
    step(20);
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(popUp()->inAppData->marketID, "offer.horn");
    // The frames since the entry have used up part of a second or more, so the check accepts 9:50
    // to 9:59. A pop-up that began its own countdown would show 10:00.
    EXPECT_EQ(popUp()->timerText->text().substr(0, 3), "9:5") << "counting down from its journal entry";
    // Its close button takes it away again.
    popUp()->close->onClick().invoke();
    step(2);
    EXPECT_EQ(popUp(), nullptr);
}

TEST_F(Offers, AnOfferWhoseTimeRanOutHidesItsBannerAtOnce) {
    journal() = {OfferJournal(OfferType::Horn, 600, GlobalTime::CurrentLocalDateTime())};
    OfferController::ToCheckAndShowOfferBanner();
    step(3);
    clock.passTime(700);
    // 700 seconds have gone by for an offer of 600, yet the banner is still there: passing time
    // alone does not remove it.
    ASSERT_EQ(banners().size(), 1u);
    // Starting the countdown on an offer that is already over hides the banner, and with the last
    // banner the strip.
    banners()[0]->StartTimer();
    step();
    EXPECT_TRUE(banners().empty());
    EXPECT_FALSE(strip->object().activeSelf());
}

TEST_F(Offers, BannerTemplateAndArtFollowTheScreenAndTheKind) {
    // The narrower screen (1080 / 1920 = 0.5625) takes the ordinary banner, the wider one (1536 /
    // 2048 = 0.75) the narrow template with the person art and a crossed price. HornPoor has no
    // art or name of its own in these checks and uses those of Horn.
    struct Case {
        engine::Vec2 screen;
        OfferType kind;
        UIUnitsNames unit;
        std::string art;
        bool crossedPrice;
    } cases[] = {
        {{1080, 1920}, OfferType::Horn, UIUnitsNames::OfferBanner, "Offers/Horn/banner", false},
        {{1536, 2048}, OfferType::Smile, UIUnitsNames::OfferNarrowBanner, "Offers/Smile/bannerPerson", true},
        {{1080, 1920}, OfferType::HornPoor, UIUnitsNames::OfferBanner, "Offers/Horn/banner", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        ui->setScreenSize(c.screen);
        // The second catalogue entry takes on the kind under test. For Smile it stays Horn, since
        // the first entry already is Smile.
        offers[1].offerTypeInt = static_cast<int>(c.kind == OfferType::Smile ? OfferType::Horn : c.kind);
        Purchaser::ResetForTests();
        engine->findComponent<Purchaser>()->StartInit();
        // Replaces the whole journal, so the previous round's offer is gone and exactly one banner
        // is expected.
        journal() = {OfferJournal(c.kind, 600, GlobalTime::CurrentLocalDateTime())};
        OfferController::ToCheckAndShowOfferBanner();
        step(3);
        ASSERT_EQ(banners().size(), 1u);
        OfferBannerHandler& banner = *banners()[0];
        EXPECT_EQ(banner.unitName, c.unit);
        EXPECT_EQ(banner.isTab, c.crossedPrice);
        ASSERT_TRUE(banner.personImage->sprite());
        const UISpritePtr art = Getter::GetSpriteByPath(c.art);
        ASSERT_TRUE(art) << c.art;
        // Compares the pixels, so it holds even when the banner and the lookup have separate
        // sprite objects.
        EXPECT_EQ(banner.personImage->sprite()->texture->pixels().rgba, art->texture->pixels().rgba) << c.art;
        EXPECT_EQ(banner.crossedPriceTMP->object().activeSelf(), c.crossedPrice);
        if (c.crossedPrice) EXPECT_FALSE(banner.crossedPriceTMP->text().empty());
        EXPECT_EQ(banner.nameText->text(), OfferBannerHandler::NameOf(c.kind));
    }
    EXPECT_EQ(OfferBannerHandler::NameOf(OfferType::HornPoor), Localiz::G("OfferName_Horn"));
}

TEST_F(Offers, ASeasonalOfferLastsToTheEndOfItsWindowAndZeroOutsideIt) {
    offers[1].offerTypeInt = static_cast<int>(OfferType::MerryXmas);
    // The window runs from 20 to 31 December with both days included; it replaces the entry's
    // fixed half hour.
    offers[1].offersCondition.monthNumber = 12;
    offers[1].offersCondition.daysFromTo = {20, 31};
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    // From noon on the 24th to 23:59:59 on the 31st is 7 days and 11:59:59, or 604800 + 43199 =
    // 647999 seconds. The last case is one second before the window opens and still gives 0.
    struct Case {
        engine::DateTime now;
        int seconds;
    } cases[] = {
        // The window's year is the device's: the game clock's date within it.
        {engine::DateTime(engine::DateTime::now().year(), 12, 24, 12, 0, 0, 0, engine::DateTimeKind::Utc),
         7 * 86400 + 11 * 3600 + 59 * 60 + 59},
        {engine::DateTime(engine::DateTime::now().year(), 1, 2, 12, 0, 0, 0, engine::DateTimeKind::Utc), 0},
        {engine::DateTime(engine::DateTime::now().year(), 12, 19, 23, 59, 59, 0, engine::DateTimeKind::Utc), 0},
    };
    for (const Case& c : cases) {
        time.setUtcNow(c.now);
        // The game clock is reset after the device time changes, so that it starts again from the
        // new time.
        GlobalTime::Reset();
        EXPECT_EQ(OfferController::GetOfferDurationInSecond(OfferType::MerryXmas), c.seconds) << c.now.toIsoString();
    }
    // Without a window the offer's own duration counts.
    EXPECT_EQ(OfferController::GetOfferDurationInSecond(OfferType::Smile), 3600);
    EXPECT_EQ(OfferController::GetOfferDurationInSecond(OfferType::LuckyDay), 0) << "not in the catalogue";
}

TEST_F(Offers, TheGamesAttemptsOpenNothingUnlessActivationIsOn) {
    // The first session of a new player, which the rule of the FirstEntry offer looks for further
    // down.
    EngagementController::ToAddNewSession(&sls->Data.Stats->SessionJournalList);
    offers[0].offerTypeInt = static_cast<int>(OfferType::FirstEntry);
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();

    // Both ways in are tried, the controller itself and the link the store uses, and neither may
    // open an offer while activation is off.
    EXPECT_FALSE(OfferController::TryActivateOffer(UIManager::startOffers));
    StoreLinks::TryActivateOffer(ShopInfo::tryActivateOffers);
    step(3);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(popUp(), nullptr);

    InstallOffers(*home, true);
    // The first kind of the group whose rule holds: the new player's first entry.
    EXPECT_TRUE(OfferController::TryActivateOffer(UIManager::startOffers));
    step(3);
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_EQ(journal()[0].offerType, OfferType::FirstEntry);
    EXPECT_NE(popUp(), nullptr);
    EXPECT_EQ(banners().size(), 1u);
    // One at a time: with it active nothing else opens.
    EXPECT_FALSE(OfferController::TryActivateOffer(UIManager::startOffers));
    EXPECT_EQ(journal().size(), 1u);

    // A later session: the strip starts hidden, and the attempt brings the running offer's
    // banner back.
    content->child(0)->setActive(false);
    strip->object().setActive(false);
    // False means that no new offer was opened, but the call still has an effect: it rebuilds the
    // strip for the offer that is running.
    EXPECT_FALSE(OfferController::TryActivateOffer(UIManager::exitReadingOffers));
    step(3);
    EXPECT_TRUE(strip->object().activeSelf());
    EXPECT_EQ(banners().size(), 1u);
}

TEST_F(Offers, TheDebugCheckOpensTheTestKindOnlyWhenItsRuleHolds) {
    offers[1].offersCondition.affectingOfferInt = static_cast<int>(OfferType::FirstEntry);
    Purchaser::ResetForTests();
    engine->findComponent<Purchaser>()->StartInit();
    OfferController& controller = engine->createObject("OfferController").addComponent<OfferController>();
    controller.offerTypeTest = OfferType::Horn; // waits for FirstEntry, never shown
    // This goes through the rule check, unlike ShowOffer, so an offer whose condition does not
    // hold leaves the journal empty.
    controller.TestCheckOffer();
    EXPECT_TRUE(journal().empty());
    controller.offerTypeTest = OfferType::Smile;
    controller.TestCheckOffer();
    step(3);
    ASSERT_EQ(journal().size(), 1u);
    EXPECT_NE(popUp(), nullptr);
    // The rewind moves the game clock and restarts the countdowns on screen.
    controller.toAddSeconds = 600;
    controller.ToAddSecondsForRewind();
    step();
    // The countdown restarts from the journal: 3600 - 600 = 3000 seconds, less the frames already
    // run, is just under 50 minutes and shows as 49:59.
    EXPECT_EQ(popUp()->timerText->text(), "49:59");
    // Empties both journals, the offers and the shopping records.
    controller.ToCleanAll();
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(sls->Data.Stats->shoppingJournalList.empty());
}

} // namespace
} // namespace store_test
