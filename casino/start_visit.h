// Start-up: the way of running (a BBS visit, a local game, maintenance) and the banner, then
// the modules of the start-up in their order.
#pragma once

#include "bbs/bbs_directory.h"
#include "casino/door_state.h"

namespace casino {

// The BBS directory of a visit's command line `mirabet <node> <bbs-directory> <type>`: its
// second argument, none without one.
bbs::BbsDirectory visit_bbs_directory(int argc, char** argv);

// Where the start-up leaves the run.
enum class VisitStart {
    kGameMenu,         // the caller goes on to the game menu
    kMaintenanceDone,  // a maintenance run did its work: the program ends
};

// The start-up on the run's state `door` for the command line `argc`/`argv`, whose drop file
// is in `bbsDirectory`.
VisitStart start_visit(DoorState& door, int argc, char** argv,
                       const bbs::BbsDirectory& bbsDirectory);

}  // namespace casino
