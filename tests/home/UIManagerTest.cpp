// The launch entry's part before any bundle loads: only once the connection check has
// passed is the progress of a finished book (or on restart) dropped and a due new chapter
// marked; a launch that stops there or at the next step hides its loading screen, shows its
// message and leaves the home as it was.
#include "engine/base/Log.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "tests/home/HomeFixture.h"

#include <optional>

namespace units_test {
namespace {

class UIManagerLoadBook : public HomeTest {
  protected:
    void SetUp() override {
        makeHome();
        step();
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        for (InfoPopUpHandler* p : home->popUpParent->getComponentsInChildren<InfoPopUpHandler>(true)) {
            out.push_back(p->config().message);
            engine::destroy(p->object());
        }
        return out;
    }
};

TEST_F(UIManagerLoadBook, ProgressIsDroppedOnlyOnceTheConnectionCheckHasPassed) {
    struct Case {
        const char* name;
        ReadingProgress progress;
        std::vector<int> startedAndFinished;
        bool restart;
        bool kept, marked; // once online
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
        for (bool connected : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (connected ? ", online" : ", offline"));
            engine::log::Capture quiet;
            auto settings = std::move(engine::StoredSettings::open(":memory:").value());
            SaveLoadSystem sls(settings, SaveSystemLinks{});
            sls.Init();
            BookLoadData record("Book");
            record.readingProgress = c.progress;
            record.StartedAndFinishedChapters = c.startedAndFinished;
            record.PlayerName = "Kept";
            sls.SetBookData("Book", record);
            const int tickets = sls.Tickets;

            TestUnit& loading = page<TestUnit>("BookLoading");
            int hidden = 0;
            loading.PreHideAction.add([&](Page*) { ++hidden; });
            home->showLoadingScreen = [&](const std::string&, std::function<void()> shown) {
                home->bookLoadingScreen = &loading;
                loading.Show();
                shown();
            };
            bool asked = false;
            home->checkConnection = [&](std::function<void(bool)> answer) {
                asked = true;
                answer(connected);
            };
            int loaded = 0;
            home->OnEndSuccessfulLoadEvent.removeAll();
            home->OnEndSuccessfulLoadEvent.add([&] { ++loaded; });
            // Online, the launch then stops for want of content access.
            home->LoadBook("Book", c.restart, {{EShopSection::Tickets, -1}});
            step(kFps);

            const BookLoadData* after = sls.FindBookData("Book");
            EXPECT_TRUE(asked);
            EXPECT_EQ(after && after->PlayerName == "Kept", connected ? c.kept : true);
            EXPECT_EQ(after && after->NeedToInitializeNewChapter && after->WasCurrentChapterPaid,
                      connected && c.marked);
            EXPECT_EQ(loaded, 0);
            EXPECT_EQ(hidden, 1) << "the loading screen is hidden";
            EXPECT_EQ(sls.Tickets, tickets) << "nothing charged";
            // Offline, the connection check has shown its own message.
            EXPECT_EQ(messages(), connected ? std::vector<std::string>{Localiz::G("BookLoadErrorText")}
                                            : std::vector<std::string>{});
            EXPECT_EQ(home->currentMenuState, MenuStates::OnStart) << "the home stays as it was";
            engine::destroy(loading.object());
            step();
        }
    }
}

} // namespace
} // namespace units_test
