// The choice view on a screen made in code: which template, face, amount and lock each kind
// of entry gets, and how the pointer presses, slides and releases the buttons.
#include "tests/reading/ChoicesFixture.h"

namespace choicestest {
namespace {

// An empty choice still creates ChoiceUIStruct; its entry list is empty, and the panel behind the
// buttons has height 0 because no line adds its 120.
TEST_F(ChoicesTest, AChoiceWithoutEntriesShowsOnlyTheMenuLine) {
    show(choiceOf({}));
    ASSERT_TRUE(screen->ChoiceUIStruct);
    EXPECT_TRUE(screen->ChoiceUIStruct->Entries.empty());
    EXPECT_EQ(button(0), nullptr);
    EXPECT_FLOAT_EQ(screen->ChoicesBackgrounds[0]->parent()->rect().sizeDelta.y, 0);
    EXPECT_EQ(screen->MainHeroChoiceTextLabel->text(), "What now?");
    EXPECT_FALSE(on(screen->ChoiceEntryPattern));
    EXPECT_FALSE(on(screen->SecondChoiceEntryPattern));
}

// The lock does not simply follow the purse: premium is 0 and cannot pay 2, yet that button stays
// open, while gold at 3 fails "gold >= 10" and locks. Entries with a currency use the second
// template and the plain one uses the first.
TEST_F(ChoicesTest, EachKindOfEntryGetsItsTemplateFaceAmountAndLock) {
    show(choiceOf({
        plain("Go home, pname."), priced("Ask Anna", "premium -= 2", 1), // unaffordable premium price
        conditioned("Pay the ferryman", "gold >= 10"),                   // unmet book-currency condition
        conditioned("Show a key", "keys >= 1"), // keys: the app's picture, never locked
        priced("Pick it up", "gold += 1", 4),   // a gain is always met
        conditioned("Trust", "karma > 4"),      // a book currency the skin has no set for
    }));
    struct Row {
        int n;
        const char* face;
        const char* amount;
        bool locked;
        bool secondTemplate;
    };
    // Button 5 shows the fallback: karma is position 2 and the skin has one currency set, so the
    // regular idle face is used. "karma > 4" shows 5, and with no karma in the variables the
    // button is locked.
    const std::vector<Row> rows = {
        {0, "default idle", "", false, false},
        {1, "hearts9", "2", false, true}, // ForestTale is in no UI list: the tenth face
        {2, "gold idle", "10", true, true},
        {3, "keys", "1", false, true},
        {4, "gold idle", "1", false, true},
        {5, "default idle", "5", true, true}, // no face of its own: the regular one
    };
    // Stops the test on a wrong count, because the loop below indexes Entries by row number.
    ASSERT_EQ(screen->ChoiceUIStruct->Entries.size(), rows.size());
    for (const Row& r : rows) {
        SCOPED_TRACE("button " + std::to_string(r.n));
        ASSERT_NE(button(r.n), nullptr);
        EXPECT_TRUE(on(button(r.n)));
        EXPECT_EQ(face(r.n), r.face);
        EXPECT_EQ(amount(r.n), r.amount);
        EXPECT_EQ(locked(r.n), r.locked);
        Color tint = at<Image>(button(r.n), "Background")->color();
        // A locked button is darkened to half. This skin has three states and no blocked face, so
        // the tint and the lock icon carry the difference.
        EXPECT_FLOAT_EQ(tint.r, r.locked ? 0.5f : 1.f);
        EXPECT_FALSE(on(button(r.n)->findPath("Background/BlockedBack")));
        EXPECT_EQ(button(r.n)->findChild("SecondMark") != nullptr, r.secondTemplate);
        EXPECT_EQ(screen->ChoiceUIStruct->Entries[size_t(r.n)].RootGO.get(), button(r.n));
    }
    // The word pname in the entry text is replaced by the book's player name.
    EXPECT_EQ(at<TextElement>(button(0), "Background/PhraseText")->text(), "Go home, Alice.");
    EXPECT_FLOAT_EQ(at<TextElement>(button(0), "Background/PhraseText")->fontSize(), 26);
    EXPECT_FLOAT_EQ(screen->ChoicesBackgrounds[0]->parent()->rect().sizeDelta.y, 120.f * 6);
    EXPECT_FALSE(on(screen->ChoiceEntryPattern));
    EXPECT_FALSE(on(screen->SecondChoiceEntryPattern));
}

// Premium is 0, so the price of 2 cannot be met from the variables; the saved purchase is what
// makes the entry open and free of an amount.
TEST_F(ChoicesTest, APaidPremiumEntryShowsAsAPlainOpenButtonAndIsMarkedMet) {
    auto paid = priced("Ask Anna", "premium -= 2", 0);
    // Has to come before show, which picks the template and face while it builds.
    book->AddPremiumChoiceToSaved("", 0); // no flow object: the root reads ""
    show(choiceOf({paid}));
    EXPECT_EQ(face(0), "default idle");
    EXPECT_EQ(amount(0), "");
    EXPECT_FALSE(locked(0));
    EXPECT_EQ(button(0)->findChild("SecondMark"), nullptr); // the plain template
    // The choice holds shared pointers, so paid is the same entry the build worked on and its mark
    // can be read here.
    EXPECT_TRUE(paid->EnoughResources);
}

// With gold at 3, "gold >= 10" locks and "gold >= 1" is open. Four states supply a blocked face
// for the locked button; with three it keeps the idle face.
TEST_F(ChoicesTest, FourStateSkinShowsTheBlockedFaceOnlyOnLockedButtons) {
    struct Case {
        const char* book;
        int states;
        const char* lockedFace;
        const char* openFace;
    };
    const std::vector<Case> cases = {
        {"Zozizoze_Mini", 4, "gold blocked", "gold idle"},
        {"ForestTale", 3, "gold idle", "gold idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        screen->BookID = c.book;
        skin(c.states);
        screen->ClearDialogEntries();
        show(choiceOf({conditioned("Two coins", "gold >= 10"), conditioned("One coin", "gold >= 1")}));
        EXPECT_EQ(face(0), c.lockedFace);
        EXPECT_EQ(face(1), c.openFace);
        screen->ClearDialogEntries();
        // A step passes after the clearing, so that lookups in the next round find the new buttons
        // "0" and "1" and not the ones being removed.
        step();
    }
}

// Asks the screen for faces directly, with no choice built. Position 0 is the regular face, -1 the
// hearts, -2 the app's picture for the named currency or Normal, and 1 and up count into the
// skin's sets. Past those sets the regular face is used in the same state: karma at 2, Released,
// gives "default released" unless the skin has karma faces.
TEST_F(ChoicesTest, ButtonFaceTable) {
    using S = UIBookInfo::ESpriteState;
    struct Case {
        const char* book;
        int states;
        int position;
        S state;
        std::optional<std::string> currency;
        const char* face;
        bool karmaFaces = false; // the book's art draws karma's faces
    };
    // RiverRun, of UI type 0, differs from the other books: its regular face is the app's Normal,
    // and gold at position 1 gives the app's "gold" when the currency is named but the skin's
    // "gold idle" when it is not.
    const std::vector<Case> cases = {
        {"ForestTale", 3, 0, S::Idle, std::nullopt, "default idle"},
        {"ForestTale", 3, 0, S::Released, std::nullopt, "default released"},
        {"ForestTale", 3, 0, S::Blocked, std::nullopt, "none"}, // no blocked face in three states
        {"ForestTale", 3, -1, S::Idle, std::nullopt, "hearts9"},
        {"ForestTale", 3, -2, S::Idle, std::nullopt, "Normal"},
        {"ForestTale", 3, -2, S::Idle, std::string("keys"), "keys"},
        {"ForestTale", 3, 1, S::Idle, std::string("gold"), "gold idle"},
        {"ForestTale", 3, 2, S::Idle, std::string("karma"), "default idle"}, // beyond the skin's sets
        {"ForestTale", 3, 2, S::Released, std::string("karma"), "default released"},
        {"ForestTale", 3, 2, S::Idle, std::string("karma"), "karma idle", true}, // karma's own faces
        {"ForestTale", 3, 2, S::Pressed, std::string("karma"), "karma pressed", true},
        {"ForestTale", 3, 2, S::Idle, std::nullopt, "karma idle", true}, // a karma price: by position
        {"ForestTale", 3, 3, S::Idle, std::nullopt, "default idle", true}, // past karma: none
        {"Zozizoze_Mini", 4, 2, S::Blocked, std::string("karma"), "karma blocked", true},
        {"RiverRun", 3, 0, S::Idle, std::nullopt, "Normal"},         // app's base UI
        {"RiverRun", 3, -1, S::Idle, std::nullopt, "hearts10"},
        {"RiverRun", 3, 1, S::Idle, std::string("gold"), "gold"},
        {"RiverRun", 3, 1, S::Idle, std::nullopt, "gold idle"},
        {"Zozizoze_Mini", 4, 0, S::Idle, std::nullopt, "default idle"},
        {"Zozizoze_Mini", 4, 0, S::Blocked, std::nullopt, "default blocked"},
        {"Zozizoze_Mini", 4, -1, S::Idle, std::nullopt, "hearts11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.position) + " " + c.face);
        screen->BookID = c.book;
        // Set again for each row, so neither the state count nor the karma faces carry over from
        // the row before.
        skin(c.states, c.karmaFaces);
        EXPECT_EQ(spriteName(screen->GetChoiceSpriteState(c.position, c.state, c.currency)), c.face);
    }
}

// While Main is the hero, the label takes the player name Alice. With Guard set as both main
// character and speaker it takes the choice's localized name, which choiceOf sets to Anna whatever
// the character.
TEST_F(ChoicesTest, MenuLineNamesTheHeroOnlyWhileTheHeroIsTheMainCharacter) {
    show(choiceOf({plain("Yes"), plain("No")}));
    EXPECT_EQ(screen->MainHeroNameLabel->text(), "Alice");
    screen->ClearDialogEntries();

    book->CurrentOverridedMainID = "Guard";
    DialogChoice c = choiceOf({plain("Yes"), plain("No")});
    c.SpeakerData = character("Guard");
    show(c);
    EXPECT_EQ(screen->MainHeroNameLabel->text(), "Anna");
}

TEST_F(ChoicesTest, PressAndReleaseWithTheMouse) {
    show(choiceOf({plain("First"), plain("Second"), conditioned("Locked", "gold >= 10")}));
    spreadButtons();
    // The buttons are moved first and a step follows, so the pointer meets them at their new
    // places.
    step();
    auto& input = ui.input();

    // Pressed: 0.98; released over it: 1.02 and chosen.
    input.pointerDown(centreOf(button(0)));
    step();
    EXPECT_FLOAT_EQ(button(0)->rect().localScale.x, 0.98f);
    EXPECT_EQ(screen->ChoiceUIStruct->ActiveChoice, 0);
    input.pointerUp(centreOf(button(0)));
    step();
    EXPECT_FLOAT_EQ(button(0)->rect().localScale.x, 1.02f);
    EXPECT_EQ(chosen, std::vector<int>{0});

    // Pressed and slid off every button: back to 1, nothing is chosen.
    chosen.clear();
    input.pointerDown(centreOf(button(1)));
    step();
    // The point lies outside the three buttons, so leaving button 1 drops the hold, and the
    // release below finds no button to choose.
    input.pointerMove({540, 1850});
    step();
    EXPECT_FLOAT_EQ(button(1)->rect().localScale.x, 1.f);
    input.pointerUp({540, 1850});
    step();
    EXPECT_TRUE(chosen.empty());

    // A locked button ignores the pointer.
    input.pointerMove(centreOf(button(2)));
    // Gold is 3, so "gold >= 10" is unmet: the press does not change the scale and the release
    // does not run the handler.
    input.pointerDown(centreOf(button(2)));
    step();
    input.pointerUp(centreOf(button(2)));
    step();
    EXPECT_FLOAT_EQ(button(2)->rect().localScale.x, 1.f);
    EXPECT_TRUE(chosen.empty());
}

// Entering a button while the pointer is down presses it: button 0 goes from 0.98 back to 1,
// button 1 goes to 0.98, and lifting runs handler 1 and sets ActiveChoice to -1. Mouse and touch
// have to give the same result.
TEST_F(ChoicesTest, PressingOneSlidingOntoAnotherAndLiftingChoosesTheSecond) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        // Removes the first round's buttons before the second round builds its own; in the first
        // round no choice has been shown yet.
        screen->ClearDialogEntries();
        show(choiceOf({plain("First"), plain("Second")}));
        spreadButtons();
        step();
        auto& input = ui.input();
        input.setTouch(touch);
        input.pointerMove(centreOf(button(0)));
        input.pointerDown(centreOf(button(0)));
        step();
        input.pointerMove(centreOf(button(1)));
        step();
        EXPECT_FLOAT_EQ(button(0)->rect().localScale.x, 1.f);
        EXPECT_FLOAT_EQ(button(1)->rect().localScale.x, 0.98f);
        input.pointerUp(centreOf(button(1)));
        step();
        EXPECT_EQ(chosen, std::vector<int>{1});
        EXPECT_EQ(screen->ChoiceUIStruct->ActiveChoice, -1);
    }
}

// The counterpart of sliding: entering counts as a press if the pointer is already down, so plain
// hovering leaves ActiveChoice at -1 and the scale at 1.
TEST_F(ChoicesTest, MouseEnteringWithoutAPressDoesNotArmAButton) {
    show(choiceOf({plain("First"), plain("Second")}));
    spreadButtons();
    step();
    auto& input = ui.input();
    input.pointerMove(centreOf(button(1)));
    step();
    EXPECT_EQ(screen->ChoiceUIStruct->ActiveChoice, -1);
    EXPECT_FLOAT_EQ(button(1)->rect().localScale.x, 1.f);
}

TEST_F(ChoicesTest, ReleasingHandsTheEntryToTheSessionAndSurvivesTheChoiceBeingCleared) {
    show(choiceOf({plain("First"), plain("Second")}));
    // The session's own handler clears the choice from the screen, as moving on does.
    screen->ChoiceUIStruct->Entries[1].Handler = [this] {
        // Recorded before the clear, so the result does not depend on what is left of the choice
        // afterwards.
        chosen.push_back(1);
        screen->ClearDialogEntries();
    };
    spreadButtons();
    step();
    // Presses and releases in one call. The release runs the handler, which empties ChoiceUIStruct
    // while that release is still being handled.
    ui.tap(*button(1));
    step(2);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_FALSE(screen->ChoiceUIStruct);
    EXPECT_EQ(button(1), nullptr);
}

TEST_F(ChoicesTest, TimedChoiceShowsTheCountdown) {
    DialogChoice c = choiceOf({plain("Run"), plain("Hide")});
    c.Type = EDialogChoiceType::WithTimer;
    show(c);
    EXPECT_TRUE(on(screen->ChoiceTimerBlock));
    EXPECT_TRUE(on(screen->ChoiceTimerBlock->findPath("TimerIcon/Value")));
    screen->ClearDialogEntries();
    // The untimed choice comes second, so the timer block has to be switched off again after use.
    show(choiceOf({plain("Run"), plain("Hide")}));
    EXPECT_FALSE(on(screen->ChoiceTimerBlock));
}

// While ChangeLocationTimer is above 0 a build is put off, so after ten steps there is still no
// button; the build goes ahead later without a second call.
TEST_F(ChoicesTest, ABuildDuringALocationPauseWaitsForItOnce) {
    screen->ChangeLocationTimer = 1.0f;
    // Called directly and not through show, which would run 20 steps of its own and blur the check
    // that nothing is built yet.
    screen->BuildDialogEntries(choiceOf({plain("Yes")}));
    step(10);
    EXPECT_EQ(button(0), nullptr);
    screen->ChangeLocationTimer = 0; // the frame step counts it down in the game
    step(40);                        // 1.1 s after the build, then the speaker pause
    ASSERT_NE(button(0), nullptr);
    // The waiting action is empty once the delayed build has run, so it cannot run again.
    EXPECT_FALSE(screen->ChangeLocationWaitingAct);
}

} // namespace
} // namespace choicestest
