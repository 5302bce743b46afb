// A whole visit, from the start-up through the game menu to the end of the visit.
#pragma once

#include "bbs/bbs_directory.h"
#include "casino/door_state.h"

namespace casino {

// Runs the visit of the command line `argc`/`argv` on `door`, the run's state (installed
// too, for the parts not yet handed down), the caller's drop file in `bbsDirectory`. Every way out
// throws platform::ProgramExit with the program's exit code; a fatal error of the data files ends
// through fatal_data_error_exit, which saves nothing.
[[noreturn]] void run_visit(DoorState& door, int argc, char** argv,
                            const bbs::BbsDirectory& bbsDirectory);

}  // namespace casino
