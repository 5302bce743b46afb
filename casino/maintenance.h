// The daily maintenance, run by the first node that starts on a new day: CSINFO.DAT takes
// the day's date and the players not seen for 30 days are purged.
#pragma once

#include <cstdint>

void run_daily_maintenance();
// Frees the slots of players whose last visit is more than 30 days old and clears damaged
// records (error 241).
void purge_players();
