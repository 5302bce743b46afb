// This board's own data as the league carries it: the BBS name (line 1 of MIRABET.CFG) and
// the counted players of CSPLAYER.DAT (a slot in use, not broke), read in the casino
// directory with the shared-file rules: read mode, no lock, so playing nodes are never held up
// and a record being written by a node is read whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "league/document.h"
#include "platform/failure.h"

namespace league {

struct LocalBoard {
    std::string bbsName;  // UTF-8
    std::vector<LeaguePlayer> players;
};

// Reads in the current directory (the casino directory). A failure when CSPLAYER.DAT
// cannot be opened; a missing MIRABET.CFG gives the door's own "BBS".
platform::Result<LocalBoard> read_local_board();

}  // namespace league
