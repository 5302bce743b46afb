// The daily maintenance.
#include "casino/maintenance.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/door_errors.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/player_record.h"
#include "data/shared_file.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

using namespace data;

namespace casino {

void run_daily_maintenance(CasinoFiles& files, VisitRecords& visit) {
    auto& startDate = visit.startDate;
    CasinoInfo& casinoInfo = files.casinoInfo;
    if (std::strncmp(casinoInfo.lastMaintenanceDate, startDate, sizeof startDate) == 0) return;
    lock_casino_info(files, visit, "MNT02");
    if (std::strncmp(casinoInfo.lastMaintenanceDate, startDate, sizeof startDate) == 0) {
        // Another node has just run it: give the record up without writing. A file that
        // cannot be opened again is left closed, its next read finding nothing.
        (void)restore_shared_mode(files.infoFile);
        return;
    }
    terminal::put_string("Compilation de vos informations, Un instant S.V.P....\r\n");
    std::memcpy(casinoInfo.lastMaintenanceDate, startDate, sizeof casinoInfo.lastMaintenanceDate);
    write_casino_info(files, visit, "MNT03");
    purge_players(files, visit);
}

void purge_players(CasinoFiles& files, VisitRecords& visit) {
    auto& startDate = visit.startDate;
    PlayerRecord& editedPlayer = visit.editedPlayer;
    int32_t today = terminal::date_to_days(startDate);
    for (int n = 1; read_edited_player(files, visit, false, n, "MNT07"); ++n) {
        // The record is read again under the lock, so that a player saved by another node
        // since the first read is not overwritten with the old copy.
        if (lock_edited_player(files, visit, false, "MNT08") &&
            !read_edited_player(files, visit, false, n, "MNT07")) {
            (void)restore_shared_mode(files.playerFile);  // the purge ends either way
            break;
        }
        if (editedPlayer.recordNumber < 0) {
            log_error(files, visit, false, error_text_with(241, n).c_str(),
                      "record " + std::to_string(n) + " of " +
                          platform::absolute_path(files.playerFile.path));
            editedPlayer = PlayerRecord{};
        } else if (terminal::date_to_days(editedPlayer.lastPlayDate) + 30 < today) {
            editedPlayer.recordNumber = 0;
        }
        write_edited_player(files, visit, "MNT09");
    }
}

}  // namespace casino
