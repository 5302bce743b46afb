// The data layer's part of the door's state (see terminal/terminal_state.h): the casino
// files and the visit's records.
#pragma once

#include <cstdint>
#include <memory>

#include "data/daily_counters.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "platform/byte_locks.h"
#include "terminal/terminal_state.h"

namespace data {

// MIRABET.CFG's five settings; the built-in values stand until MIRABET.CFG is read.
struct CasinoConfig {
    char bbsName[80] = "BBS";
    char docFilePath[80] = "MIRABET.DOC";
    char bulletinPath[80] = "BULLET";
    char sysopName[32] = "SYSOP                          ";  // exactly 31 characters, blank padded
    char editorPassword[80] = "";                            // empty: the editor cannot be entered
};

// The 12-byte record of CSINFO.DAT.
constexpr int kCasinoInfoSize = 12;

struct CasinoInfo {
    char lastMaintenanceDate[12] = {};  // DateStamp
};

// CSPLAYER.LCK as this run holds it: the byte of the player in a visit and the byte of the
// node (the locks are let go before the file).
struct VisitLocks {
    std::unique_ptr<platform::ByteLockFile> lockFile;
    platform::ByteLock playerLock;
    platform::ByteLock nodeLock;
    int playerRecord = 0;

    void release();
};

// CSINFO.DAT and CSPLAYER.DAT as this run holds them, MIRABET.CFG, and the name the log
// entries carry.
struct CasinoFiles {
    SharedFile infoFile;
    SharedFile playerFile;
    bool infoOpen = false;
    bool playerOpen = false;
    CasinoInfo casinoInfo;
    CasinoConfig casinoConfig;
    char logPlayerName[32] = {};  // the name each MIRABET.ERR entry carries
    // In a casino directory other users can write, MIRABET.ERR is written only as a plain
    // file of the door's own user, never through a link.
    bool logOwnFileOnly = false;
    VisitLocks visitLocks;
};

// The records of the visit: the caller's, and the one the sysop's editor holds.
struct VisitRecords {
    PlayerRecord currentPlayer;
    int16_t currentRecord = 0;  // slot of currentPlayer, 0 = none
    PlayerRecord editedPlayer;
    int16_t editedRecord = 0;
    char startDate[12] = {};  // today's date taken once at start-up
    DailyCounters daily;
};

class DataLayer : public terminal::TerminalLayer {
  public:
    void reset() override;

    CasinoFiles files;
    VisitRecords visit;
};

}  // namespace data
