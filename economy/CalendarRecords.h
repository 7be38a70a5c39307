#pragma once
// The bonus calendar's day configuration (a catalogue record) and the per-day tracker kept
// in the player statistics.
#include "engine/base/DateTime.h"

struct CalendarBonusConfig {
    int dayN = 0;
    int heartValue = 0;
    int ticketValue = 0;

    template <class V> void Fields(V& v) {
        v("dayN", dayN);
        v("heartValue", heartValue);
        v("ticketValue", ticketValue);
    }
};

struct CalendarTraker {
    int readChapterCount = 0;
    CalendarBonusConfig calendarBonusConfig; // a copy of the catalogue's entry
    engine::DateTime firstDate;
    engine::DateTime lastDate;
    bool hasReceivedDailyBonus = false;

    template <class V> void Fields(V& v) {
        v("readChapterCount", readChapterCount);
        v("calendarBonusConfig", calendarBonusConfig);
        v("firstDate", firstDate);
        v("lastDate", lastDate);
        v("hasReceivedDailyBonus", hasReceivedDailyBonus);
    }
};
