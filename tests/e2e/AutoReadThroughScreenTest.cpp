// The automatic reader of the main scene reads a book through the game as it is wired, on
// the real reading screen, and reaches what its shell mode reaches.
#include "GameHarness.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "home/UIManager.h"
#include "reading/ChoiceUIData.h"
#include "reading/UIBookInfo.h"
#include "reading/ScreenAutoRead.h"
#include "story/BookController.h"
#include "story/AutoRead.h"
#include "story/BookFilesContent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

std::vector<AutoReadChapter> ShellMode(const std::string& bookId) {
    auto content = ReadBookFromBundleFolder(std::string(STORIES_BINARY_DIR) + "/content/server/bundles/android",
                                            bookId, "1", "English");
    EXPECT_TRUE(content) << (content ? "" : content.error());
    return content ? AutoReadBook(**content) : std::vector<AutoReadChapter>{};
}

TEST(AutoReadThroughScreen, EveryChapterOfForestTaleReachesWhatTheShellModeReaches) {
    GameWorld world;
    world.storeConsent();
    GameRun run(world, world.defaults());
    engine::Object& holder = run.engine().createObject("AutoRead");
    holder.setKeepAcrossLoads(true);
    ScreenAutoRead& reader = holder.addComponent<ScreenAutoRead>();
    reader.bookId = "ForestTale";
    // The live reading screen: the last one built, while it stands.
    UIBookInfo* lastBuilt = nullptr;
    engine::Ref<UIBookInfo> live;
    auto liveScreen = [&]() -> UIBookInfo* {
        if (UIBookInfo::Instance != lastBuilt) {
            lastBuilt = UIBookInfo::Instance;
            live = lastBuilt;
        }
        return live.get();
    };
    // The karma option of chapter 1's crossroads wears karma's own face from the book's art.
    bool karmaFaceShown = false;
    auto showsKarmaFace = [&] {
        UIBookInfo* book = liveScreen();
        const std::shared_ptr<ChoiceUIData> choice = book ? book->ChoiceUIStruct : nullptr;
        if (!choice || book->KarmaChoice.States.empty() || !book->KarmaChoice.States[0]) return false;
        for (const ChoiceUIEntry& entry : choice->Entries) {
            engine::Object* face = entry.RootGO ? entry.RootGO->findChild("Background") : nullptr;
            auto* image = face ? face->getComponent<engine::Image>() : nullptr;
            if (image && face->activeInHierarchy() && image->sprite() == book->KarmaChoice.States[0]) return true;
        }
        return false;
    };
    // Notices shown at once (the crossroads' consequences block, the checkpoint's notification,
    // the plates of the currencies it changes) are drawn apart, never one over another.
    bool noticesTogether = false;
    std::set<std::string> overlaps;
    auto checkNotices = [&] {
        UIBookInfo* book = liveScreen();
        if (!book) return;
        std::vector<std::pair<std::string, engine::Rect>> shown;
        auto add = [&](const std::string& name, engine::Object* node) {
            if (node && node->activeInHierarchy()) shown.emplace_back(name, engine::RectTransform(*node).worldBounds());
        };
        add("consequences block", book->ConsequencesBlock.get());
        add("notification", book->NotificationTF.get());
        for (const IncreaseResEvent& plate : book->IncResEvents) add("plate", plate.PlateTF.get());
        std::set<std::string> kinds;
        for (const auto& notice : shown) kinds.insert(notice.first);
        noticesTogether = noticesTogether || kinds.size() == 3;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect a = shown[i].second, b = shown[j].second;
                if (a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
                    overlaps.insert(shown[i].first + " / " + shown[j].first);
            }
    };
    ASSERT_TRUE(run.runUntil(
        [&] {
            karmaFaceShown = karmaFaceShown || showsKarmaFace();
            checkNotices();
            return reader.Done();
        },
        3600));
    EXPECT_TRUE(karmaFaceShown);
    EXPECT_TRUE(noticesTogether) << "the crossroads shows its three kinds of notice at once";
    EXPECT_TRUE(overlaps.empty()) << ::testing::PrintToString(overlaps);

    const std::vector<AutoReadChapter> shell = ShellMode("ForestTale");
    const std::vector<AutoReadChapter>& screen = reader.Chapters();
    ASSERT_EQ(screen.size(), shell.size()) << ::testing::PrintToString(screen.back().errors);
    for (size_t i = 0; i < shell.size(); ++i) {
        SCOPED_TRACE("chapter " + std::to_string(i + 1));
        EXPECT_TRUE(screen[i].ok()) << ::testing::PrintToString(screen[i].errors);
        EXPECT_EQ(screen[i].fragments.ids(), shell[i].fragments.ids());
        EXPECT_EQ(screen[i].branches, shell[i].branches);
    }
    // The last end page leaves to the home, the book closed.
    ASSERT_TRUE(UIManager::IsExist());
    EXPECT_EQ(UIManager::Instance()->currentMenuState, MenuStates::Home);
    EXPECT_FALSE(run.live<BookController>()->IsOpeningRightNow);
}

} // namespace
} // namespace e2e
