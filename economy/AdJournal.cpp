// The limits of one rewarded-ad pack over the saved journal of counted views.
#include "economy/JournalRecords.h"

#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"

#include <algorithm>
#include <cmath>

namespace {

engine::DateTime now() {
    return GlobalTime::CurrentLocalDateTime();
}

// Compares calendar dates, not elapsed time: 23:59 and 00:01 are different days though two minutes
// apart.
bool sameDay(engine::DateTime a, engine::DateTime b) {
    return a.date().ticks() == b.date().ticks();
}

} // namespace

// Without a sale item set the three limits keep their default values.
AdJournal::AdJournal(const InAppData& data) : placeID(data.marketID), inAppData(data) {
    if (data.saleItemSet) {
        const AdBonusLimits& limits = data.saleItemSet->adBonusLimits;
        intervalInSeconds = limits.intervalInSeconds;
        timesADay = limits.timesADay;
        days = limits.days;
    }
}

AdJournal::AdJournal(const InAppData& data, engine::DateTime at) : AdJournal(data) {
    date = at;
}

// Refused records are left out, and the copies are built from place and date alone, so they carry
// none of this pack's limits. Journal order is kept, which the methods below rely on.
std::vector<AdJournal> AdJournal::GetAllRecordsForThisPack() const {
    std::vector<AdJournal> out;
    const SaveLoadData* data = SLS::Data();
    if (!data || !data->Stats) return out;
    for (const AdJournal& record : data->Stats->adJournalList)
        if (record.placeID == placeID && !record.refused) out.emplace_back(record.placeID, record.date);
    return out;
}

std::vector<AdJournal> AdJournal::GetAdsListForThisDay() const {
    std::vector<AdJournal> out;
    const engine::DateTime today = now();
    for (const AdJournal& record : GetAllRecordsForThisPack())
        if (sameDay(record.date, today)) out.push_back(record);
    return out;
}

int AdJournal::GetCountTodayViewedAds() const {
    return static_cast<int>(GetAdsListForThisDay().size());
}

// Takes the last entry in journal order and compares no dates.
std::optional<AdJournal> AdJournal::GetLastRecord() const {
    std::vector<AdJournal> all = GetAllRecordsForThisPack();
    if (all.empty()) return std::nullopt;
    return all.back();
}

// Groups neighbouring records of one day by comparing each with the last record of the last group.
// No group is ever empty, so callers may use back() freely.
std::vector<std::vector<AdJournal>> AdJournal::GetSortedAllRecords() const {
    std::vector<std::vector<AdJournal>> groups;
    for (const AdJournal& record : GetAllRecordsForThisPack()) {
        if (groups.empty() || !sameDay(groups.back().back().date, record.date)) groups.emplace_back();
        groups.back().push_back(record);
    }
    return groups;
}

// An earlier day counts only if it reached timesADay; today counts from its first view.
std::vector<std::vector<AdJournal>> AdJournal::SelectOnlyCountedRecords() const {
    std::vector<std::vector<AdJournal>> counted;
    const engine::DateTime today = now();
    for (auto& group : GetSortedAllRecords())
        if (sameDay(group.back().date, today) || static_cast<int>(group.size()) >= timesADay)
            counted.push_back(std::move(group));
    return counted;
}

// Gives -1 when nothing counts, otherwise the place in the cycle. With days = 7, six counted days
// give 6, seven give 0 and eight give 1. With days = 0 the count is returned unwrapped.
int AdJournal::GetCountCurrentDayNumber() const {
    const int n = static_cast<int>(SelectOnlyCountedRecords().size());
    if (n == 0) return -1;
    if (n < days || days == 0) return n;
    if (days == -1) return 0;
    return n % days;
}

int AdJournal::GetCalculatedDays() const {
    const int day = GetCountCurrentDayNumber();
    if (day == -1) return 0;
    // A 0 can mean a cycle just completed: if the last view was today it is shown as the full
    // number of days, and from tomorrow as 0.
    if (day != 0) return day;
    std::optional<AdJournal> last = GetLastRecord();
    return last && sameDay(last->date, now()) ? days : 0;
}

// Earlier days are taken as full. With timesADay = 3, day 2 and one view today, the total is 1 + 3
// * 1 = 4.
int AdJournal::GetcountTotalAdsViewed() const {
    return std::max(0, GetCountTodayViewedAds() + timesADay * (GetCalculatedDays() - 1));
}

int AdJournal::GetTimeLeft() const {
    std::optional<AdJournal> last = GetLastRecord();
    if (!last) return 0;
    const int today = GetCountTodayViewedAds();
    if (today < timesADay) {
        // The interval does not carry over midnight: the first view of a day needs no wait.
        if (today == 0) return 0;
        const double left = intervalInSeconds - GlobalTime::SecondsSince(last->date);
        return std::max(0, static_cast<int>(std::trunc(left)));
    }
    // The day ends at local midnight; the wait until then is real time.
    const engine::DateTime midnight = last->date.date().addDays(1);
    return static_cast<int>(std::trunc(GlobalTime::SecondsBetween(now(), midnight)));
}

bool AdJournal::GetStateForOffers(int minCount, int minSpan) const {
    std::vector<AdJournal> today = GetAdsListForThisDay();
    if (minCount <= 0) return true;
    if (static_cast<int>(today.size()) < minCount) return false;
    // Picks the record minCount places from the end. With five views today and minCount = 3 it is
    // the third, so the span covers the latest three views, and a span equal to minSpan still
    // passes.
    const engine::DateTime first = today[today.size() - static_cast<size_t>(minCount)].date;
    return GlobalTime::SecondsBetween(first, today.back().date) <= minSpan;
}
