// The daily maintenance, run by the first node that starts on a new day: CSINFO.DAT takes
// the day's date and the players not seen for 30 days are purged.
#pragma once

#include <cstdint>

#include "data/data_state.h"

namespace casino {

// On the casino files as this run holds them, by the visit's start date; the records are
// read one by one into visit.editedPlayer.
void run_daily_maintenance(data::CasinoFiles& files, data::VisitRecords& visit);
// Frees the slots of players whose last visit is more than 30 days old and clears damaged
// records (error 241).
void purge_players(data::CasinoFiles& files, data::VisitRecords& visit);

}  // namespace casino
