// The end page's rating prompt stays switched off: no gift, no rate-us question, no answer
// recorded, whatever the number of finished chapters.
#include "tests/reading/EndChapterFixture.h"

#include "engine/core/Engine.h"

namespace endpage_test {
namespace {

TEST_F(EndChapterTest, FinishingChaptersNeverShowsTheGiftOrTheRatingQuestion) {
    const ValuesBox& values = ServerManager::JsonData.valuesBox;
    ASSERT_FALSE(values.rateWindowsAppearance.empty());
    const int giftAt = values.rateWindowsAppearance.front();
    ASSERT_GT(giftAt, 0);
    save->Tickets = 1;
    const size_t messagesBefore = messages().size();

    // Every chapter count up to one past the gift's, so the gift's count is passed through.
    for (int finished = 1; finished <= giftAt + 1; ++finished) {
        SCOPED_TRACE(finished);
        startChapter(1 + (finished - 1) % 3);
        EndChapterHandler& page = open(false);
        EXPECT_EQ(stats().TotalChaptersCount, finished);
        step(32 * 3); // the entrance, and the seconds a rate-us window would wait
        EXPECT_TRUE(shown(&page.buttonsPage->object())) << "the entrance ran to its end";
        engine::destroy(page.object());
        step();
    }

    EXPECT_EQ(messages().size(), messagesBefore);
    EXPECT_TRUE(stats().PlayerRatingTrackers.empty());
    EXPECT_EQ(save->Hearts, 0);
    EXPECT_EQ(save->Tickets, 1);
}

} // namespace
} // namespace endpage_test
