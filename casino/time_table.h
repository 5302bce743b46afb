// CASINO.TIM, the play-time table by security class and time-of-day window, and the checks
// made with it at the login of a caller on a line.
#pragma once

#include <cstdint>

#include "data/player_record.h"

constexpr int kTimeTableSize = 232;
constexpr int kTimeClasses = 8;
constexpr int kTimeWindows = 8;  // rows 0-6 end at windowEnd; row 7 has no end

struct TimeTable {
    int32_t spareWindowStart = 0;
    int32_t spareWindowEnd = 0;
    int16_t classThreshold[kTimeClasses] = {};               // rising security levels
    int16_t minutesPerDay[kTimeClasses] = {};                // 0 = no daily limit
    int16_t visitsPerDay[kTimeClasses] = {};                 // 0 = no limit
    int16_t waitMinutes[kTimeClasses] = {};                  // 0 = no wait between visits
    int16_t windowMinutes[kTimeWindows][kTimeClasses] = {};  // 0 = may not play
    int32_t windowEnd[kTimeWindows - 1] = {};  // seconds since midnight; 0 = last row used
};

// Little-endian, field by field.
TimeTable decode_time_table(const uint8_t in[kTimeTableSize]);
void encode_time_table(const TimeTable& table, uint8_t out[kTimeTableSize]);

// 1 admitted, 0 no file (no control), -1 file too short, -2 level too low, -3 no minutes for
// the class in the window the caller entered in. May bring timeToLeave forward.
int16_t check_play_window(const char* fileName);
// 0 admitted, -1 came back too soon, -2 visits of the day used up, -3 minutes used up.
int16_t check_daily_limits();

// The second of the day (of lastPlayDate) at which the player's last visit ended, kept in
// the record's four spare bytes at offset 78, little-endian. Values outside 0 to 2 days
// (a record written before the field was kept) read as 0.
int32_t last_visit_end(const PlayerRecord& record);
void set_last_visit_end(PlayerRecord& record, int32_t seconds);

extern TimeTable timeTable;
extern int16_t timeClass;     // 0-7; -1 no time control
extern char dailyDate[12];    // the player's lastPlayDate
extern int32_t lastVisitEnd;  // the player's last_visit_end
