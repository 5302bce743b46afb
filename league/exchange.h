// One exchange (`miraleague run`): take what the inbox holds, then send this board's file
// and rewrite the league bulletins. Safe at any time and any number of times, and when
// killed at any point: what a run took is saved before the inbox file is removed, and this
// board's sequence is saved before a file carrying it is written, so a second run finds
// either the file again (and takes it or drops it as a duplicate) or nothing to do.
#pragma once

#include <string>

#include "platform/failure.h"

namespace league {

// The failure says in plain words what kept the run from its end, or what it could not do
// on the way (an outbox, bad/, a bulletin refused) while it did the rest.
platform::Result<void> run_exchange(const std::string& casino);

// The coordinator opens a new season: the members' data of the old one no longer counts
// and their files of it are set aside from now on. Prints the new season.
platform::Result<void> open_season(const std::string& casino);

// Names of the files this board writes: l<league>-<board in lower case>-<sequence>.mls for
// a snapshot, .mlt for a table.
std::string exchange_file_name(unsigned league, const std::string& board, unsigned long long seq,
                               bool table);

}  // namespace league
