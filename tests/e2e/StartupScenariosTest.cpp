// Whole-game start-up runs: the real start-up scene and main scene on the manual clock
// against the backend stand-in, from the first launch to the first book or the home screen,
// and the ways the start stops or goes on when something is missing.
#include "GameHarness.h"

#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/InitStart.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace e2e {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool InMainScene(GameRun& run) {
    return run.engine().activeSceneName() == InitStart::MainSceneName;
}

// The message pop-up on screen whose message holds `fragment`, or none.
InfoPopUpHandler* InfoWith(GameRun& run, const std::string& fragment) {
    InfoPopUpHandler* found = nullptr;
    run.engine().visitAll([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (auto* info = o.getComponent<InfoPopUpHandler>())
            if (info->config().message.find(fragment) != std::string::npos) found = info;
        return !found;
    });
    return found;
}

// Taps the first button of a message pop-up (its default "OK").
bool TapFirstButton(GameRun& run, InfoPopUpHandler& info) {
    if (info.buttons().empty() || !info.buttons().front()) return false;
    return run.tap(info.buttons().front()->object());
}

class Startup : public ::testing::Test {
  protected:
    std::unique_ptr<GameRun> Launch() { return std::make_unique<GameRun>(world, world.defaults()); }
    std::unique_ptr<GameRun> Launch(GameSettings settings) {
        return std::make_unique<GameRun>(world, settings);
    }
    GameWorld world;
};

TEST_F(Startup, FirstRunOpensTheStartBookAndTheSecondRunReachesHome) {
    world.storeConsent();
    {
        auto run = Launch();
        ASSERT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 120));
        EXPECT_EQ(run->openBook(), std::optional<std::string>("ForestTale")); // the one English start book
        const auto& bar = run->loadingTexts();
        EXPECT_TRUE(Contains(bar, "0%"));
        EXPECT_TRUE(Contains(bar, "10%"));
        // The preview share: 15 % plus 85 % of the books loaded (three sample books; the last
        // book's report comes after the catalogue's 99 %, as the preview chain raises it).
        EXPECT_TRUE(Contains(bar, "43%") && Contains(bar, "72%")) << ::testing::PrintToString(bar);
        EXPECT_TRUE(Contains(bar, "99%"));
        EXPECT_LT(std::find(bar.begin(), bar.end(), "10%"), std::find(bar.begin(), bar.end(), "99%"));
        // The save is written locally; the first save after the minute of the cloud cadence is
        // mirrored to the backend.
        EXPECT_FALSE(run->settings().getString(SaveLoadSystem::PrefsName).empty());
        run->run(61);
        SLS::Save();
        ASSERT_TRUE(run->runUntil([&] { return world.backend().storedSave(1).has_value(); }, 5));
    }
    {
        auto run = Launch();
        ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        EXPECT_FALSE(run->openBook().has_value());
        EXPECT_GE(world.backend().countRequests("/api/v1/save/1"), 2u); // loads of both runs
    }
}

TEST_F(Startup, FirstRunWithSeveralStartBooksWarnsThenShowsTheChooser) {
    world.storeConsent();
    GameSettings russian = world.defaults();
    russian.Set("systemLanguage", "Russian"); // two start books for "ru"
    auto run = Launch(russian);
    InfoPopUpHandler* info = nullptr; // the text is looked up once the game's language is set
    ASSERT_TRUE(run->runUntil(
        [&] { return (info = InfoWith(*run, Localiz::G("ProgressSavingWarning"))) != nullptr; }, 120));
    EXPECT_EQ(info->config().message.rfind("Ваш прогресс", 0), 0u) << info->config().message;
    EXPECT_FALSE(run->visible("FirstStory(Clone)")); // the chooser only after the warning
    EXPECT_FALSE(run->openBook().has_value());
    ASSERT_TRUE(TapFirstButton(*run, *info));
    EXPECT_TRUE(run->runUntil([&] { return run->visible("FirstStory(Clone)"); }, 5));
    EXPECT_TRUE(run->atHome());
}

TEST_F(Startup, DataConsentIsAskedOnceAndTheStartWaitsForIt) {
    world.storeConsent(false);
    {
        auto run = Launch();
        ASSERT_TRUE(run->runUntil(
            [&] { return GameController::instance && GameController::instance->gdprWindow(); }, 60));
        run->run(5);
        EXPECT_FALSE(run->openBook().has_value());
        ASSERT_TRUE(TapFirstButton(*run, *GameController::instance->gdprWindow()));
        EXPECT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 30));
        EXPECT_EQ(run->settings().getInt("GDPRAccepted"), 1);
    }
    auto again = Launch();
    EXPECT_TRUE(again->runUntil([&] { return again->atHome(); }, 60));
    EXPECT_FALSE(GameController::instance->gdprWindow());
}

TEST_F(Startup, OfflineAtStartBlocksAndShowsTheMessageAtEveryOutage) {
    world.setReachable(false);
    auto run = Launch();
    // Looked up once the game has set its language.
    auto message = [] { return Localiz::G("NoConnectionLoadingText"); };
    ASSERT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) != nullptr; }, 5));
    run->run(15);
    EXPECT_EQ(world.backend().countRequests("/versions.json"), 0u);
    EXPECT_FALSE(InMainScene(*run));

    world.setReachable(true);
    ASSERT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) == nullptr; }, 5));
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5)); // consent comes next
    world.setReachable(false);
    EXPECT_TRUE(run->runUntil([&] { return InfoWith(*run, message()) != nullptr; }, 5));
}

TEST_F(Startup, ConsentAcceptedGoesOnAndIsStored) {
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5));
    run->run(1);
    EXPECT_EQ(world.backend().countRequests("/versions.json"), 0u);
    ASSERT_TRUE(run->tap("AcceptButton"));
    run->run(0.2);
    EXPECT_EQ(run->settings().getInt("ShowPolicyNew"), 1);
    EXPECT_EQ(run->settings().getInt("FirstLoad"), 1);
    EXPECT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10));
}

TEST_F(Startup, ConsentRejectedQuits) {
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("LicensePopUp"); }, 5));
    run->run(1);
    ASSERT_TRUE(run->tap("RejectButton"));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 2));
    EXPECT_NE(run->settings().getInt("ShowPolicyNew"), 1);
}

TEST_F(Startup, MinimumVersionAboveTheAppStopsTheStart) {
    world.storeConsent();
    world.backend().script("/versions.json",
                           {.body = R"({"items":[{"key":"minversion_android","value":"1.5.1"}]})"});
    auto run = Launch();
    ASSERT_TRUE(run->runUntil([&] { return run->visible("NeedUpdatePopUp"); }, 10));
    run->run(10);
    EXPECT_FALSE(InMainScene(*run));
    EXPECT_EQ(world.backend().countRequests("/json/"), 0u);
    ASSERT_TRUE(run->tap("ExitButton"));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 2));
}

TEST_F(Startup, FailedVersionDownloadGoesOn) {
    world.storeConsent();
    world.backend().script("/versions.json", {.status = 500, .body = "{}"});
    auto run = Launch();
    EXPECT_TRUE(run->runUntil([&] { return InMainScene(*run); }, 10));
}

TEST_F(Startup, CatalogueErrorShowsTheErrorAndQuitsWhenClosed) {
    world.storeConsent();
    world.backend().script("/json/uncensoredAppData.json", {.status = 500, .body = "broken"});
    auto run = Launch();
    InfoPopUpHandler* error = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] {
            return (error = InfoWith(*run, "")) != nullptr && InMainScene(*run) && GameController::instance &&
                   !GameController::instance->genreLines;
        },
        40));
    run->run(2);
    EXPECT_FALSE(run->quitRequested());
    EXPECT_FALSE(run->atHome());
    error = InfoWith(*run, "");
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(TapFirstButton(*run, *error));
    EXPECT_TRUE(run->runUntil([&] { return run->quitRequested(); }, 3));
}

TEST_F(Startup, FailedCloudSignInGoesOnWithTheLocalSave) {
    world.storeConsent();
    world.backend().script("/login", {.status = 500, .body = "{}"});
    auto run = Launch();
    EXPECT_TRUE(run->runUntil([&] { return run->openBook().has_value(); }, 60));
    EXPECT_EQ(world.backend().countRequests("/api/v1/save/1"), 0u);
}

} // namespace
} // namespace e2e
