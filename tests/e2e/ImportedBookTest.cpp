// A book imported from the narrative tool's export and packed by the build, opened by the
// game as a new player's start book, and read by taps on the reading screen and on a choice.
#include "GameHarness.h"

#include "engine/ui/TextElement.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace e2e {
namespace {

// The sample catalogue with the imported book "Orchard" on the first shelf and as the one
// English start book.
std::string catalogueWithOrchard() {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/content/catalogue/uncensoredAppData.json");
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(in);
    nlohmann::ordered_json book = catalogue["Books"][0];
    book["UniqueID"] = "Orchard";
    book["AutherName"] = {{"NameRu", "Сад"}, {"NameEn", "The Orchard"}};
    book["IsNew"] = false;
    for (auto& release : book["BundleInfo"]) {
        release["AvailableChapters"] = 2;
        release["AvailableChaptersForVIP"] = 2;
        release["CollectionCardsNumber"] = 0;
        release["TranslationAvailability"] =
            nlohmann::ordered_json::array({release["TranslationAvailability"][0]});
    }
    catalogue["Books"].push_back(book);
    catalogue["Genres"][0]["Books"].insert(catalogue["Genres"][0]["Books"].begin(), "Orchard");
    catalogue["StartBooks"][0]["books"] = {"Orchard"};
    return catalogue.dump();
}

// The object showing exactly that text, or none.
engine::Object* textObject(GameRun& run, const std::string& text) {
    engine::Object* found = nullptr;
    run.engine().visitAll([&](engine::Object& o) {
        if (found || !o.activeInHierarchy()) return false;
        if (auto* t = o.getComponent<engine::TextElement>(); t && t->text() == text) found = &o;
        return !found;
    });
    return found;
}

TEST(ImportedBook, TheGameOpensItAndReadsItByTaps) {
    GameWorld world;
    world.storeConsent();
    world.backend().script("/json/uncensoredAppData.json", {.body = catalogueWithOrchard()});
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.openBook().has_value(); }, 120));
    EXPECT_EQ(run.openBook(), std::optional<std::string>("Orchard"));

    // The book's intro asks the hero's name, offering the book's own default.
    ASSERT_TRUE(run.runUntil([&] { return run.visible("TypeYourName"); }, 20));
    EXPECT_TRUE(run.showsText("Robin"));
    run.run(1); // the window's entry animation
    // The book's loading screen can still cover the window for a moment; a tap reaches
    // the button only once it is on top.
    engine::Object* accept = run.find("TypeYourName")->findChild("AcceptButton");
    ASSERT_NE(accept, nullptr);
    ASSERT_TRUE(run.runUntil([&] { return run.onTop(*accept); }, 10))
        << "covered by " << (run.drawnOnTop(*accept) ? run.drawnOnTop(*accept)->name() : "nothing");
    ASSERT_TRUE(run.tapOn(*accept));

    // Each line takes a tap to show it whole and one to move on; taps go to the screen's
    // continue area.
    auto readTo = [&](const std::string& line) {
        return run.runUntil(
            [&] {
                if (run.showsText(line)) return true;
                run.tap("ContinueHandlerWrapper");
                run.run(0.3);
                return false;
            },
            30);
    };
    ASSERT_TRUE(readTo("Dawn comes over the orchard gate."));
    ASSERT_TRUE(readTo("Will you help me bring in the harvest?"));
    // The choice of three, its question from the first option.
    ASSERT_TRUE(readTo("Gladly."));
    EXPECT_TRUE(run.showsText("What do you say?"));
    EXPECT_TRUE(run.showsText("For two gold coins."));
    EXPECT_TRUE(run.showsText("Here, take a gift for your trouble."));
    engine::Object* gladly = textObject(run, "Gladly.");
    ASSERT_NE(gladly, nullptr);
    ASSERT_TRUE(run.tap(*gladly));
    // Helped: the condition's true way; then the next subchapter, whose condition has only a
    // false way.
    ASSERT_TRUE(readTo("Then let us begin."));
    ASSERT_TRUE(readTo("Under the old trees the baskets wait."));
    ASSERT_TRUE(readTo("Not rich yet, but the apples are sweet."));
    ASSERT_TRUE(readTo("To the cider press!"));
    EXPECT_TRUE(run.showsText("4")); // the gold counter after "Currency.Gold++"
}

} // namespace
} // namespace e2e
