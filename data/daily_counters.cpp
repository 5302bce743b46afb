// The daily counters of the visiting player.
#include "data/daily_counters.h"

#include <algorithm>
#include <cstring>

#include "data/time_table.h"
#include "terminal/time_routines.h"

namespace data {

void load_daily_counters(DailyCounters& daily, const PlayerRecord& record) {
    std::memcpy(daily.dailyDate, record.lastPlayDate, sizeof daily.dailyDate);
    daily.dailyDate[sizeof daily.dailyDate - 1] = '\0';
    daily.dailySeconds = record.secondsToday;
    daily.dailyVisits = record.visitsToday;
    daily.lastVisitEnd = last_visit_end(record);
}

void start_daily_counters(DailyCounters& daily, const char today[12]) {
    std::memcpy(daily.dailyDate, today, sizeof daily.dailyDate);
    daily.dailySeconds = 0;
    daily.dailyVisits = 0;
    daily.lastVisitEnd = 0;
}

void count_visit(const DailyCounters& daily, PlayerRecord& record, const char startDate[12],
                 int32_t timeEntered, int32_t now) {
    // The visit counts for the day it started on.
    bool sameDay = terminal::date_to_days(daily.dailyDate) == terminal::date_to_days(startDate);
    std::memcpy(record.lastPlayDate, startDate, sizeof record.lastPlayDate);
    // Held at their largest values: counts that wrapped round to negative would lift the
    // day's limits.
    int64_t visits = int64_t(sameDay ? daily.dailyVisits : 0) + 1;
    int64_t seconds = int64_t(sameDay ? daily.dailySeconds : 0) + (int64_t(now) - timeEntered);
    record.visitsToday = int16_t(std::min<int64_t>(visits, INT16_MAX));
    record.secondsToday = int32_t(std::min<int64_t>(seconds, INT32_MAX));
    set_last_visit_end(record, now);
}

}  // namespace data
