// What the sysop must know about a failed drop-file dispatch besides its number: the file
// concerned with its full path (in the BBS directory, or the casino's under the
// supervisor), the node, and why (the system's error text, the lines the file has, the
// value that was refused).
#pragma once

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

class BbsDirectory;
struct SupervisorState;

// The context of read_bbs_info's failure for the node, BBS directory and BBS type of the
// command line: the file it names with the system's error, or what was wrong with what it
// held; the caller's COM port and the supervisor's NAMES.DOR as read_bbs_info left them.
std::string bbs_failure_context(const platform::Failure& failure,
                                const terminal::CallerInfo& callerInfo,
                                const SupervisorState& supervisor, int node,
                                const BbsDirectory& directory, const char* bbsType);

// For a drop file of the type that is not there: the drop files of other types `directory`
// holds, and the type to give ("the BBS directory holds DOOR.SYS (type GAP): give that type
// on the command line"); empty when it holds none.
std::string other_drop_files(int node, const BbsDirectory& directory, const char* bbsType);

// The message of read_bbs_info's failure with error `number`, and whether start-up shows it
// (not those of NODES.BBS); a number that is not one of the dispatch's is error 235.
std::string bbs_failure_text(int number, bool* shown);
// Logs (and for most errors shows) the message of read_bbs_info's failure in the error log
// of `files` and `visit`; `context` (the file, node or value concerned) goes to the sysop's
// report.
void report_bbs_failure(const data::CasinoFiles& files, const data::VisitRecords& visit, int number,
                        const std::string& context = std::string());

}  // namespace bbs
