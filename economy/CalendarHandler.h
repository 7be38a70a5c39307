#pragma once
// The bonus calendar's start-up check: on a day whose gift has not been taken, while the
// calendar is on and fewer days than the limit have been recorded, today is recorded in the
// save's trackers and the calendar unit is shown. The calendar unit itself is built with
// the economy screens; until its template exists the check records the day and logs.
#include "economy/CalendarRecords.h"

#include <functional>
#include <vector>

struct CalendarCatalogue {
    bool toEnableCalendar = false;
    int maxLimitDaysToShowCalendar = 0;
    std::vector<CalendarBonusConfig> configs;
};

struct CalendarHandler {
    // The catalogue's values; set by the game controller.
    static inline std::function<CalendarCatalogue()> catalogue;

    static void CheckAndInitializeBonusCalendar();
    static bool HasReceivedDailyBonus();
    static int GetTotalDailyBonus();
    // Records today in the trackers and saves.
    static void AddNewChapter();
    static void AddNewTracker(std::vector<CalendarTraker>& list, int configIndex);
};
