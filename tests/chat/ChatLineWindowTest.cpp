// The window over a long chat's lines: which lines reach into a stretch of the list, and the
// padding that keeps them where the whole list puts them.
#include "chat/ChatLineWindow.h"

#include <gtest/gtest.h>

namespace {

using Range = ChatLineWindow::Range;

// Lines of 100, 50 and 200 between a top padding of 30 and a bottom one of 460, 18 apart:
// tops at 30, 148 and 216, the list 876 high.
ChatLineWindow threeLines() {
    ChatLineWindow w;
    w.reset(30, 460, 18);
    for (float h : {100.f, 50.f, 200.f})
        w.push(h);
    return w;
}

TEST(ChatLineWindow, FindsTheLinesReachingIntoAStretchAndTheNearestWhenNoneDoes) {
    const ChatLineWindow w = threeLines();
    EXPECT_FLOAT_EQ(w.top(2), 216);
    EXPECT_FLOAT_EQ(w.contentHeight(), 876);
    struct Case {
        float from, to;
        Range want;
    };
    const Case cases[] = {
        {0, 10, {0, 0}},      // the top padding belongs to the first line's side
        {0, 148, {0, 1}},     // touching the second line's top
        {140, 150, {1, 1}},   // below the first line's bottom (130)
        {131, 147, {1, 1}},   // in the spacing between two lines: the next one
        {-500, -10, {0, 0}},  // above the list
        {1000, 2000, {2, 2}}, // below it
        {0, 100000, {0, 2}},  // the whole list
        {190, 220, {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(w.overlapping(c.from, c.to), c.want) << c.from << ".." << c.to;
}

TEST(ChatLineWindow, PaddingStandsInForTheLinesLeftOutAndFollowsAChangedHeight) {
    ChatLineWindow w = threeLines();
    EXPECT_FLOAT_EQ(w.paddingTop({0, 2}), 30);
    EXPECT_FLOAT_EQ(w.paddingBottom({0, 2}), 460);
    EXPECT_FLOAT_EQ(w.paddingTop({1, 1}), 30 + 100 + 18);
    EXPECT_FLOAT_EQ(w.paddingBottom({1, 1}), 18 + 200 + 460);
    EXPECT_FLOAT_EQ(w.paddingTop({}) + w.paddingBottom({}), w.contentHeight())
        << "nothing shown keeps the height";

    w.setHeight(0, 10);
    EXPECT_FLOAT_EQ(w.top(1), 30 + 10 + 18);
    EXPECT_FLOAT_EQ(w.top(2), 30 + 10 + 18 + 50 + 18);
    EXPECT_FLOAT_EQ(w.contentHeight(), 876 - 90);

    ChatLineWindow none;
    none.reset(30, 460, 18);
    EXPECT_TRUE(none.overlapping(0, 1000).empty());
    EXPECT_FLOAT_EQ(none.contentHeight(), 490);
}

} // namespace
