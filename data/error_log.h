// MIRABET.ERR: two lines an entry, the start-up date with the player's name, then the text.
// Every entry is also reported to the sysop in English (data/sysop_messages.h), on standard
// error and in the system log, even when the log itself cannot be written.
#pragma once

#include <string>

namespace data {

struct CasinoFiles;
struct VisitRecords;

// Appends the entry, dated with the visit's start-up date and named with the player's name
// `files` keeps for the log; with `show` also shows the text on row 22 for three seconds,
// once the log is closed. A log another node is writing is waited for (about three seconds
// at most); an entry that cannot be written all the same is in the sysop's report, whole.
void log_error(const CasinoFiles& files, const VisitRecords& visit, bool show, const char* text);

// The same, with what the sysop needs to mend it (a path and the system's error text, a
// node or record number) for the report; the entry in MIRABET.ERR is the text alone.
void log_error(const CasinoFiles& files, const VisitRecords& visit, bool show, const char* text,
               const std::string& context);

// The player's name the entries carry from now on (at most 31 characters are kept; a
// control byte becomes "?", as in the bulletin).
void set_log_player_name(CasinoFiles& files, const char* name);

}  // namespace data
