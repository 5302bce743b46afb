// One exchange (`miraleague run`): take what the inbox holds, then send this board's file
// and rewrite the league bulletins. Safe at any time and any number of times, and when
// killed at any point: what a run took is saved before the inbox file is removed, and this
// board's sequence is saved before a file carrying it is written, so a second run finds
// either the file again (and takes it or drops it as a duplicate) or nothing to do.
#pragma once

#include <string>

namespace league {

// 0, or 1 with `error` in plain words.
int run_exchange(const std::string& casino, std::string& error);

// The coordinator opens a new season: the members' data of the old one no longer counts
// and their files of it are set aside from now on. Prints the new season.
int open_season(const std::string& casino, std::string& error);

// Names of the files this board writes: l<league>-<board in lower case>-<sequence>.mls for
// a snapshot, .mlt for a table.
std::string exchange_file_name(unsigned league, const std::string& board, unsigned long long seq,
                               bool table);

}  // namespace league
