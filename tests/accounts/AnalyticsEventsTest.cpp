// The analytics facade's custom events: names, parameters in order and types, and which
// gate each one obeys (not active, debug state, separate edition, editor).
#include "AnalyticsTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/Localiz.h"

#include <functional>

using namespace accounts_test;
using nlohmann::ordered_json;

namespace {

// One row of the table that two tests share. EachEventCarriesItsParametersInOrder compares event
// and params, while GatesPerEvent uses only name and call. The name doubles as the key looked up
// in the gates' sets, so a renamed row must be renamed there too.
struct EventCase {
    const char* name;
    // Takes the facade as an argument instead of capturing one, so the same row can run against
    // the new facade that GatesPerEvent makes for each gate.
    std::function<void(AnalyticsC&)> call;
    const char* event;   // the custom event sent
    // An array of pairs is compared element by element, so the order of the parameters counts. A
    // null value and an empty array are different expectations: "selected story" wants null,
    // "gender question" wants [].
    ordered_json params; // [[key, value], ...]
};

// Both rows about leaving a story use these stats, so their first three parameters are the same
// and only the NewBook entry tells them apart.
UserStats leftStats() {
    UserStats stats;
    stats.LastOpenedStoryID = "book7";
    stats.LastOpenedChapterN = 4;
    stats.LastPhraseTechId = "0x01";
    return stats;
}

// The table is built anew on each call and returned by value. The range-for loops keep that
// temporary vector alive until they end, so references to its rows stay valid inside the loop
// body.
std::vector<EventCase> eventCases() {
    using A = AnalyticsC;
    return {
        {"continued book", [](A& a) { a.SendMCSPlayerContinuedBook("book7", 5); }, "MCS_PlayerContinuedBook",
         ordered_json::parse(R"([["BookID","book7"],["NextChapterN",5]])")},
        {"book load solver",
         [](A& a) {
             // The exception type is expected as the enumerator's name, not its number, and after
             // the message, although the braces here give the type first.
             a.SendBookLoadSolverEvent(
                 {"book7", 3, "Pic_12", LoadBookExceptionTypeE::NoObjectinBundle, "gone"});
         },
         "LoadBookSolverEvent",
         ordered_json::parse(
             R"([["BookID","book7"],["ChapterN",3],["ObjectName","Pic_12"],["Message","gone"],["Type","NoObjectinBundle"]])")},
        {"negative variable",
         [](A& a) { a.SendNegativeVariableEvent("book7", "12p3", "Currency.Keys", -2, "0x9"); },
         "NegativeVariable",
         ordered_json::parse(
             R"([["StoryID","book7"],["StoryVersion","12p3"],["LastPhraseTechID","0x9"],["VariableName","Currency.Keys"],["VariableValue",-2]])")},
        {"left story",
         [](A& a) { a.SendLeftBookEvent(EPlayerLeftBookType::PlayerLeftStoryInTheMOC, leftStats(), "x"); },
         "PlayerLeftStoryInTheMOC",
         ordered_json::parse(R"([["StoryID","book7"],["CurrentChapterN",4],["LastPhraseTechID","0x01"]])")},
        {"changed story",
         [](A& a) {
             // The third argument appears as NewBook only for this kind of leaving. The "left
             // story" row passes "x" in the same place and expects no such entry.
             a.SendLeftBookEvent(EPlayerLeftBookType::PlayerChangedStoryInTheMOC, leftStats(), "book9");
         },
         "PlayerChangedStoryInTheMOC",
         ordered_json::parse(
             R"([["StoryID","book7"],["CurrentChapterN",4],["LastPhraseTechID","0x01"],["NewBook","book9"]])")},
        {"tester chapter", [](A& a) { a.TesterFinishedChapter("book7", 2, 95, 11); }, "TesterFinishedChapter",
         ordered_json::parse(R"([["BookID","book7"],["ChapterN",2],["Duration",95],["ChaptersCount",11]])")},
        {"card", [](A& a) { a.OpenCard("book7", 6); }, "CollectionCardOpen",
         ordered_json::parse(R"([["BookID","book7"],["ChapterN",6]])")},
        {"advert",
         [](A& a) {
             // The enum arguments are expected as their enumerators' names, behind a leading DEBUG
             // entry that is the text "False", not a JSON boolean.
             a.VideoAdEvent(A::AdType::Rewarded, A::AdPlaycement::EndChapter,
                            A::AdsViewingResult::Unavailable, "book7_3");
         },
         "VideoAdEvent",
         ordered_json::parse(
             R"([["DEBUG","False"],["AdType","Rewarded"],["AdPlaycement","EndChapter"],["AdsViewingResult","Unavailable"],["BookInfo","book7_3"]])")},
        {"slot machine",
         [](A& a) {
             // The spin's 1 is expected as the text SpeenX5. The balances follow the spin's own
             // three entries, each under its currency's name; a std::map hands them over by enum
             // value, not in the order written here.
             a.SlotMachine(
                 A::SlotSpin{1, EShopSection::Hearts, 25},
                 std::map<EShopSection, int>{{EShopSection::Hearts, 40}, {EShopSection::Tickets, 2}});
         },
         "SlotMachine",
         ordered_json::parse(
             R"([["SpeenButton","SpeenX5"],["SpeenCurrency","Hearts"],["SpeenValue",25],["Hearts",40],["Tickets",2]])")},
        {"slot machine, nothing given", [](A& a) { a.SlotMachine(std::nullopt, std::nullopt); },
         "SlotMachine", ordered_json::array()},
        {"offer not bought",
         [](A& a) {
             OfferJournal entry;
             entry.offerType = OfferType::HappyHours;
             // 3725 s is 1 h (3600), 2 min (120) and 5 s, hence "1:02:05". No purchase time is set
             // in this entry, and the expected parameters have no PurchaseSpan.
             entry.durationInseconds = 3725;
             a.OfferJournal(entry);
         },
         "OffersJournal", ordered_json::parse(R"([["OfferType","HappyHours"],["OfferDuration","1:02:05"]])")},
        {"offer bought",
         [](A& a) {
             OfferJournal entry;
             entry.offerType = OfferType::Smile;
             // Below an hour the text has no hour part but keeps a zero minute, so 59 s gives
             // "0:59".
             entry.durationInseconds = 59;
             entry.acctivationDateTime = engine::DateTime(2024, 3, 1, 10, 0, 0);
             // PurchaseSpan is the purchase time less the activation time: 10:07:09 less 10:00:00
             // gives "7:09", with the minutes not padded.
             entry.purchaseDateTime = engine::DateTime(2024, 3, 1, 10, 7, 9);
             a.OfferJournal(entry);
         },
         "OffersJournal",
         ordered_json::parse(R"([["OfferType","Smile"],["OfferDuration","0:59"],["PurchaseSpan","7:09"]])")},
        {"advert store pack",
         [](A& a) {
             InAppData pack;
             pack.marketID = "pack.hearts.ad";
             a.AdvertisingPurchasingJournal(pack);
         },
         "SpecialCountryPurchasingJournal", ordered_json::parse(R"([["MarketID","pack.hearts.ad"]])")},
        {"card for hearts", [](A& a) { a.RubyCollectionCard("book7", 2, EShopSection::Hearts, 15); },
         "RubyCollectionCard", ordered_json::parse(R"([["BookID","book7"],["ChapterN",2],["Hearts",15]])")},
        {"offer for a rewarded advert", [](A& a) { a.ForRewarded("book7", 3, 0); }, "OffForRewarded",
         ordered_json::parse(R"([["BookID","book7"],["ChapterN",3]])")},
        {"next episode for a rewarded advert", [](A& a) { a.ForRewarded("book7", 4, 1); },
         "NextEpisodeForRewarded", ordered_json::parse(R"([["BookID","book7"],["ChapterN",4]])")},
        {"restart chapter", [](A& a) { a.RestartChapter("book7", 5); }, "RestartChapter",
         ordered_json::parse(R"([["BookID","book7"],["ChapterN",5]])")},
        {"restart story", [](A& a) { a.RestartStory("book7"); }, "RestartStory",
         ordered_json::parse(R"([["BookID","book7"]])")},
        {"selected story", [](A& a) { a.OpenSelectedStory("book7"); }, "book7", nullptr},
        {"gender question", [](A& a) { a.AskGenderEvent(); }, "Ask gender", ordered_json::array()},
        {"rate window", [](A& a) { a.SendAndroidRateEvent(4); }, "AndroidRateWindow",
         ordered_json::parse(R"([["Mark",4]])")},
        {"first rate question", [](A& a) { a.SendPrimaryAskRateEvent(1, 6); }, "AskRateWindow",
         ordered_json::parse(R"([["Result",1],["ChapterN",6]])")},
        {"notifications", [](A& a) { a.SendMeasureNotificationsEvent(true, false, "start"); },
         "MeasureNotifications", ordered_json::parse(R"([["WindowType","start"],["Enabled",1],["Allowed",0]])")},
        {"advert requested", [](A& a) { a.SendCheckAdvertismentEvent(); }, "VideoAdWasRequested", nullptr},
        {"no advert", [](A& a) { a.SendNoAdvertismentEvent(); }, "VideoAdIsntExist", nullptr},
        {"advert reward", [](A& a) { a.VideoAdReward("Hearts", 3); }, "VideoAdReward",
         ordered_json::parse(R"([["Hearts",3]])")},
        {"store opened",
         [](A& a) {
             // The event has an order of its own. The struct's first value, 1, goes out fourth as
             // OpenedFromMenu, and the last two change places: 40 is HeartsCount and 2 is
             // TicketsCount, yet the tickets are sent first.
             a.SendOpenShopPanelEvent(OpenShopUserStats{1, "book7", 3, "0x5", 21, 4, 40, 2});
         },
         "OpenShop",
         ordered_json::parse(
             R"([["LastOpenedChapter",3],["LastOpenedStory","book7"],["LastPhraseTechID","0x5"],["OpenedFromMenu",1],["TotalChaptersCount",21],["TotalShopOpenings",4],["TicketsCount",2],["HeartsCount",40]])")},
        {"store closed after a look at VIP",
         [](A& a) {
             // Flags are expected as 0 or 1, and the purchase that was never set as null instead
             // of being left out. PlayerIdle is 0 because opening the VIP panel and trying an item
             // both count as activity.
             WhatUserDidInTheShop visit;
             visit.PlayerOpenedVipPanel = true;
             visit.PlayerTriedToBuyItem = "sex_credits.1";
             a.SendClosedShopEvent(visit);
         },
         "CloseShop",
         ordered_json::parse(
             R"([["PlayerIdle",0],["PlayerScrolled",0],["PlayerWatchedVideoAd",0],["PlayerTriedToBuyItem","sex_credits.1"],["PlayerBuyedItem",null],["PlayerOpenedVipPanel",1]])")},
        {"shorter ticket wait", [](A& a) { a.SendReduceWaitingTryEvent(2); }, "TryReduceTicketsWaiting",
         ordered_json::parse(R"([["DayCount",2]])")},
        {"VIP panel closed",
         [](A& a) {
             WhatUserDidInTheVipPanel visit;
             // Scrolling is what makes PlayerIdle 0 here; accepting the offer would not, as
             // IdleFlagsAreWrittenIntoTheVisitRecord shows.
             visit.PlayerScrolled = true;
             visit.PlayerAcceptedOffer = true;
             a.SendClosedVIPEvent(visit);
         },
         "CloseVIP",
         ordered_json::parse(
             R"([["PlayerIdle",0],["PlayerScrolled",1],["PlayerTriedToAccept",0],["PlayerAcceptedOffer",1]])")},
        {"book offer activated", [](A& a) { a.SendBookOfferActivatedEvent("book7", 2, "0x7", "bo.1", "late"); },
         "BO_OfferWasActivated",
         ordered_json::parse(
             R"([["BookID","book7"],["ChapterN",2],["LastTechID","0x7"],["OfferID","bo.1"],["SystemName","late"]])")},
        {"book offer bought", [](A& a) { a.SendBookOfferBoughtEvent("book7", 2, "bo.1", "late", 95); },
         "BO_OfferWasBought",
         ordered_json::parse(
             R"([["BookID","book7"],["ChapterN",2],["OfferID","bo.1"],["SystemName","late"],["TimeAfterActivation",95]])")},
        {"start offer shown", [](A& a) { a.HOM_StartOffer_Showed(); }, "HOM_StartOffer_Showed", nullptr},
        {"start offer bought", [](A& a) { a.HOM_StartOffer_Buyed("cfg", 2, 40, 1); }, "HOM_StartOffer_Buyedd",
         ordered_json::parse(R"([["ConfigName","cfg"],["OfferN",2],["TimeToPurchase",40],["BuyedCount",1]])")},
        {"special offer shown", [](A& a) { a.HOM_SpecialOffer_Showed("cfg", "so.3", 1); },
         "HOM_SpecialOffer_Showed", ordered_json::parse(R"([["ConfigName","cfg"],["OfferID","so.3"],["ProfitMode",1]])")},
        {"special offer bought", [](A& a) { a.HOM_SpecialOffer_Buyed("cfg", "so.3", 4.99, 1.5, 1, 12, 2); },
         "HOM_SpecialOffer_Buyed",
         ordered_json::parse(
             R"([["ConfigName","cfg"],["OfferID","so.3"],["Price",4.99],["Profit",1.5],["ProfitMode",1],["TimeToPurchase",12],["BuyedCount",2]])")},
        {"first purchase of a non-payer", [](A& a) { a.HOM_NonPayedUser_Purchase("cfg", 1, 30); },
         "HOM_NonPayedUser_Purchase",
         ordered_json::parse(R"([["ConfigName","cfg"],["OfferN",1],["TimeToPurchase",30]])")},
    };
}

// AnalyticsWorld supplies the facade, the recorder and the switches for debug mode and separate
// edition. GoogleTest makes a new fixture object for each test, so a test starts with its own set
// and with a facade on which Init has not been called.
class AnalyticsEvents : public ::testing::Test, public AnalyticsWorld {};

} // namespace

TEST_F(AnalyticsEvents, EachEventCarriesItsParametersInOrder) {
    // The whole table needs an active facade: rows such as "left story" or "store opened" send
    // nothing before Init, as GatesPerEvent checks.
    analytics->Init();
    for (const auto& c : eventCases()) {
        SCOPED_TRACE(c.name);
        // Drops what Init or the previous row recorded, which could otherwise be counted as this
        // row's event.
        recorder.clear();
        c.call(*analytics);
        auto events = customEvents();
        // An ASSERT, because the next lines index the first event. A wrong count therefore ends
        // the test, and the rows after it are not run.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.event);
        EXPECT_EQ(events[0]["params"], c.params);
    }
}

// Runs the full table under four gates. A row whose name is in the gate's set must send one custom
// event, and any other row none.
TEST_F(AnalyticsEvents, GatesPerEvent) {
    // Which of the events above still reach the service: before Init (not active), in the
    // tester debug mode, in a separate-book edition and inside the editor.
    struct Gate {
        const char* name;
        // Closes the one gate under test, after the loop has made a new facade and opened the
        // others.
        std::function<void(AnalyticsWorld&)> set;
        // These must match EventCase::name exactly. A name that matches no row is not reported as
        // such; the row it was meant for is simply expected to send nothing.
        std::set<std::string> sent;
    };
    const std::set<std::string> ungatedInactive = {"continued book",
                                                   "book load solver",
                                                   "negative variable",
                                                   "tester chapter",
                                                   "card",
                                                   "advert",
                                                   "slot machine",
                                                   "slot machine, nothing given",
                                                   "offer not bought",
                                                   "offer bought",
                                                   "advert store pack",
                                                   "card for hearts",
                                                   "offer for a rewarded advert",
                                                   "next episode for a rewarded advert",
                                                   "restart chapter",
                                                   "restart story",
                                                   "selected story",
                                                   "gender question",
                                                   "advert reward",
                                                   "start offer shown",
                                                   "start offer bought",
                                                   "special offer shown",
                                                   "special offer bought",
                                                   "first purchase of a non-payer"};
    // One set serves three gates, because debug mode, the separate edition and the editor let the
    // same three rows through.
    const std::set<std::string> debugSent = {"tester chapter", "advert", "selected story"};
    // Only the first entry leaves out Init, since being inactive is its gate. The others call it
    // before closing theirs, so a silent row there is not silent merely for want of activation.
    const Gate gates[] = {
        {"not active", [](AnalyticsWorld&) {}, ungatedInactive},
        {"debug mode", [](AnalyticsWorld& w) { w.analytics->Init(), w.debugMode = true; }, debugSent},
        {"separate edition", [](AnalyticsWorld& w) { w.analytics->Init(), w.separateEdition = true; },
         debugSent},
        {"editor",
         [](AnalyticsWorld& w) { w.analytics->Init(), AppPlatform::SetCurrent(RuntimePlatform::OSXEditor); },
         debugSent},
    };
    for (const auto& gate : gates) {
        SCOPED_TRACE(gate.name);
        // Each gate gets its own facade, because Init done for one gate must not leave the next
        // one active. The reset comes before the new facade is made.
        AnalyticsC::ResetForTests();
        analytics = makeFacade();
        // Opens the gates that an earlier pass closed. Without this, debugMode from the second
        // pass would still be on in the third, and the result would not show the effect of the
        // separate edition alone.
        debugMode = separateEdition = false;
        AppPlatform::SetCurrent(RuntimePlatform::Android);
        gate.set(*this);
        for (const auto& c : eventCases()) {
            SCOPED_TRACE(c.name);
            recorder.clear();
            c.call(*analytics);
            // count() on a set is 0 or 1, which is the expected number of events itself: "card"
            // gives 1 under "not active" and 0 under "debug mode".
            EXPECT_EQ(customEvents().size(), gate.sent.count(c.name)) << gate.name;
        }
    }
}

// Debug mode treats calls in four ways: the negative variable is logged but not sent, the advert
// is sent with a mark, the user property passes, and currency, purchase and payment reports leave
// no record.
TEST_F(AnalyticsEvents, DebugStateStillLogsAndMarksWhatItSends) {
    analytics->Init();
    debugMode = true;
    // Must exist before the call whose log lines are checked.
    engine::log::Capture capture;
    analytics->SendNegativeVariableEvent("b", "1", "Currency.Premium", -5, "t");
    EXPECT_TRUE(customEvents().empty());
    EXPECT_TRUE(capture.contains("VariableValue = -5"));

    analytics->VideoAdEvent(AnalyticsC::AdType::Interstitial, AnalyticsC::AdPlaycement::Shop,
                            AnalyticsC::AdsViewingResult::Skipped, "");
    // No clear is needed before this count, since the negative variable above recorded no custom
    // event.
    ASSERT_EQ(customEvents().size(), 1u);
    EXPECT_EQ(customEvents()[0]["params"][0], ordered_json::parse(R"(["DEBUG","True"])"));

    recorder.clear();
    // A user property is recorded under a kind of its own, so the list of custom events stays
    // empty while the property still arrives.
    analytics->SetUserSegmentation("PlayerGender", "female");
    EXPECT_TRUE(customEvents().empty());
    auto properties = recorder.calls("analytics", "UserProperty");
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]["name"], "PlayerGender");
    EXPECT_EQ(properties[0]["value"], "female");

    recorder.clear();
    analytics->CurrencyAccrural(5, "HEARTS", AnalyticsC::AccrualEarned);
    analytics->InAppPurchase("book_1", "InAppPurchase", 1, 3, "TICKETS");
    analytics->RealPayment("t1", 4.99, "pack", "USD", "");
    // Looks at the records of all services, not only at custom events, so a token or a named event
    // sent by one of these three calls would fail here too.
    EXPECT_TRUE(recorder.records.empty());
}

// SendMCSPlayerContinuedBook starts waiting for one book and chapter. The next chapter entry ends
// the wait whether it matches or not, and is reported only when both match: with book7 and 5
// awaited, entering book7 at 4 sends nothing and still clears the flag.
TEST_F(AnalyticsEvents, AwaitedChapterIsReportedOnlyWhenItMatches) {
    analytics->Init();
    // The entry event takes this total from the save, not from an argument; it comes back as
    // TotalChaptersCount below.
    save.Data.Stats->TotalChaptersCount = 17;
    struct Case {
        const char* book;
        int chapter;
        bool sent;
    };
    const Case cases[] = {{"book7", 5, true}, {"book8", 5, false}, {"book7", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.chapter));
        // Repeated for each case, because the entry in the case before has used up the wait.
        analytics->SendMCSPlayerContinuedBook("book7", 5);
        EXPECT_TRUE(analytics->MCS_WaitForPlayerEnterChapter);
        // Removes the continued-book event just sent, so that the names read below come from the
        // entry alone.
        recorder.clear();
        analytics->SendMCSPlayerEnterChapter(c.book, c.chapter);
        EXPECT_FALSE(analytics->MCS_WaitForPlayerEnterChapter);
        auto names = recorder.names("analytics", "CustomEvent");
        // Comparing whole lists means that an entry which does not match must send no custom event
        // of any name.
        EXPECT_EQ(names,
                  c.sent ? std::vector<std::string>{"MCS_PlayerEnterChapter"} : std::vector<std::string>{});
        if (c.sent) {
            EXPECT_EQ(
                customEvents()[0]["params"],
                ordered_json::parse(R"([["BookID","book7"],["CurChapterN",5],["TotalChaptersCount",17]])"));
        }
    }
    recorder.clear();
    // Book and chapter are the matching pair of the first case, so only the ended wait can explain
    // the silence.
    analytics->SendMCSPlayerEnterChapter("book7", 5); // nothing awaited any more
    EXPECT_TRUE(customEvents().empty());
}

// Registering keeps a report and finishing sends it and clears it. Before Init neither has an
// effect, and finishing with nothing pending sends nothing.
TEST_F(AnalyticsEvents, PremiumChoiceReportIsPendingUntilFinished) {
    analytics->FinishPremiumChoice(1); // before Init: nothing
    analytics->RegisterPremiumChoiceAnalyze("b", "3", "r", {}, 1);
    EXPECT_FALSE(analytics->IsWaitingForFinishPremiumChoice());

    analytics->Init();
    analytics->FinishPremiumChoice(0); // nothing pending
    EXPECT_TRUE(customEvents().empty());

    // Only one report can be pending: the registration after this one replaces it, so finishing
    // sends a single event, with book7's values and nothing of "old".
    analytics->RegisterPremiumChoiceAnalyze("old", "1", "x", {{"Currency.Premium", 1}}, 2);
    analytics->RegisterPremiumChoiceAnalyze("book7", "14p2u1", "0xAB",
                                            {{"Currency.Keys", 3}, {"Currency.Premium", 9}}, 2);
    EXPECT_TRUE(analytics->IsWaitingForFinishPremiumChoice());
    EXPECT_TRUE(customEvents().empty()); // registering sends nothing
    analytics->FinishPremiumChoice(2);
    EXPECT_FALSE(analytics->IsWaitingForFinishPremiumChoice());
    ASSERT_EQ(customEvents().size(), 1u);
    EXPECT_EQ(customEvents()[0]["name"], "MadePremiumChoice");
    ordered_json expected = ordered_json::array();
    // As the value is an array, each two-item list is appended as a nested pair; on a JSON object
    // the same call would insert a key instead.
    expected.push_back({"BookID", "book7"});
    // The version is not sent as registered. The expectation uses the same conversion function, so
    // it follows that function's rule instead of fixing the converted text here.
    expected.push_back({"BookVersion", Localiz::OptimizeBinVersionToAnalytics("14p2u1")});
    expected.push_back({"RootTechID", "0xAB"});
    expected.push_back({"Currency.Keys", 3});
    expected.push_back({"Currency.Premium", 9});
    expected.push_back({"PremiumHasChosen", 2});
    EXPECT_EQ(customEvents()[0]["params"], expected);

    recorder.clear();
    debugMode = true; // still sent, marked
    analytics->RegisterPremiumChoiceAnalyze("book7", "1", "0x1", {}, 1);
    analytics->FinishPremiumChoice(0);
    ASSERT_EQ(customEvents().size(), 1u);
    // The mark differs from the advert's: it comes last, not first, and its value is the text
    // "DEBUG", not "True".
    EXPECT_EQ(customEvents()[0]["params"].back(), ordered_json::parse(R"(["DEBUG","DEBUG"])"));
}

// AddParam answers false for a key already present and keeps the first value, so A stays 1. Both
// outputs keep the order of adding, but a missing text is empty in the log text and null in the
// JSON.
TEST_F(AnalyticsEvents, ParameterSetRefusesRepeatsAndLogsMissingTextsEmpty) {
    SerializableCustomEventParams params;
    EXPECT_TRUE(params.AddParam("A", int32_t{1}));
    EXPECT_TRUE(params.AddParam("B", std::optional<std::string>()));
    EXPECT_TRUE(params.AddParam("C", 2.5));
    // The 1 has to be 64 bits wide before the shift, since shifting a 32-bit int by 40 is
    // undefined. The result, 1099511627776, shows that a value beyond 32 bits is kept whole.
    EXPECT_TRUE(params.AddParam("D", int64_t{1} << 40));
    EXPECT_FALSE(params.AddParam("A", "again"));
    EXPECT_EQ(params.ParamsText(), "A = 1\nB = \nC = 2.5\nD = 1099511627776\n");
    EXPECT_EQ(AnalyticsJsonSink::paramsJson(params.GetOriginObject()),
              ordered_json::parse(R"([["A",1],["B",null],["C",2.5],["D",1099511627776]])"));
}

// The sums lie close to the tier limits once multiplied by 0.9: 3.33 gives 2.997 and 3.34 gives
// 3.006, on either side of 3; 5.56 gives 5.004, just over 5; 27.77 gives 24.993 and 27.78 gives
// 25.002, on either side of 25. Init is not called, and the tokens are still expected.
TEST_F(AnalyticsEvents, SpendTiersAfterTheNinetyPercentFactor) {
    struct Case {
        float sum;
        const char* token; // "" none
    };
    const Case cases[] = {
        {3.33f, ""}, {3.34f, "low003"}, {5.56f, "mid005"}, {27.77f, "mid005"}, {27.78f, "top025"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        recorder.clear();
        analytics->SendOverallUserSpent(c.sum);
        auto tokens = recorder.names("tokens", "TrackEvent");
        // One token at most is expected per sum: 27.78 reports top025 alone, without the lower
        // tiers it has also passed.
        EXPECT_EQ(tokens, std::string(c.token).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.token});
    }
}

// An exception from the payment service must end up in the error log without reaching the caller,
// and the revenue token and the named purchase event must still be recorded.
TEST_F(AnalyticsEvents, RealPaymentSurvivesAFailingServiceAndReportsThePurchaseEvent) {
    // Only the payment call is replaced, so the other services go on recording. The override is
    // private but is still reached, because access is checked against the type the virtual call is
    // made through.
    class Throwing : public AnalyticsRecorder {
        void RealPayment(const std::string&, double, const std::string&, const std::string&) override {
            throw std::runtime_error("store closed");
        }
    } throwing;
    AnalyticsC::ResetForTests();
    auto& object = engine().createObject("Analytics2");
    // A second facade is needed because this one must be configured with the throwing services;
    // the fixture's own recorder sees none of these calls.
    AnalyticsC* a = &object.addComponent<AnalyticsC>();
    a->Configure(throwing.services(), values, {});
    a->Init();
    engine::log::Capture capture;
    a->RealPayment("tx-1", 4.99, "pack.hearts.100", "USD", "ignored");
    EXPECT_TRUE(capture.contains(engine::log::Level::Error, "store closed"));
    auto revenue = throwing.calls("tokens", "TrackRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["name"], "rev001");
    auto named = throwing.calls("named", "LogEvent");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0]["name"], "af_purchase");
    // Unlike the pairs of a custom event, these values form an object of texts, so the price 4.99
    // is expected as "4.99". The transaction id and the last argument do not appear in it.
    EXPECT_EQ(named[0]["values"],
              ordered_json::parse(
                  R"({"af_content_id":"pack.hearts.100","af_revenue":"4.99","af_currency":"USD"})"));
}

// The closing calls work out PlayerIdle themselves and write it into the record passed in, so the
// caller can read it afterwards.
TEST_F(AnalyticsEvents, IdleFlagsAreWrittenIntoTheVisitRecord) {
    analytics->Init();
    struct ShopCase {
        const char* name;
        WhatUserDidInTheShop visit;
        bool idle;
    };
    // Starts from a default record and applies one change, so that each row differs from an
    // untouched visit in a single field.
    auto visit = [](auto change) {
        WhatUserDidInTheShop v;
        change(v);
        return v;
    };
    // A shop visit counts as idle unless the player scrolled, watched an advert, tried a non-empty
    // item or opened the VIP panel. A purchase alone does not end idleness.
    ShopCase shop[] = {
        {"nothing done", {}, true},
        {"only bought (not part of the test)", visit([](auto& v) { v.PlayerBuyedItem = "tickets.1"; }), true},
        {"tried an empty item", visit([](auto& v) { v.PlayerTriedToBuyItem = ""; }), true},
        {"scrolled", visit([](auto& v) { v.PlayerScrolled = true; }), false},
        {"watched an advert", visit([](auto& v) { v.PlayerWatchedVideoAd = true; }), false},
        {"tried an item", visit([](auto& v) { v.PlayerTriedToBuyItem = "tickets.1"; }), false},
        {"opened VIP", visit([](auto& v) { v.PlayerOpenedVipPanel = true; }), false},
    };
    // The rows are taken by non-const reference because the call changes the visit inside them.
    for (auto& c : shop) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite value means the check fails if the facade leaves the flag
        // alone.
        c.visit.PlayerIdle = !c.idle; // overwritten
        analytics->SendClosedShopEvent(c.visit);
        EXPECT_EQ(c.visit.PlayerIdle, c.idle);
    }
    struct VipCase {
        bool scrolled, tried, accepted, idle;
    };
    // Accepting the offer alone still leaves the visit idle, as the first row shows; scrolling or
    // trying to accept ends it.
    const VipCase vip[] = {
        {false, false, true, true}, {true, false, false, false}, {false, true, false, false}};
    for (const auto& c : vip) {
        WhatUserDidInTheVipPanel v{!c.idle, c.scrolled, c.tried, c.accepted, 3.5};
        analytics->SendClosedVIPEvent(v);
        EXPECT_EQ(v.PlayerIdle, c.idle);
    }
}

// Mode 0 sends OffForRewarded and mode 1 NextEpisodeForRewarded, as in the event table. For 2 no
// custom event goes out, but the parameters are logged all the same.
TEST_F(AnalyticsEvents, RewardedModeOutsideTheTwoIsLoggedNotSent) {
    analytics->Init();
    engine::log::Capture capture;
    analytics->ForRewarded("book7", 9, 2);
    EXPECT_TRUE(customEvents().empty());
    EXPECT_TRUE(capture.contains("ChapterN = 9"));
}

TEST_F(AnalyticsEvents, HardOfferEventsLogTheirArguments) {
    analytics->Init();
    engine::log::Capture capture;
    analytics->HOM_StartOffer_Buyed("cfgA", 2, 40, 1);
    analytics->HOM_SpecialOffer_Buyed("cfgB", "so.3", 4.5, 1.25, 1, 12, 2);
    EXPECT_TRUE(capture.contains("HOM_StartOffer_Buyed(cfgA, 2, 40, 1)"));
    EXPECT_TRUE(capture.contains("HOM_SpecialOffer_Buyed(cfgB, so.3, 4.5, 1.25, 1, 12, 2)"));
    // The first event is sent with a doubled d, while its log line above has a single one. Both
    // spellings are checked as they stand, so a change to either fails this test.
    EXPECT_EQ(recorder.names("analytics", "CustomEvent"),
              (std::vector<std::string>{"HOM_StartOffer_Buyedd", "HOM_SpecialOffer_Buyed"}));
}

TEST_F(AnalyticsEvents, FirstBookSegmentationSetsTwoUserProperties) {
    analytics->SetFirstBookSegmentation("book7"); // not active: nothing
    EXPECT_TRUE(recorder.records.empty());
    analytics->Init();
    // Drops whatever Init recorded, so the two properties are counted on their own.
    recorder.clear();
    debugMode = true; // no debug gate
    analytics->SetFirstBookSegmentation("book7");
    auto properties = recorder.calls("analytics", "UserProperty");
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]["name"], "First book ID");
    EXPECT_EQ(properties[0]["value"], "book7");
    EXPECT_EQ(properties[1]["name"], "Stories bundleId");
    // This value is no argument of the call: only the book id is passed in, and the facade adds
    // the app's bundle id itself.
    EXPECT_EQ(properties[1]["value"], "com.example.stories.app");
}

// For a key in both maps the first map's value stays and nothing is added up: TICKETS is 1, not 9
// or 10. Keys found only in the second map, such as Currency.Keys, are taken over.
TEST_F(AnalyticsEvents, CombiningTwoMapsKeepsTheFirstOnesValues) {
    const AnalyticsCounts first = {{"HEARTS", 3}, {"TICKETS", 1}};
    const AnalyticsCounts second = {{"TICKETS", 9}, {"Currency.Keys", 2}};
    EXPECT_EQ(AnalyticsC::ToCombineTwoDictionary(first, second),
              (AnalyticsCounts{{"HEARTS", 3}, {"TICKETS", 1}, {"Currency.Keys", 2}}));
    // With an empty first map there is nothing to take precedence, so the result equals the
    // second.
    EXPECT_EQ(AnalyticsC::ToCombineTwoDictionary({}, second), second);
}
