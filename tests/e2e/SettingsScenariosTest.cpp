// The home's settings pop-up, opened from the home's settings button and used by taps at
// the screen position of its controls: the switches kept by the save button and applied to
// the interface sounds, the cache cleared without touching the save, the progress reset
// (refused offline, confirmed with "No" listed before "Yes") keeping the consent, and the
// player id.
#include "GameHarness.h"

#include "economy/CalendarHandler.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/SoundController.h"
#include "home/SettingsPopUp.h"
#include "home/UIManager.h"
#include "story/ServerManager.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace e2e {
namespace {

// One GameWorld lasts for the whole test, and every GameRun is started over it, so what one run
// stores is found by the next. A test takes a run from AtHome, gets the pop-up from Open, taps its
// controls, and then compares the data in memory with what StoredSave reads back.
class Settings : public ::testing::Test {
  protected:
    // A returning player on the home screen, the gift of the day taken.
    std::unique_ptr<GameRun> AtHome(const std::string& language = "English") {
        world.storeConsent();
        {
            // This run sits in its own block so that it has ended before the second one starts on
            // the same world. Having opened a book, it makes the next start lead to the home
            // screen instead of a start book. It uses the default settings; the language asked for
            // applies to the second run only.
            GameRun first(world, world.defaults()); // opens the start book
            EXPECT_TRUE(first.runUntil([&] { return first.openBook().has_value(); }, 120));
        }
        GameSettings settings = world.defaults();
        settings.Set("systemLanguage", language);
        auto run = std::make_unique<GameRun>(world, settings);
        EXPECT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        run->run(3);
        // The calendar is optional: with none up, the step is skipped. Closing it brings a message
        // that has to be pressed away too, so that neither is left open when the test starts
        // tapping.
        if (CalendarHandler* calendar = CalendarHandler::calendar.get()) {
            run->tap(calendar->close->object());
            InfoPopUpHandler* thanks = nullptr;
            EXPECT_TRUE(run->runUntil(
                [&] { return (thanks = InfoWith(*run, Localiz::G("SocialNetworkResult"))) != nullptr; }, 10));
            if (thanks) Press(*run, *thanks, 0);
        }
        run->run(1);
        return run;
    }

    // Taps the home's settings button and waits for the pop-up's entry.
    static SettingsPopUp* Open(GameRun& run) {
        // The ASSERT_ macros of GoogleTest return without a value, so a helper with a result can
        // only use EXPECT_. On failure this one returns null, and the caller has to check that
        // before using the pop-up.
        EXPECT_TRUE(run.tap("SettingsButton"));
        SettingsPopUp* popUp = nullptr;
        EXPECT_TRUE(run.runUntil([&] { return (popUp = FindActive<SettingsPopUp>(run)) != nullptr; }, 5));
        run.run(1);
        return popUp;
    }

    // Presses a button by its place in the pop-up's list, from 0, and waits up to five seconds for
    // the pop-up to go. An index past the end fails here before anything is tapped.
    static void Press(GameRun& run, InfoPopUpHandler& info, size_t button) {
        ASSERT_LT(button, info.buttons().size());
        // The press may destroy the pop-up, so it is watched through a Ref that is tested before
        // use; the plain reference must not be touched after the tap.
        engine::Ref<InfoPopUpHandler> open(&info);
        run.tap(info.buttons()[button]->object());
        EXPECT_TRUE(run.runUntil([&] { return !open || !open->object().activeInHierarchy(); }, 5));
    }

    // Counts a pop-up as closed when it is destroyed or merely inactive. The Ref has to be made
    // before the tap that closes it.
    static bool Closed(GameRun& run, engine::Ref<SettingsPopUp>& popUp) {
        return run.runUntil([&] { return !popUp || !popUp->object().activeInHierarchy(); }, 5);
    }

    // The save as the stored settings hold it.
    nlohmann::json StoredSave(GameRun& run) {
        // Without a stored save the fallback "{}" parses to an empty object, where an empty text
        // would make the parser throw. Each call parses afresh, so an earlier result does not
        // follow later saves.
        return nlohmann::json::parse(run.settings().getString(SaveLoadSystem::PrefsName, "{}"));
    }

    GameWorld world;
};

TEST_F(Settings, SwitchesAreKeptOnlyBySavingAndTheSoundSwitchMutesTheInterface) {
    auto run = AtHome();
    ASSERT_TRUE(StoredSave(*run)["Settings"]["SoundIsEnable"].get<bool>());
    SettingsPopUp* popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(popUp->soundToggle->isOn()) << "the switches show the saved values";
    EXPECT_TRUE(popUp->musicToggle->isOn());

    // Switched off and closed: changed in memory, not stored; the next save of any feature writes it.
    ASSERT_TRUE(run->tap(popUp->musicToggle->object()));
    run->run(0.2);
    EXPECT_FALSE(SLS::Instance()->Data.Settings->MusicIsEnable);
    engine::Ref<SettingsPopUp> open(popUp);
    ASSERT_TRUE(run->tap(popUp->close->object()));
    ASSERT_TRUE(Closed(*run, open));
    EXPECT_TRUE(StoredSave(*run)["Settings"]["MusicIsEnable"].get<bool>());
    // The save is called directly here, standing for any other feature that saves: it writes the
    // whole data in memory, the music switch included.
    SLS::Instance()->Save();
    EXPECT_FALSE(StoredSave(*run)["Settings"]["MusicIsEnable"].get<bool>());

    // Sound off and saved: stored, and the interface sounds fall silent at once.
    popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->musicToggle->isOn());
    ASSERT_TRUE(run->tap(popUp->soundToggle->object()));
    run->run(0.2);
    // The Ref still refers to the first pop-up, so it is pointed at the reopened one before the
    // tap; otherwise Closed would return at once.
    open = popUp;
    ASSERT_TRUE(run->tap(popUp->saveButton->object()));
    ASSERT_TRUE(Closed(*run, open));
    EXPECT_FALSE(StoredSave(*run)["Settings"]["SoundIsEnable"].get<bool>());
    ASSERT_TRUE(SoundController::Instance);
    EXPECT_EQ(SoundController::Instance->AudiosS->volume(), 0.f);
}

TEST_F(Settings, ClearingTheCacheEmptiesThePersistentFolderAndUnloadsBundlesButKeepsTheSave) {
    auto run = AtHome();
    const std::filesystem::path files = world.folder() / "files";
    std::filesystem::create_directories(files / "cards");
    std::ofstream(files / "cards" / "picture.png") << "cached";
    // The save is kept as raw text, so the comparison after clearing catches any change to it, not
    // just a lost field.
    const std::string save = run->settings().getString(SaveLoadSystem::PrefsName);
    ASSERT_FALSE(save.empty());
    ASSERT_FALSE(ServerManager::AvailableBooks.empty());
    // Holding a shared pointer keeps the bundle object alive whatever clearing does to the book
    // list, so isOpen can still be asked afterwards.
    std::shared_ptr<engine::Bundle> preview = ServerManager::AvailableBooks.front().PreviewInfo.PreviewBundle;
    ASSERT_TRUE(preview && preview->isOpen());

    SettingsPopUp* popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(run->tap(popUp->clearCacheButton->object()));
    InfoPopUpHandler* done = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] { return (done = InfoWith(*run, Localiz::G("SettingsClearCacheSuccess"))) != nullptr; }, 5));

    EXPECT_TRUE(std::filesystem::exists(files)) << "the folder is made again";
    EXPECT_TRUE(std::filesystem::is_empty(files));
    EXPECT_FALSE(preview->isOpen()) << "every bundle is unloaded";
    EXPECT_EQ(run->settings().getString(SaveLoadSystem::PrefsName), save) << "the save is untouched";
    EXPECT_TRUE(std::filesystem::exists(world.settingsFile()));
    EXPECT_FALSE(run->find("ContinueReading")) << "the continue-reading button is switched off";

    // The quit is checked on both sides of the press: clearing alone must not end the game,
    // closing the message must.
    EXPECT_FALSE(run->quitRequested());
    Press(*run, *done, 0);
    EXPECT_TRUE(run->quitRequested()) << "closing the message quits";
}

TEST_F(Settings, ACacheThatCannotBeClearedSaysSoAndStillQuitsWithTheSaveKept) {
    auto run = AtHome();
    const std::filesystem::path files = world.folder() / "files";
    std::filesystem::remove_all(files);
    // A plain file takes the folder's name, so clearing it as a folder fails. The unnamed stream
    // is closed at the end of the statement, which puts the file on disk before the button is
    // tapped.
    std::ofstream(files) << "a file where the folder should be";
    const std::string save = run->settings().getString(SaveLoadSystem::PrefsName);

    SettingsPopUp* popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(run->tap(popUp->clearCacheButton->object()));
    InfoPopUpHandler* failed = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] { return (failed = InfoWith(*run, Localiz::G("SettingsClearCacheError"))) != nullptr; }, 5));
    EXPECT_EQ(failed->config().title, Localiz::G("Warning"));
    EXPECT_FALSE(InfoWith(*run, Localiz::G("SettingsClearCacheSuccess")));
    EXPECT_EQ(run->settings().getString(SaveLoadSystem::PrefsName), save);
    Press(*run, *failed, 0);
    EXPECT_TRUE(run->quitRequested());
}

TEST_F(Settings, ResetOfflineShowsTheConnectionMessageAndKeepsTheProgress) {
    auto run = AtHome();
    const nlohmann::json before = StoredSave(*run);
    ASSERT_FALSE(before["Books"].empty());
    SettingsPopUp* popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    // The connection is cut only now, because the start-up in AtHome needs it.
    world.setReachable(false);
    ASSERT_TRUE(run->tap(popUp->resetProgressButton->object()));
    InfoPopUpHandler* offline = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] { return (offline = InfoWith(*run, Localiz::G("NoConnectionText"))) != nullptr; }, 10));
    EXPECT_EQ(offline->config().title, Localiz::G("NoConnectionTitle"));
    EXPECT_FALSE(InfoWith(*run, Localiz::G("SettingsClearProgressQuestion"))) << "nothing is asked";
    // Both copies are compared, the stored one here and the one in memory next, since a reset in
    // memory alone would reach the store with the next save.
    EXPECT_EQ(StoredSave(*run)["Books"], before["Books"]);
    EXPECT_FALSE(SLS::Instance()->Data.Books.empty());
}

TEST_F(Settings, ResetAsksNoBeforeYesAndOnceConfirmedStartsEveryBookOverKeepingBalancesAndConsent) {
    auto run = AtHome();
    SaveLoadSystem& sls = *SLS::Instance();
    // The balances are copied as numbers because sls refers to the live object and would show the
    // values after the reset.
    const int hearts = sls.Hearts, tickets = sls.Tickets;
    ASSERT_FALSE(sls.Data.Books.empty());
    ASSERT_TRUE(run->find("ContinueReading"));

    // Brings up the reset question and returns it, or null on failure. It serves both rounds, so
    // it uses a settings pop-up that is still active and opens one only when there is none.
    auto ask = [&]() -> InfoPopUpHandler* {
        SettingsPopUp* popUp = FindActive<SettingsPopUp>(*run);
        if (!popUp) popUp = Open(*run);
        EXPECT_NE(popUp, nullptr);
        if (!popUp) return nullptr;
        run->tap(popUp->resetProgressButton->object());
        InfoPopUpHandler* question = nullptr;
        EXPECT_TRUE(run->runUntil(
            [&] {
                return (question = InfoWith(*run, Localiz::G("SettingsClearProgressQuestion"))) != nullptr;
            },
            10));
        run->run(1);
        return question;
    };
    InfoPopUpHandler* question = ask();
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(question->config().buttonTemplateConfig.size(), 2u);
    EXPECT_EQ(question->config().buttonTemplateConfig[0].actionName, Localiz::G("AskWindowNoButton"));
    EXPECT_EQ(question->config().buttonTemplateConfig[1].actionName, Localiz::G("AskWindowYesButton"));

    Press(*run, *question, 0); // No
    run->run(1);
    EXPECT_FALSE(sls.Data.Books.empty()) << "declined: nothing changes";
    EXPECT_FALSE(InfoWith(*run, Localiz::G("SettingsClearProgressResult")));

    // The first question is closed by now and its pointer must not be used again, so a new one is
    // fetched.
    question = ask();
    ASSERT_NE(question, nullptr);
    Press(*run, *question, 1); // Yes
    ASSERT_TRUE(run->runUntil(
        [&] { return InfoWith(*run, Localiz::G("SettingsClearProgressResult")) != nullptr; }, 10));
    const nlohmann::json stored = StoredSave(*run);
    EXPECT_TRUE(stored["Books"].empty()) << "every book back to its start";
    EXPECT_TRUE(stored["Stats"]["OpenedBooks"].empty());
    EXPECT_EQ(sls.Hearts, hearts);
    EXPECT_EQ(sls.Tickets, tickets);
    EXPECT_EQ(stored["Currencies"]["Hearts"], hearts);
    EXPECT_EQ(run->settings().getInt("ShowPolicyNew", 0), 1) << "the consent is kept";
    EXPECT_EQ(run->settings().getInt("GDPRAccepted", 0), 1);
    run->run(3);
    EXPECT_FALSE(run->find("ContinueReading")) << "no opened book remains";
    engine::Object* shelves = UIManager::Instance()->homeBookModulesParent.get();
    ASSERT_NE(shelves, nullptr);
    EXPECT_GT(shelves->childCount(), 0u) << "the shelves are installed again";
}

TEST_F(Settings, TheIdLabelShowsTheStoredPlayerId) {
    auto run = AtHome();
    // The id is stored before the pop-up opens, so the label has it to show: "g_123123123" becomes
    // "Id: g_123123123".
    run->settings().setString("userID", "g_123123123");
    SettingsPopUp* popUp = Open(*run);
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->id->text(), "Id: g_123123123");
}

} // namespace
} // namespace e2e
