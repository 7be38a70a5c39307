// The home of a catalogue with many shelves, as a player sees it once every shelf has slid
// in: the view rests at its top, with the chat-stories block on screen.
#include "GameHarness.h"

#include "home/BookModulesHandler.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

constexpr const char* kReturningSave = R"({"Stats":{},"Currencies":{"Hearts":10,"Tickets":5}})";

// The sample catalogue with its books repeated on `shelves` shelves.
std::string CatalogueWithShelves(int shelves) {
    std::ifstream in(std::string(STORIES_BINARY_DIR) + "/content/server/json/uncensoredAppData.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::parse(text.str());
    nlohmann::ordered_json books = nlohmann::ordered_json::array();
    for (const auto& book : catalogue["Books"])
        books.push_back(book["UniqueID"]);
    nlohmann::ordered_json genres = nlohmann::ordered_json::array();
    for (int s = 0; s < shelves; ++s)
        genres.push_back({{"ID", "Shelf" + std::to_string(s)}, {"Books", books}});
    catalogue["Genres"] = std::move(genres);
    return catalogue.dump();
}

TEST(HomeShelves, AHomeOfManyShelvesSettlesAtItsTopOnceTheLastShelfIsPlaced) {
    constexpr int kShelves = 25;
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReturningSave);
    const std::string catalogue = CatalogueWithShelves(kShelves);
    world.backend().script("/json/uncensoredAppData.json", {.body = catalogue});
    world.backend().script("/json/debugUncensoredAppData.json", {.body = catalogue});
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();

    ScrollRectEx* view = BookModulesHandler::scroll.get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run.runUntil(
        [&] {
            engine::Object* shelves = view->content();
            return shelves && shelves->childCount() > static_cast<size_t>(kShelves) &&
                   !BookModulesHandler::scrollingCouratine.running();
        },
        120))
        << "every shelf installed and the view sent back to the top";
    run.run(5); // anything left moving comes to rest

    EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_LT(std::fabs(view->velocity().y), 1.0f) << "the view rests";
    engine::Object* chat = run.find("ChatBlock(Clone)");
    engine::Object* library = chat ? chat->findPath("Library") : nullptr;
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(run.onTop(*library)) << "the chat-stories block at the top is on screen";
}

} // namespace
} // namespace e2e
