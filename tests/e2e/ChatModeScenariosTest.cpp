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
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextElement.h"

#include <gtest/gtest.h>

#include <string>

namespace e2e {
namespace {

// A returning player who writes chat stories (the author's screens are not needed to read).
constexpr const char* kAuthorSave = R"({"Stats":{},"CM_Data":{"isAuthor":true,"readingStories":[]}})";

// From the home: the library, the first story's page and its read button; the story's id
// once the reader shows its first line (0 when a step fails).
int ReadTheFirstStory(GameRun& run) {
    engine::Object* library = run.find("ChatBlock(Clone)")->findPath("Library");
    if (!library || !run.tap(*library)) return 0;
    if (!run.runUntil(
            [&] { return run.showsText("Letters to the Lighthouse") && run.showsText("The Missing Key"); }, 60))
        return 0;
    StoryPoster* poster = run.live<StoryPoster>();
    const int storyId = poster->storyId();
    if (!run.tap(poster->object())) return 0;
    // The page reads once both the chapter rows (the read button) and the story's row (the
    // keep-in-reading toggle) have arrived.
    if (!run.runUntil(
            [&] {
                StoryPage* page = run.live<StoryPage>();
                return page && page->readButton && page->readButton->interactable() && page->bookmarkToggle &&
                       page->bookmarkToggle->interactable();
            },
            60))
        return 0;
    if (!run.tap(run.live<StoryPage>()->readButton->object())) return 0;
    if (!run.runUntil([&] { return run.live<StoryChat>() != nullptr; }, 60)) return 0;
    if (!run.runUntil([&] { return run.live<ReplicaView>() != nullptr; }, 60)) return 0;
    return storyId;
}

// The text line on screen that shows `text`, or none.
TextReplicaView* LineShowing(GameRun& run, const std::string& text) {
    return FindActive<TextReplicaView>(run, [&](TextReplicaView& line) {
        return !line.object().isTemplate() && line.text && line.text->text() == text;
    });
}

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

    const int storyId = ReadTheFirstStory(run);
    ASSERT_NE(storyId, 0);
    EXPECT_EQ(storyId, 1);
    EXPECT_TRUE(run.showsText("Is anyone there? The lighthouse lamp went out.")) << "the first line";
    EXPECT_FALSE(run.showsText("I'm here. The storm took the power.")) << "the next waits for a tap";
}

// A bubble wraps at the width it has on screen (its column less the room for the avatar)
// from the moment its line is shown: a line a little wider than the template's wrap width
// stays on one line, a longer one wraps at the column's width.
TEST(ChatMode, TheReadersBubblesWrapAtTheWidthTheyHaveOnScreen) {
    GameWorld world;
    world.storeConsent();
    world.storeSave(kAuthorSave);
    GameRun run(world, world.defaults());
    ASSERT_TRUE(run.runUntil([&] { return run.atHome(); }, 120));
    run.dismissStartPopUps();
    ASSERT_NE(ReadTheFirstStory(run), 0);

    const std::string oneLine = "I'm here. The storm took the power.";
    const std::string twoLines = "Is that the harbour? I can see your window from here!";
    StoryChat* reader = run.live<StoryChat>();
    ASSERT_TRUE(reader && reader->scrollView);
    // A tap on the chat beside its pictures (which open full screen) shows the next line.
    engine::Object& chat = reader->scrollView->object();
    const engine::Rect area = engine::RectTransform(chat).worldBounds();
    const engine::Vec2 beside{area.x + 40, area.y + area.h / 2};
    for (int tap = 0; tap < 20 && !LineShowing(run, twoLines); ++tap) {
        ASSERT_EQ(run.topAt(beside), &chat) << "nothing drawn over the chat there";
        run.ui().input().pointerDown(beside);
        run.step();
        run.ui().input().pointerUp(beside);
        run.run(0.5);
    }

    struct Case {
        std::string text;
        bool wraps;
    };
    for (const Case& c : {Case{oneLine, false}, Case{twoLines, true}}) {
        SCOPED_TRACE(c.text);
        TextReplicaView* line = LineShowing(run, c.text);
        ASSERT_TRUE(line && line->sizeBy && line->sizeBy->bubble);
        CustomBubble& bubble = *line->sizeBy->bubble;
        ASSERT_TRUE(bubble.textRect && bubble.object().parent());
        const float column = engine::RectTransform(*bubble.object().parent()).width();
        const float natural = line->text->preferredWidth();
        const float shown = engine::RectTransform(*bubble.textRect).width();
        EXPECT_EQ(natural > column - 160, c.wraps) << "the case sits on its side of the wrap width";
        EXPECT_FLOAT_EQ(shown, c.wraps ? column - 160 : natural);
        const engine::Rect box = engine::RectTransform(bubble.object()).worldBounds();
        EXPECT_LE(box.xMax(), 1080.f) << "the bubble stays on the screen";
    }
}

} // namespace
} // namespace e2e
