// A new player's tour of the whole game, as a player taps: the first book read to the end of
// its first chapter and on into the second, then back home, and every screen of the home
// opened and left by its visible way back. Each tap lands at the screen position of what
// is drawn on top. The screens are written as PNGs for a look.
#include "GamePlayer.h"

#include "chat/ModuleC.h"
#include "chat/MyLibrary.h"
#include "economy/CalendarHandler.h"
#include "economy/CollectionCardPage.h"
#include "economy/SlotsManager.h"
#include "economy/StoreHandler.h"
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/SaveLoadSystem.h"
#include "home/CoverBookHandler.h"
#include "home/FirstStoryHandler.h"
#include "home/PreviewBookHandler.h"
#include "reading/EndChapterHandler.h"
#include "story/ServerManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace e2e {
namespace {

int Tickets() { return SaveLoadSystem::Instance->Tickets; }
int ChapterPrice() { return ServerManager::JsonData.valuesBox.chapterCostInTickets; }

// The first line of ForestTale's second chapter.
std::string SecondChapterLine(const std::string& language) {
    return language == "Russian" ? "Тише! Слышишь?" : "Quiet! Do you hear it?";
}

// The texts of the interface table's English column that its Russian column words
// otherwise: seen in a Russian game, they are untranslated.
std::set<std::string> EnglishOnlyTexts() {
    std::ifstream in(std::string(STORIES_SOURCE_DIR) + "/resources/localisation/LocalizTable.json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    std::set<std::string> out;
    if (table.is_discarded()) return out;
    for (const nlohmann::json& entry : table.value("dataArray", nlohmann::json::array())) {
        const std::string english = entry.value("english", ""), russian = entry.value("russian", "");
        if (!english.empty() && english != russian) out.insert(english);
    }
    return out;
}

GameSettings InLanguage(GameWorld& world, const std::string& language) {
    GameSettings settings = world.defaults();
    settings.Set("systemLanguage", language);
    return settings;
}

// A new player's first run up to the first book: the start-up's messages are closed and the
// book is picked from the first-story chooser when there is one. The day's gift of the
// bonus calendar never comes over any of it.
void OpenFirstBook(Player& player, bool shoot) {
    GameRun& run = *player.run;
    for (int step = 0; step < 10 && !::testing::Test::HasFatalFailure(); ++step) {
        ASSERT_TRUE(run.runUntil(
            [&] {
                return run.openBook() || player.shown<CalendarHandler>() || player.shown<InfoPopUpHandler>() ||
                       player.shown<FirstStoryHandler>();
            },
            120));
        run.run(2);
        ASSERT_EQ(player.shown<CalendarHandler>(), nullptr) << "the day's gift waits for the home";
        if (run.openBook()) {
            run.run(10);
            EXPECT_EQ(player.shown<CalendarHandler>(), nullptr) << "the day's gift waits for the home";
            return;
        }
        if (player.shown<InfoPopUpHandler>()) {
            player.closeMessage(shoot ? "start_message" : "");
        } else if (player.shown<FirstStoryHandler>()) {
            if (shoot) player.shoot("first_story");
            CoverBookHandler* cover = player.cover("ForestTale");
            ASSERT_NE(cover, nullptr);
            player.tap(&cover->object());
        }
    }
    ASSERT_TRUE(run.openBook().has_value());
}

// Back on the home after the first book, the day's gift opens; its close button takes it
// and the credit's message is closed by its button.
void TakeTheDaysGift(Player& player, bool shoot) {
    GameRun& run = *player.run;
    ASSERT_TRUE(run.runUntil([&] { return player.shown<CalendarHandler>() != nullptr; }, 5))
        << "the day's gift on the home";
    run.run(2);
    if (shoot) player.shoot("calendar");
    player.tap(&player.shown<CalendarHandler>()->close->object());
    player.closeMessage(shoot ? "calendar_credited" : "");
    ASSERT_TRUE(run.runUntil([&] { return !player.onScreen<CalendarHandler>(); }, 5)) << "calendar left";
}

void ReadFirstChapter(Player& player, bool shoot) {
    OpenFirstBook(player, shoot);
    if (::testing::Test::HasFatalFailure()) return;
    player.readUntil([&] { return player.endPage() != nullptr; });
    player.run->run(2);
}

class Tour : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        world.storeConsent();
        run = std::make_unique<GameRun>(world, InLanguage(world, language()));
        player = std::make_unique<Player>(*run, std::string("tour_") + language());
        if (language() == "Russian") {
            player->unwantedTexts = EnglishOnlyTexts();
            ASSERT_FALSE(player->unwantedTexts.empty()) << "the interface table";
        }
    }
    std::string language() const { return GetParam(); }

    GameWorld world;
    std::unique_ptr<GameRun> run;
    std::unique_ptr<Player> player;
};

TEST_P(Tour, ReadsOnIntoTheSecondChapterAndVisitsEveryScreen) {
    ReadFirstChapter(*player, true);
    if (HasFatalFailure()) return;
    const int ticketsAtChapterEnd = Tickets();
    player->shoot("end_of_chapter");
    player->tap(&player->endPage()->continueButton->object());
    // Chapter 2 opens where chapter 1 ended; its first lines are read.
    ASSERT_TRUE(run->runUntil([&] { return !player->endPage() && run->showsText(SecondChapterLine(language())); }, 30))
        << "the second chapter's first line";
    run->run(2);
    player->shoot("chapter_2");
    ASSERT_GT(ChapterPrice(), 0);
    EXPECT_EQ(Tickets(), ticketsAtChapterEnd - ChapterPrice());
    player->readUntil([&] { return run->showsText(language() == "Russian" ? "двуногий" : "two-legs"); });
    player->shoot("chapter_2_lines");

    // Back to the home by the reading screen's own way back.
    player->tap(run->find("HomeButton"));
    ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 5)) << "the home after the book";
    TakeTheDaysGift(*player, true);
    if (HasFatalFailure()) return;
    run->run(2);
    player->shoot("home");
    const int ticketsAtHome = Tickets();

    // The book preview, left by its close button.
    player->tap(&player->cover("ForestTale")->object());
    ASSERT_TRUE(run->runUntil([&] { return player->shown<PreviewBookHandler>() != nullptr; }, 5));
    run->run(2);
    player->shoot("preview");
    player->tap(player->closeButton(player->shown<PreviewBookHandler>()->object()));
    EXPECT_TRUE(run->runUntil([&] { return !player->onScreen<PreviewBookHandler>(); }, 5)) << "preview left";

    // The store, left by its close button.
    player->tap(run->find("StoreButton"));
    ASSERT_TRUE(run->runUntil([&] { return player->shownPage<StoreHandler>() != nullptr; }, 5));
    run->run(2);
    player->shoot("store");
    player->tap(player->closeButton(player->shownPage<StoreHandler>()->object()));
    EXPECT_TRUE(run->runUntil([&] { return !player->onScreen<StoreHandler>(); }, 5)) << "store left";

    // The slot machine, left by the bottom bar's Back.
    player->tap(run->find("SlotsButton"));
    ASSERT_TRUE(run->runUntil([&] { return player->shownPage<SlotsManager>() != nullptr; }, 5));
    run->run(3);
    player->shoot("slots");
    player->tap(run->find("BackButton"));
    EXPECT_TRUE(run->runUntil([&] { return !player->onScreen<SlotsManager>(); }, 5)) << "slots left";

    // The card collection, left by the back key.
    player->tap(run->find("CardsButton"));
    ASSERT_TRUE(run->runUntil([&] { return player->shownPage<CollectionCardPage>() != nullptr; }, 5));
    run->run(3);
    player->shoot("cards");
    run->pressEscape();
    EXPECT_TRUE(run->runUntil([&] { return !player->onScreen<CollectionCardPage>(); }, 5)) << "cards left";

    // The chat library. Reading it takes an author's account, whose making is not built
    // here: the player is one already.
    ASSERT_NE(ModuleC::Instance.get(), nullptr);
    ModuleC::Instance->Data->isAuthor = true;
    player->tap(run->find("Library"));
    ASSERT_TRUE(run->runUntil([&] { return player->shown<MyLibrary>() != nullptr; }, 10));
    run->run(2);
    player->shoot("chat_library");
    player->tap(player->closeButton(player->shown<MyLibrary>()->object()));
    EXPECT_TRUE(run->runUntil([&] { return !player->onScreen<MyLibrary>(); }, 5)) << "library left";

    ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 5));
    run->run(1);
    player->shoot("home_at_the_end");
    EXPECT_EQ(Tickets(), ticketsAtHome) << "nothing on the way round spends tickets";
    for (const std::string& seen : player->unwantedSeen) ADD_FAILURE() << "untranslated on " << seen;
}

INSTANTIATE_TEST_SUITE_P(Languages, Tour, ::testing::Values("English", "Russian"));

// Leaving at the end of chapter 1 and coming back by the home's continue-reading button or
// the preview's next-chapter button, in the same run or after the game was started again,
// opens chapter 2 for one chapter's tickets.
enum class Entry { ContinueReading, PreviewNextChapter };

class NextChapter : public ::testing::TestWithParam<std::tuple<Entry, bool>> {};

TEST_P(NextChapter, FromTheHomeOpensTheSecondChapter) {
    const auto [entry, relaunch] = GetParam();
    GameWorld world;
    world.storeConsent();
    auto run = std::make_unique<GameRun>(world, world.defaults());
    Player player(*run, "next_chapter");
    ReadFirstChapter(player, false);
    if (HasFatalFailure()) return;
    player.tap(&player.endPage()->exitButton->object());
    ASSERT_TRUE(run->runUntil([&] { return run->atHome() && !player.endPage(); }, 10));
    TakeTheDaysGift(player, false);
    if (HasFatalFailure()) return;
    if (relaunch) {
        run.reset();
        run = std::make_unique<GameRun>(world, world.defaults());
        player.run = run.get();
        ASSERT_TRUE(run->runUntil([&] { return run->atHome(); }, 120));
        // The calendar has nothing more to give today.
        ASSERT_EQ(player.shown<CalendarHandler>(), nullptr);
    }
    run->run(3);
    const int tickets = Tickets();
    if (entry == Entry::ContinueReading) {
        player.tap(run->find("ContinueReading"));
    } else {
        CoverBookHandler* cover = player.cover("ForestTale");
        ASSERT_NE(cover, nullptr);
        player.tap(&cover->object());
        ASSERT_TRUE(run->runUntil([&] { return player.shown<PreviewBookHandler>() != nullptr; }, 5));
        run->run(1);
        ButtonTemplateHandler* next = player.previewButton(Localiz::G("NextChapter"));
        ASSERT_NE(next, nullptr) << "the preview's next-chapter button";
        player.tap(&next->object());
    }
    ASSERT_TRUE(run->runUntil([&] { return run->openBook() && run->showsText(SecondChapterLine("English")); }, 30))
        << "the second chapter's first line";
    EXPECT_EQ(Tickets(), tickets - ChapterPrice());
}

INSTANTIATE_TEST_SUITE_P(Entries, NextChapter,
                         ::testing::Combine(::testing::Values(Entry::ContinueReading, Entry::PreviewNextChapter),
                                            ::testing::Bool()));

} // namespace
} // namespace e2e
