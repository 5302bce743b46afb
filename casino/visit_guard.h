// What start-up makes sure of before a caller plays: that the casino can save the visit,
// that no other door runs on the node number, and that the player is in no visit on another
// node. A refusal tells the caller in one line, logs its numbered message, reports the
// reason to the sysop (standard error and the system log, with the path and the system's
// error text) and ends the run with exit code 1, having written nothing else, the terminal
// left in the normal colours of the `screenStyle` the guard is handed (refusal_exit); the
// guard is handed the casino's `files` to close and the `visit` whose date the log takes.
#pragma once

#include <string>

#include "bbs/bbs_state.h"
#include "data/data_state.h"
#include "data/player_record.h"
#include "ui/screen_style.h"

namespace casino {

// A refusal before play: the numbered message MIRABET.ERR takes, the sysop's reason (the
// path and the system's error text) and the line the caller is told. An empty message when
// there is none.
struct StartRefusal {
    std::string message;
    std::string reason;
    const char* callerLine = nullptr;
};

// What a visit makes sure of about the casino before anybody plays, once the configuration
// and the data files have been read, reporting nothing: CSPLAYER.DAT, CSINFO.DAT,
// MIRABET.ERR, the bulletin file and the lock file can be written, else error 252. The
// visit (guard_casino_can_save) and `mirabet --check` both ask it, so whatever it checks
// the check reports.
StartRefusal casino_refusal(const data::CasinoFiles& casinoFiles);

// Why the casino directory (the current one) cannot be trusted: other users can write it
// (platform/file_trust.h), so what the door would write there may be links they planted:
// error 253. None when it can. The visit (start_visit) and `mirabet --check` both ask it.
StartRefusal directory_refusal();
// From now on MIRABET.ERR and the report file are written only as plain files of the door's
// own user, never through a link: in a directory others can write.
void keep_log_to_own_file(data::CasinoFiles& files);
// The visit's refusal when directory_refusal finds one: the caller is told the casino is
// closed, nothing else is written.
[[noreturn]] void refuse_open_casino(data::CasinoFiles& files, data::VisitRecords& visit,
                                     const StartRefusal& refusal,
                                     const ui::ScreenStyle& screenStyle);

// Under the supervisor (TIMEOFFx.DOR read), why the program the visit hands over to may not
// be run (monitor_program_refusal, bbs/monitor.h): error 254. None when it may.
StartRefusal supervisor_program_refusal(const bbs::SupervisorState& supervisor);
// The visit's refusal when supervisor_program_refusal finds one.
void guard_supervisor_program(data::CasinoFiles& files, data::VisitRecords& visit,
                              const bbs::SupervisorState& supervisor,
                              const ui::ScreenStyle& screenStyle);

// The visit's refusal when casino_refusal finds one. Called once the configuration has
// been read.
void guard_casino_can_save(data::CasinoFiles& files, data::VisitRecords& visit,
                           const ui::ScreenStyle& screenStyle);

// The node number's lock, taken into `locks` for the whole run, reporting nothing: error
// 251 when another door holds it, 252 when the lock file cannot be opened or locked.
StartRefusal node_refusal(data::VisitLocks& locks, int node);

// The node's lock for a door started by a BBS, taken into the visit's locks of `files`,
// refused as node_refusal says.
void guard_node(data::CasinoFiles& files, data::VisitRecords& visit, int node,
                const ui::ScreenStyle& screenStyle);

// The lock of the player found in record n (a returning or broke player), taken into the
// visit's locks of `files`; error 250 when he is in a visit on another node (`files` names
// CSPLAYER.DAT in the refusal).
void guard_player(data::CasinoFiles& files, data::VisitRecords& visit, int record,
                  const ui::ScreenStyle& screenStyle);

// The slot of a new player: the first free slot, or another free one, or the first past the
// end (`end`), whose lock no other registering node holds; that lock is taken. Returns the
// slot. The slots are read into `visit`'s edited record.
int guard_new_player_slot(data::CasinoFiles& files, data::VisitRecords& visit, int firstFree,
                          int end, const ui::ScreenStyle& screenStyle);

}  // namespace casino
