// The login: the name of a local player, and the caller's record found by name in
// CSPLAYER.DAT.
#pragma once

#include "bbs/bbs_state.h"
#include "data/player_record.h"
#include "terminal/caller_info.h"
#include "ui/screen_style.h"

namespace data {
struct CasinoFiles;
struct VisitRecords;
}  // namespace data

namespace casino {

// The name the sysop plays under at the console, in upper case and padded to 31, into
// `callerInfo`; a line event ends the run (`files` closed) in `screenStyle`,
// handing over to `supervisor`.
void ask_local_name(data::CasinoFiles& files, data::VisitRecords& visit,
                    terminal::CallerInfo& callerInfo, const ui::ScreenStyle& screenStyle,
                    const bbs::SupervisorState& supervisor);

struct Search {
    int found = 0;        // slot of the caller's record, 0 = none
    data::PlayerRecord record;  // the caller's record when found
    int firstFree = 0;    // first free slot, 0 = none
    int end = 0;          // the first number past the last record
};

// One pass over CSPLAYER.DAT for the record of `name` (case aside), the first free slot and
// the end of the file.
Search find_caller(data::CasinoFiles& files, const char* name);

}  // namespace casino
