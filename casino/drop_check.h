// `mirabet --check <node> <bbs-directory> <type>`: reads the BBS's files and the casino's
// as a visit would, by the visit's own routines, and says in plain words what it
// understood, which line it would use, and what would refuse the visit, without opening the
// caller's line or the local screen, logging in MIRABET.ERR or creating a casino file. Exit
// code 0 when a visit would start, 1 (with the reason) when not. The report goes to
// standard output, is appended to the sysop's report file in the casino directory (the
// door's standard output may be /dev/null or the caller's screen when the BBS runs it) and
// is sent to the system log.
#pragma once

#include "bbs/bbs_directory.h"

namespace casino {

class DoorState;

// The sysop's report file, in the casino directory: each --check's report, and the English
// line of every entry of MIRABET.ERR and every refusal of the door's runs.
constexpr const char* kSysopReportFile = "MIRABET.CHK";

// True when `argv[1]` asks for the check.
bool is_check_request(int argc, char** argv);
// The BBS directory the check's command line names: its third argument, none without one.
bbs::BbsDirectory check_bbs_directory(int argc, char** argv);
// Runs the check for main's arguments on the door's state, the drop file in `bbsDirectory`;
// the program's exit code.
int run_check(DoorState& door, int argc, char** argv, const bbs::BbsDirectory& bbsDirectory);

}  // namespace casino
