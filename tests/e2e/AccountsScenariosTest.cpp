// Accounts through the game as it is wired: a pack bought in the store by taps is reported
// once (revenue, real payment, "af_purchase") in the analytics journal; the social sign-in
// reaches the backend stand-in's network and fills the saved profile; the finished-story
// events count the catalogue's books.
#include "GameHarness.h"

#include "accounts/AnalyticsC.h"
#include "accounts/Social_Module.h"
#include "accounts/windows/Social_WelcomeUI.h"
#include "economy/StorePacksHandler.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameController.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace e2e {
namespace {

// The world holds the folder, the backend and the stored state, while a GameRun is one start of
// the game on it. A test can therefore end a run and begin another to see what the next start
// finds.
class Accounts : public ::testing::Test {
  protected:
    // The analytics journal's records of one service call ("named" "LogEvent", ...).
    std::vector<nlohmann::json> journal(const std::string& service, const std::string& call) const {
        // The journal has one JSON object per line. Parsing without exceptions turns a broken or
        // half-written line into a discarded value, which is not an object and is skipped. If the
        // file is not there yet, the result is empty. Records keep the order of the file.
        std::vector<nlohmann::json> out;
        std::ifstream in(world.folder() / "analytics.log");
        for (std::string line; std::getline(in, line);) {
            auto record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("service", "") == service && record.value("call", "") == call)
                out.push_back(record);
        }
        return out;
    }

    // The sample catalogue with the social module switched on for Android.
    void serveCatalogueWithSocialOn() {
        std::ifstream in(std::string(STORIES_BINARY_DIR) + "/content/server/json/uncensoredAppData.json");
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto catalogue = nlohmann::json::parse(text);
        catalogue["socialData"]["androidEnabled"] = true;
        // The changed catalogue replaces the backend's reply for this path, so this has to be
        // called before the run that loads it.
        world.backend().script("/json/uncensoredAppData.json", {.status = 200, .body = catalogue.dump()});
    }

    GameWorld world;
};

// The pack tile showing that product, once the store has built it.
StorePacksHandler* Tile(GameRun& run, const std::string& marketID) {
    // Stays null until an active tile with that product exists, so callers can poll it with
    // runUntil. A tile may be there before its inAppData is set, hence the null check.
    StorePacksHandler* found = nullptr;
    run.engine().visitAll([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return !found;
        if (auto* tile = o.getComponent<StorePacksHandler>())
            if (tile->inAppData && tile->inAppData->marketID == marketID) found = tile;
        return !found;
    });
    return found;
}

TEST_F(Accounts, APackBoughtInTheStoreIsReportedOnceWithItsTransaction) {
    world.storeConsent();
    auto run = std::make_unique<GameRun>(world, world.defaults());
    // The first start of a new player leads into a book; only the second start, below, reaches the
    // home screen where the store button is.
    ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 120)); // the first book
    // The old run is ended first. In the assignment alone, make_unique would build the new game
    // while the old one still existed, and both would share singletons such as
    // SaveLoadSystem::Instance.
    run.reset();
    run = std::make_unique<GameRun>(world, world.defaults());
    ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
    // The day's bonus calendar comes last in the start-up; close it first.
    run->run(3);
    // The calendar is handled only if it is there; the store steps below are the same in both
    // cases.
    if (engine::Object* calendar = run->find("Calendar(Clone)")) {
        engine::Object* close = calendar->findPath("Panel/CloseButton");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(run->tap(*close));
        ASSERT_TRUE(run->runUntil([&] { return !run->visible("Calendar(Clone)"); }, 5));
        run->run(3); // the bonus flies to the counters
        // "Your reward has been credited!": its OK.
        InfoPopUpHandler* info = nullptr;
        // Takes the first active pop-up and keeps it; the visitor no longer replaces it once one
        // is found.
        run->engine().visitAll([&](engine::Object& o) {
            if (!info && o.activeInHierarchy()) info = o.getComponent<InfoPopUpHandler>();
            return !info;
        });
        ASSERT_NE(info, nullptr);
        ASSERT_FALSE(info->buttons().empty());
        ASSERT_TRUE(run->tap(info->buttons().front()->object()));
        run->run(2);
    }
    // Read after the calendar's bonus has been credited, so that the rise awaited below comes from
    // the purchase and not from the bonus.
    const int hearts = SaveLoadSystem::Instance->Hearts;

    ASSERT_TRUE(run->tap("StoreButton"));
    StorePacksHandler* tile = nullptr;
    // The predicate assigns the pointer as it polls, so `tile` is set as soon as the wait
    // succeeds.
    ASSERT_TRUE(run->runUntil([&] { return (tile = Tile(*run, "sex_credits.1")) != nullptr; }, 10));
    run->run(2); // the tiles' entry animations
    OnClickButtonAnimation* press = tile->object().getComponentInChildren<OnClickButtonAnimation>(true);
    ASSERT_NE(press, nullptr);
    // A tap goes to a place on the screen, so the button has to be scrolled into view first.
    ASSERT_TRUE(run->scrollIntoView(press->object())) << "the pack's row scrolled up to be tapped";
    ASSERT_TRUE(run->tap(press->object()));
    ASSERT_TRUE(run->runUntil([&] { return SaveLoadSystem::Instance->Hearts > hearts; }, 5));
    // The hearts rise first; the run goes on a little so that the reports can reach the journal.
    run->run(1);

    // Holds all the named events, so they are filtered by name before the count. Exactly one
    // record is required, since a second would mean the purchase was reported twice.
    const auto purchases = journal("named", "LogEvent");
    std::vector<nlohmann::json> af;
    for (const auto& p : purchases)
        if (p["name"] == "af_purchase") af.push_back(p);
    ASSERT_EQ(af.size(), 1u);
    EXPECT_EQ(af[0]["values"]["af_content_id"], "sex_credits.1");
    EXPECT_EQ(af[0]["values"]["af_currency"], "GBP");
    const auto revenue = journal("tokens", "TrackRevenue");
    const auto payments = journal("analytics", "RealPayment");
    ASSERT_EQ(revenue.size(), 1u);
    ASSERT_EQ(payments.size(), 1u);
    // The two records come from different services; the same transaction id shows that they stand
    // for one purchase.
    EXPECT_EQ(revenue[0]["transaction"], payments[0]["transaction"]);
    EXPECT_EQ(payments[0]["product"], "sex_credits.1");
    int purchasedAccruals = 0;
    for (const auto& accrual : journal("analytics", "CurrencyAccrual"))
        purchasedAccruals += accrual["type"] == 1 && accrual["currency"] == "HEARTS";
    EXPECT_EQ(purchasedAccruals, 1);
}

TEST_F(Accounts, SignInThroughTheGameReachesTheStandInAndFillsTheSavedProfile) {
    world.storeConsent();
    serveCatalogueWithSocialOn();
    GameSettings settings = world.defaults();
    settings.Set("systemLanguage", "Russian");
    // Started before the run is created, so that the check at the end covers the log lines of the
    // start-up too.
    engine::log::Capture capture;
    auto run = std::make_unique<GameRun>(world, settings);
    Social_Module* social = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // These parts appear one after another during the start-up, so they are tested in
            // order and the chain stops at the first that is still null.
            social = Social_Module::Instance;
            return social && social->Data && social->API && social->API->socialApi;
        },
        120));
    EXPECT_TRUE(social->Enabled());
    ASSERT_NE(social->ServerApi(), nullptr);
    EXPECT_TRUE(social->ServerApi()->IsInited()) << "connected by the start-up step";
    ASSERT_NE(social->Receiver(), nullptr);
    EXPECT_EQ(social->Receiver()->object().name(), "VKPluginReceiver");

    bool signedIn = false, failed = false;
    social->API->Auth([&](const Social_TempSocialApiData&) { signedIn = true; }, [&] { failed = true; });
    // Waits for either callback, so a failed sign-in ends the wait at once and is reported by the
    // check below.
    ASSERT_TRUE(run->runUntil([&] { return signedIn || failed; }, 40));
    EXPECT_TRUE(signedIn);
    const Social_UserData& user = social->Data->userData;
    EXPECT_TRUE(user.authorized);
    EXPECT_EQ(user.firstName, "Анна");
    EXPECT_EQ(user.photo.rfind(world.backend().baseUrl() + "social/photo/", 0), 0u) << user.photo;
    // Looks into the stored settings text, which shows that the profile was saved and not only
    // held in memory.
    EXPECT_NE(run->settings().getString(SaveLoadSystem::PrefsName).find("Соколова"), std::string::npos);

    bool member = false, answered = false;
    social->API->CheckGroup([&](bool inGroup) { answered = true, member = inGroup; });
    ASSERT_TRUE(run->runUntil([&] { return answered; }, 10));
    EXPECT_TRUE(member);

    // The social id and the access token reach no log line of the whole run.
    std::string accessToken;
    // Keeps the token of the last request that had an Authorization header. The part after the
    // first space is taken, so a value like "Bearer abc" gives "abc"; with no space, npos + 1
    // wraps to 0 and the whole value is used.
    for (const auto& request : world.backend().requests())
        if (auto auth = request.headers.find("Authorization"); auth != request.headers.end())
            accessToken = auth->second.substr(auth->second.find(' ') + 1);
    // An empty token would be found in any line, so the search below makes sense only when a token
    // was really sent.
    ASSERT_FALSE(accessToken.empty());
    for (const auto& line : capture.lines()) {
        EXPECT_EQ(line.text.find(std::to_string(user.socialId)), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(accessToken), std::string::npos) << line.text;
    }
}

TEST_F(Accounts, ANewPlayersStartUpWaitsAtTheReferralCodeWindowUntilContinue) {
    world.storeConsent();
    serveCatalogueWithSocialOn();
    auto run = std::make_unique<GameRun>(world, world.defaults());
    Social_WelcomeUI_Code* window = nullptr;
    ASSERT_TRUE(run->runUntil([&] { return (window = run->live<Social_WelcomeUI_Code>()) != nullptr; }, 120));
    // Runs on with the window open, to show that the start-up does not pass it by itself.
    run->run(5);
    EXPECT_FALSE(run->atHome()) << "the start-up waits for the player";
    EXPECT_FALSE(run->openBook().has_value());
    EXPECT_TRUE(run->showsText("Have an invite code?"));
    engine::Object& next = window->continueButton->object();
    engine::Object* top = run->drawnOnTop(next);
    ASSERT_NE(top, nullptr);
    // The topmost object at the button may be the button itself or something inside it; anything
    // else would mean that another screen covers it.
    EXPECT_TRUE(top == &next || top->isChildOf(next)) << "the window is drawn over the loading screen";
    ASSERT_TRUE(run->tap(next));
    ASSERT_TRUE(run->runUntil([&] { return run->atHome() || run->openBook().has_value(); }, 120));
    EXPECT_EQ(run->live<Social_WelcomeUI_Code>(), nullptr);
    ASSERT_TRUE(Social_Module::Instance && Social_Module::Instance->Data);
    EXPECT_TRUE(Social_Module::Instance->Data->firstEntryMade);

    // Stored with the next save (the game's next change makes one): a later start goes on
    // without the window.
    SLS::Save();
    // Reads the raw stored text, since it is the saved flag, not the one in memory, that the next
    // start goes by.
    EXPECT_NE(run->settings().getString(SaveLoadSystem::PrefsName).find("\"firstEntryMade\":true"), std::string::npos);
    run.reset();
    run = std::make_unique<GameRun>(world, world.defaults());
    bool seen = false;
    ASSERT_TRUE(run->runUntil(
        [&] {
            // Checked at each poll and remembered, because a window that came and went before the
            // start-up ended would be missed by a single look at the end.
            seen = seen || run->live<Social_WelcomeUI_Code>() != nullptr;
            return run->atHome() || run->openBook().has_value();
        },
        120));
    EXPECT_FALSE(seen);
}

TEST_F(Accounts, TheBackKeyOnTheReferralCodeWindowIsItsContinue) {
    world.storeConsent();
    serveCatalogueWithSocialOn();
    auto run = std::make_unique<GameRun>(world, world.defaults());
    ASSERT_TRUE(run->runUntil([&] { return run->live<Social_WelcomeUI_Code>() != nullptr; }, 120));
    run->pressEscape();
    // Getting past the start-up shows that the key did what a tap on the button does, and did not
    // just hide the window.
    ASSERT_TRUE(run->runUntil([&] { return run->atHome() || run->openBook().has_value(); }, 120));
    EXPECT_EQ(run->live<Social_WelcomeUI_Code>(), nullptr);
    EXPECT_FALSE(run->quitRequested()) << "the key went to the window, not to the loading screen under it";
}

TEST_F(Accounts, FinishedStoriesCountTheBooksOfTheServedCatalogue) {
    world.storeConsent();
    auto run = std::make_unique<GameRun>(world, world.defaults());
    ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 120)); // the first book
    // The served catalogue's books for this language, as the game holds them.
    std::vector<std::string> stories, dates;
    // Dating books are counted apart from the stories, so each group has its own total for the
    // "all" events.
    for (const ServerBookData& book : ::ServerManager::JsonData.Books)
        (book.DatingCategory.IsDating ? dates : stories).push_back(book.UniqueID);
    // The expected events below depend on these totals, so a change to the sample catalogue stops
    // the test here.
    ASSERT_EQ(stories.size(), 2u);
    ASSERT_EQ(dates.size(), 1u);
    AnalyticsC* analytics = AnalyticsC::Instance();
    ASSERT_NE(analytics, nullptr);

    auto named = [&] {
        std::vector<std::string> names;
        for (const auto& record : journal("named", "LogEvent")) names.push_back(record["name"]);
        return names;
    };
    // Two stories in the language: the "all stories" event comes with the first (one fewer
    // than the number available), once; the one dating book makes "all dates" at once.
    analytics->FinishStory(stories[0]);
    // The threshold is 2 - 1 = 1, so both events come with the first story. The whole list is
    // compared, which also shows that nothing else was logged by name.
    EXPECT_EQ(named(), (std::vector<std::string>{"Prog_1_stor", "Prog_all_stories"}));
    analytics->FinishStory(stories[1]);
    // The second story adds only its own event; "Prog_all_stories" is not sent again.
    EXPECT_EQ(named(), (std::vector<std::string>{"Prog_1_stor", "Prog_all_stories", "Prog_2_stor"}));
    analytics->FinishStory(dates[0]);
    EXPECT_EQ(named().back(), "Prog_all_dates");
}

} // namespace
} // namespace e2e
