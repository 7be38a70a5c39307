// The reading session reacting to flow objects: fragments with names, placeholders and
// emotions, the two taps per fragment, instruction effects, conditions, subchapters,
// checkpoints, the chapter restart, the book end and the chapter end.
#include "ReadingSessionFixture.h"

#include "engine/base/Log.h"
#include "foundation/Localiz.h"
#include "story/DialogueEmotion.h"
#include "story/ServerManager.h"

#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sessiontest;
using ::testing::ElementsAre;

namespace {

// Preamble put in front of each book in these tests. Two details matter further down: Cave is the
// second location, so it is `Locations[1]` in the compiled meta, and gold is the one entry of the
// UI list whose value the session shows as a book currency, so its plates have index 0.
const char* kCharacters = R"(
character Teller
  name: Narrator
character Main
  atlas: t_main
  name: Hero
character Anna
  atlas: t_anna
  name: Anna
location Glade
  id: 1
  sprite: t_glade
  ambience: t_birds
  name: Glade
location Cave
  id: 2
  sprite: t_cave
  ambience: t_drips
  name: Cave
var Currency.Gold = 0
var Remember.Met = false
meta CurrenciesInOrderOfUI = keys, premium, gold
)";

// The preamble ends with a line break, so `chapters` may start directly with "chapter 1" or with a
// blank line of its own. The source is indentation-based, which is why the first word of the
// chapter must stand at the left edge.
std::unique_ptr<BookFilesContent> book(const std::string& chapters) {
    return compileBook(std::string(kCharacters) + chapters);
}

// Continue() has two outcomes: it completes the fragment on screen, or it moves the flow on.
// Checking the last text after each call tells the two apart, because a completing tap leaves the
// text as it was.
TEST(ReadingSession, FragmentsShowSpeakerPlayerNameAndEmotionAndTakeTwoTaps) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Morning in the glade.
    Anna angry: Hello, %pname%!
    Main happy: Pname is my name.
    Anna rgb(250,5,3): Stop!
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    // ASSERT and not EXPECT: the next line reads `fragments.back()`, which is undefined on an
    // empty list, so the test has to stop here if nothing was shown.
    ASSERT_EQ(s.lastText(), "Morning in the glade.");
    EXPECT_EQ(s.screen().fragments.back().name, "Narrator");

    // A tap while the fragment is still being typed only finishes it.
    s.screen().finalizeNextTap = true;
    s.bc->Continue();
    EXPECT_EQ(s.lastText(), "Morning in the glade.");
    // The fragment was completed by the tap before, so this one is the second of the pair and
    // moves on to Anna's line, where %pname% has become the player's name.
    s.bc->Continue();
    EXPECT_EQ(s.lastText(), "Hello, Alex!");
    EXPECT_EQ(s.screen().fragments.back().emotion, EChEmotion::Angry);
    // Whole already: the first tap does nothing, the second moves on.
    s.bc->Continue();
    EXPECT_EQ(s.lastText(), "Hello, Alex!");
    s.bc->Continue();
    // The bare word "Pname" is replaced as well, not just the form between percent signs.
    EXPECT_EQ(s.lastText(), "Alex is my name.");
    EXPECT_EQ(s.screen().fragments.back().name, "Alex"); // the hero speaks under the player's name
    EXPECT_EQ(s.screen().fragments.back().emotion, EChEmotion::Happy);
    s.tap();
    // An emotion written as a raw colour is matched to the nearest known one within a tolerance:
    // rgb(250,5,3) is read as Angry, just as the word "angry" was.
    EXPECT_EQ(s.screen().fragments.back().emotion, EChEmotion::Angry);
}

// The table sits on both sides of the tolerance. Happy's green is 110: 129 is off by 19 and still
// matches, 130 is off by 20 and falls back to Standart, which is also the answer for a colour near
// no emotion, such as white.
TEST(ReadingSession, EmotionColoursMatchWithinNineteenPerChannel) {
    struct Case {
        float r, g, b;
        EChEmotion expected;
    } cases[] = {
        {250, 5, 3, EChEmotion::Angry},       {0, 129, 20, EChEmotion::Happy},
        {0, 130, 20, EChEmotion::Standart},   {41, 6, 88, EChEmotion::Sad},
        {255, 134, 0, EChEmotion::Surprised}, {255, 255, 255, EChEmotion::Standart},
    };
    for (const Case& c : cases) {
        // The cases are written in 0 to 255 for reading; AJColor holds channels from 0 to 1, hence
        // the division.
        AJColor color{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1};
        EXPECT_EQ(EmotionFromColor(color), c.expected) << c.r << "," << c.g << "," << c.b;
    }
    // Clamping gives 255, 0, 0, which lies within reach of Angry. The alpha of 0 does not stand in
    // the way of the match.
    EXPECT_EQ(EmotionFromColor(AJColor{2.0f, -1.0f, 0, 0}), EChEmotion::Angry); // channels clamped
    // Halves go to the even channel: 90.5 is 90, off Happy's green by 20; 91.5 is 92.
    EXPECT_EQ(EmotionFromColor(AJColor{0, 0x1.6b6b6cp-2f, 20 / 255.f, 1}), EChEmotion::Standart);
    // Here 92 is 18 away from 110, so this one matches. The hex literals pin the exact float,
    // since a neighbouring value would no longer land on the half and would not test the rounding.
    EXPECT_EQ(EmotionFromColor(AJColor{0, 0x1.6f6f7p-2f, 20 / 255.f, 1}), EChEmotion::Happy);
    // NaN compares false with every number, so the red channel must become a real number before
    // the distance is taken. It ends up close enough to Happy's red, as 0 does in the table above.
    EXPECT_EQ(EmotionFromColor(AJColor{std::nanf(""), 110 / 255.f, 20 / 255.f, 1}), EChEmotion::Happy);
}

TEST(ReadingSession, InstructionShowsPlatesSwitchesMusicSavesAndMovesOn) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Before.
    do Currency.Gold += 3; Music.Drama = true; Remember.Met = true
    Teller: After.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    // A single tap() is enough to pass the instruction: it has no text to wait on, so the session
    // runs its statements and goes straight on to the next fragment.
    s.tap();
    ASSERT_EQ(s.lastText(), "After.");
    ASSERT_EQ(s.screen().plates.size(), 1u);
    EXPECT_EQ(s.screen().plates[0].resourceIndex, 0); // gold is the first book currency
    EXPECT_EQ(s.screen().plates[0].value, 3);
    EXPECT_TRUE(s.screen().consequencesShown);
    EXPECT_EQ(s.bc->CurrentMusic, EMusicType::Drama);
    // Keys and premium are in the UI list too but get no text here; their balances live in the
    // save and not among the book's own currencies.
    EXPECT_EQ(s.screen().currencyValues, std::vector<std::string>{"3"});
    const StorySnapshot* last = s.sls->GetBookData("Tiny").GetSnapshot(ESnapshotType::LastDialogPhrase);
    ASSERT_NE(last, nullptr);
    // The snapshot belongs to "After.", so it must already hold the instruction's result. Taken
    // before the statements ran, it would bring the reader back with 0 gold.
    EXPECT_EQ(last->GlobalVariables.at("Currency.Gold"), 3);
    // The consequences block goes after 5 s.
    s.step(151);
    EXPECT_FALSE(s.screen().consequencesShown);
}

// Guards against refreshing the texts on a change of value alone: with the values untouched and a
// longer list, such a check would see nothing to do and leave one text where two are due.
TEST(ReadingSession, TheCurrencyTextsFollowTheListOfCurrenciesAsWellAsTheValues) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Before.
    do Currency.Gold += 3
    Teller: After.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    s.tap();
    ASSERT_EQ(s.lastText(), "After.");
    EXPECT_EQ(s.screen().currencyValues, std::vector<std::string>{"3"});
    // The variables as they were, another list of currencies: the texts follow the list.
    std::vector<std::string> names = *s.bc->CurrencyVariables();
    // Gold is now listed twice, which gives two equal texts and so shows that there is one text
    // per list entry, not one per variable.
    names.push_back("Currency.Gold");
    s.bc->SetCurrencyVariables(names);
    s.bc->UpdateCurrenciesValues();
    EXPECT_EQ(s.screen().currencyValues, (std::vector<std::string>{"3", "3"}));
}

// Reopening replaces the variable table, so anything remembered about the old one must not decide
// whether the texts are current. The first check covers the value restored from the snapshot, the
// last one a change made in the new table: 3 + 1 = 4.
TEST(ReadingSession, TheCurrencyTextsFollowTheVariableTableMadeAgainWhenTheBookReopens) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Before.
    do Currency.Gold += 3
    Teller: After.
    do Currency.Gold += 1
    Teller: Later.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    s.tap();
    ASSERT_EQ(s.lastText(), "After.");
    EXPECT_EQ(s.screen().currencyValues, std::vector<std::string>{"3"});
    s.open(); // the table is built again, the snapshot's values go into it
    ASSERT_EQ(s.lastText(), "After.");
    EXPECT_EQ(s.screen().currencyValues, std::vector<std::string>{"3"});
    s.tap();
    ASSERT_EQ(s.lastText(), "Later.");
    EXPECT_EQ(s.screen().currencyValues, std::vector<std::string>{"4"});
}

// Both statements touch balances kept in the save, and each change brings the balances back into
// the flow. The second must not bring back a stale value of the first: tickets go 1 + 2 = 3 and
// hearts 20 - 5 = 15.
TEST(ReadingSession, HeartsSpendAndTicketGainInOneInstructionAreBothKept) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Before.
    do Currency.Keys += 2; Currency.Premium -= 5
    Teller: After.
)");
    engine::log::Capture quiet;
    Session s(*content, {.startHearts = 20, .startTickets = 1});
    s.open();
    s.tap();
    EXPECT_EQ(s.sls->Hearts, 15);
    EXPECT_EQ(s.sls->Tickets, 3);
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Keys"), 3);
}

// Two kinds of refusal. 30 hearts exceed the 20 the story itself knows of, while 3 tickets fit the
// 5 the story remembers but not the 1 that is left in the save.
TEST(ReadingSession, ASpendTheBalancesDoNotCoverIsRefusedAndTheStoryFollowsTheBalances) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Before.
    do Currency.Premium -= 30; Currency.Keys -= 3
    Teller: After.
)");
    engine::log::Capture quiet;
    Session s(*content, {.startHearts = 20, .startTickets = 5});
    s.open();
    // Written to the save directly, so the flow's Currency.Keys still says 5 when the instruction
    // runs.
    s.sls->Tickets = 1; // spent outside the book since it last synced
    s.tap();
    ASSERT_EQ(s.lastText(), "After.");
    EXPECT_EQ(s.sls->Hearts, 20);
    EXPECT_EQ(s.sls->Tickets, 1);
    for (const auto& plate : s.screen().plates)
        EXPECT_NE(plate.value, -30) << "no hearts shown as spent";
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Premium"), 20);
    // Had the story trusted its own count, it would read 5 - 3 = 2 here. After a refusal the
    // variable takes the save's balance instead.
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Keys"), 1) << "back to the balance";
}

// END cuts the statement list short: the gold after it is not added, the fragment behind the
// instruction is not shown, and the position saved last stays the one of "Last words.".
TEST(ReadingSession, EndStopsTheInstructionAndOpensTheBookEnd) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Last words.
    do END; Currency.Gold += 5
    Teller: Never shown.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    const int chaptersBefore = s.sls->Data.Stats->TotalChaptersCount;
    // A copy, since the pointer may refer to a snapshot that changes with the next step; comparing
    // it with itself would prove nothing.
    const StorySnapshot before = *s.bc->GetLastPointSnapshot();
    s.tap();
    EXPECT_EQ(s.lastText(), "Last words.");
    // `true` marks the end of the book. An ordinary chapter end records `false`, as the chapter
    // end test below expects.
    EXPECT_THAT(s.screen().endWindows, ElementsAre(true));
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 0);
    EXPECT_EQ(*s.bc->GetLastPointSnapshot(), before); // no snapshot after END
    EXPECT_TRUE(s.bc->GetBookLoadData().IsFinished);
    EXPECT_EQ(s.bc->GetBookLoadData().readingProgress, ReadingProgress::Finished);
    EXPECT_EQ(s.sls->Data.Stats->TotalChaptersCount, chaptersBefore + 1);
    EXPECT_EQ(s.bc->CurrentChapterIndex, 0); // a book end does not advance the chapter
    EXPECT_EQ(s.services.count("OnPassStory"), 1);
}

// Each expression decides which branch follows "Start.". The last two cases have no part that can
// be evaluated, so the result is what the joining word starts from: true for AND, false for OR.
TEST(ReadingSession, ConditionsJoinPartsByAndOrOr) {
    struct Case {
        const char* expression;
        const char* shown;
    } cases[] = {
        {"Currency.Gold == 0 && Currency.Gold == 1", "False branch."},
        {"Currency.Gold == 0 || Currency.Gold == 1", "True branch."},
        {"Nope.Var == 1 && Nope.Other == 2", "True branch."},  // nothing parses: AND stays true
        {"Nope.Var == 1 || Nope.Other == 2", "False branch."}, // OR stays false
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // "allow undeclared" is there for the Nope.* names, which have no `var` line in the
        // preamble.
        auto content = book(std::string(R"(
allow undeclared
chapter 1
  subchapter at Glade
    Teller: Start.
    if )") + c.expression + R"(
      Teller: True branch.
    else
      Teller: False branch.
    Teller: Joined.
)");
        engine::log::Capture quiet;
        Session s(*content);
        s.open();
        // The condition shows nothing itself, so one tap goes from "Start." through it to the
        // first line of the chosen branch.
        s.tap();
        EXPECT_EQ(s.lastText(), c.shown);
    }
}

TEST(ReadingSession, SecondSubchapterGetsADividerAndItsLocation) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: In the glade.
  subchapter at Cave
    Teller: In the cave.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    // The opening subchapter gets no divider; the count has to be 0 here for the 1 below to mean
    // the second subchapter.
    EXPECT_EQ(s.screen().count("ShowSubchapterDivider"), 0);
    // With this off, the screen keeps the divider's callback in `pendingDivider` instead of
    // running it, so the moment between the two subchapters can be looked at.
    s.screen().dividersRunAtOnce = false;
    s.tap();
    EXPECT_EQ(s.screen().count("ShowSubchapterDivider"), 1);
    EXPECT_EQ(s.lastText(), "In the glade."); // the next subchapter waits for the divider
    ASSERT_TRUE(s.screen().pendingDivider);
    // Stands for the divider having finished; only this callback lets the flow enter the cave.
    s.screen().pendingDivider();
    EXPECT_EQ(s.lastText(), "In the cave.");
    EXPECT_EQ(s.bc->CurrentLocationAID, content->GetMeta().Locations[1].AID);
}

TEST(ReadingSession, EachLineIsTakenForItsOwnSubchapterWhateverSetTheCurrentOneAndAfterAReload) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: In the glade.
  subchapter at Cave
    Teller: In the cave.
    Teller: Deeper.
    Teller: Deepest.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    const std::string glade = s.bc->CurrentSubchapterID;
    s.tap();
    ASSERT_EQ(s.lastText(), "In the cave.");
    const std::string cave = s.bc->CurrentSubchapterID;
    // A string of its own, because the id is used again after other snapshots have been loaded and
    // the current object has changed.
    const std::string inTheCave(s.bc->FlowPlayer.CurrentObj()->Properties.Id);
    ASSERT_NE(glade, cave);

    // The subchapter a snapshot names, right or wrong, or none: only a wrong one is left.
    struct Case {
        std::string restored;
        int dividers;
    } cases[] = {{cave, 0}, {glade, 1}, {cave, 0}, {"", 0}, {glade, 1}};
    // The current subchapter ends up as the cave in each round, whatever the snapshot named,
    // because it is taken from the object entered. A divider appears just when a different
    // subchapter was named; an empty name counts as none to leave, and so adds no divider.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restored);
        StorySnapshot snapshot;
        snapshot.CurrentSubchapterID = c.restored;
        snapshot.EntryObjectID = inTheCave;
        const int before = s.screen().count("ShowSubchapterDivider");
        s.bc->AIReaderLoadSnapshot(snapshot);
        EXPECT_EQ(s.lastText(), "In the cave.");
        EXPECT_EQ(s.screen().count("ShowSubchapterDivider") - before, c.dividers);
        EXPECT_EQ(s.bc->CurrentSubchapterID, cave);
    }

    // The same records in another order make another table, with every object one place
    // further down.
    auto& objects = content->ChapterFlows.at(0).Objects;
    // The first record goes to the end and the others each move up by one index. A lookup by a
    // remembered index would now find a neighbouring object, and perhaps its subchapter.
    std::rotate(objects.begin(), objects.begin() + 1, objects.end());
    // Builds the table anew without moving the reading position, so the next tap starts from an
    // object that belongs to the table before.
    s.bc->FlowPlayer.LoadChapterObjects();
    const int before = s.screen().count("ShowSubchapterDivider");
    s.tap();
    EXPECT_EQ(s.lastText(), "Deeper."); // still an object of the earlier table
    s.tap();
    EXPECT_EQ(s.lastText(), "Deepest.");
    // The lines are all in the cave, so a new divider would mean that one of them had been taken
    // for an object of another subchapter.
    EXPECT_EQ(s.screen().count("ShowSubchapterDivider"), before);
    EXPECT_EQ(s.bc->CurrentSubchapterID, cave);
}

// Gold is 0 when the checkpoint is saved and 1 at the choice. Jumping back must restore the saved
// 0; otherwise the instruction behind the checkpoint would add up on each round.
TEST(ReadingSession, CheckpointIsSavedThenRestoredAfterAJumpToIt) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Start.
    checkpoint Again
    Teller: At the checkpoint.
    do Currency.Gold += 1
    Teller: Go back?
    choice Main: Go back?
      option: Yes.
        jump Again
      option: No.
        Teller: Going on.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    s.tap();
    EXPECT_EQ(s.lastText(), "At the checkpoint.");
    EXPECT_THAT(s.screen().notifications, ElementsAre(Localiz::G("InBookNotifyCheckpointSaved")));
    ASSERT_TRUE(s.tapUntil("Go back?"));
    // tapUntil() stops with the fragment "Go back?" on screen. One more pair of taps leaves it and
    // brings up the choice.
    s.tap();
    ASSERT_TRUE(s.bc->CurrentChoice);
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 1);
    s.bc->ChooseChoiceEntryHandler(0, false); // "Yes." flashes by, the jump follows at once
    EXPECT_EQ(s.lastText(), "At the checkpoint.");
    EXPECT_EQ(s.screen().notifications.back(), Localiz::G("InBookNotifyCheckpointLoaded"));
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 0); // the checkpoint's values
    EXPECT_GE(s.screen().count("SkipChangeLocationWaitingWithDelay"), 1);
}

// Two objects work together here: `restart` asks for a reload and the jump after it carries it
// out. Gold goes 4 at the choice, 0 after the reload, and 4 again once the instruction has been
// replayed.
TEST(ReadingSession, RestartReloadsTheChapterStartWithItsValues) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Chapter begins.
    do Currency.Gold += 4
    Teller: Again?
    choice Main: Again?
      option: Start over.
        restart
        jump chapter
      option: Go on.
        Teller: Onwards.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    ASSERT_TRUE(s.tapUntil("Again?"));
    s.tap();
    ASSERT_TRUE(s.bc->CurrentChoice);
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 4);
    // Taken before the reload, so that the comparison below isolates what the restart adds, which
    // must be nothing.
    const int starts = s.services.count("StartChapterPassing");
    s.bc->ChooseChoiceEntryHandler(0, false);
    EXPECT_EQ(s.lastText(), "Chapter begins."); // the chapter reloaded with its start's values
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 0);
    s.tap();
    EXPECT_EQ(s.bc->FlowPlayer.GetVariableValueByName("Currency.Gold"), 4);
    EXPECT_EQ(s.screen().notifications.back(), Localiz::G("InBookNotifyChapterReloaded"));
    EXPECT_TRUE(s.screen().count("ShowDialogueFragment:Chapter begins.") >= 2);
    EXPECT_EQ(s.services.count("StartChapterPassing"), starts); // no new chapter start reported
    // The mark must be used up by the jump it was meant for; left on, it would still be set when a
    // later, ordinary jump comes.
    EXPECT_FALSE(s.bc->NextJumpIsReloadChapter);
}

TEST(ReadingSession, AChapterEndsOncePerOpeningWithItsCounters) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Only line.
chapter 2
  subchapter at Glade
    Teller: Next chapter.
)");
    engine::log::Capture quiet;
    Session s(*content);
    s.open();
    // A copy of the counters, as the live object is the one that the chapter end changes.
    const UserStats before = *s.sls->Data.Stats;
    s.tap();
    EXPECT_THAT(s.screen().endWindows, ElementsAre(false));
    // Chapter numbers count from 1 and the index in the snapshot from 0, so number 2 here and
    // index 1 below name the same chapter.
    EXPECT_EQ(s.bc->GetCurrentChapterN(), 2);
    const StorySnapshot* last = s.sls->GetBookData("Tiny").GetSnapshot(ESnapshotType::LastDialogPhrase);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->CurrentChapterIndex, 1);
    EXPECT_EQ(s.services.count("FinishChapterPassing:completed"), 1);
    const UserStats& after = *s.sls->Data.Stats;
    EXPECT_EQ(after.TotalChaptersCount, before.TotalChaptersCount + 1);
    EXPECT_EQ(after.ChaptersFromAskRate, before.ChaptersFromAskRate + 1);
    EXPECT_EQ(after.ChaptersFromAskSocial, before.ChaptersFromAskSocial + 1);
    EXPECT_FALSE(s.sls->Data.IsActiveChapter);
    EXPECT_FALSE(s.bc->GetBookLoadData().WasCurrentChapterPaid);
    // The flow reaching the end again in the same opening is ignored.
    s.bc->EndCurrentChapter();
    // A second end that got through would open another window and move on past chapter 2, the last
    // one in this book.
    EXPECT_EQ(s.screen().endWindows.size(), 1u);
    EXPECT_EQ(s.bc->GetCurrentChapterN(), 2);
}

TEST(ReadingSession, NewBookOpensInIntroModeAndStartsItsFirstChapterAfterTheTutorial) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: First words.
)");
    engine::log::Capture quiet;
    Session s(*content);
    // Calls the controller directly, because the fixture's open() would complete the intro at once
    // and skip the states checked here.
    s.bc->OpenBook("Tiny", false);
    EXPECT_FALSE(s.bc->isIntroModeFinished);
    EXPECT_EQ(s.screen().count("InitIntroMode"), 1);
    EXPECT_EQ(s.screen().count("ShowChooseYourLook:1"), 1);
    EXPECT_TRUE(s.screen().fragments.empty());
    s.step();
    EXPECT_FALSE(s.screen().resourcePanelActive); // hidden during the intro

    s.services.tutorialDisplayed = true;
    s.bc->FinishIntroMode();
    s.step(5);
    EXPECT_EQ(s.services.count("ShowTutorialHint"), 1);
    EXPECT_TRUE(s.screen().fragments.empty()); // waits while the hint is shown
    s.services.tutorialDisplayed = false;
    // The chapter start is waiting on the hint, not on a count of frames: five frames with the
    // hint up changed nothing, while a few after it has gone are enough.
    s.step(3);
    EXPECT_EQ(s.lastText(), "First words.");
    EXPECT_TRUE(s.bc->isIntroModeFinished);
    EXPECT_NE(s.sls->GetBookData("Tiny").GetSnapshot(ESnapshotType::LastChapterStart), nullptr);
    s.step();
    EXPECT_TRUE(s.screen().resourcePanelActive);
}

// The chapter a launch loads: the saved position's, the one after a finished chapter that has
// not been started yet (the saved position may still be the finished chapter's last line),
// and never beyond the chapters available.
TEST(ReadingSession, ActualChapterNumberFollowsTheSnapshotAndTheAvailableChapters) {
    auto content = book(R"(
chapter 1
  subchapter at Glade
    Teller: Line.
)");
    engine::log::Capture quiet;
    // `snapshotIndex` and `indexAfter` count from 0, `expected` from 1. In {8, 7, 7, 6} index 8
    // would be chapter 9, which is cut to the 7 available and saved back as index 6. Without a
    // catalogue entry the limit is 12, so index 20 becomes 11. The -1 is not compared, as there is
    // no snapshot.
    struct Case {
        std::optional<int> snapshotIndex;
        std::optional<int> available; // none: the catalogue lacks the book
        int expected;
        int indexAfter;
        std::vector<int> startedAndFinished = {0, 0};
    } cases[] = {
        {std::nullopt, 7, 1, -1}, {8, 7, 7, 6}, {3, 7, 4, 3}, {20, std::nullopt, 12, 11}, {6, 7, 7, 6},
        // Chapter 1 finished, its last line the saved position: the next chapter is due.
        {0, 7, 2, 0, {1, 1}},
        // Chapter 2 started and not finished: its own position.
        {1, 7, 2, 1, {2, 1}},
        // The last available chapter finished: no chapter beyond it.
        {6, 7, 7, 6, {7, 7}},
    };
    for (const Case& c : cases) {
        Session s(*content);
        if (c.available) {
            AvailableBookInfo info;
            info.UID = "Tiny";
            info.Profile.AvailableChaptersCount = *c.available;
            // The list is static and not part of the session. The case without a catalogue entry
            // relies on the "Tiny" entries of earlier rounds being gone by then, or it would get 7
            // and not 12.
            ServerManager::AvailableBooks.push_back(info);
        }
        BookLoadData record("Tiny");
        record.StartedAndFinishedChapters = c.startedAndFinished;
        if (c.snapshotIndex) {
            StorySnapshot snapshot;
            snapshot.CurrentChapterIndex = *c.snapshotIndex;
            record.SetSnapshot(ESnapshotType::LastDialogPhrase, snapshot);
        }
        s.sls->SetBookData("Tiny", record);
        // More than a query: the call also writes a corrected index back into the saved snapshot,
        // which the check below reads from the save.
        EXPECT_EQ(s.bc->GetActualChapterN("Tiny"), c.expected);
        if (c.snapshotIndex) {
            EXPECT_EQ(
                s.sls->GetBookData("Tiny").GetSnapshot(ESnapshotType::LastDialogPhrase)->CurrentChapterIndex,
                c.indexAfter);
        }
    }
}

// An empty entry always comes first in the result. Black moves ahead of White from second place,
// stays when already first, and is left alone in third place, so the rule depends on the position
// and not just on the name.
TEST(ReadingSession, RacesListPutsBlackFirstOnlyFromSecondPlace) {
    struct Case {
        std::vector<std::string> races, expected;
    } cases[] = {
        {{"White", "Black", "Asian"}, {"", "Black", "White", "Asian"}},
        {{"Black", "White", "Asian"}, {"", "Black", "White", "Asian"}},
        {{"White", "Asian", "Black"}, {"", "White", "Asian", "Black"}},
        {{}, {""}},
    };
    auto content = book("chapter 1\n  subchapter at Glade\n    Teller: Line.\n");
    engine::log::Capture quiet;
    Session s(*content);
    for (const Case& c : cases) {
        // The meta is edited under a running session, so this also requires the list to be worked
        // out from the meta on each call.
        content->EditMeta().RacesList = c.races;
        EXPECT_EQ(s.bc->GetRacesList(), c.expected);
    }
}

} // namespace
