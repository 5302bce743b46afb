// The play-time control at the login of a caller on a line: a caller the control refuses
// is told why and the program ends without saving.
#pragma once

#include "bbs/bbs_state.h"
#include "casino/door_state.h"
#include "data/data_state.h"
#include "terminal/caller_info.h"
#include "ui/screen_style.h"

namespace casino {

// Decides on `visit`'s caller by the table read into `playTime`; `callerInfo`'s timeToLeave
// may be brought forward. A refusal ends the program (`files` closed, a damaged table
// logged) in `screenStyle`, handing over to `supervisor`.
void apply_time_control(PlayTime& playTime, terminal::CallerInfo& callerInfo,
                        data::CasinoFiles& files, data::VisitRecords& visit,
                        const ui::ScreenStyle& screenStyle, const bbs::SupervisorState& supervisor);

}  // namespace casino
