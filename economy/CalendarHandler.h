#pragma once
// The bonus calendar: a seven-day daily gift. The start-up check records today's visit in
// the save's trackers and opens the calendar pop-up (unit kind Calendar) on a day whose
// gift has not been taken, while the calendar is on and fewer days than the limit have
// been recorded. The pop-up shows the seven days with their gifts, ticks the days taken
// and marks today; closing it (close or take) credits today's gift once.
#include "economy/CalendarRecords.h"
#include "engine/core/AssetRef.h"
#include "engine/ui/Button.h"
#include "foundation/BaseUnit.h"
#include "foundation/OnClickButtonAnimation.h"

#include <functional>
#include <vector>

struct CalendarCatalogue {
    bool toEnableCalendar = false;
    int maxLimitDaysToShowCalendar = 0;
    std::vector<CalendarBonusConfig> configs;
    // Read with the catalogue; a cell shows the hearts the day credits, not this multiple.
    float calendarHeartsMultiplicator = 1.0f;
};

class CalendarHandler : public BaseUnit {
  public:
    // The catalogue's values.
    static inline std::function<CalendarCatalogue()> catalogue;
    template <class V> static void Hooks(V& v) { v("catalogue", "economy", catalogue); }
    // The open calendar.
    static inline engine::Ref<CalendarHandler> calendar;

    engine::Ref<OnClickButtonAnimation> buttonAnimation; // the take button
    engine::Ref<engine::Button> close;
    std::vector<engine::Ref<engine::Object>> daysRaws;
    engine::Ref<engine::Object> dayCellTemplate;
    std::vector<engine::AssetRef> substraits; // ordinary day, the last day of the cycle
    std::vector<engine::AssetRef> strokes;    // today's marker: ordinary day, last day

    static void CheckAndInitializeBonusCalendar();
    static bool HasReceivedDailyBonus();
    static int GetTotalDailyBonus();
    // Records today in the trackers and saves.
    static void AddNewChapter();
    static void AddNewTracker(std::vector<CalendarTraker>& list, int configIndex);
    static CalendarHandler* CreateCalendar();
    // Credits the last tracker's gift unless it has been taken.
    static void AddDailyBonus();
    static CalendarCatalogue valuesBox();
    // The trackers the pop-up shows: all, or from the last day 1 on when there are more than 7.
    static std::vector<CalendarTraker> ShownTrackers();

    Page* SetValues(const std::any& data) override;
    void OnEndAnimation();

    template <class V> void fields(V& v) {
        BaseUnit::fields(v);
        v("buttonAnimation", buttonAnimation);
        v("close", close);
        v("daysRaws", daysRaws);
        v("dayCellTemplate", dayCellTemplate);
        v("substraits", substraits);
        v("strokes", strokes);
    }

  private:
    void FillCell(engine::Object& cell, int index, const std::vector<CalendarTraker>& shown,
                  const CalendarCatalogue& values);
    bool closing_ = false;
};

ENGINE_REGISTER_COMPONENT(CalendarHandler, Page, "CalendarHandler");
