// The typewriter: a few characters a frame with the rest transparent, what shows at once,
// and the tap that first finishes and then moves on.
#include "DialogueFixture.h"

#include "engine/base/TextUtil.h"

#include <string>

using namespace dialoguetest;

namespace {

constexpr const char* kHide = "<color=#00000000>";

// Builds the label text expected after a number of UTF-16 units. For "Next" and 2 it is "Ne", the
// transparent tag, "xt" and the closing tag. The hidden rest stays in the text, so lines do not
// break anew as letters appear.
std::string typed(const std::string& whole, size_t shown) {
    return text::utf16Prefix(whole, shown) + kHide + text::utf16Substring(whole, shown) + "</color>";
}

// The tests type into the teller's label, where each frame reveals a part that depends on the
// frame time. Starting to type already shows the first part, so a check right after fill sees it
// without a clock step.
class Typing : public DialogueTest {
  protected:
    TextElement& label() { return *screen->TellerTextLabel; }
    void fill(const std::string& text, bool notice = false) {
        screen->FillFlexibleTextBlock(text, &label(), screen->TellerBlockTF.get(), notice);
    }
};

TEST_F(Typing, FiveUnitsAFrameAtThirtyFramesUntilWhole) {
    const std::string text = "Nineteen units, ok.";
    ASSERT_EQ(text.size(), 19u);
    fill(text);
    EXPECT_EQ(label().text(), typed(text, 5)) << "the first step is in the starting frame";
    EXPECT_TRUE(screen->WhildeTypeingText);
    step();
    EXPECT_EQ(label().text(), typed(text, 10));
    step();
    EXPECT_EQ(label().text(), typed(text, 15));
    // At 15 of 19 units the flag is already off although the label still holds the transparent
    // rest. The next frame removes the tags.
    EXPECT_FALSE(screen->WhildeTypeingText) << "four units hidden: the typing counts as done";
    step();
    EXPECT_EQ(label().text(), text);
}

TEST_F(Typing, TwoUnitsAFrameAtSixtyFrames) {
    // The typing takes its step from the last frame time, so one frame of 1/60 s has to pass
    // before it starts.
    clock.step(1, 1.0 / 60);
    const std::string text = "Sixty frames a second.";
    fill(text);
    // At 1/30 s a step is 5 units, so 1/60 s gives 2.5. The second step shows 4, which means the
    // lost half is not carried over.
    EXPECT_EQ(label().text(), typed(text, 2)) << "2.5 rounds to the even 2";
    clock.step(1, 1.0 / 60);
    EXPECT_EQ(label().text(), typed(text, 4));
}

TEST_F(Typing, WhatShowsWholeAtOnce) {
    struct Case {
        const char* what;
        bool red;
        std::string text;
    };
    const Case cases[] = {
        {"an empty text", false, ""},
        {"a red first letter with its tags in 25 units", true, "<color=#e85959>A</color>b"},
    };
    for (const Case& c : cases) {
        bundles->Meta.UIPaintFirstLetterInRedException = c.red;
        // The old text proves that even an empty text is written to the label.
        label().setText("old");
        fill(c.text);
        EXPECT_EQ(label().text(), c.text) << c.what;
    }
}

TEST_F(Typing, KarmaNoticeShowsWholeFromTheFirstStep) {
    const std::string text = "You chose well.";
    fill(text, true);
    const std::string notice = "#ReputationAffectExplanation\n\n";
    // The notice goes in front of the text and is shown at once. The usual 5 units are counted
    // from its end, so the first step shows "You c" below it.
    EXPECT_EQ(label().text(), typed(notice + text, text::utf16Length(notice) + 5));
}

TEST_F(Typing, FirstTapFinishesTheTypingTheSecondMovesOn) {
    const std::string text = "A line long enough to take a while to type out in full.";
    fill(text);
    step(2);
    // True means the tap was used up here, and false below means there was nothing left to finish.
    EXPECT_TRUE(screen->CheckFinalizationBuildingDialogFrag()) << "the tap only finishes the typing";
    EXPECT_EQ(label().text(), text);
    EXPECT_FALSE(screen->WhildeTypeingText);
    step(5);
    EXPECT_EQ(label().text(), text) << "the typing stays stopped";
    EXPECT_FALSE(screen->CheckFinalizationBuildingDialogFrag()) << "the next tap moves the story on";
}

TEST_F(Typing, NextPlateFillStopsTheRunningTyping) {
    TextElement& other = *screen->SecondHeroTextLabel;
    fill("The first line that is still typing when the next comes.");
    // "Next." has 5 units and is whole after the first step. The screen runs one typing at a time
    // whatever the label, so this call ends the one in the other label.
    screen->FillFlexibleTextBlock("Next.", &other, &node("Text/SecondRoleBlock/Backgrounds"), false);
    const std::string first = label().text();
    step(10);
    EXPECT_EQ(label().text(), first) << "the old label is left where it stopped";
    EXPECT_EQ(other.text(), "Next.");
}

} // namespace
