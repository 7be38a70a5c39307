// The main scene's own wiring at work: a second game controller in the scene leaves the first
// one's services untouched, and a Japanese run swaps the fonts of the main canvas.
#include "GameHarness.h"

#include "engine/ui/RichText.h"
#include "foundation/FontReplace.h"
#include "foundation/startup/GameController.h"
#include "foundation/startup/GameloadingScreenHandler.h"
#include "foundation/startup/InitStart.h"
#include "reading/ChangePicture.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

constexpr const char* kReturningSave = R"({"Stats":{},"Currencies":{"Hearts":10,"Tickets":5}})";

bool InMainScene(GameRun& run) {
    return run.engine().activeSceneName() == InitStart::MainSceneName;
}

template <class T> int Count(GameRun& run) {
    int n = 0;
    run.engine().visitAll([&](engine::Object& o) {
        n += o.getComponent<T>() != nullptr;
        return true;
    });
    return n;
}

TEST(Wiring, ASecondControllerLeavesAndTheFirstOneStillLaunchesBooks) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kReturningSave);
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return InMainScene(run) && GameController::instance; }, 30));
    GameController* first = GameController::instance;
    ChangePicture* faces = ChangePicture::instance;
    ASSERT_NE(faces, nullptr);
    ASSERT_EQ(&faces->object(), &first->object()) << "the scene's faces, beside the controller";

    run.engine().createObject("SecondController").addComponent<GameController>();
    run.run(0.2);
    EXPECT_EQ(run.find("SecondController"), nullptr) << "the duplicate destroyed itself";
    EXPECT_EQ(GameController::instance, first);
    EXPECT_EQ(ChangePicture::instance, faces) << "the first controller's choice faces stay";
    EXPECT_EQ(Count<GameloadingScreenHandler>(run), 1) << "one loading screen";

    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    EXPECT_EQ(Count<GameloadingScreenHandler>(run), 0);
    run.dismissStartPopUps();
    // The launch runs through the hooks the first controller's wiring set on the home.
    EXPECT_TRUE(run.launchFromHome("Zozizoze_Mini"));
}

TEST(Wiring, AJapaneseRunSwapsEveryTextOfTheMainCanvasToTheJapaneseFont) {
    GameWorld world;
    world.storeConsent();
    GameSettings japanese = world.defaults();
    japanese.Set("systemLanguage", "Japanese");
    GameRun run(world, japanese);
    // Units of the start-up scene ran the swap before the main canvas existed.
    ASSERT_TRUE(run.runUntil([&] { return InMainScene(run) && GameloadingScreenHandler::LoadingScreen; }, 30));
    run.run(0.2); // the main loading screen, a unit, has started
    engine::Object* canvas = run.find("MainCanvas");
    ASSERT_NE(canvas, nullptr);
    const auto texts = canvas->getComponentsInChildren<engine::RichText>(true);
    ASSERT_FALSE(texts.empty());
    for (engine::RichText* text : texts)
        EXPECT_EQ(text->font(), FontReplace::JapanFontPath) << text->object().path();
}

} // namespace
} // namespace e2e
