#include "casino/visit_guard.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "bbs/bbs_state.h"
#include "bbs/monitor.h"
#include "casino/exits.h"
#include "data/door_errors.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/data_state.h"
#include "data/error_log.h"
#include "data/visit_locks.h"
#include "platform/file_trust.h"
#include "platform/sysop_log.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

using namespace data;

namespace casino {

namespace {

constexpr int kMaxRecords = 32767;

const char* const kClosedLine =
    "Desolee, le casino est ferme pour le moment. Avertissez le sysop S.V.P.";
const char* const kPlayerBusyLine =
    "Desolee, vous etes deja dans le casino sur une autre node. Revenez plus tard!";
const char* const kNodeBusyLine = "Desolee, cette node est deja dans le casino.";
const char* const kFullLine =
    "Desolee, le casino est plein! Revenez quand des places se seront liberees.";

[[noreturn]] void refuse(CasinoFiles& files, VisitRecords& visit, const char* message,
                         const std::string& context, const char* line,
                         const ui::ScreenStyle& screenStyle) {
    log_error(files, visit, false, message, context);
    terminal::put_string("\r\n");
    terminal::put_string(line);
    terminal::put_string("\r\n");
    terminal::wait_seconds(3);
    refusal_exit(files, visit, screenStyle);
}

[[noreturn]] void refuse(CasinoFiles& files, VisitRecords& visit, const StartRefusal& refusal,
                         const ui::ScreenStyle& screenStyle) {
    refuse(files, visit, refusal.message.c_str(), refusal.reason, refusal.callerLine, screenStyle);
}

constexpr int kOpenCasinoError = 253;
constexpr int kClosedError = 252;

[[noreturn]] void refuse_closed(CasinoFiles& files, VisitRecords& visit, const std::string& reason,
                                const ui::ScreenStyle& screenStyle) {
    refuse(files, visit, error_text(kClosedError).c_str(), reason, kClosedLine, screenStyle);
}

}  // namespace

StartRefusal directory_refusal() {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return {};
    const std::string why = platform::directory_open_to_others(here);
    if (why.empty()) return {};
    return {error_text(kOpenCasinoError), why, kClosedLine};
}

void keep_log_to_own_file(CasinoFiles& files) {
    files.logOwnFileOnly = true;
    platform::keep_report_file_to_own_file();
}

void refuse_open_casino(CasinoFiles& files, VisitRecords& visit, const StartRefusal& refusal,
                        const ui::ScreenStyle& screenStyle) {
    keep_log_to_own_file(files);
    refuse(files, visit, refusal, screenStyle);
}

StartRefusal supervisor_program_refusal(const bbs::SupervisorState& supervisor) {
    if (supervisor.monitorPresent == 0) return {};
    const std::string why = bbs::monitor_program_refusal();
    if (why.empty()) return {};
    return {error_text(bbs::kMonitorRefusedError), why, kClosedLine};
}

void guard_supervisor_program(CasinoFiles& files, VisitRecords& visit,
                              const bbs::SupervisorState& supervisor,
                              const ui::ScreenStyle& screenStyle) {
    const StartRefusal refusal = supervisor_program_refusal(supervisor);
    if (!refusal.message.empty()) refuse(files, visit, refusal, screenStyle);
}

StartRefusal casino_refusal(const CasinoFiles& casinoFiles) {
    const CasinoConfig& casinoConfig = casinoFiles.casinoConfig;
    // The bulletin is written beside its old version and renamed into place.
    const struct {
        std::string path;
        bool replacedWhole;
    } files[] = {{casinoFiles.playerFile.path, false},
                 {casinoFiles.infoFile.path, false},
                 {"MIRABET.ERR", false},
                 {casinoConfig.bulletinPath, true},
                 {kVisitLockFile, false}};
    for (const auto& file : files) {
        std::string failure = platform::write_failure(file.path, file.replacedWhole);
        if (!failure.empty()) return {error_text(kClosedError), failure, kClosedLine};
    }
    return {};
}

void guard_casino_can_save(CasinoFiles& files, VisitRecords& visit,
                           const ui::ScreenStyle& screenStyle) {
    const StartRefusal refusal = casino_refusal(files);
    if (!refusal.message.empty()) refuse(files, visit, refusal, screenStyle);
}

StartRefusal node_refusal(VisitLocks& locks, int node) {
    std::string failure;
    switch (lock_visit_node(locks, node, failure)) {
        case VisitLock::kTaken:
            return {};
        case VisitLock::kInUse: {
            return {error_text_with(251, node),
                    "node " + std::to_string(node) + " (lock in " +
                        platform::absolute_path(kVisitLockFile) + ")",
                    kNodeBusyLine};
        }
        case VisitLock::kFailed:
            break;
    }
    return {error_text(kClosedError), failure, kClosedLine};
}

void guard_node(CasinoFiles& files, VisitRecords& visit, int node,
                const ui::ScreenStyle& screenStyle) {
    const StartRefusal refusal = node_refusal(files.visitLocks, node);
    if (!refusal.message.empty()) refuse(files, visit, refusal, screenStyle);
}

void guard_player(CasinoFiles& files, VisitRecords& visit, int record,
                  const ui::ScreenStyle& screenStyle) {
    std::string failure;
    switch (lock_visit_player(files.visitLocks, record, failure)) {
        case VisitLock::kTaken:
            return;
        case VisitLock::kInUse:
            refuse(files, visit, error_text(250).c_str(),
                   "record " + std::to_string(record) + " of " +
                       platform::absolute_path(files.playerFile.path) + " (lock in " +
                       platform::absolute_path(kVisitLockFile) + ")",
                   kPlayerBusyLine, screenStyle);
        case VisitLock::kFailed:
            refuse_closed(files, visit, failure, screenStyle);
    }
}

int guard_new_player_slot(CasinoFiles& files, VisitRecords& visit, int firstFree, int end,
                          const ui::ScreenStyle& screenStyle) {
    const PlayerRecord& editedPlayer = visit.editedPlayer;
    std::string failure;
    // The free slots first, in order, then the slots past the end.
    for (int n = firstFree != 0 ? firstFree : end; n <= kMaxRecords; ++n) {
        if (n < end && (!read_edited_player(files, visit, false, n, "MNT04") ||
                        editedPlayer.recordNumber != 0))
            continue;
        switch (lock_visit_player(files.visitLocks, n, failure)) {
            case VisitLock::kTaken:
                return n;
            case VisitLock::kInUse:
                continue;
            case VisitLock::kFailed:
                refuse_closed(files, visit, failure, screenStyle);
        }
    }
    // Every record number a player can hold is taken (a slot is freed again by the daily
    // purge, 30 days after its player's last visit).
    refuse(files, visit, error_text_with(260, kMaxRecords).c_str(),
           platform::absolute_path(files.playerFile.path) + ": every record from 1 to " +
               std::to_string(kMaxRecords) + " holds a player",
           kFullLine, screenStyle);
}

}  // namespace casino
