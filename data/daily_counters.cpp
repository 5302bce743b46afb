// The daily counters of the visiting player.
#include "data/daily_counters.h"

#include <algorithm>
#include <cstring>

#include "data/time_table.h"
#include "terminal/time_routines.h"

char dailyDate[12] = "Jan 01 1900";
int32_t dailySeconds = 0;
int16_t dailyVisits = 0;
int32_t lastVisitEnd = 0;

void load_daily_counters(const PlayerRecord& record) {
    std::memcpy(dailyDate, record.lastPlayDate, sizeof dailyDate);
    dailyDate[sizeof dailyDate - 1] = '\0';
    dailySeconds = record.secondsToday;
    dailyVisits = record.visitsToday;
    lastVisitEnd = last_visit_end(record);
}

void start_daily_counters(const char today[12]) {
    std::memcpy(dailyDate, today, sizeof dailyDate);
    dailySeconds = 0;
    dailyVisits = 0;
    lastVisitEnd = 0;
}

void count_visit(PlayerRecord& record, const char startDate[12], int32_t timeEntered, int32_t now) {
    // The visit counts for the day it started on.
    bool sameDay = date_to_days(dailyDate) == date_to_days(startDate);
    std::memcpy(record.lastPlayDate, startDate, sizeof record.lastPlayDate);
    // Held at their largest values: counts that wrapped round to negative would lift the
    // day's limits.
    int64_t visits = int64_t(sameDay ? dailyVisits : 0) + 1;
    int64_t seconds = int64_t(sameDay ? dailySeconds : 0) + (int64_t(now) - timeEntered);
    record.visitsToday = int16_t(std::min<int64_t>(visits, INT16_MAX));
    record.secondsToday = int32_t(std::min<int64_t>(seconds, INT32_MAX));
    set_last_visit_end(record, now);
}
