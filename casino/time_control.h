// Play-time control by security class (CASINO.TIM) and the player's daily counters.
#pragma once

#include <cstdint>

int16_t apply_time_control();

extern int32_t dailySeconds;  // seconds played today before this visit
extern int16_t dailyVisits;   // visits made today before this visit
