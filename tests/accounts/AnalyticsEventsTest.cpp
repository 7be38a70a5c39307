// The analytics facade's custom events: names, parameters in order and types, and which
// gate each one obeys (not active, debug state, separate edition, editor).
#include "AnalyticsTestSupport.h"

#include "engine/base/Log.h"
#include "foundation/Localiz.h"

#include <functional>

using namespace accounts_test;
using nlohmann::ordered_json;

namespace {

struct EventCase {
    const char* name;
    std::function<void(AnalyticsC&)> call;
    const char* event;   // the custom event sent
    ordered_json params; // [[key, value], ...]
};

UserStats leftStats() {
    UserStats stats;
    stats.LastOpenedStoryID = "book7";
    stats.LastOpenedChapterN = 4;
    stats.LastPhraseTechId = "0x01";
    return stats;
}

std::vector<EventCase> eventCases() {
    using A = AnalyticsC;
    return {
        {"continued book", [](A& a) { a.SendMCSPlayerContinuedBook("book7", 5); }, "MCS_PlayerContinuedBook",
         ordered_json::parse(R"([["BookID","book7"],["NextChapterN",5]])")},
        {"book load solver",
         [](A& a) {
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
             a.VideoAdEvent(A::AdType::Rewarded, A::AdPlaycement::EndChapter,
                            A::AdsViewingResult::Unavailable, "book7_3");
         },
         "VideoAdEvent",
         ordered_json::parse(
             R"([["DEBUG","False"],["AdType","Rewarded"],["AdPlaycement","EndChapter"],["AdsViewingResult","Unavailable"],["BookInfo","book7_3"]])")},
        {"slot machine",
         [](A& a) {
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
             entry.durationInseconds = 3725;
             a.OfferJournal(entry);
         },
         "OffersJournal", ordered_json::parse(R"([["OfferType","HappyHours"],["OfferDuration","1:02:05"]])")},
        {"offer bought",
         [](A& a) {
             OfferJournal entry;
             entry.offerType = OfferType::Smile;
             entry.durationInseconds = 59;
             entry.acctivationDateTime = engine::DateTime(2024, 3, 1, 10, 0, 0);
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
    };
}

class AnalyticsEvents : public ::testing::Test, public AnalyticsWorld {};

} // namespace

TEST_F(AnalyticsEvents, EachEventCarriesItsParametersInOrder) {
    analytics->Init();
    for (const auto& c : eventCases()) {
        SCOPED_TRACE(c.name);
        recorder.clear();
        c.call(*analytics);
        auto events = customEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.event);
        EXPECT_EQ(events[0]["params"], c.params);
    }
}

TEST_F(AnalyticsEvents, GatesPerEvent) {
    // Which of the events above still reach the service: before Init (not active), in the
    // tester debug mode, in a separate-book edition and inside the editor.
    struct Gate {
        const char* name;
        std::function<void(AnalyticsWorld&)> set;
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
                                                   "advert store pack"};
    const std::set<std::string> debugSent = {"tester chapter", "advert"};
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
        AnalyticsC::ResetForTests();
        analytics = makeFacade();
        debugMode = separateEdition = false;
        AppPlatform::SetCurrent(RuntimePlatform::Android);
        gate.set(*this);
        for (const auto& c : eventCases()) {
            SCOPED_TRACE(c.name);
            recorder.clear();
            c.call(*analytics);
            EXPECT_EQ(customEvents().size(), gate.sent.count(c.name)) << gate.name;
        }
    }
}

TEST_F(AnalyticsEvents, DebugStateStillLogsAndMarksWhatItSends) {
    analytics->Init();
    debugMode = true;
    engine::log::Capture capture;
    analytics->SendNegativeVariableEvent("b", "1", "Currency.Premium", -5, "t");
    EXPECT_TRUE(customEvents().empty());
    EXPECT_TRUE(capture.contains("VariableValue = -5"));

    analytics->VideoAdEvent(AnalyticsC::AdType::Interstitial, AnalyticsC::AdPlaycement::Shop,
                            AnalyticsC::AdsViewingResult::Skipped, "");
    ASSERT_EQ(customEvents().size(), 1u);
    EXPECT_EQ(customEvents()[0]["params"][0], ordered_json::parse(R"(["DEBUG","True"])"));

    recorder.clear();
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
    EXPECT_TRUE(recorder.records.empty());
}

TEST_F(AnalyticsEvents, AwaitedChapterIsReportedOnlyWhenItMatches) {
    analytics->Init();
    save.Data.Stats->TotalChaptersCount = 17;
    struct Case {
        const char* book;
        int chapter;
        bool sent;
    };
    const Case cases[] = {{"book7", 5, true}, {"book8", 5, false}, {"book7", 4, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.chapter));
        analytics->SendMCSPlayerContinuedBook("book7", 5);
        EXPECT_TRUE(analytics->MCS_WaitForPlayerEnterChapter);
        recorder.clear();
        analytics->SendMCSPlayerEnterChapter(c.book, c.chapter);
        EXPECT_FALSE(analytics->MCS_WaitForPlayerEnterChapter);
        auto names = recorder.names("analytics", "CustomEvent");
        EXPECT_EQ(names,
                  c.sent ? std::vector<std::string>{"MCS_PlayerEnterChapter"} : std::vector<std::string>{});
        if (c.sent) {
            EXPECT_EQ(
                customEvents()[0]["params"],
                ordered_json::parse(R"([["BookID","book7"],["CurChapterN",5],["TotalChaptersCount",17]])"));
        }
    }
    recorder.clear();
    analytics->SendMCSPlayerEnterChapter("book7", 5); // nothing awaited any more
    EXPECT_TRUE(customEvents().empty());
}

TEST_F(AnalyticsEvents, PremiumChoiceReportIsPendingUntilFinished) {
    analytics->FinishPremiumChoice(1); // before Init: nothing
    analytics->RegisterPremiumChoiceAnalyze("b", "3", "r", {}, 1);
    EXPECT_FALSE(analytics->IsWaitingForFinishPremiumChoice());

    analytics->Init();
    analytics->FinishPremiumChoice(0); // nothing pending
    EXPECT_TRUE(customEvents().empty());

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
    expected.push_back({"BookID", "book7"});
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
    EXPECT_EQ(customEvents()[0]["params"].back(), ordered_json::parse(R"(["DEBUG","DEBUG"])"));
}

TEST_F(AnalyticsEvents, ParameterSetRefusesRepeatsAndLogsMissingTextsEmpty) {
    SerializableCustomEventParams params;
    EXPECT_TRUE(params.AddParam("A", int32_t{1}));
    EXPECT_TRUE(params.AddParam("B", std::optional<std::string>()));
    EXPECT_TRUE(params.AddParam("C", 2.5));
    EXPECT_TRUE(params.AddParam("D", int64_t{1} << 40));
    EXPECT_FALSE(params.AddParam("A", "again"));
    EXPECT_EQ(params.ParamsText(), "A = 1\nB = \nC = 2.5\nD = 1099511627776\n");
    EXPECT_EQ(AnalyticsJsonSink::paramsJson(params.GetOriginObject()),
              ordered_json::parse(R"([["A",1],["B",null],["C",2.5],["D",1099511627776]])"));
}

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
        EXPECT_EQ(tokens, std::string(c.token).empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.token});
    }
}

TEST_F(AnalyticsEvents, RealPaymentSurvivesAFailingServiceAndReportsThePurchaseEvent) {
    class Throwing : public AnalyticsRecorder {
        void RealPayment(const std::string&, double, const std::string&, const std::string&) override {
            throw std::runtime_error("store closed");
        }
    } throwing;
    AnalyticsC::ResetForTests();
    auto& object = engine().createObject("Analytics2");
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
    EXPECT_EQ(named[0]["values"],
              ordered_json::parse(
                  R"({"af_content_id":"pack.hearts.100","af_revenue":"4.99","af_currency":"USD"})"));
}
