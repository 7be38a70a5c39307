// The launch entry's part before any bundle loads: progress of a finished book (or on
// restart) is dropped, a due new chapter is marked, and without a connection nothing loads.
#include "home/UIManager.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/SaveLoadSystem.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(UIManagerLoadBook, DropsFinishedProgressMarksADueChapterAndStopsWithoutAConnection) {
    struct Case {
        const char* name;
        ReadingProgress progress;
        std::vector<int> startedAndFinished;
        bool restart;
        bool kept, marked;
    } cases[] = {
        {"finished book starts over", ReadingProgress::Finished, {3, 3}, false, false, true},
        {"last available chapter starts over",
         ReadingProgress::LastAvailableChapter,
         {2, 2},
         false,
         false,
         true},
        {"restart drops progress", ReadingProgress::Pause, {2, 1}, true, false, true},
        {"chapter in progress continues", ReadingProgress::Pause, {2, 1}, false, true, false},
        {"next chapter due", ReadingProgress::Pause, {2, 2}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::log::Capture quiet;
        engine::ManualClock clock;
        engine::Engine engine(&clock);
        UIManager::ResetForTests();
        auto settings = std::move(engine::StoredSettings::open(":memory:").value());
        SaveLoadSystem sls(settings, SaveSystemLinks{});
        sls.Init();
        BookLoadData record("Book");
        record.readingProgress = c.progress;
        record.StartedAndFinishedChapters = c.startedAndFinished;
        record.PlayerName = "Kept";
        sls.SetBookData("Book", record);

        UIManager& home = engine.createObject("Home").addComponent<UIManager>();
        bool asked = false;
        home.checkConnection = [&](std::function<void(bool)> answer) {
            asked = true;
            answer(false);
        };
        int loaded = 0;
        home.OnEndSuccessfulLoadEvent.add([&] { ++loaded; });
        home.LoadBook("Book", c.restart);

        const BookLoadData* after = sls.FindBookData("Book");
        EXPECT_EQ(after && after->PlayerName == "Kept", c.kept);
        EXPECT_EQ(after && after->NeedToInitializeNewChapter && after->WasCurrentChapterPaid, c.marked);
        EXPECT_TRUE(asked);
        EXPECT_EQ(loaded, 0);
    }
}

} // namespace
