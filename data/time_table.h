// CASINO.TIM, the play-time table by security class and time-of-day window: its 232 bytes,
// little-endian, field by field; and the end of the player's last visit kept in his record.
#pragma once

#include <cstdint>

#include "data/player_record.h"

namespace data {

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

// The second of the day (of lastPlayDate) at which the player's last visit ended, kept in
// the record's four spare bytes at offset 78, little-endian. Values outside 0 to 2 days
// (a record written before the field was kept) read as 0.
int32_t last_visit_end(const PlayerRecord& record);
void set_last_visit_end(PlayerRecord& record, int32_t seconds);

}  // namespace data
