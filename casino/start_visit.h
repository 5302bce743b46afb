// Start-up: the way of running (a BBS visit, a local game, maintenance) and the banner, then
// the modules of the start-up in their order.
#pragma once

#include <cstdint>

#include "bbs/bbs_directory.h"
#include "casino/door_state.h"

// The BBS directory of a visit's command line `mirabet <node> <bbs-directory> <type>`: its
// second argument, none without one.
BbsDirectory visit_bbs_directory(int argc, char** argv);

// The start-up on the run's state `door` for the command line `argc`/`argv`, whose drop file
// is in `bbsDirectory`; -1 after a maintenance run, 0 when the caller goes on to the game
// menu.
int16_t start_visit(DoorState& door, int argc, char** argv, const BbsDirectory& bbsDirectory);
