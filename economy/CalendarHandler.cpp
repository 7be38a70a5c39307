#include "economy/CalendarHandler.h"

#include "foundation/BaseUnit.h"
#include "foundation/GlobalTime.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

namespace {

std::vector<CalendarTraker>* Trackers() {
    SaveLoadData* data = SLS::Data();
    if (!data || !data->Stats) return nullptr;
    return &data->Stats->CalendarTrakerList;
}

CalendarCatalogue Catalogue() {
    return CalendarHandler::catalogue ? CalendarHandler::catalogue() : CalendarCatalogue{};
}

bool IsToday(const engine::DateTime& date) {
    return date.date() == GlobalTime::CurrentLocalDateTime().date();
}

} // namespace

bool CalendarHandler::HasReceivedDailyBonus() {
    const std::vector<CalendarTraker>* list = Trackers();
    if (!list || list->empty()) return false;
    return IsToday(list->back().firstDate) && list->back().hasReceivedDailyBonus;
}

int CalendarHandler::GetTotalDailyBonus() {
    const std::vector<CalendarTraker>* list = Trackers();
    return list ? static_cast<int>(list->size()) : 0;
}

void CalendarHandler::AddNewTracker(std::vector<CalendarTraker>& list, int configIndex) {
    CalendarTraker tracker;
    tracker.firstDate = GlobalTime::CurrentLocalDateTime();
    tracker.readChapterCount = 1;
    const CalendarCatalogue values = Catalogue();
    if (configIndex >= 0 && configIndex < static_cast<int>(values.configs.size()))
        tracker.calendarBonusConfig = values.configs[static_cast<size_t>(configIndex)];
    tracker.hasReceivedDailyBonus = false;
    list.push_back(tracker);
}

void CalendarHandler::AddNewChapter() {
    std::vector<CalendarTraker>* list = Trackers();
    if (!list) return;
    if (list->empty()) AddNewTracker(*list, 0);
    bool found = false;
    for (CalendarTraker& tracker : *list)
        if (IsToday(tracker.firstDate)) {
            tracker.lastDate = GlobalTime::CurrentLocalDateTime().date();
            tracker.readChapterCount += 1;
            found = true;
            break;
        }
    if (!found) AddNewTracker(*list, static_cast<int>(list->size()) % 7);
    SLS::Save();
}

void CalendarHandler::CheckAndInitializeBonusCalendar() {
    const CalendarCatalogue values = Catalogue();
    const bool due = values.toEnableCalendar && !HasReceivedDailyBonus() &&
                     GetTotalDailyBonus() < values.maxLimitDaysToShowCalendar;
    OwnDebug::Log(std::string("Calendar ") + (values.toEnableCalendar ? "True" : "False"));
    OwnDebug::Log("Calendar " + std::to_string(values.maxLimitDaysToShowCalendar));
    OwnDebug::Log(std::string("Calendar ") + (due ? "True" : "False"));
    if (!due) return;
    AddNewChapter();
    try {
        if (BaseUnit* calendar =
                PrefabFactory::CreateBaseUnit(UIUnitsNames::Calendar, PrefabFactory::parentPopUp())) {
            calendar->SetValues(std::any{});
            calendar->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}
