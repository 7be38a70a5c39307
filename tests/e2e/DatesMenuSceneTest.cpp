// The dates menu in its own scene, as the app's --scene option loads it, used by taps at the
// screen position of its toggles, buttons and tiles: page switching, pages left empty until
// the gate flag opens, the fixed packs, the gift calendar counting down on a manual clock,
// and the date preview whose button only shows a waiting pop-up.
#include "GameHarness.h"

#include "engine/base/DateTime.h"
#include "engine/content/Bundle.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "foundation/WaitingPopUpHandler.h"
#include "home/CalendarGiftsPanel.h"
#include "home/DateInfoPanel.h"
#include "home/DatePreviewPopUp.h"
#include "home/SettingsPopUp.h"
#include "home/StorePack.h"
#include "home/UIMenuManager.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// The menu's clock: Christmas Eve, 21:00, in a zone at UTC.
const engine::DateTime Evening(2024, 12, 24, 21, 0, 0, 0, engine::DateTimeKind::Utc);

// Gives each test a fresh world and the dates scene on a clock that moves when the test advances
// it. The catalogue, the gate flag and the time source are global, so they are put back after each
// test to keep one from leaking into the next.
class DatesMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        // The manual clock goes in before the game is built, so the scene reads the fixed evening
        // from its first frame. The source it replaces is kept for TearDown.
        previous = engine::setTimeSource(&clock);
        UIMenuManager::HasAllBookInfoBeenRecieved = false;
        run = std::make_unique<GameRun>(world, world.defaults(), "dates");
        ASSERT_TRUE(run->runUntil([] { return UIMenuManager::Existing() != nullptr; }, 5));
        run->run(1);
    }
    void TearDown() override {
        // The game goes first, while the clock it reads is still installed. The old time source
        // must be back before the fixture is destroyed, since the manual clock is one of its
        // members.
        run.reset();
        UIMenuManager::HasAllBookInfoBeenRecieved = false;
        ServerManager::ResetCatalogue();
        engine::setTimeSource(previous);
    }

    // Looks the menu up on every call, because a test may rebuild the game and with it the menu.
    // Valid once SetUp's wait has seen that a menu exists.
    UIMenuManager& Menu() { return *UIMenuManager::Existing(); }
    // Asks for the active state in the hierarchy, so a page under a hidden parent counts as not
    // shown, and so does a name that is not found.
    bool Shown(const char* page) {
        engine::Object* o = run->find(page);
        return o && o->activeInHierarchy();
    }
    // Taps and waits until that page alone shows.
    void Select(const char* control, const char* page) {
        ASSERT_TRUE(run->tap(control)) << control;
        ASSERT_TRUE(run->runUntil(
            [&] {
                // Adds the three flags as numbers. While a switch has both the old and the new
                // page active the sum is 2 and the wait goes on, so a passing state is not taken
                // for the result.
                int shown = Shown("DatesPage") + Shown("StorePage") + Shown("CalendarPage");
                return shown == 1 && Shown(page);
            },
            5))
            << page;
        run->run(0.5);
    }
    // Destroyed children can stay under their parent for a while, so those pending destruction are
    // left out; otherwise an emptied page would still seem to have tiles. Children without the
    // component are skipped and a null parent gives an empty list. The pointers are plain ones and
    // must not be used after the page has dropped its tiles.
    template <class T> std::vector<T*> Tiles(engine::Ref<engine::Object>& parent) {
        std::vector<T*> out;
        for (size_t i = 0; parent && i < parent->childCount(); ++i)
            if (engine::Object* child = parent->child(i); !child->isPendingDestroy())
                if (T* tile = child->getComponent<T>()) out.push_back(tile);
        return out;
    }
    // A label that is not set reads as empty text, so callers can compare without a null check.
    static std::string TextOf(const engine::Ref<engine::TextElement>& t) { return t ? t->text() : ""; }

    // The eight date stories as catalogue entries, each with a preview bundle holding a cover
    // (the sample book's), its name and its description.
    void CatalogueDates() {
        const std::string cover = SampleCover();
        for (int i = 0; i < DateIDCount; ++i) {
            AvailableBookInfo book;
            book.UID = ToString(static_cast<DateID>(i));
            book.PreviewInfo = BookPreviewInfo(book.UID);
            book.PreviewInfo.BookLanguageName = "English";
            ServerManager::AvailableBooks.push_back(book);
        }
        for (AvailableBookInfo& book : ServerManager::AvailableBooks) {
            // Drops the six characters of the "Dates_" prefix: "Dates_Rose" becomes "Rose", the
            // title the tile is later expected to show.
            const std::string name = book.UID.substr(6);
            book.PreviewInfo.PreviewBundle =
                PreviewBundle(book.UID, cover, name, "An evening with " + name + " under the stars.");
        }
    }
    // Writes a real zip into the world's folder and opens it through the engine's own loader, so
    // the menu reads these previews by the normal bundle path. Returns null, with the test marked
    // as failed, if the bundle cannot be opened.
    std::shared_ptr<engine::Bundle> PreviewBundle(const std::string& id, const std::string& cover,
                                                  const std::string& name, const std::string& description) {
        const std::string root = "Assets/Bundles/" + id + "/Preview/";
        nlohmann::json manifest = {{"assets", nlohmann::json::array()}};
        std::vector<std::pair<std::string, std::string>> files;
        // Records an asset in the manifest and in the file list together, so the two cannot drift
        // apart.
        auto add = [&](const std::string& path, const std::string& asset, const std::string& kind,
                       std::string bytes) {
            manifest["assets"].push_back({{"path", path}, {"name", asset}, {"kind", kind}});
            files.emplace_back(path, std::move(bytes));
        };
        add(root + "Covers/Russian/PreviewCover.png", "PreviewCover", "sprite", cover);
        add(root + "Strings/English.json", "English", "text",
            nlohmann::json{{"Data", {{"BookName", name}, {"BookDescription", description}}}}.dump());
        // Added last and directly to the file list: by now the manifest names both assets, and it
        // does not list itself.
        files.emplace_back("manifest.json", manifest.dump());
        const std::string file = (world.folder() / (id + "_preview.zip")).string();
        int error = 0;
        // Truncating replaces an archive of the same name. The test over both languages fills the
        // catalogue twice in one world and so writes each file again.
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(archive, nullptr);
        // libzip does not copy these buffers; with a last argument of 0 it leaves them to the
        // caller and reads them when the archive is closed. The file list must therefore stay
        // alive and unchanged until zip_close has returned.
        for (const auto& [path, bytes] : files)
            zip_file_add(archive, path.c_str(), zip_source_buffer(archive, bytes.data(), bytes.size(), 0),
                         ZIP_FL_OVERWRITE);
        EXPECT_EQ(zip_close(archive), 0);
        auto bundle = engine::Bundle::openFile(file);
        EXPECT_TRUE(bundle.ok()) << (bundle.ok() ? "" : bundle.error());
        return bundle.ok() ? *bundle : nullptr;
    }
    // The preview cover of a sample book, as the build packs it.
    static std::string SampleCover() {
        // Takes the cover from the built sample content, so that bundle has to exist in the build
        // folder. An unopened bundle or an absent cover gives an empty string.
        auto bundle = engine::Bundle::openFile(
            std::string(STORIES_BINARY_DIR) + "/content/server/bundles/android/riverrun/riverrun_preview_v1");
        if (!bundle.ok()) return {};
        for (const engine::AssetInfo& asset : (*bundle)->assets())
            if (asset.name == "PreviewCover")
                if (auto bytes = (*bundle)->read(asset); bytes.ok())
                    return std::string(bytes->begin(), bytes->end());
        return {};
    }

    // Declared ahead of the game so that it is destroyed after it: members go in reverse order,
    // and the game reads this clock for as long as it lives.
    engine::ManualTimeSource clock{Evening};
    engine::TimeSource* previous = nullptr;
    GameWorld world;
    std::unique_ptr<GameRun> run;
};

TEST_F(DatesMenu, BottomTogglesSwitchPagesAndTheTopBarStoreButtonGoesThroughItsToggle) {
    EXPECT_TRUE(Shown("DatesPage")) << "the start page";
    EXPECT_FALSE(Shown("StorePage"));
    Select("StoreToggle", "StorePage");
    Select("CalendarToggle", "CalendarPage");
    Select("DatesToggle", "DatesPage");
    Select("StoreButton", "StorePage");
    engine::Object* storeToggle = run->find("StoreToggle");
    // The top bar's button was tapped last, not the toggle. The toggle being on, and the dates
    // toggle off, shows that the button switched pages by way of it.
    ASSERT_NE(storeToggle, nullptr);
    EXPECT_TRUE(storeToggle->getComponent<engine::Toggle>()->isOn());
    EXPECT_FALSE(run->find("DatesToggle")->getComponent<engine::Toggle>()->isOn());
    // Five entries are expected: the start page, then one for each of the four selections above.
    // Pages visited twice appear twice.
    std::vector<UIUnitsNames> trace;
    for (const engine::Ref<Page>& page : Menu().pageTrasingList)
        trace.push_back(page->unitName);
    EXPECT_EQ(trace,
              (std::vector<UIUnitsNames>{UIUnitsNames::Home, UIUnitsNames::Store, UIUnitsNames::Calendar,
                                         UIUnitsNames::Home, UIUnitsNames::Store}))
        << "every selection is kept";
}

TEST_F(DatesMenu, TheTopBarSettingsButtonOpensTheSettingsPopUpWithNoPlayerIdToShow) {
    ASSERT_TRUE(run->tap("SettingButton"));
    SettingsPopUp* settings = nullptr;
    ASSERT_TRUE(run->runUntil(
        [&] { return (settings = Menu().popUpParent->getComponentInChildren<SettingsPopUp>()) != nullptr; },
        5));
    run->run(1);
    EXPECT_EQ(TextOf(settings->id), "") << "no player id here: the label stays empty";
    // The reference reads as empty once the pop-up is destroyed, which is how the closing is
    // noticed; the plain pointer would give no sign of it.
    engine::Ref<SettingsPopUp> open(settings);
    ASSERT_TRUE(run->tap(settings->close->object()));
    EXPECT_TRUE(run->runUntil([&] { return !open; }, 5));
    EXPECT_TRUE(Shown("DatesPage"));
}

TEST_F(DatesMenu, PagesStayEmptyUntilTheGateOpensThenFillAsTheyShowAndEmptyAsTheyHide) {
    // The catalogue is complete before the pages are visited, so the closed gate is what keeps
    // them empty in the first half.
    CatalogueDates();
    Select("StoreToggle", "StorePage");
    Select("CalendarToggle", "CalendarPage");
    Select("DatesToggle", "DatesPage");
    run->run(2);
    EXPECT_TRUE(Tiles<DateInfoPanel>(Menu().datePanelsParent).empty());
    EXPECT_TRUE(Tiles<StorePack>(Menu().storePacksParent).empty());
    EXPECT_TRUE(Tiles<CalendarGiftsPanel>(Menu().calendarParent).empty());

    // Opens the gate while the dates page is showing. Its tiles are expected without another
    // selection; the store fills when it is next selected.
    UIMenuManager::GetAllDatesInfo();
    run->run(0.2);
    std::vector<DateInfoPanel*> dates = Tiles<DateInfoPanel>(Menu().datePanelsParent);
    ASSERT_EQ(dates.size(), 8u) << "one tile per date";
    for (size_t i = 0; i < dates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dates[i]->dateID, static_cast<DateID>(i));
        const size_t backing = i == 0 ? 1 : 0; // only the first takes the other backings
        EXPECT_EQ(dates[i]->titleBG->spriteRef().path, dates[i]->titleSprites[backing].path);
        EXPECT_EQ(dates[i]->descriptionBG->spriteRef().path, dates[i]->descriptionBGSprites[backing].path);
        EXPECT_NE(dates[i]->bg->spriteRef().path.find(ToString(static_cast<DateID>(i)) + "_2"),
                  std::string::npos);
    }
    EXPECT_EQ(TextOf(dates[1]->title), "Rose");

    Select("StoreToggle", "StorePage");
    EXPECT_TRUE(Tiles<DateInfoPanel>(Menu().datePanelsParent).empty()) << "a hidden page loses its tiles";
    std::vector<StorePack*> packs = Tiles<StorePack>(Menu().storePacksParent);
    ASSERT_EQ(packs.size(), 6u);
    const std::vector<const char*> ribbons = {"", "Blue", "Pink", "Red", "", ""};
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(i);
        // Prices and amounts follow from the index: the first pack shows 5$ and 50, the last, at
        // index 5, shows 30$ and 100. The pictures are numbered from 1, so they run from ruby.1 to
        // ruby.6.
        EXPECT_EQ(TextOf(packs[i]->priseText), std::to_string(5 * i + 5) + "$");
        EXPECT_EQ(TextOf(packs[i]->valueText), std::to_string(10 * i + 50));
        EXPECT_EQ(packs[i]->packImage->spriteRef().path, "ruby." + std::to_string(i + 1));
        const bool ribbon = *ribbons[i] != 0;
        EXPECT_EQ(packs[i]->ribbonImage->object().activeSelf(), ribbon);
        if (ribbon) {
            EXPECT_EQ(packs[i]->ribbonImage->spriteRef().path, ribbons[i]);
            EXPECT_EQ(TextOf(packs[i]->ribbonText), "Action!");
        }
    }
    // A pack sells nothing: a tap on it leaves the menu as it is.
    ASSERT_TRUE(run->tap(packs[0]->object()));
    run->run(1);
    EXPECT_TRUE(Shown("StorePage"));
    EXPECT_EQ(Tiles<StorePack>(Menu().storePacksParent).size(), 6u);
}

TEST_F(DatesMenu, GiftDaysThreeDaysAfterRegisteringAndTheirCountdownsOnTheManualClock) {
    // The rest of the test builds on this value: with registration three days back, today is day
    // 4, days 1 to 3 are past and day 5 begins at the coming midnight.
    ASSERT_EQ(Menu().dayRegister, -3) << "the scene registers the calendar three days ago";
    UIMenuManager::GetAllDatesInfo();
    Select("CalendarToggle", "CalendarPage");
    std::vector<CalendarGiftsPanel*> days = Tiles<CalendarGiftsPanel>(Menu().calendarParent);
    ASSERT_EQ(days.size(), 6u) << "day 7 has no tile";
    // Takes the day as the player counts it, from 1, and maps it to the list's index from 0.
    auto timer = [&](size_t day) { return days[day - 1]->timerTMP; };
    for (size_t day = 1; day <= 6; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(TextOf(days[day - 1]->dayNumberTMP), std::to_string(day) + " Day!");
        EXPECT_EQ(TextOf(days[day - 1]->giftValueTMP),
                  std::to_string(CalendarGiftsPanel::gifts[day - 1].giftValue));
        EXPECT_EQ(days[day - 1]->recievedGiftImage->object().activeSelf(), day <= 3)
            << "days 1-3 are received";
        // Day 4 has neither a received mark nor a countdown; the two conditions leave it out from
        // both sides.
        EXPECT_EQ(timer(day)->object().activeInHierarchy(), day >= 5) << "day 4 is today's gift";
    }
    // Three hours to midnight, and a day more to the one after.
    EXPECT_EQ(TextOf(timer(5)), "3:00:00");
    // From 21:00 to the second midnight is 27 hours, shown as one day and 3 hours. The day part
    // appears when there is a full day, and the hours are not padded, unlike the minutes and
    // seconds.
    EXPECT_EQ(TextOf(timer(6)), "1:3:00:00");
    // Running the game does not move the manual clock, so exact texts can be compared. The clock
    // now stands at 22:01, which leaves 1:59:00; the short run lets the labels refresh.
    clock.advance(engine::TimeSpan::fromMinutes(61));
    run->run(0.1);
    EXPECT_EQ(TextOf(timer(5)), "1:59:00");
    // Now 00:01 on the 25th. Day 5 has begun and loses its countdown, while day 6 is 23:59:00 away
    // and no longer shows a day part.
    clock.advance(engine::TimeSpan::fromHours(2));
    run->run(0.1);
    EXPECT_FALSE(timer(5)->object().activeInHierarchy()) << "its day has come";
    EXPECT_TRUE(timer(6)->object().activeInHierarchy());
    EXPECT_EQ(TextOf(timer(6)), "23:59:00");
}

TEST_F(DatesMenu, ThePreviewShowsTheDateAndItsButtonOnlyClosesItAndShowsTheWaitingPopUp) {
    // Writes paused progress for one date through a save system of the test's own, on the settings
    // the game uses. It is stored before the tiles exist, so it is in place when a preview is
    // opened.
    SaveLoadSystem save(run->settings(), SaveSystemLinks{});
    save.Init();
    BookLoadData paused("Dates_Rose");
    paused.readingProgress = ReadingProgress::Pause;
    save.SetBookData("Dates_Rose", paused);
    CatalogueDates();
    UIMenuManager::GetAllDatesInfo();
    run->run(0.2);
    std::vector<DateInfoPanel*> dates = Tiles<DateInfoPanel>(Menu().datePanelsParent);
    ASSERT_EQ(dates.size(), 8u);

    struct Case {
        size_t tile;
        // Tile 1 is the date with the paused progress and offers to continue; tile 2 has no
        // progress stored by this test and offers to start.
        std::string caption;
    } cases[] = {{1, Localiz::G("PreBookContinueButton")}, {2, Localiz::G("dates_start_reading")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        ASSERT_TRUE(run->tap(dates[c.tile]->object()));
        DatePreviewPopUp* preview = nullptr;
        ASSERT_TRUE(run->runUntil(
            [&] {
                preview = Menu().popUpParent->getComponentInChildren<DatePreviewPopUp>();
                return preview != nullptr;
            },
            5));
        run->run(1);
        EXPECT_EQ(TextOf(preview->title), dates[c.tile]->bookInfo->UID.substr(6));
        EXPECT_EQ(TextOf(preview->btnText), c.caption);
        EXPECT_TRUE(preview->img->sprite());

        // Taken before the tap, because the pop-up is destroyed by it and the plain pointer must
        // not be used afterwards.
        engine::Ref<DatePreviewPopUp> open(preview);
        ASSERT_TRUE(run->tap(preview->btn->object()));
        ASSERT_TRUE(run->runUntil([&] { return !open; }, 5)) << "the button closes the preview";
        Page* waiting = Menu().GetPopUp(UIUnitsNames::Waiting);
        ASSERT_NE(waiting, nullptr) << "and shows the waiting pop-up";
        EXPECT_TRUE(Shown("DatesPage")) << "nothing is launched";
        // The wait ends on a tap.
        run->run(1);
        // The waiting pop-up has to be gone before the next case, whose first step is a tap on a
        // tile of the page beneath.
        ASSERT_TRUE(run->tap(waiting->object()));
        ASSERT_TRUE(run->runUntil([&] { return Menu().GetPopUp(UIUnitsNames::Waiting) == nullptr; }, 5));
    }
}

// Each page with its tiles, and the date preview, in both languages, written under the
// build's screenshots to be looked at; the page headings come from the localisation table.
TEST_F(DatesMenu, EveryPageDrawsWithItsTilesInBothLanguages) {
    for (const std::string language : {"English", "Russian"}) {
        SCOPED_TRACE(language);
        // The old game is destroyed before its successor is built. Assigning straight to the
        // pointer would construct the new one first and have two alive at once.
        run.reset();
        // The catalogue is global and CatalogueDates appends to it, so without this the second
        // language would begin with eight entries and end with sixteen.
        ServerManager::ResetCatalogue();
        GameSettings settings = world.defaults();
        settings.Set("systemLanguage", language);
        run = std::make_unique<GameRun>(world, settings, "dates");
        ASSERT_TRUE(run->runUntil([] { return UIMenuManager::Existing() != nullptr; }, 5));
        CatalogueDates();
        UIMenuManager::GetAllDatesInfo();
        run->run(1);
        // A prefix, not a folder: the page's name and the language are appended, giving for
        // example dates_store_English.png.
        const std::string shots = std::string(STORIES_BINARY_DIR) + "/screenshots/dates_";
        // The dates page comes last on purpose: a hidden page loses its tiles, and the preview
        // below is opened from one of them.
        struct Shot {
            const char *toggle, *page, *heading, *name;
        } pages[] = {{"StoreToggle", "StorePage", "DatesMenuStore", "store"},
                     {"CalendarToggle", "CalendarPage", "DatesMenuCalendar", "calendar"},
                     {"DatesToggle", "DatesPage", "DatesMenuDates", "dates"}};
        for (const Shot& p : pages) {
            Select(p.toggle, p.page);
            run->run(1);
            EXPECT_TRUE(run->showsText(Localiz::G(p.heading))) << p.page;
            EXPECT_TRUE(run->screenshot(shots + p.name + "_" + language + ".png"));
        }
        std::vector<DateInfoPanel*> dates = Tiles<DateInfoPanel>(Menu().datePanelsParent);
        ASSERT_FALSE(dates.empty());
        ASSERT_TRUE(run->tap(dates.front()->object()));
        ASSERT_TRUE(run->runUntil(
            [&] { return Menu().popUpParent->getComponentInChildren<DatePreviewPopUp>() != nullptr; }, 5));
        run->run(1);
        // This test stores no reading progress, so the first date's button is expected to offer a
        // start.
        EXPECT_TRUE(run->showsText(Localiz::G("dates_start_reading")));
        EXPECT_TRUE(run->screenshot(shots + "preview_" + language + ".png"));
    }
}

} // namespace
} // namespace e2e
