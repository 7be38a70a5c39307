// The chat-stories mode as a player reaches it: from the home's chat block into the library
// of the sample stories, then one story's page and the reader's first lines.
#include "GameHarness.h"

#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "chat/ReplicaViews.h"
#include "chat/StoryChat.h"
#include "chat/StoryPage.h"
#include "chat/StoryPoster.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace e2e {
namespace {

// A returning player who writes chat stories (the author's screens are not needed to read).
constexpr const char* kAuthorSave = R"({"Stats":{},"CM_Data":{"isAuthor":true,"readingStories":[]}})";

// The live (non-template) component of type T that is switched on, or none.

TEST(ChatMode, TheHomeBlockOpensTheLibraryAndAStoryReadsFromItsFirstLine) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kAuthorSave);
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    ASSERT_NE(ModuleC::Instance.get(), nullptr);
    ASSERT_NE(ModuleC::Instance->Data, nullptr) << "the chat mode took the loaded save's state";
    EXPECT_TRUE(ModuleC::Instance->Data->isAuthor);

    engine::Object* library = run.find("ChatBlock(Clone)")->findPath("Library");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(run.tap(*library));
    ASSERT_TRUE(run.runUntil(
        [&] { return run.showsText("Letters to the Lighthouse") && run.showsText("The Missing Key"); }, 60));

    StoryPoster* poster = run.live<StoryPoster>();
    const int storyId = poster->storyId();
    ASSERT_TRUE(run.tap(poster->object()));
    // The page reads once both the chapter rows (the read button) and the story's row (the
    // keep-in-reading toggle) have arrived.
    ASSERT_TRUE(run.runUntil(
        [&] {
            StoryPage* page = run.live<StoryPage>();
            return page && page->readButton && page->readButton->interactable() && page->bookmarkToggle &&
                   page->bookmarkToggle->interactable();
        },
        60));
    ASSERT_TRUE(run.tap(run.live<StoryPage>()->readButton->object()));
    ASSERT_TRUE(run.runUntil([&] { return run.live<StoryChat>() != nullptr; }, 60));
    ASSERT_TRUE(run.runUntil([&] { return run.live<ReplicaView>() != nullptr; }, 60));
    EXPECT_EQ(storyId, 1);
    EXPECT_TRUE(run.showsText("Is anyone there? The lighthouse lamp went out.")) << "the first line";
    EXPECT_FALSE(run.showsText("I'm here. The storm took the power.")) << "the next waits for a tap";
}

} // namespace
} // namespace e2e
