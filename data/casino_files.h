// CSPLAYER.DAT and CSINFO.DAT: opening, reading and writing records under the lock.
#pragma once

#include <cstdint>
#include <string>

#include "data/data_state.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "platform/failure.h"

namespace data {

// MIRABET.CFG read (its problem logged), then CSINFO.DAT (its date read) and CSPLAYER.DAT
// opened for reading, as a run starts; a data file that cannot be is a fatal error.
void open_casino_files(CasinoFiles& files, const VisitRecords& visit, const char* tag);
// The data files of `files` alone, logging nothing; a failure is error 108 (CSINFO.DAT
// cannot be opened), 109 (it is too short) or 110 (CSPLAYER.DAT cannot be opened) with the
// file and the system's error. What is open is closed by close_casino_files.
platform::Result<void> open_data_files(CasinoFiles& files);
// The numbered message of error `code` of the data files (one without a record number), as
// it is logged with `tag`.
std::string data_file_message(int code, const char* tag);
// Both files closed, with `save` the visit's current player written first: false when the
// player was to be saved and could not be (errors 111 to 113, logged), else true.
bool close_casino_files(CasinoFiles& files, VisitRecords& visit, bool save, const char* tag);
// CSINFO.DAT held for update and its date read again; a failure is a fatal error.
void lock_casino_info(CasinoFiles& files, const VisitRecords& visit, const char* tag);
// CSINFO.DAT's date written and the file let go for reading; a failure is a fatal error.
void write_casino_info(CasinoFiles& files, const VisitRecords& visit, const char* tag);
// Slot n is the visit's current player's from now on.
void set_current_player(VisitRecords& visit, int n);
// Record n read as the visit's current player (read_player) or as the editor's
// (read_edited_player): true when it was read; false, with the record number 0, when it is
// not there or cannot be read. With `fatal` such a record is a fatal error instead.
bool read_player(CasinoFiles& files, VisitRecords& visit, bool fatal, int n, const char* tag);
bool read_edited_player(CasinoFiles& files, VisitRecords& visit, bool fatal, int n,
                        const char* tag);
// Record n into `into`, for a scan of the file: false when it is not there or cannot be read
// (nothing is reported; the scan ends there).
bool read_player_record(CasinoFiles& files, int n, PlayerRecord& into);
// CSPLAYER.DAT held for update, for the editor's record: true when it is; false, with the
// edited record number 0, when it cannot be. With `fatal` that is a fatal error instead.
bool lock_edited_player(CasinoFiles& files, VisitRecords& visit, bool fatal, const char* tag);
// The editor's record written and the file let go for reading; a failure is a fatal error.
void write_edited_player(CasinoFiles& files, const VisitRecords& visit, const char* tag);

// A fatal error of this layer, its message shown and logged: the run ends without saving.
// Thrown by data_fatal_exit; the program's entry ends the run its own way (the casino with
// fatal_data_error_exit, exit code 1).
struct DataFatalError {};
[[noreturn]] void data_fatal_exit();

}  // namespace data
