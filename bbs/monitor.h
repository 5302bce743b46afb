// The outside supervisor program MONITOR1.EXE and its files.
#pragma once

#include <cstdint>
#include <string>

#include "platform/failure.h"

namespace terminal {
struct CallerInfo;
}  // namespace terminal
namespace data {
struct CasinoFiles;
struct VisitRecords;
}  // namespace data

namespace bbs {

struct SupervisorState;

// TIMEOFFx.DOR read, what it says kept in `supervisor` and the caller's times and terminal
// taken into `callerInfo`; when it cannot be opened, error 232 with the file and the
// system's error (and no supervisor is present).
platform::Result<void> read_monitor_timeoff(terminal::CallerInfo& callerInfo,
                                            SupervisorState& supervisor, int node);
// The caller's name from record `record` of the NAMES.DOR `supervisor` names; when it is not
// there (or no TIMEOFFx.DOR was read), error 233. `callerName` has room for 31 characters
// and the terminator.
platform::Result<void> read_monitor_name(const SupervisorState& supervisor, char* callerName,
                                         int record);
// POINTSx.DOR of the supervisor's node written with the points; nothing when there is no
// supervisor.
void write_monitor_points(const SupervisorState& supervisor, int32_t points);
// Replaces the program by ./MONITOR1.EXE with the supervisor's node as its argument; returns
// false only when that fails, and at once true when there is no supervisor. A program that
// another user may have put there (see monitor_program_refusal) is not run: error 254
// (logged in the error log of `files` and `visit`), and false.
bool start_monitor(const data::CasinoFiles& files, const data::VisitRecords& visit,
                   const SupervisorState& supervisor);

// The error logged for a supervisor program that is not run (data/door_errors.h).
inline constexpr int kMonitorRefusedError = 254;

// Why ./MONITOR1.EXE (found in any case) may not be run: not owned by the door's user or
// root, or writable by its group or others (platform/file_trust.h); empty when it may, or
// is not there (its start then fails as any missing program's).
std::string monitor_program_refusal();

// What TIMEOFFx.DOR said is kept in the SupervisorState handed (bbs/bbs_state.h).

}  // namespace bbs
