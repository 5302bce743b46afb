#include "bbs/monitor.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "bbs/bbs_state.h"
#include "bbs/drop_fields.h"
#include "bbs/monitor_fields.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/file_trust.h"
#include "platform/raw_mode.h"
#include "platform/signals.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace bbs {

using namespace data;

namespace {

constexpr const char* kMonitorProgram = "MONITOR1.EXE";
constexpr int kTimeoffNotOpened = 232;
constexpr int kNotInNamesDor = 233;

// The supervisor's program in the current directory, found in any case like DOS would.
std::string find_monitor_program() {
    if (access(kMonitorProgram, F_OK) == 0) return std::string("./") + kMonitorProgram;
    std::string found;
    if (DIR* dir = opendir(".")) {
        while (const dirent* entry = readdir(dir)) {
            if (strcasecmp(entry->d_name, kMonitorProgram) == 0) {
                found = std::string("./") + entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    return found.empty() ? std::string("./") + kMonitorProgram : found;
}

}  // namespace

platform::Result<void> read_monitor_timeoff(terminal::CallerInfo& callerInfo,
                                            SupervisorState& supervisor, int node) {
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "timeoff%d.dor", node);
    if (const platform::Result<void> opened = open_shared(file, kModeRead, 0, 0); !opened) {
        supervisor.monitorPresent = 0;
        return platform::Failure{kTimeoffNotOpened, file.path, opened.failure().sysErrno, ""};
    }
    DropLines lines(kTimeoffLines, kTimeoffLineChars);
    int ch;
    while ((ch = shared_getc(file)) != -1 && lines.add(ch)) {
    }
    lines.end();
    close_shared(file);

    MonitorTimeoff timeoff;
    take_timeoff(lines, timeoff);
    supervisor.monitorPresent = 1;
    supervisor.node = saturate16(node);
    supervisor.namesRecord = timeoff.namesRecord;
    std::memcpy(supervisor.namesDirectory, timeoff.namesDirectory,
                sizeof supervisor.namesDirectory);
    supervisor.monitorTimeEnd = timeoff.timeEnd;

    callerInfo.timeEntered = terminal::seconds_now();
    callerInfo.timeToLeave = timeoff.timeEnd < callerInfo.timeEntered
                                 ? saturate32(static_cast<int64_t>(timeoff.timeEnd) + 86400)
                                 : timeoff.timeEnd;
    callerInfo.lineFeedNulls = timeoff.lineFeedNulls;
    callerInfo.graphicsLevel = timeoff.graphicsLevel;
    return {};
}

platform::Result<void> read_monitor_name(const SupervisorState& supervisor, char* callerName,
                                         int record) {
    if (supervisor.monitorPresent == 0)
        return platform::Failure{kNotInNamesDor, "", 0, "no supervisor's TIMEOFFx.DOR was read"};
    SharedFile file;
    if (!names_dor_path(supervisor.namesDirectory, file.path, sizeof file.path))
        return platform::Failure{kNotInNamesDor, supervisor.namesDirectory, ENAMETOOLONG, ""};
    if (const platform::Result<void> opened = open_shared(file, kModeRead, 1, 0); !opened)
        return platform::Failure{kNotInNamesDor, file.path, opened.failure().sysErrno, ""};
    uint8_t data[kNamesRecordSize];
    const int32_t offset = names_record_offset(record);
    const bool ok = offset >= 0 && shared_seek(file, offset) &&
                    shared_read(file, data, sizeof data) == sizeof data;
    close_shared(file);
    if (!ok)
        return platform::Failure{kNotInNamesDor, file.path, 0,
                                 "it has no record " + std::to_string(record)};
    raw_caller_name(callerName, data);
    return {};
}

void write_monitor_points(const SupervisorState& supervisor, int32_t points) {
    if (supervisor.monitorPresent == 0) return;
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "points%d.dor", supervisor.node);
    if (!open_shared(file, kModeRewrite, 0, 1)) return;
    char text[32];
    std::snprintf(text, sizeof text, "%lu\n", static_cast<unsigned long>(terminal::seconds_now()));
    shared_puts(file, text);
    std::snprintf(text, sizeof text, "%u\n", static_cast<unsigned>(points));
    shared_puts(file, text);
    close_shared(file);
}

std::string monitor_program_refusal() {
    return platform::program_open_to_others(find_monitor_program());
}

bool start_monitor(const CasinoFiles& files, const VisitRecords& visit,
                   const SupervisorState& supervisor) {
    if (supervisor.monitorPresent == 0) return true;
    const std::string program = find_monitor_program();
    // Judged again as it is about to run: it may have been changed during the visit.
    const std::string refusal = platform::program_open_to_others(program);
    if (!refusal.empty()) {
        log_error(files, visit, false, error_text(kMonitorRefusedError).c_str(), refusal);
        return false;
    }
    char nodeText[16];
    std::snprintf(nodeText, sizeof nodeText, "%d", supervisor.node);
    char name[] = "MONITOR1.EXE";
    char* const argv[] = {name, nodeText, nullptr};
    // The supervisor takes over the caller's line and the console as the casino leaves them:
    // everything sent, the terminals back in the modes they had before the casino started.
    terminal::flush_output();
    platform::restore_terminals_before_exec();
    execv(program.c_str(), argv);
    return false;
}

}  // namespace bbs
