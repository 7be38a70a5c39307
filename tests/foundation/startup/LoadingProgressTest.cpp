// The loading bar's numbers: its percentage text, the preview share and the start books
// that decide where a first run begins; and the logo, shown once the catalogue is there.
#include "foundation/startup/GameloadingScreenHandler.h"
#include "story/ServerManager.h"
#include "story/ServerStoriesJSONData.h"
#include "tests/foundation/UnitsFixture.h"

#include <gtest/gtest.h>

namespace {

// 0.125 and 0.375 are exact in binary, so they give true ties: 12.5 goes down to the even 12 and
// 37.5 goes up to the even 38. Rounding halves up would show 13% for the first.
TEST(LoadingProgress, PercentRoundsHalvesToEven) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{0.0f, "0%"},    {0.1f, "10%"}, {0.15f, "15%"}, {0.125f, "12%"},
                 {0.375f, "38%"}, {0.9f, "90%"}, {0.99f, "99%"}, {1.0f, "100%"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameloadingScreenHandler::ProgressText(c.value), c.text) << c.value;
}

// The total comes first, then the number loaded. The expected values follow 0.15 + 0.85 * loaded /
// total: one of three gives 0.433, shown as 43%, and one of two gives 0.575, shown as 58%. A total
// of zero must stay at the starting 15% and not divide by zero.
TEST(LoadingProgress, PreviewShareStartsAtFifteenPercent) {
    EXPECT_EQ(GameloadingScreenHandler::ProgressText(GameloadingScreenHandler::PreviewProgress(0, 0)), "15%");
    EXPECT_EQ(GameloadingScreenHandler::ProgressText(GameloadingScreenHandler::PreviewProgress(3, 1)), "43%");
    EXPECT_EQ(GameloadingScreenHandler::ProgressText(GameloadingScreenHandler::PreviewProgress(3, 3)),
              "100%");
    EXPECT_EQ(GameloadingScreenHandler::ProgressText(GameloadingScreenHandler::PreviewProgress(2, 1)), "58%");
}

// Each entry pairs a list of languages with a list of books. "ru" skips the first entry, takes two
// books from the second and adds one from the third. A language found in no entry gets an empty
// list, with no fallback to another language.
TEST(StartBooks, JoinsTheListsOfTheLanguageInCatalogueOrder) {
    ServerStoriesJSONData catalogue;
    catalogue.StartBooks = {
        {{"en"}, {"ForestTale"}}, {{"ru", "uk"}, {"ForestTale", "RiverRun"}}, {{"ru"}, {"Zozizoze_Mini"}}};
    EXPECT_EQ(GameloadingScreenHandler::StartBooksFor(catalogue, "en"),
              (std::vector<std::string>{"ForestTale"}));
    EXPECT_EQ(GameloadingScreenHandler::StartBooksFor(catalogue, "ru"),
              (std::vector<std::string>{"ForestTale", "RiverRun", "Zozizoze_Mini"}));
    EXPECT_TRUE(GameloadingScreenHandler::StartBooksFor(catalogue, "de").empty());
}

class LoadingLogo : public units_test::UnitTest {
  protected:
    // The catalogue is static and outlives a test, so it is cleared on both sides; a leftover one
    // would show the logo too early in the waiting test.
    LoadingLogo() { ServerManager::ResetCatalogue(); }
    ~LoadingLogo() override { ServerManager::ResetCatalogue(); }

    // The catalogue read by the catalogue component (with no bundle loader the previews are
    // not loaded, which the logo does not wait for).
    void catalogueArrives() {
        ServerManager& catalogue = engine->createObject("Catalogue").addComponent<ServerManager>();
        catalogue.ReadIndexBooksData(R"({"valuesBox":{"gameLogoSpriteName":"logo"}})", {}, {});
        ASSERT_TRUE(ServerManager::HasCatalogue());
    }
    bool logoShown(GameloadingScreenHandler& screen) {
        // A missing logo, an inactive object and an empty sprite all count as not shown.
        return screen.logo && screen.logo->object().activeSelf() && screen.logo->sprite();
    }
};

TEST_F(LoadingLogo, ShowsOnceTheCatalogueArrives) {
    GameloadingScreenHandler* screen = GameloadingScreenHandler::CreateGameLoadingScreen(canvas);
    ASSERT_NE(screen, nullptr);
    // These frames give the screen time to show a logo wrongly, so the check that follows proves
    // it waits.
    step(3);
    EXPECT_FALSE(logoShown(*screen));
    catalogueArrives();
    step(2);
    EXPECT_TRUE(logoShown(*screen));
}

// Here the catalogue is present before the screen exists, so the screen must find it by itself and
// cannot rely on seeing it arrive.
TEST_F(LoadingLogo, AScreenMadeAfterTheCatalogueShowsItAtOnce) {
    catalogueArrives();
    GameloadingScreenHandler* screen = GameloadingScreenHandler::CreateGameLoadingScreen(canvas);
    ASSERT_NE(screen, nullptr);
    step(2);
    EXPECT_TRUE(logoShown(*screen));
}

} // namespace
