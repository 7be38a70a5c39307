// The end-of-chapter page: what filling it settles, its entrance, the next chapter for its
// ticket cost, the exit with its advert, the doubled bonus, and its template.
#include "tests/reading/EndChapterFixture.h"

#include "engine/content/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroups.h"

#include <gmock/gmock.h>

#include <optional>

namespace endpage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each row opens a new page over the same save, so the counters keep growing from row to row and
// are compared with a snapshot taken just before the page is filled. Filling happens inside open,
// which is why everything can be checked without stepping a frame.
TEST_F(EndChapterTest, FillingSettlesTheProgressTheStatisticsAndWhatIsOffered) {
    // The rows differ in what limits the reader. Chapter 3 is the last of 3 for a regular player,
    // so nothing is offered, but a VIP player has 4 and can continue. The end-of-book row stops at
    // chapter 2, below the available count, to show that the flag decides and not the chapter
    // number.
    struct Case {
        const char* name;
        int chapter;
        bool isEndBook;
        bool vip;
        ReadingProgress progress;
        bool offersNext;
        const char* title;
    } cases[] = {
        {"first chapter", 1, false, false, ReadingProgress::Pause, true, "Chapter 1 completed!"},
        {"last available chapter", 3, false, false, ReadingProgress::LastAvailableChapter, false,
         "Chapter 3 completed!"},
        {"a VIP player has one chapter more", 3, false, true, ReadingProgress::Pause, true,
         "Chapter 3 completed!"},
        {"end of the book", 2, true, false, ReadingProgress::Finished, false, "You have finished the story"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vip = c.vip;
        startChapter(c.chapter);
        // This has to be a copy: stats() returns a reference into the save, and a reference would
        // compare the new counters with themselves.
        const UserStats before = stats();
        const int passedBefore = services.passedStories;

        EndChapterHandler& page = open(c.isEndBook);

        EXPECT_EQ(record().StartedAndFinishedChapters[1], c.chapter);
        EXPECT_EQ(record().readingProgress, c.progress);
        EXPECT_EQ(record().IsFinished, c.isEndBook);
        EXPECT_THAT(text(page.titleEndTMP), HasSubstr(c.title));
        EXPECT_EQ(page.continueButton->object().activeSelf(), c.offersNext);
        if (c.offersNext) {
            EXPECT_EQ(text(page.continueButton->actionNameText), "Continue");
            EXPECT_EQ(text(page.continueButton->currencyValueText), "1");
        }
        EXPECT_EQ(text(page.exitButton->actionNameText), "Exit");
        EXPECT_FALSE(page.adButton->object().activeSelf());
        // The next chapter's description: the entry after the finished chapter.
        EXPECT_EQ(page.discriptionTMP->object().activeSelf(), !c.isEndBook);
        // The fixture's lookup returns the book and the entry name, so the text reveals which
        // entry was asked for: finishing chapter 1 gives "ForestTale BookChapter2". After the last
        // available chapter the description of chapter 4 is still shown, although Continue is
        // hidden.
        if (!c.isEndBook) {
            EXPECT_EQ(text(page.discriptionTMP), "ForestTale BookChapter" + std::to_string(c.chapter + 1));
        }

        EXPECT_EQ(stats().TotalChaptersCount, before.TotalChaptersCount + 1);
        EXPECT_EQ(stats().ChaptersFromAskRate, before.ChaptersFromAskRate + 1);
        EXPECT_EQ(stats().TotalStoriesCount, before.TotalStoriesCount + (c.isEndBook ? 1 : 0));
        EXPECT_EQ(services.passedStories, passedBefore + (c.isEndBook ? 1 : 0));
        ASSERT_EQ(stats().ReadingTrakerList.size(), before.ReadingTrakerList.size() + 1);
        EXPECT_EQ(std::get<0>(stats().ReadingTrakerList.back()), Book);
        EXPECT_EQ(std::get<1>(stats().ReadingTrakerList.back()), c.chapter);
        // The record is saved, not only changed in memory.
        EXPECT_THAT(settings.getString(SaveLoadSystem::PrefsName),
                    HasSubstr("\"readingProgress\":" + std::to_string(static_cast<int>(c.progress))));
        // The statistics are stored in the same string as the book record, so both are looked for
        // under one key.
        EXPECT_THAT(settings.getString(SaveLoadSystem::PrefsName),
                    HasSubstr("\"TotalStoriesCount\":" + std::to_string(stats().TotalStoriesCount)));
        // The page is removed before the next row opens its own, so pages do not pile up under the
        // pop-up parent.
        engine::destroy(page.object());
        step();
    }
}

// Plays the same chapter's page twice against one save. The first time the panels enter from the
// left edge side moving right, the second time the other way round.
TEST_F(EndChapterTest, PanelsSlideInOneAfterAnotherAndAReplayedChapterComesFromTheLeft) {
    struct Entrance {
        float buttonsStartX = 0;
        bool descriptionFirst = false;
    };
    // Steps until the buttons panel first becomes visible and notes its x on that very frame,
    // before the slide brings it to 0. If it does not appear within 60 frames, the defaults 0 and
    // false remain, and the strict comparisons with 0 below fail.
    auto enter = [&](EndChapterHandler& page) {
        Entrance seen;
        Page& description = *page.discriptionPage;
        Page& buttons = *page.buttonsPage;
        // Opening the page only starts the entrance routine, so both panels must still be hidden
        // here.
        EXPECT_FALSE(shown(&description.object()));
        EXPECT_FALSE(shown(&buttons.object()));
        for (int frame = 0; frame < 60 && !shown(&buttons.object()); ++frame) {
            step();
            if (shown(&buttons.object())) {
                seen.buttonsStartX = buttons.object().rect().anchoredPosition.x;
                seen.descriptionFirst = shown(&description.object());
            }
        }
        // Lets the buttons finish their slide, since the resting position is checked afterwards.
        step(30);
        return seen;
    };

    startChapter(2);
    EndChapterHandler& first = open(false);
    EXPECT_FALSE(first.isChapterReadBefore);
    const Entrance firstEntrance = enter(first);
    EXPECT_TRUE(firstEntrance.descriptionFirst);
    EXPECT_LT(firstEntrance.buttonsStartX, 0) << "enters moving right";
    EXPECT_EQ(first.buttonsPage->EntryDirection, DirectionEnum::RIGHT);
    for (Page* panel : {first.discriptionPage.get(), first.buttonsPage.get()}) {
        SCOPED_TRACE(panel->object().name());
        EXPECT_EQ(panel->object().rect().anchoredPosition, (engine::Vec2{0, 0}));
        // The panel's parent is a wrapper in the layout. It must take over the panel's height, or
        // the layout would reserve the wrong space for it.
        auto* box = panel->object().parent()->getComponent<engine::LayoutElement>();
        EXPECT_EQ(box->preferredHeight(), panel->GetRectSizes().y) << "the wrapper took the panel's size";
    }
    EXPECT_FALSE(shown(first.bonusPage->object().parent())) << "the bonus line is put away";
    engine::destroy(first.object());
    step();

    // This puts the started and finished pair back to {2, 1}, exactly as before the first page, so
    // the page has to recognise the repeat from something else that the save kept.
    startChapter(2); // the same chapter read again
    EndChapterHandler& second = open(false);
    EXPECT_TRUE(second.isChapterReadBefore);
    const Entrance secondEntrance = enter(second);
    EXPECT_GT(secondEntrance.buttonsStartX, 0) << "enters moving left";
    EXPECT_EQ(second.buttonsPage->EntryDirection, DirectionEnum::LEFT);
    int entries = 0;
    // Each comparison adds 0 or 1, so the sum counts the entries for chapter 2 of this book. A
    // replay is appended, not merged with the earlier entry.
    for (const ReadingTraker& entry : stats().ReadingTrakerList)
        entries += std::get<0>(entry) == Book && std::get<1>(entry) == 2;
    EXPECT_EQ(entries, 2) << "the tracker gains an entry each time";
}

// Follows Continue from an empty purse to a launch. The page only checks the balance and passes
// the price on; the recorder stores that price without applying it, so any change in tickets would
// have to come from the page.
TEST_F(EndChapterTest, ContinueWithoutTicketsOpensTheStoreAndTheLaunchCarriesOneTicket) {
    startChapter(1);
    // A Ref instead of a plain reference, because the page is destroyed during the test and the
    // last check asks whether it is gone.
    engine::Ref<EndChapterHandler> page = &open(false);
    step(40);
    ASSERT_EQ(page->chapterCostInTickets, 1);

    press(page->continueButton);
    // The balance is 0 and the chapter costs 1, so the press leads to the store and no launch is
    // made.
    EXPECT_THAT(storePopUps, ElementsAre(EShopSection::Tickets));
    EXPECT_TRUE(services.launches.empty());

    // A positive amount adds to the balance: 0 becomes 3. The launch below carries -1, a negative
    // amount for what is to be taken.
    save->UseCurrencies({{EShopSection::Tickets, 3}}); // bought in the store
    press(page->continueButton);
    EXPECT_THAT(services.launches, ElementsAre("ForestTale"));
    EXPECT_THAT(services.charges, ElementsAre(CurrencyChange{{EShopSection::Tickets, -1}}))
        << "the launch takes the ticket once its chapter has opened";
    EXPECT_EQ(save->Tickets, 3) << "nothing is taken by the page";

    home->OnEndSuccessfulLoadEvent.invoke(); // the chapter opened: the page goes
    EXPECT_EQ(save->Tickets, 3);
    // Hiding takes frames, and the page is destroyed only at its end.
    step(30);
    EXPECT_FALSE(page) << "destroyed once hidden";
}

// The catalogue bonus is 3 and the VIP factor 2, so the line reads 3 for a regular player and 6
// for a VIP.
TEST_F(EndChapterTest, TheBonusLineShowsTheCatalogueBonusTimesTheVipFactor) {
    for (bool isVip : {false, true}) {
        SCOPED_TRACE(isVip ? "VIP" : "regular");
        vip = isVip;
        startChapter(1);
        EndChapterHandler& page = open(false);
        EXPECT_EQ(text(page.bonusTMP), isVip ? "Chapter bonus: 6" : "Chapter bonus: 3");
        EXPECT_EQ(save->Hearts, 0) << "the page credits no bonus itself";
        engine::destroy(page.object());
        step();
    }
}

// Exit either skips the advert or waits for its callback. The fixture holds the callbacks back, so
// the test decides if and when an advert answers.
TEST_F(EndChapterTest, ExitLeavesAtOnceOrAfterTheInterstitialAnswers) {
    // adAnswer has three states. False and true both let the reader leave, so what counts is that
    // an answer arrives, not what it says. An empty value in a row that asks for an advert leaves
    // the callback uncalled, and the page stays.
    struct Case {
        const char* name;
        bool vip, noAds, skipAds;
        std::optional<bool> adAnswer; // none: the advert never answers (offline)
        bool asksAd, leaves;
    } cases[] = {
        {"VIP", true, false, false, std::nullopt, false, true},
        {"no-ads purchase", false, true, false, std::nullopt, false, true},
        {"catalogue skips adverts", false, false, true, std::nullopt, false, true},
        {"advert unavailable", false, false, false, false, true, true},
        {"advert watched", false, false, false, true, true, true},
        {"advert never answers", false, false, false, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row: the previous one may have ended in Home, which would let the
        // final state check pass without any exit.
        UIManager::Instance()->currentMenuState = MenuStates::OnReadingStories;
        vip = c.vip;
        // The save and the catalogue are shared by all rows, so both switches are written every
        // time, also when false, to undo the row before.
        save->Data.Stats->isNoAds = c.noAds;
        ServerManager::JsonData.valuesBox.toSkipWatchAds = c.skipAds;
        adCalls.clear();
        pendingAds.clear();
        startChapter(1);
        engine::Ref<EndChapterHandler> page = &open(false);
        step(40);

        press(page->exitButton);
        // Rows that skip the advert leave the list empty. The answers come after the press, as
        // they would from a real advert.
        if (c.adAnswer)
            for (auto& answer : pendingAds)
                answer(*c.adAnswer);
        step(30);

        // An assertion, because the lines below read the first element.
        ASSERT_EQ(adCalls.size(), c.asksAd ? 1u : 0u);
        if (c.asksAd) {
            EXPECT_EQ(adCalls[0].type, EndChapterHandler::AdType::Interstitial);
            EXPECT_EQ(adCalls[0].placement, EndChapterHandler::AdPlaycement::EndChapter);
        }
        // An empty Ref means the page was destroyed, which is how leaving shows here.
        EXPECT_EQ(!page, c.leaves);
        EXPECT_EQ(home->currentMenuState == MenuStates::Home, c.leaves);
        // A request without an answer must not lock the button: the second press makes a second
        // request. The page is still open, so it is removed by hand.
        if (!c.leaves) {
            press(page->exitButton);
            EXPECT_EQ(adCalls.size(), 2u) << "exit can be pressed again";
            engine::destroy(page->object());
            step();
        }
    }
}

// Covers both answers to the rewarded advert. On success the line goes from 3 to 6 but only 3
// hearts are credited, the added half; the base bonus is not paid by this page.
TEST_F(EndChapterTest, AWatchedRewardedAdvertDoublesTheBonusAndAFailedOneChangesNothing) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "failed");
        startChapter(1);
        EndChapterHandler& page = open(false);
        step(40);
        // Counted beforehand because only the growth matters: other messages may already be under
        // the pop-up parent.
        const size_t messagesBefore = messages().size();
        adCalls.clear();
        pendingAds.clear();

        // Called directly, since the page keeps its advert button hidden.
        page.OnClickedShowAdRewardVideoToDoubleBonus();
        ASSERT_EQ(adCalls.size(), 1u);
        EXPECT_EQ(adCalls[0].type, EndChapterHandler::AdType::Rewarded);
        pendingAds[0](watched);

        EXPECT_EQ(save->Hearts, watched ? 3 : 0);
        EXPECT_EQ(text(page.bonusTMP), watched ? "Chapter bonus: 6" : "Chapter bonus: 3");
        EXPECT_EQ(messages().size(), messagesBefore + (watched ? 1 : 0));
        if (watched) {
            EXPECT_EQ(text(messages().back()->messageTMP), "Your reward has been credited!");
            // The padding belongs to the layout group on the text's parent, and is checked only
            // after the bonus was doubled.
            auto* line = page.bonusTMP->object().parent()->getComponent<engine::HorizontalLayoutGroup>();
            EXPECT_EQ(line->padding().top, 25);
            EXPECT_EQ(line->padding().bottom, 25);
        }
        engine::destroy(page.object());
        step();
        // Puts the balance back to zero, so the expected amount is that of one pass alone.
        save->Hearts = 0;
    }
}

// Checks the template twice: parsed on its own, where unresolved content would show up as
// warnings, and then built as a live page, where every reference the handler uses must be bound.
TEST_F(EndChapterTest, ThePageTemplateBindsEveryPartAndOnlyAnEndChapterConfigFillsIt) {
    const engine::Resources& res = sourceResources();
    const engine::ResourceEntry* entry = nullptr;
    // The template is found by part of its path. If several match, the last one is taken; if none
    // does, the assertion below stops the test.
    for (const engine::ResourceEntry* e : res.all(engine::AssetKind::Template))
        if (e->info.path.find("QuorelleLoveStoriesPrefabs/EndChapterPage") != std::string::npos) entry = e;
    ASSERT_NE(entry, nullptr);
    auto data = res.readJson(*entry);
    ASSERT_TRUE(data) << data.error();
    auto parsed = engine::Template::fromJson(*data);
    ASSERT_TRUE(parsed) << parsed.error();
    // The first warning is read only when the check fails, so an empty list is not accessed.
    EXPECT_TRUE(parsed->warnings().empty()) << parsed->warnings().front();

    EndChapterHandler* page = EndChapterHandler::CreateEndChapter();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->object().parent(), home->popUpParent.get());
    // The exit and launch tests rely on this flag: they recognise a closed page by its
    // destruction.
    EXPECT_TRUE(page->toDestroyUnitOnHide);
    EXPECT_NE(page->EntryMode, ::EntryMode::DO_NOTHING) << "its post-show event starts the entrance";
    // The list holds pointers, so the page's own references are examined, not copies. The entrance
    // goes from panel to panel through post-show events, which is why each needs a sliding entry
    // mode, and each needs a wrapper with a layout element to receive its size.
    for (const engine::Ref<Page>* panel : {&page->discriptionPage, &page->bonusPage, &page->buttonsPage}) {
        ASSERT_TRUE(*panel);
        EXPECT_EQ((*panel)->EntryMode, ::EntryMode::SLIDE) << "a panel reports its post-show event";
        EXPECT_NE((*panel)->object().parent()->getComponent<engine::LayoutElement>(), nullptr);
    }
    EXPECT_TRUE(page->coverImage && page->titleEndTMP && page->discriptionTMP && page->bonusTMP &&
                page->exitButton && page->continueButton && page->adButton && page->currencyBonusImage);
    EXPECT_EQ(page->bonusTMP->object().parent()->getComponent<engine::HorizontalLayoutGroup>() != nullptr,
              true);

    // Caught by hand because the message is checked as well as the throw. SetValues accepts the
    // string at compile time, and the wrong type is noticed only when the page unpacks it.
    try {
        page->SetValues(std::string(Book));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "EndChapterConfig for EndChapterPage is Null!");
    }
    // No chapter was settled earlier in this test, so an empty tracker shows that the error came
    // before any progress was written.
    EXPECT_TRUE(stats().ReadingTrakerList.empty()) << "nothing settled";
}

} // namespace
} // namespace endpage_test
