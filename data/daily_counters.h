// The player's daily counters while he visits: the day of his last visit, the seconds and
// visits of that day before this visit, and when the last visit ended. They are read from
// the record at the login and written back into it at the end of the visit.
#pragma once

#include <cstdint>

#include "data/player_record.h"

namespace data {

struct DailyCounters {
    char dailyDate[12] = "Jan 01 1900";  // the player's lastPlayDate
    int32_t dailySeconds = 0;            // seconds played today before this visit
    int16_t dailyVisits = 0;             // visits made today before this visit
    int32_t lastVisitEnd = 0;            // the player's last_visit_end
};

// The counters as the record holds them.
void load_daily_counters(DailyCounters& daily, const PlayerRecord& record);
// A day other than dailyDate has come: the counters start again from `today`.
void start_daily_counters(DailyCounters& daily, const char today[12]);
// The visit that began at `timeEntered` on `startDate` and ends at `now` (seconds since
// the midnight before it, past 86400 after a midnight) counted into `record`: the date,
// the visits and seconds of the day (held at their largest values) and the end.
void count_visit(const DailyCounters& daily, PlayerRecord& record, const char startDate[12],
                 int32_t timeEntered, int32_t now);

}  // namespace data
