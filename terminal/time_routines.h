// Time of day, dates and pauses.
#pragma once

#include <cstdint>

namespace terminal {

int16_t wait_seconds(int count);
int16_t date_stamp(char* buffer);  // at least 12 bytes: "Jan 15 1989"
int32_t date_to_days(const char* stamp);
int32_t seconds_now();
int32_t time_to_seconds(const char* hhmmss);

}  // namespace terminal
