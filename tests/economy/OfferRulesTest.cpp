// The offer rules over a hand-made situation: one row per offer kind with a situation that
// opens it and one that does not, the first filter over every kind, and the moments the
// rules wait for.
#include "economy/OfferSituation.h"
#include "economy/SaleItemSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Takes a moment in June 2024, UTC, from the day down to the second, so at(10, 11, 30) is 10 June,
// 11:30.
DateTime at(int day, int hour, int minute = 0, int second = 0) {
    return DateTime(2024, 6, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// Noon is the default clock of every World. The moments in the rows are picked by their distance
// from it.
const DateTime Now = at(10, 12);

// Only the market id and the offer kind are filled in. Every other field of the record keeps its
// default.
InAppData product(std::string id, OfferType kind = OfferType::None) {
    auto record = std::make_shared<SaleItemSet>();
    record->marketID = std::move(id);
    record->offerTypeInt = static_cast<int>(kind);
    return InAppData(record);
}

// The journals, balances and screen the rules read, kept alive for the situation's views.
struct World {
    DateTime now = Now;
    // One launch an hour before noon. A rule asking for two launches therefore fails until
    // session() adds another.
    std::vector<SessionData> sessions{{at(10, 11), 0}};
    std::vector<ShoppingJournal> shoppings;
    std::vector<AdJournal> ads;
    std::vector<OfferJournal> offers;
    // Both balances start well above the limits of 0, 1 and 5 used below, so a currency rule stays
    // shut until a row lowers one.
    int hearts = 100, tickets = 100;
    bool reading = false;
    std::vector<UIUnitsNames> pages;

    World& session(DateTime start) {
        sessions.push_back({start, 0});
        return *this;
    }
    // The default date is nine days before Now, and kind None stands for an ordinary pack. Like
    // the other helpers it returns the World, so calls can be chained.
    World& bought(std::string id, OfferType kind = OfferType::None, DateTime when = at(1, 9)) {
        ShoppingJournal record;
        record.inAppData = product(std::move(id), kind);
        record.dateTime = when;
        shoppings.push_back(record);
        return *this;
    }
    // The entry starts out unpurchased. Tests that need a purchase set purchaseDateTime on
    // offers.back() right after this call.
    World& opened(OfferType kind, DateTime when, int duration = 3600) {
        offers.emplace_back(kind, duration, when);
        return *this;
    }
    World& adView(DateTime when, bool refused = false) {
        ads.emplace_back("sex_credits.ad", when);
        ads.back().refused = refused;
        return *this;
    }

    // Call this again after each change to the World. The clock, balances and reading flag are
    // handed over as they stand at the call.
    OfferSituation situation() const {
        OfferSituation s;
        s.now = now;
        s.sessions = sessions;
        s.shoppings = shoppings;
        s.ads = ads;
        s.offers = offers;
        s.heartsCount = hearts;
        s.ticketsCount = tickets;
        s.readingState = reading;
        s.openPages = pages;
        // Every catalogue offer lasts an hour.
        s.offerDuration = [](OfferType) { return 3600; };
        return s;
    }
};

// Builds the catalogue record under test, with a one-hour duration that matches the one
// situation() reports. The rule callback fills in the opening conditions; without one they keep
// their defaults.
SaleItemSet offerOf(OfferType kind, std::function<void(OffersCondition&)> rule = {}) {
    SaleItemSet s;
    s.marketID = "offer." + std::string(ToString(kind));
    s.offerTypeInt = static_cast<int>(kind);
    s.offerDurationInSeconds = 3600;
    // Calling an empty std::function throws, so rows written with {} must skip this step.
    if (rule) rule(s.offersCondition);
    return s;
}

// The rule shapes the offer, while opens and stays each shape a fresh default World. Where
// possible the two situations differ in a single fact, and why names that fact when the negative
// check fails.
struct Row {
    OfferType kind;
    std::function<void(OffersCondition&)> rule;
    std::function<void(World&)> opens;   // a situation in which it may open
    std::function<void(World&)> stays;   // one in which it may not
    const char* why;
};

// Built on the first call and shared by the tests that walk it. Kinds without a row here are None,
// MerryXmas and HelpingHand, which have a test of their own.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {OfferType::FirstEntry, {}, [](World&) {},
         [](World& w) { w.opened(OfferType::FirstEntry, at(1, 9)); }, "shown once already"},
        {OfferType::FirstPurchase, {}, [](World& w) { w.bought("sex_credits.1"); },
         [](World& w) { w.bought("sex_credits.1").bought("tickets.1"); }, "two purchases, not exactly one"},
        {OfferType::Horn,
         [](OffersCondition& c) {
             // The wait counts from the end of this other offer, so both situations have the two
             // launches and only the FirstEntry entry differs.
             c.affectingOfferInt = static_cast<int>(OfferType::FirstEntry);
             c.timeBetweenOffersInSeconds = 3600;
             c.minLaunchesNumber = 2;
         },
         // FirstEntry opened at 9:00 ends at 10:00; the wait ends at 11:00.
         [](World& w) { w.session(at(10, 11, 30)).opened(OfferType::FirstEntry, at(10, 9)); },
         [](World& w) { w.session(at(10, 11, 30)); }, "its affecting offer was never shown"},
        {OfferType::HornPoor,
         [](OffersCondition& c) { c.minLaunchesNumber = 2; },
         [](World& w) { w.session(at(10, 11, 30)); },
         [](World&) {}, "one session of the two it needs"},
        {OfferType::Smile,
         [](OffersCondition& c) { c.repeatingOfferIntervalInSeconds = 7200; },
         // Shown at 10:00 for an hour, again two hours after its end.
         [](World& w) {
             // The offer ends at 11:00, and 7200 seconds more give 13:00. Opening at exactly 13:00
             // shows that the limit itself counts as reached.
             w.opened(OfferType::Smile, at(10, 10));
             w.now = at(10, 13);
         },
         [](World& w) {
             w.opened(OfferType::Smile, at(10, 10));
             w.now = at(10, 12, 59, 59);
         },
         "a second before its repeat time"},
        {OfferType::SmilePoor, {}, [](World&) {},
         [](World& w) { w.opened(OfferType::Horn, at(10, 11, 30)); }, "another offer is active"},
        {OfferType::LuckyDay,
         [](OffersCondition& c) { c.adCriteria = {2, 600}; },
         [](World& w) {
             // The criteria ask for two views within 600 seconds. At noon that window begins at
             // 11:50, so the first view sits right on its edge and still counts.
             w.pages = {UIUnitsNames::Store};
             w.adView(at(10, 11, 50)).adView(at(10, 11, 55));
         },
         [](World& w) { w.adView(at(10, 11, 50)).adView(at(10, 11, 55)); }, "the store is not open"},
        {OfferType::LuckyDayPoor,
         [](OffersCondition& c) { c.adCriteria = {2, 600}; },
         [](World& w) {
             // The store counts as open even when another page is open beside it.
             w.pages = {UIUnitsNames::Home, UIUnitsNames::Store};
             w.adView(at(10, 11, 50)).adView(at(10, 12));
         },
         [](World& w) {
             w.pages = {UIUnitsNames::Store};
             // 11:49:59 is 601 seconds before noon, which leaves one counted view of the two
             // required. The store is open, so the page is not what stops it.
             w.adView(at(10, 11, 49, 59)).adView(at(10, 12));
         },
         "one view falls outside the ten minutes"},
        {OfferType::SecretOffer,
         [](OffersCondition& c) { c.adCriteria = {1, 600}; },
         [](World& w) {
             w.pages = {UIUnitsNames::Store};
             w.adView(at(10, 11, 59));
         },
         [](World& w) {
             w.pages = {UIUnitsNames::Store};
             // Same page and same moment as the opening case; the refused flag alone makes the
             // view not count.
             w.adView(at(10, 11, 59), true);
         },
         "the only view was refused"},
        {OfferType::AdventureRoad,
         [](OffersCondition& c) { c.currencyCriteria = {5, 0}; },
         [](World& w) { w.hearts = 5; }, [](World& w) { w.hearts = 6; }, "6 hearts, above 5"},
        {OfferType::FabulousChance,
         [](OffersCondition& c) {
             // Two conditions at once: hearts at or below 5, and the repeat interval. With no
             // earlier entry in the journal the interval holds nothing back.
             c.currencyCriteria = {5, 0};
             c.repeatingOfferIntervalInSeconds = 7200;
         },
         [](World& w) { w.hearts = 0; },
         [](World& w) {
             // Hearts still qualify here, so the refusal comes from the interval: 10:00 plus one
             // hour plus two hours is 13:00, and the clock reads 12:00.
             w.hearts = 0;
             w.opened(OfferType::FabulousChance, at(10, 10));
         },
         "shown at 10:00, repeatable from 13:00"},
        {OfferType::HappyTickets,
         [](OffersCondition& c) { c.currencyCriteria = {0, 1}; },
         [](World& w) { w.tickets = 1; }, [](World& w) { w.tickets = 2; }, "2 tickets, above 1"},
        {OfferType::EndlessJourney,
         [](OffersCondition& c) { c.currencyCriteria = {0, 1}; },
         [](World& w) {
             // The second number of currencyCriteria is the ticket limit. 1000 hearts are far
             // above either limit and must not matter; below, 0 hearts must not help when there
             // are 3 tickets.
             w.tickets = 0;
             w.hearts = 1000;
         },
         [](World& w) {
             w.tickets = 3;
             w.hearts = 0;
         },
         "tickets, not hearts, are compared"},
        {OfferType::UnlimitedChoice, {}, [](World& w) { w.reading = true; },
         [](World& w) {
             // Reading is on in both situations, so the open page alone decides.
             w.reading = true;
             w.pages = {UIUnitsNames::EndChapterPage};
         },
         "the end-of-chapter page is open"},
        {OfferType::HappyHours, {}, [](World& w) { w.reading = true; }, [](World&) {}, "not reading"},
        {OfferType::WelcomeBack,
         [](OffersCondition& c) { c.daysSinceLastLogin = 3; },
         [](World& w) {
             // The gap runs between the last two starts, 1 June 23:00 and 4 June 23:30, which is
             // three days and half an hour.
             w.sessions = {{at(1, 12), 0}, {at(1, 23), 0}, {at(4, 23, 30), 0}};
             w.now = at(4, 23, 31);
         },
         [](World& w) {
             // From 1 June 23:00 to 4 June 22:00 is 2 days 23 hours, one hour short. Counting from
             // the 12:00 start, or by calendar dates, would wrongly give 3.
             w.sessions = {{at(1, 12), 0}, {at(1, 23), 0}, {at(4, 22), 0}};
             w.now = at(4, 22, 1);
         },
         "2 whole days between the last two starts"},
    };
    return table;
}

TEST(OfferRules, EachKindOpensInItsSituationAndNotInTheOther) {
    for (const Row& row : rows()) {
        const SaleItemSet offer = offerOf(row.kind, row.rule);
        World opens, stays;
        row.opens(opens);
        row.stays(stays);
        // The offer is the same in both checks, so a different answer can only come from the
        // situation.
        EXPECT_TRUE(OffersCondition::IsTimeToActivate(offer, opens.situation())) << ToString(row.kind);
        EXPECT_FALSE(OffersCondition::IsTimeToActivate(offer, stays.situation()))
            << ToString(row.kind) << ": " << row.why;
    }
}

TEST(OfferRules, NoneMerryXmasAndHelpingHandNeverOpen) {
    World w;
    // Reading, empty balances, an open store and a fresh ad view together meet most of what the
    // rows above ask for, and these kinds must still stay shut.
    w.reading = true;
    w.hearts = w.tickets = 0;
    w.pages = {UIUnitsNames::Store};
    w.adView(at(10, 11, 59));
    for (OfferType kind : {OfferType::None, OfferType::MerryXmas, OfferType::HelpingHand})
        EXPECT_FALSE(OffersCondition::IsTimeToActivate(offerOf(kind), w.situation())) << ToString(kind);
}

TEST(OfferRules, AnActiveOfferOrAPurchaseOrAnExcludedRecordStopsThemAtTheFirstFilter) {
    for (const Row& row : rows()) {
        World w;
        // Starts from a situation that opens the offer, so each refusal below is due to the one
        // thing added to it.
        row.opens(w);
        SaleItemSet offer = offerOf(row.kind, row.rule);

        World active = w;
        // Dated from the World's own clock, because some rows move it away from Now. HelpingHand
        // has no row, so the blocking entry is never the tested offer itself.
        active.opened(OfferType::HelpingHand, active.now.addSeconds(-10));
        EXPECT_FALSE(OffersCondition::IsTimeToActivate(offer, active.situation())) << ToString(row.kind);

        World boughtAnything = w;
        boughtAnything.bought("sex_credits.2");
        const bool conversion = std::find(OffersCondition::conversionOffers.begin(),
                                          OffersCondition::conversionOffers.end(),
                                          row.kind) != OffersCondition::conversionOffers.end();
        // FirstPurchase is not a conversion offer, yet it needs exactly one purchase.
        if (row.kind != OfferType::FirstPurchase) {
            // Checked both ways: any purchase closes a conversion offer, and must leave the others
            // open.
            EXPECT_EQ(OffersCondition::IsTimeToActivate(offer, boughtAnything.situation()), !conversion)
                << ToString(row.kind);
        }

        // Set last, since the checks above share this record and need it included.
        offer.toExcludePackFromStore = true;
        EXPECT_FALSE(OffersCondition::IsTimeToActivate(offer, w.situation())) << ToString(row.kind);
    }
}

TEST(OfferRules, AnExpiredOrBoughtOfferIsNoLongerActive) {
    World w;
    // 3600 seconds after its start the offer is already over: the end moment does not belong to
    // it.
    w.opened(OfferType::Smile, Now.addSeconds(-3600));  // ended exactly now
    w.opened(OfferType::Horn, Now.addSeconds(-60));
    // This one would have 59 minutes left by duration, so only the purchase ends it.
    w.offers.back().purchaseDateTime = Now.addSeconds(-30);
    EXPECT_TRUE(OfferJournal::GetAllActiveOffers(w.offers, Now).empty());
    w.opened(OfferType::Smile, Now.addSeconds(-3599));
    ASSERT_EQ(OfferJournal::GetAllActiveOffers(w.offers, Now).size(), 1u);
    // Time left is cut down to whole seconds. One second remains at Now, so 0.5 gives 0 here, and
    // 11.5 gives 11 on the next line.
    EXPECT_EQ(w.offers.back().TimeLeftAt(Now.addSeconds(0.5)), 0);
    EXPECT_EQ(w.offers.back().TimeLeftAt(Now.addSeconds(-10.5)), 11);
}

TEST(OfferRules, TheAffectingOfferEndsAtItsPurchaseOrItsDurationOrNever) {
    const SaleItemSet horn = offerOf(OfferType::Horn, [](OffersCondition& c) {
        c.affectingOfferInt = static_cast<int>(OfferType::Smile);
        c.timeBetweenOffersInSeconds = 600;
    });
    World w;
    // With neither a journal entry nor a purchase of Smile there is no end time, and the result
    // tests as false.
    EXPECT_FALSE(OffersCondition::GetEndTimeAffectingOffer(horn, w.situation()));

    w.opened(OfferType::Smile, at(10, 8));
    // 8:00 plus the hour it lasts is 9:00, and the 600-second wait ends at 9:10.
    EXPECT_EQ(OffersCondition::GetActivationTimeWithAffectingOffer(horn, w.situation()), at(10, 9, 10));

    // A purchase at 8:20 ends the offer there, ahead of the 9:00 its duration would give.
    w.offers.back().purchaseDateTime = at(10, 8, 20);
    EXPECT_EQ(OffersCondition::GetEndTimeAffectingOffer(horn, w.situation()), at(10, 8, 20));

    // Bought, with the offer journal cleared since: the wait runs from the purchase.
    World cleared;
    cleared.bought("offer.smile", OfferType::Smile, at(9, 7));
    EXPECT_EQ(OffersCondition::GetActivationTimeWithAffectingOffer(horn, cleared.situation()), at(9, 7, 10));

    // No affecting offer means nothing to wait for, and the earliest possible date stands for
    // that.
    const SaleItemSet free = offerOf(OfferType::Horn);
    EXPECT_EQ(OffersCondition::GetActivationTimeWithAffectingOffer(free, World().situation()),
              DateTime::minValue());
}

TEST(OfferRules, MerryXmasStateIsItsWindowWithoutAnEntryOfItsKind) {
    const SaleItemSet xmas = offerOf(OfferType::MerryXmas, [](OffersCondition& c) {
        c.monthNumber = 6;
        c.daysFromTo = {10, 12};
    });
    World w;
    EXPECT_TRUE(OffersCondition::GetMerryXmassState(xmas, {}, w.situation()));
    // The entry list is an argument of its own, apart from the situation. One entry of this kind
    // is enough to turn the state off inside the window.
    EXPECT_FALSE(OffersCondition::GetMerryXmassState(xmas, {OfferJournal(OfferType::MerryXmas, 60, Now)},
                                                     w.situation()));
    // Both end days count in full: 12 June 23:59 is in and 13 June 0:00 is out. 10 July has a
    // fitting day but the wrong month.
    struct Case {
        DateTime now;
        bool in;
    } cases[] = {{at(12, 23, 59), true}, {at(13, 0), false}, {at(9, 23), false},
                 {DateTime(2024, 7, 10, 12, 0, 0, 0, DateTimeKind::Utc), false}};
    for (const Case& c : cases) {
        w.now = c.now;
        EXPECT_EQ(OffersCondition::GetMerryXmassState(xmas, {}, w.situation()), c.in) << c.now.toIsoString();
    }
    SaleItemSet noWindow = xmas;
    // A single day is not a from-to pair, so there is no window, even on that very day.
    noWindow.offersCondition.daysFromTo = {10};
    // The loop left the clock in July, where the month alone would give false and hide what is
    // being checked.
    w.now = Now;
    EXPECT_FALSE(OffersCondition::GetMerryXmassState(noWindow, {}, w.situation()));
}

} // namespace
