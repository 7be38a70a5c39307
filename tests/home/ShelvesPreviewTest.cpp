// The book preview page: its buttons by reading state, the paid actions (store when short,
// launch through the home's LoadBook with the price, which only that launch takes once its
// book has opened; the end-to-end launch tests show it taken), the continue button, the fold with the
// description and the similar-books row, and its refresh when the home becomes active again.
#include "foundation/ButtonTemplateHandler.h"
#include "foundation/OnClickButtonAnimation.h"
#include "foundation/PrefabFactory.h"
#include "foundation/TextBox.h"
#include "tests/home/ShelvesFixture.h"

namespace units_test {
namespace {

// Opens preview pages on the fixture's home, presses their buttons and compares captions, prices,
// page layout, launches and store openings with the progress and balance put into the save.
// Progress is set before the page opens, except in the refresh test, which changes it under an
// open page. Launches and store openings pile up in the launched and storeOpened lists, so the
// tests that loop over launch cases clear both for each case. Prices are checked by firing the
// home's successful-load event by hand and reading the balance again.
class ShelvesPreview : public ShelvesTest {
  protected:
    // The book id is handed over before Show(), and the steps afterwards give the page time to
    // come in before a test reads or presses its buttons.
    PreviewBookHandler& open(const std::string& id) {
        BaseUnit* unit =
            PrefabFactory::CreateBaseUnit(UIUnitsNames::BookPreview, home->createdPageParent.get());
        auto* preview = dynamic_cast<PreviewBookHandler*>(unit);
        EXPECT_NE(preview, nullptr);
        preview->SetValues(id);
        preview->Show();
        step(kFps / 2);
        return *preview;
    }
    // Keeps child order, so tests can address a button by index: with two buttons, 0 is continue
    // or next chapter and 1 is restart. Children already marked for destruction are skipped,
    // because a rebuilt row may still hold its old buttons. Without a parent the list is empty.
    static std::vector<ButtonTemplateHandler*> buttons(const PreviewBookHandler& p) {
        std::vector<ButtonTemplateHandler*> out;
        engine::Object* parent = p.buttonsParent.get();
        for (size_t i = 0; parent && i < parent->childCount(); ++i)
            if (engine::Object* o = parent->child(i); o && !o->isPendingDestroy())
                if (auto* b = o->getComponent<ButtonTemplateHandler>()) out.push_back(b);
        return out;
    }
    // "caption price icon" per button: the price and icon only when it costs something.
    static std::string faces(const PreviewBookHandler& p) {
        std::string out;
        for (ButtonTemplateHandler* b : buttons(p)) {
            out += b->actionNameText->text();
            // The price label's own active flag decides, so a free button yields its caption
            // alone. A page paused at {2, 1} reads as the continue caption, "; ", then the restart
            // caption with " 10 hearts; ".
            if (b->currencyValueText->object().activeSelf()) {
                out += " " + b->currencyValueText->text();
                // A missing sprite or one with another name counts as tickets, so only the heart
                // icon is really told apart here.
                out += b->currencyeImage->sprite() && b->currencyeImage->sprite()->name == "heart_icon0"
                           ? " hearts"
                           : " tickets";
            }
            out += "; ";
        }
        return out;
    }
    static float padding(const PreviewBookHandler& p) {
        return p.buttonsParent->getComponent<engine::HorizontalLayoutGroup>()->padding().left;
    }
    // Starts the click animation directly instead of tapping by position, so hit testing plays no
    // part; the steps let the button's action follow.
    void press(ButtonTemplateHandler* button) {
        button->onClickButtonAnimation()->Animation();
        step(kFps / 2);
    }
    static std::string G(const char* key) { return Localiz::G(key); }
};

// The two numbers are chapters started and finished: {2, 1} leaves the second chapter open, so
// continuing is free, while {2, 2} makes the next one due for a ticket. A finished book, or one
// read to its last available chapter, is offered like an unread one. The left padding is 175 for a
// single button and 50 for two.
TEST_F(ShelvesPreview, ButtonsFollowTheReadingState) {
    const std::string start = G("PreBookStartBook") + " 1 tickets; ";
    const std::string restart = G("RestartBookButton") + " 10 hearts; ";
    struct Case {
        const char* name;
        ReadingProgress progress;
        std::vector<int> chapters;
        std::string faces;
        float padding;
    } cases[] = {
        {"locked", ReadingProgress::Locked, {0, 0}, start, 175},
        {"finished", ReadingProgress::Finished, {3, 3}, start, 175},
        {"read to the last chapter", ReadingProgress::LastAvailableChapter, {3, 3}, start, 175},
        {"chapter under way",
         ReadingProgress::Pause,
         {2, 1},
         G("PreBookContinueButton") + "; " + restart,
         50},
        {"next chapter due", ReadingProgress::Pause, {2, 2}, G("NextChapter") + " 1 tickets; " + restart, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setProgress("Ghosts_1", c.progress, c.chapters[0], c.chapters[1]);
        PreviewBookHandler& page = open("Ghosts_1");
        EXPECT_EQ(faces(page), c.faces);
        EXPECT_FLOAT_EQ(padding(page), c.padding);
        // buttons() also returns children that are switched off, and matching captions would not
        // reveal that, so visibility is checked separately.
        for (ButtonTemplateHandler* b : buttons(page))
            EXPECT_TRUE(b->object().activeInHierarchy()) << b->actionNameText->text();
        // The page leaves before the next case opens its own under the same parent.
        page.Hide();
        step(kFps);
    }
}

TEST_F(ShelvesPreview, APaidActionOpensTheStoreWhenShortAndOtherwiseLaunchesChargingNothingYet) {
    struct Case {
        const char* name;
        ReadingProgress progress;
        std::vector<int> chapters;
        // Index into buttons(): 0 is the first action, 1 the restart beside it.
        size_t button;
        EShopSection currency;
        // The short cases hold plenty of the other currency, 50 hearts against a ticket price and
        // 5 tickets against a heart price, so a check of the wrong balance would launch.
        int hearts, tickets;
        bool launches;
    } cases[] = {
        {"start with exactly the price",
         ReadingProgress::Locked,
         {0, 0},
         0,
         EShopSection::Tickets,
         0,
         1,
         true},
        {"start one ticket short", ReadingProgress::Locked, {0, 0}, 0, EShopSection::Tickets, 50, 0, false},
        {"next chapter", ReadingProgress::Pause, {2, 2}, 0, EShopSection::Tickets, 0, 1, true},
        {"restart with exactly the price",
         ReadingProgress::Pause,
         {2, 1},
         1,
         EShopSection::Hearts,
         10,
         0,
         true},
        {"restart one heart short", ReadingProgress::Pause, {2, 1}, 1, EShopSection::Hearts, 9, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        storeOpened.clear();
        setProgress("Ghosts_1", c.progress, c.chapters[0], c.chapters[1]);
        setBalance(c.hearts, c.tickets);
        PreviewBookHandler& page = open("Ghosts_1");
        press(buttons(page).at(c.button));
        const int balance = c.currency == EShopSection::Hearts ? c.hearts : c.tickets;
        // Reads the save afresh on each call, whereas balance above stays at the amount the case
        // began with.
        auto now = [&] { return c.currency == EShopSection::Hearts ? save->Hearts : save->Tickets; };
        if (!c.launches) {
            EXPECT_TRUE(launched.empty());
            // Stops the test here if nothing was recorded, since the next lines index the first
            // entry.
            ASSERT_EQ(storeOpened.size(), 1u);
            EXPECT_EQ(storeOpened[0].first, c.currency);
            EXPECT_EQ(storeOpened[0].second, PurchaseSourceEnum::PreviewWindow);
        } else {
            EXPECT_EQ(launched, std::vector<std::string>{"Ghosts_1"});
            EXPECT_TRUE(storeOpened.empty());
            if (c.currency == EShopSection::Hearts) {
                // The heart case that launches is the restart, the one action that could drop
                // progress. A lost record and a record with changed chapters both make kept false.
                const BookLoadData* record = save->FindBookData("Ghosts_1");
                const bool kept = record && record->StartedAndFinishedChapters == std::vector<int>{2, 1};
                EXPECT_TRUE(kept) << "offline, a restart keeps the progress";
            }
            step(kFps);
            EXPECT_EQ(now(), balance) << "nothing charged by a launch that did not open";
            // Stands in for a different book opening. Had the stopped launch left its price
            // waiting on this event, the restart case would fall from 10 hearts to 0 here.
            home->OnEndSuccessfulLoadEvent.invoke(); // another launch opened its book
            step(2);
            EXPECT_EQ(now(), balance) << "another launch never takes this one's price";
        }
        page.Hide();
        step(kFps);
    }
}

// Two stopped attempts at a price of 1 ticket come before a single load event. If both had left a
// charge waiting, the balance would end at 3 instead of 5. The count of two launches also shows
// that the first stop does not block a second try.
TEST_F(ShelvesPreview, LaunchesThatStopOfflineChargeNothing) {
    setBalance(0, 5);
    PreviewBookHandler& page = open("Ghosts_1");
    press(buttons(page).at(0)); // offline: the launch stops
    press(buttons(page).at(0)); // tried again
    EXPECT_EQ(launched.size(), 2u);
    home->OnEndSuccessfulLoadEvent.invoke();
    step(2);
    EXPECT_EQ(save->Tickets, 5);
}

TEST_F(ShelvesPreview, ContinueLaunchesWithoutBalanceCheckOrCharge) {
    setProgress("Ghosts_1", ReadingProgress::Pause, 2, 1);
    // With both balances empty, a price check would send the player to the store, which the empty
    // storeOpened list rules out.
    setBalance(0, 0);
    PreviewBookHandler& page = open("Ghosts_1");
    press(buttons(page).at(0));
    EXPECT_EQ(launched, std::vector<std::string>{"Ghosts_1"});
    EXPECT_TRUE(storeOpened.empty());
    ASSERT_NE(save->FindBookData("Ghosts_1"), nullptr) << "progress kept";
    home->OnEndSuccessfulLoadEvent.invoke();
    step(2);
    EXPECT_EQ(save->Tickets, 0);
    EXPECT_EQ(save->Hearts, 0);
}

TEST_F(ShelvesPreview, FillsNameAuthorAndTheNameAreaBySreenShape) {
    givePreview("Space_1", "Starfall", "Far away.", false);
    PreviewBookHandler& page = open("Space_1");
    EXPECT_EQ(page.bookNameTMP->text(), "Starfall");
    EXPECT_EQ(page.tagsTMP->text(), G("story_author") + ": Jane Roe");
    EXPECT_TRUE(page.tagsTMP->object().activeSelf());
    // Held by the class and not by the page, so it is compared before Ghosts_1 is opened below.
    EXPECT_EQ(PreviewBookHandler::LastPreviewingBookName, "Space_1");
    EXPECT_EQ(page.coverImage->sprite(), FullBookInfo::GetLoadingCover("Space_1"));
    EXPECT_FALSE(open("Ghosts_1").tagsTMP->object().activeSelf()) << "no author in the catalogue";

    struct Case {
        engine::Vec2 screen;
        float minHeight;
    } cases[] = {{{1440, 1920}, 150}, {{1080, 1920}, 250}};
    // The screen size is set before the page opens, and the height is read from that new page.
    // 1440 by 1920 is a ratio of 0.75 and gives the lower name area of 150; 1080 by 1920 is about
    // 0.56 and gives 250.
    for (const Case& c : cases) {
        ui->setScreenSize(c.screen);
        PreviewBookHandler& shaped = open("Ghosts_1");
        EXPECT_FLOAT_EQ(shaped.bookNameTMP->object().getComponent<engine::LayoutElement>()->minHeight(),
                        c.minHeight);
    }
}

TEST_F(ShelvesPreview, UnfoldingShowsTheDescriptionThenSimilarBooksAndFoldingRemovesBoth) {
    givePreview("Ghosts_1", "Ghost Hunt", "Something stirs in the attic.", false);
    PreviewBookHandler& page = open("Ghosts_1");
    // Remembered so that the end of the test can show folding returns to exactly this height.
    const float folded = page.movingScrollRect->object().rect().sizeDelta.y;
    EXPECT_FLOAT_EQ(folded, page.rolledUpVector2.y);
    EXPECT_GT(page.deployedVector2.y, folded);

    page.arrowToggle->setIsOn(true);
    step(kFps);
    EXPECT_FLOAT_EQ(page.movingScrollRect->object().rect().sizeDelta.y, page.deployedVector2.y);
    // The height has settled by now; the second wait is for the blocks placed inside the unfolded
    // area.
    step(kFps);
    auto* text = dynamic_cast<TextBox*>(page.descriptionBlock.second.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->object().getComponent<engine::TextElement>()->text(), "Something stirs in the attic.");
    auto* similar = dynamic_cast<BookModulesHandler*>(page.similarBlock.second.get());
    ASSERT_NE(similar, nullptr) << "books sharing a tag, on a shelf, not finished";
    // The previewed book itself is missing from its own similar row, and the order of the covers
    // counts as well.
    EXPECT_EQ(ids(coversOf(*similar)), "Ghosts_NY Space_1 ");
    EXPECT_EQ(similar->genresNameText->text(), G("GenreName_Similar"));
    EXPECT_FALSE(page.wasSimilarDestroyed);

    page.arrowToggle->setIsOn(false);
    step(2 * kFps);
    // An empty reference here means the block's unit no longer exists, not merely that it is
    // hidden.
    EXPECT_FALSE(page.descriptionBlock.second) << "the description is gone";
    EXPECT_FALSE(page.similarBlock.second) << "and the similar row with it";
    EXPECT_TRUE(page.wasSimilarDestroyed);
    EXPECT_FLOAT_EQ(page.movingScrollRect->object().rect().sizeDelta.y, folded);

    // A book without similar books shows only its description.
    PreviewBookHandler& alone = open("Mistress_1");
    // The wait is as long as the two unfolding waits above together, so an absent similar row is
    // not just one that has yet to arrive.
    alone.arrowToggle->setIsOn(true);
    step(2 * kFps);
    EXPECT_TRUE(alone.descriptionBlock.second);
    EXPECT_FALSE(alone.similarBlock.second);
}

TEST_F(ShelvesPreview, TheOpenPreviewIsRefreshedWhenTheHomeBecomesActive) {
    PreviewBookHandler& page = open("Ghosts_1");
    EXPECT_EQ(faces(page), G("PreBookStartBook") + " 1 tickets; ");
    setProgress("Ghosts_1", ReadingProgress::Pause, 2, 1);
    // The page is not reopened: the same object has to replace its single start button with
    // continue and restart, and does so within one step.
    home->ToSwitchMenuOnState(MenuStates::Home, nullptr);
    step();
    EXPECT_EQ(buttons(page).size(), 2u);
    EXPECT_EQ(page.chaptersTMP->text(), G("ReadingProgress"));
}

TEST_F(ShelvesPreview, TheContinueReadingButtonChecksANewChaptersPriceBeforeLaunching) {
    struct Case {
        const char* name;
        std::vector<int> chapters;
        int tickets;
        bool launches;
        int ticketsAfter;
    } cases[] = {
        {"chapter under way: free", {2, 1}, 0, true, 0},
        // Offline, the launch stops: its price is not taken.
        {"new chapter: launched with its price", {2, 2}, 1, true, 1},
        {"new chapter, short: the store", {2, 2}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        storeOpened.clear();
        // Sets the book that continueReading() picks up; the last check of this test uses it to
        // name one the catalogue lacks.
        openedBooks({"Ghosts_1"});
        setProgress("Ghosts_1", ReadingProgress::Pause, c.chapters[0], c.chapters[1]);
        setBalance(0, c.tickets);
        home->continueReading();
        EXPECT_EQ(!launched.empty(), c.launches);
        EXPECT_EQ(save->Tickets, c.ticketsAfter);
        // Launch and store exclude each other: a case that launches leaves the store unopened, and
        // the short one opens it exactly once.
        EXPECT_EQ(storeOpened.size(), c.launches ? 0u : 1u);
    }
    launched.clear();
    openedBooks({"Missing_Book"});
    home->continueReading();
    EXPECT_TRUE(launched.empty()) << "a last book the catalogue no longer has";
}

} // namespace
} // namespace units_test
