// The five ways a run ends.
#pragma once

#include <cstdint>

#include "casino/door_state.h"

// The end of the visit held in `door`: the day's counters, the player saved, the rank shown
// and the top-ten bulletin rewritten, the supervisor started when there is one; exit code
// 0, or 1 when the player could not be saved.
[[noreturn]] void end_visit(DoorState& door);
// What the caller is told when the visit could not be saved at its end.
extern const char* const kVisitNotSavedLine;
// The end after a fatal error, a refusal by the play-time table or a caller who does not
// want to play: nothing saved, the supervisor started when there is one; exit code 0.
[[noreturn]] void fatal_exit();
// fatal_exit after a fatal error of the data files (108 to 134): exit code 1, so that the
// BBS does not take the failure for a visit.
[[noreturn]] void fatal_data_error_exit();
// The end of a run that holds no visit (maintenance mode): the files closed with the
// save; exit code 0.
[[noreturn]] void plain_exit();
// A refusal before play (the casino cannot save, the node or the player is in use):
// nothing saved, exit code 1.
[[noreturn]] void refusal_exit();
