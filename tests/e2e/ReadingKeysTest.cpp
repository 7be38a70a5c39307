// The reading screen's keys as a player meets them in the game: typed into the hero's name
// they are text, and only outside a field do they act.
#include "GameHarness.h"

#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"
#include "reading/EndChapterHandler.h"
#include "reading/UIBookInfo.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

void typeKey(engine::UiSystem& ui, char key) {
    ui.input().keyDown(key);
    ui.input().typeText(std::string(1, key));
    ui.input().keyUp(key);
}

TEST(ReadingKeys, TypingANameWithAnEAtTheIntroDoesNotOpenTheEndPage) {
    GameWorld world;
    world.storeConsent();
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.openBook().has_value(); }, 120));
    // The look chooser's windows are accepted as they come, up to the name window.
    ASSERT_TRUE(run.runUntil(
        [&] {
            if (run.visible("TypeYourName")) return true;
            if (engine::Object* accept = run.find("AcceptButton")) run.tap(*accept);
            run.run(0.5);
            return false;
        },
        30));
    engine::Object* fieldNode = run.find("InputField");
    ASSERT_NE(fieldNode, nullptr);
    ASSERT_EQ(run.drawnOnTop(*fieldNode)->isChildOf(*fieldNode) || run.drawnOnTop(*fieldNode) == fieldNode, true);
    ASSERT_TRUE(run.tap(*fieldNode));
    run.run(0.1);
    engine::UiSystem& ui = *engine::UiSystem::of(run.engine());
    ASSERT_NE(ui.focused(), nullptr) << "the tap puts the caret in the name field";

    for (char key : std::string("Bee"))
        typeKey(ui, key), run.run(0.1);
    run.run(1);
    EXPECT_EQ(run.live<EndChapterHandler>(), nullptr);
    EXPECT_EQ(fieldNode->getComponent<engine::InputField>()->text(), "Bee");
    EXPECT_TRUE(run.visible("TypeYourName"));

    // With the name accepted and no field focused, the key is the screen's again.
    ASSERT_TRUE(run.tap("AcceptButton"));
    ASSERT_TRUE(run.runUntil([&] { return !run.visible("TypeYourName") && !ui.focused(); }, 10));
    typeKey(ui, 'e');
    EXPECT_TRUE(run.runUntil([&] { return run.live<EndChapterHandler>() != nullptr; }, 5));
}

} // namespace
} // namespace e2e
