// CSPLAYER.DAT and CSINFO.DAT: opening, reading and writing records under the lock.
#pragma once

#include <cstdint>

#include "data/player_record.h"
#include "data/shared_file.h"

constexpr int kCasinoInfoSize = 12;

struct CasinoInfo {
    char lastMaintenanceDate[12] = {};  // DateStamp
};

extern SharedFile infoFile;
extern SharedFile playerFile;
extern CasinoInfo casinoInfo;
extern PlayerRecord editedPlayer;
extern int16_t editedRecord;

int16_t open_casino_files(const char* tag);
// 0, or 1 when the player was to be saved and could not be (errors 111 to 113, logged).
int16_t close_casino_files(int save, const char* tag);
int16_t lock_casino_info(const char* tag);
int16_t write_casino_info(const char* tag);
int16_t set_current_player(int n);
int16_t read_player(int fatal, int n, const char* tag);
int16_t read_edited_player(int fatal, int n, const char* tag);
int16_t lock_edited_player(int fatal, const char* tag);
int16_t write_edited_player(const char* tag);

// A fatal error of this layer, its message shown and logged: the run ends without saving.
// Thrown by data_fatal_exit; the program's entry ends the run its own way (the casino with
// fatal_error_exit, exit code 1).
struct DataFatalError {};
[[noreturn]] void data_fatal_exit();
