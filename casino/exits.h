// The five ways a run ends.
#pragma once

#include <cstdint>

#include "bbs/bbs_state.h"
#include "casino/door_state.h"
#include "ui/screen_style.h"

namespace casino {

// The end of the visit held in `door`: the day's counters, the player saved, the rank shown
// and the top-ten bulletin rewritten, the supervisor started when there is one; exit code
// 0, or 1 when the player could not be saved.
[[noreturn]] void end_visit(DoorState& door);
// What the caller is told when the visit could not be saved at its end.
extern const char* const kVisitNotSavedLine;
// The end after a fatal error, a refusal by the play-time table, a line event at a prompt of
// the start-up or a caller who does not want to play: the casino's `files` closed with
// nothing saved, the terminal left in the normal colours of `screenStyle`, the line handed
// over to `supervisor` when there is one (a supervisor program not to be trusted is logged
// with the date of `visit`); exit code 0.
[[noreturn]] void fatal_exit(data::CasinoFiles& files, data::VisitRecords& visit,
                             const ui::ScreenStyle& screenStyle,
                             const bbs::SupervisorState& supervisor);
// fatal_exit after a fatal error of the data files (108 to 134): exit code 1, so that the
// BBS does not take the failure for a visit.
[[noreturn]] void fatal_data_error_exit(data::CasinoFiles& files, data::VisitRecords& visit,
                                        const ui::ScreenStyle& screenStyle,
                                        const bbs::SupervisorState& supervisor);
// The end of a run that holds no visit (maintenance mode): the files closed with the
// save of `visit`'s player, the terminal left in the normal colours of `screenStyle`; exit
// code 0.
[[noreturn]] void plain_exit(data::CasinoFiles& files, data::VisitRecords& visit,
                             const ui::ScreenStyle& screenStyle);
// A refusal before play (the casino directory open to others, the supervisor program or
// the casino's files not to be trusted, the node or the player in use, the casino full):
// the casino's `files` closed with nothing saved, the terminal left in the normal colours
// of `screenStyle`; exit code 1.
[[noreturn]] void refusal_exit(data::CasinoFiles& files, data::VisitRecords& visit,
                               const ui::ScreenStyle& screenStyle);

}  // namespace casino
