// The bonus calendar: the start-up check over the days, the pop-up's cells and the gift.
#include "RewardsFixture.h"

#include "engine/ui/TextElement.h"

namespace rewards_test {
namespace {

// Runs the calendar's start-up check day by day and checks what it records, shows and credits.
// start() stands for one launch of the app and returns the pop-up, or null if none was shown;
// cells() reads the pop-up back as plain values, and close() takes the gift. nextDay() moves the
// game clock between launches. The tracker list in the save carries the state from one launch to
// the next, so the order of start(), close() and nextDay() decides what each later start finds.
class Calendar : public RewardsTest {
  protected:
    // Day number, hearts, tickets: {2, 3, 0} is a second day worth 3 hearts and no tickets.
    std::vector<CalendarBonusConfig> days{{1, 5, 1},  {2, 3, 0},  {3, 10, 1}, {4, 10, 2},
                                          {5, 15, 2}, {6, 20, 3}, {7, 50, 5}};
    Calendar() {
        // Reads days at each call, so a test may change an entry before start() and have the check
        // see it.
        CalendarHandler::catalogue = [this] { return CalendarCatalogue{true, 30, days, 1.5f}; };
    }
    std::vector<CalendarTraker>& trackers() { return SLS::Data()->Stats->CalendarTrakerList; }
    void nextDay() { GlobalTime::toAddSecondsToRewind += 24 * 3600; }

    CalendarHandler* start() {
        // Cleared first, so a pop-up left from an earlier start cannot be taken for one shown by
        // this start.
        CalendarHandler::calendar = nullptr;
        CalendarHandler::CheckAndInitializeBonusCalendar();
        step(20);
        return CalendarHandler::calendar.get();
    }
    struct Cell {
        std::string day, hearts, tickets;
        bool heartsShown, ticketsShown, ticked, today;
    };
    // A missing object or text gives "?", so the comparison fails with a readable value and no
    // null is followed.
    static std::string textAt(engine::Object& cell, const char* path) {
        engine::Object* o = cell.findPath(path);
        auto* t = o ? o->getComponent<engine::TextElement>() : nullptr;
        return t ? t->text() : "?";
    }
    // Flattens the rows in order, so index 0 is the first day shown. The panels and marks must
    // exist in every cell, as their paths are followed without a null check.
    std::vector<Cell> cells(CalendarHandler& c) {
        std::vector<Cell> out;
        for (const engine::Ref<engine::Object>& row : c.daysRaws)
            for (size_t i = 0; i < row->childCount(); ++i) {
                engine::Object& cell = *row->child(i);
                out.push_back({textAt(cell, "DayNText"), textAt(cell, "Bonuses/HeartsPanel/HeartsValueText"),
                               textAt(cell, "Bonuses/TicketsPanel/TicketsValueText"),
                               cell.findPath("Bonuses/HeartsPanel")->activeSelf(),
                               cell.findPath("Bonuses/TicketsPanel")->activeSelf(),
                               cell.findPath("Check")->activeSelf(),
                               cell.findPath("CurrentDay")->activeSelf()});
            }
        return out;
    }
    void close(CalendarHandler& c) {
        c.close->onClick().invoke();
        step(30);
    }
};

TEST_F(Calendar, FirstStartShowsSevenDaysAndClosingCreditsTheFirstGiftOnce) {
    const int hearts = sls->Hearts, tickets = sls->Tickets;
    CalendarHandler* c = start();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(trackers().size(), 1u);
    EXPECT_EQ(trackers()[0].readChapterCount, 2) << "created and found on the same first day";
    std::vector<Cell> shown = cells(*c);
    ASSERT_EQ(shown.size(), 7u);
    std::vector<size_t> perRow;
    for (const engine::Ref<engine::Object>& row : c->daysRaws)
        perRow.push_back(row->childCount());
    // Two cells to a row, with the seventh day alone in the last: 2 + 2 + 2 + 1 = 7.
    EXPECT_EQ(perRow, (std::vector<size_t>{2, 2, 2, 1}));
    EXPECT_EQ(shown[0].day, Localiz::G("DayCalendar") + " 1");
    // A cell shows what its day credits: the catalogue's multiplier of 1.5 does not inflate it.
    EXPECT_EQ(shown[0].hearts, "5");
    EXPECT_EQ(shown[1].hearts, "3");
    EXPECT_FALSE(shown[1].ticketsShown) << "a day without tickets hides its panel";
    EXPECT_TRUE(shown[0].ticketsShown);
    EXPECT_TRUE(shown[0].today);
    EXPECT_FALSE(shown[0].ticked);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i].today || shown[i].ticked) << i;

    // Close and take both pressed: the gift is credited once, with the real hearts value.
    c->close->onClick().invoke();
    // Sent with no frame in between, so the second press arrives before the pop-up has had time to
    // close.
    c->buttonAnimation->OnEndAnimation.invoke();
    step(30);
    EXPECT_EQ(sls->Hearts, hearts + 5);
    EXPECT_EQ(sls->Tickets, tickets + 1);
    EXPECT_TRUE(trackers()[0].hasReceivedDailyBonus);
    EXPECT_EQ(takeMessages(), (std::vector<std::pair<std::string, std::string>>{
                                  {Localiz::G("GiftForPlayingTitle"), Localiz::G("SocialNetworkResult")}}));
    // The mark is in the stored save already (the credit saved it).
    EXPECT_NE(settings.getString("Data").find("\"hasReceivedDailyBonus\":true"), std::string::npos);

    // Same day again: nothing is shown and nothing is added.
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(trackers().size(), 1u);
    EXPECT_EQ(trackers()[0].readChapterCount, 2);
}

TEST_F(Calendar, LaterDaysGoOnThroughTheCycleAndAnUntakenDayIsShownAgain) {
    // Closing takes the first day's gift, which is why its cell is ticked on the next day.
    close(*start());
    nextDay();
    CalendarHandler* c = start();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(trackers().size(), 2u);
    EXPECT_EQ(trackers()[1].calendarBonusConfig.dayN, 2);
    // The second day's tracker stands at 1 after one start, unlike the very first tracker, which
    // began at 2.
    EXPECT_EQ(trackers()[1].readChapterCount, 1);
    std::vector<Cell> shown = cells(*c);
    EXPECT_TRUE(shown[0].ticked);
    EXPECT_FALSE(shown[0].today);
    EXPECT_TRUE(shown[1].today);
    EXPECT_FALSE(shown[1].ticked);
    // Left open: the next start that day shows it again and counts the start.
    engine::destroy(c->object());
    step();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(trackers().size(), 2u);
    EXPECT_EQ(trackers()[1].readChapterCount, 2);
}

TEST_F(Calendar, TheEighthDayStartsTheCycleAgainAndThePopUpShowsFromIt) {
    for (int day = 0; day < 7; ++day) {
        // start() is dereferenced at once, so each of the seven days must show the pop-up.
        close(*start());
        takeMessages();
        nextDay();
    }
    CalendarHandler* c = start();
    ASSERT_NE(c, nullptr);
    // The old cycle's seven trackers stay in the save. Only what is shown is cut down to the new
    // cycle, here one tracker.
    ASSERT_EQ(trackers().size(), 8u);
    EXPECT_EQ(trackers()[7].calendarBonusConfig.dayN, 1);
    EXPECT_EQ(CalendarHandler::ShownTrackers().size(), 1u);
    std::vector<Cell> shown = cells(*c);
    EXPECT_TRUE(shown[0].today);
    EXPECT_FALSE(shown[0].ticked) << "the new cycle's first day, not the old one";
    EXPECT_FALSE(shown[6].ticked);
}

TEST_F(Calendar, AGiftTheAccountingRefusesIsNotMarkedTakenAndShowsAgain) {
    days[0] = {1, -5, 0}; // a day the catalogue got wrong: taking it would spend
    // With no hearts in hand a gift of -5 cannot be covered, which is what leads to the refusal.
    sls->Hearts = 0;
    engine::log::Capture log;
    close(*start());
    EXPECT_EQ(sls->Hearts, 0);
    ASSERT_EQ(trackers().size(), 1u);
    EXPECT_FALSE(trackers()[0].hasReceivedDailyBonus) << "nothing was given, so nothing is taken";
    EXPECT_TRUE(log.contains(engine::log::Level::Error, "gift of day 1 was refused"));
    takeMessages();
    // Because the day was not marked as taken, a second start on it finds the same tracker and
    // shows the gift again without adding one.
    ASSERT_NE(start(), nullptr) << "the same day shows the gift again";
    EXPECT_EQ(trackers().size(), 1u);
}

TEST_F(Calendar, NothingIsRecordedWhenSwitchedOffOrAtTheLimit) {
    for (CalendarCatalogue values :
         {CalendarCatalogue{false, 30, days, 1.5f}, CalendarCatalogue{true, 0, days, 1.5f}}) {
        // Captures by value, since the stored function outlives the loop variable it is made from.
        CalendarHandler::catalogue = [values] { return values; };
        EXPECT_EQ(start(), nullptr);
        EXPECT_TRUE(trackers().empty());
    }
}

} // namespace
} // namespace rewards_test
