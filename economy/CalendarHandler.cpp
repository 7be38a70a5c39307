/*
 * Keeps one tracker per day of reading in the saved data and gives out that day's gift through a
 * pop-up calendar. CheckAndInitializeBonusCalendar decides whether the calendar is due, adds
 * today's tracker and only then creates and fills the pop-up, because both the cells and the gift
 * are read from the newest tracker. Closing the pop-up by either button leads to OnEndAnimation,
 * which credits the gift and hides it. The tracker list in the save is the state all these steps
 * share.
 */
#include "economy/CalendarHandler.h"

#include "economy/StoreHandler.h"
#include "foundation/GlobalTime.h"
#include "foundation/InfoPopUpHandler.h"
#include "foundation/Localiz.h"
#include "foundation/OwnDebug.h"
#include "foundation/PrefabFactory.h"
#include "foundation/SaveLoadSystem.h"

#include <cmath>

namespace {

// Points into the saved data itself, so changes made through it are what the next save stores.
// Null until the save and its statistics exist.
std::vector<CalendarTraker>* Trackers() {
    SaveLoadData* data = SLS::Data();
    if (!data || !data->Stats) return nullptr;
    return &data->Stats->CalendarTrakerList;
}

bool IsToday(const engine::DateTime& date) {
    return date.date() == GlobalTime::CurrentLocalDateTime().date();
}

} // namespace

// Without a provider the catalogue is a default one, so callers need no check.
CalendarCatalogue CalendarHandler::valuesBox() {
    return catalogue ? catalogue() : CalendarCatalogue{};
}

// Looks at the newest tracker only; a gift received on an earlier day does not count for today.
bool CalendarHandler::HasReceivedDailyBonus() {
    const std::vector<CalendarTraker>* list = Trackers();
    if (!list || list->empty()) return false;
    return IsToday(list->back().firstDate) && list->back().hasReceivedDailyBonus;
}

// Counts trackers, whether or not their gift was taken.
int CalendarHandler::GetTotalDailyBonus() {
    const std::vector<CalendarTraker>* list = Trackers();
    return list ? static_cast<int>(list->size()) : 0;
}

void CalendarHandler::AddNewTracker(std::vector<CalendarTraker>& list, int configIndex) {
    CalendarTraker tracker;
    tracker.firstDate = GlobalTime::CurrentLocalDateTime();
    tracker.readChapterCount = 1;
    const CalendarCatalogue values = valuesBox();
    // An index outside the catalogue leaves the tracker with a default gift, so a short catalogue
    // causes no bad access.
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
    // The gift follows the number of trackers, not the dates, so a missed day does not restart the
    // cycle. With 3 trackers the next takes index 3, the fourth day; with 7 it takes 7 % 7 = 0,
    // the first day again.
    if (!found) AddNewTracker(*list, static_cast<int>(list->size()) % 7);
    SLS::Save();
}

void CalendarHandler::CheckAndInitializeBonusCalendar() {
    const CalendarCatalogue values = valuesBox();
    // The limit is compared with the trackers already stored, before today's is added below: with
    // a limit of 7, seven stored trackers end the calendar.
    const bool due = values.toEnableCalendar && !HasReceivedDailyBonus() &&
                     GetTotalDailyBonus() < values.maxLimitDaysToShowCalendar;
    OwnDebug::Log(std::string("Calendar ") + (values.toEnableCalendar ? "True" : "False"));
    OwnDebug::Log("Calendar " + std::to_string(values.maxLimitDaysToShowCalendar));
    OwnDebug::Log(std::string("Calendar ") + (due ? "True" : "False"));
    if (!due) return;
    // Must come before the pop-up is made, so that today's cell is marked and its gift can be
    // credited.
    AddNewChapter();
    // An exception while building the pop-up is logged and goes no further; the tracker added
    // above stays saved.
    try {
        if (CalendarHandler* unit = CreateCalendar()) {
            unit->SetValues(std::any{});
            unit->Show();
        }
    } catch (const std::exception& e) {
        OwnDebug::LogError(e.what());
    }
}

CalendarHandler* CalendarHandler::CreateCalendar() {
    // The cast gives null when the prefab is not a calendar, and the caller then shows nothing.
    calendar = dynamic_cast<CalendarHandler*>(
        PrefabFactory::CreateBaseUnit(UIUnitsNames::Calendar, PrefabFactory::parentPopUp()));
    return calendar.get();
}

void CalendarHandler::AddDailyBonus() {
    std::vector<CalendarTraker>* list = Trackers();
    // The mark on the newest tracker lets its gift be credited only once.
    if (!list || list->empty() || list->back().hasReceivedDailyBonus) return;
    // Marked before the credit, so that the credit's save stores the mark with it.
    list->back().hasReceivedDailyBonus = true;
    const CalendarBonusConfig gift = list->back().calendarBonusConfig;
    if (!StoreHandler::UseCurrencies(gift.ticketValue, gift.heartValue)) {
        // A gift the accounting refuses (a negative day in the catalogue) stays open.
        list->back().hasReceivedDailyBonus = false;
        OwnDebug::LogError("Calendar: the gift of day " + std::to_string(gift.dayN) + " was refused");
    }
}

void CalendarHandler::OnEndAnimation() {
    // The close button and the end of the take button's animation both arrive here, so the second
    // of the two is ignored.
    if (closing_) return;
    closing_ = true;
    AddDailyBonus();
    if (CalendarHandler* open = calendar.get())
        open->Hide();
    else
        Hide();
}

// Up to seven trackers are shown as they are; beyond that, only those since the latest day 1. With
// nine trackers on a seven-day catalogue, the eighth is day 1 again, so the eighth and ninth are
// returned.
std::vector<CalendarTraker> CalendarHandler::ShownTrackers() {
    const std::vector<CalendarTraker>* list = Trackers();
    if (!list) return {};
    if (list->size() <= 7) return *list;
    // The index is tested before it is lowered, so the unsigned counter can reach 0 without
    // wrapping round.
    for (size_t i = list->size(); i-- > 0;)
        if ((*list)[i].calendarBonusConfig.dayN == 1)
            return {list->begin() + static_cast<long>(i), list->end()};
    return *list;
}

Page* CalendarHandler::SetValues(const std::any&) {
    // The handlers hold a ref, not a bare pointer, and do nothing if the calendar is gone when
    // they fire.
    engine::Ref<CalendarHandler> self = this;
    auto onClose = [self] {
        if (CalendarHandler* c = self.get()) c->OnEndAnimation();
    };
    if (engine::Button* button = close.get()) button->onClick().add(*this, onClose);
    if (OnClickButtonAnimation* take = buttonAnimation.get()) take->OnEndAnimation.add(*this, onClose);
    PostHideAction.add(*this, [](Page*) {
        // The home's message pop-up: under the pop-up parent, filled, not shown through an entry.
        if (InfoPopUpHandler* message = InfoPopUpHandler::CreateInfoPopUp(PrefabFactory::parentPopUp()))
            message->SetValues(InfoConfig(Localiz::G("SocialNetworkResult"), Localiz::G("GiftForPlayingTitle")));
    });

    const CalendarCatalogue values = valuesBox();
    const std::vector<CalendarTraker> shown = ShownTrackers();
    engine::Object* cellTemplate = dayCellTemplate.get();
    // At most seven cells, and fewer when the catalogue is shorter, so FillCell's index is always
    // inside it.
    const int cells = std::min<int>(7, static_cast<int>(values.configs.size()));
    size_t row = 0;
    int inRow = 0;
    for (int index = 0; index < cells && cellTemplate; ++index) {
        // Two cells a row; the seventh day takes a row of its own.
        if (inRow == 2 || index == 6) {
            if (inRow > 0) ++row;
            inRow = 0;
        }
        // Stops at the first missing row; the remaining days get no cell.
        if (row >= daysRaws.size() || !daysRaws[row]) break;
        engine::Object& cell = engine::instantiate(*cellTemplate, daysRaws[row].get());
        cell.setName("Day" + std::to_string(index + 1));
        cell.setActive(true);
        FillCell(cell, index, shown, values);
        ++inRow;
    }
    return this;
}

void CalendarHandler::FillCell(engine::Object& cell, int index, const std::vector<CalendarTraker>& shown,
                               const CalendarCatalogue& values) {
    const CalendarBonusConfig& day = values.configs[static_cast<size_t>(index)];
    // The last day is that of the whole catalogue, not the seventh cell: with seven days it is
    // index 6, with ten no cell here is the last.
    const bool lastDay = index == static_cast<int>(values.configs.size()) - 1;
    // Each pair holds the ordinary sprite first and the last day's second; a pair too short gives
    // an empty sprite reference.
    auto pick = [lastDay](const std::vector<engine::AssetRef>& pair) {
        return pair.size() > (lastDay ? 1u : 0u) ? pair[lastDay ? 1 : 0] : engine::AssetRef{"sprite", ""};
    };
    if (engine::Image* background = cell.getComponent<engine::Image>())
        background->setSprite(pick(substraits));
    // A path or text element missing from the template is skipped, so a simpler cell still works.
    auto setText = [&cell](const char* path, const std::string& text) {
        if (engine::Object* o = cell.findPath(path))
            if (auto* t = o->getComponent<engine::TextElement>()) t->setText(text);
    };
    setText("DayNText", Localiz::G("DayCalendar") + " " + std::to_string(day.dayN));
    setText("Bonuses/HeartsPanel/HeartsValueText", std::to_string(day.heartValue));
    setText("Bonuses/TicketsPanel/TicketsValueText", std::to_string(day.ticketValue));
    if (engine::Object* hearts = cell.findPath("Bonuses/HeartsPanel")) hearts->setActive(day.heartValue > 0);
    if (engine::Object* tickets = cell.findPath("Bonuses/TicketsPanel"))
        tickets->setActive(day.ticketValue > 0);
    engine::Object* check = cell.findPath("Check");
    engine::Object* today = cell.findPath("CurrentDay");
    // Both marks are switched off first because cells of days not yet reached leave at the check
    // below.
    if (check) check->setActive(false);
    if (today) today->setActive(false);
    if (index >= static_cast<int>(shown.size())) return;
    if (check) check->setActive(shown[static_cast<size_t>(index)].hasReceivedDailyBonus);
    // The last shown tracker is the newest one, so its cell gets the current-day frame.
    if (today && index == static_cast<int>(shown.size()) - 1) {
        today->setActive(true);
        if (engine::Image* marker = today->getComponent<engine::Image>()) marker->setSprite(pick(strokes));
    }
}
