/*
 * Turns the number and details of a failed drop-file read into two texts for the sysop: a message
 * for the error log and a context giving the node, the directory and the cause. The context is
 * worded by error number: the NODES.BBS errors first, then the table of files, then the remaining
 * numbers one by one. It looks at the disk and the line choice again instead of relying on the
 * failure alone, so it describes things as they stand when it is called. Reporting then hands
 * message and context together to the error log.
 */
#include "bbs/bbs_failure.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_info.h"
#include "bbs/bbs_state.h"
#include "bbs/drop_fields.h"
#include "bbs/monitor.h"
#include "bbs/monitor_fields.h"
#include "bbs/readers.h"
#include "data/door_errors.h"
#include "data/error_log.h"
#include "data/shared_file.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/line_settings.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"

namespace bbs {

namespace {

// The errors of a failed drop-file dispatch (data/door_errors.h); those of NODES.BBS are
// logged without being shown.
constexpr int kFirstDispatchError = 201, kLastDispatchError = 234;
constexpr int kFirstDoor32Error = 242, kLastDoor32Error = 245;
constexpr int kLastUnshownError = 203;
constexpr int kUnknownResult = 235;

// Two ranges, because the numbers between them are not dispatch errors: 234 and 242 pass, 235 does
// not.
bool dispatch_error(int number) {
    return (number >= kFirstDispatchError && number <= kLastDispatchError) ||
           (number >= kFirstDoor32Error && number <= kLastDoor32Error);
}

// The file of each failing reader's errors, in the BBS directory; "DORINFOx.DEF" takes the
// node's suffix.
struct ErrorFile {
    int open;  // the error when it cannot be opened
    int read;  // the error when it cannot be read
    const char* name;
};

// Searched by number, not by name, since two readers can share a file: 204 and 210 both concern
// MESSAGES. Numbers 232 to 234, 244 and 245 have no row; bbs_failure_context words them itself.
constexpr ErrorFile kErrorFiles[] = {
    {204, 205, "MESSAGES"},     {206, 207, "USERS"},        {208, 209, "PASSWRDS"},
    {210, 211, "MESSAGES"},     {212, 213, "DORINFOx.DEF"}, {214, 215, "PCBOARD.SYS"},
    {216, 217, "CALLINFO.BBS"}, {218, 219, "DORINFOx.DEF"}, {220, 221, "DOOR.SYS"},
    {222, 223, "CHAIN.TXT"},    {224, 225, "SFDOORS.DAT"},  {226, 227, "SFMAIN.DAT"},
    {228, 229, "SFMESS.DAT"},   {230, 231, "SFFILE.DAT"},   {242, 243, "DOOR32.SYS"},
};

// The drop file of each BBS type, for the hint of a type whose own file is missing.
struct TypeFile {
    const char* name;  // "DORINFOx.DEF" takes the node's suffix
    const char* type;
};

// The names must be spelled as in the type table of bbs_info.cpp, the placeholder x included,
// because other_drop_files compares them with what bbs_type_file returns. PCBOARD.SYS serves two
// types but has one row, so it is offered once.
constexpr TypeFile kTypeFiles[] = {
    {"DOOR32.SYS", "DOOR32"},
    {"DOOR.SYS", "GAP"},
    {"CHAIN.TXT", "WWIV"},
    {"PCBOARD.SYS", "PCBOARD or PCBOARD14"},
    {"CALLINFO.BBS", "WILDCAT"},
    {"DORINFOx.DEF", "QBBS (RBBS with MESSAGES)"},
    {"MESSAGES", "RBBS15 (RBBS with DORINFOx.DEF)"},
    {"SFDOORS.DAT", "SPITFIRE"},
    {"SFMAIN.DAT", "SPITFIREK"},
    {"SFMESS.DAT", "SPITFIREM"},
    {"SFFILE.DAT", "SPITFIREF"},
};

// The file's name for the node: DORINFOx.DEF with its suffix, empty when the node has none.
std::string name_for_node(const char* name, int node) {
    std::string file = name;
    if (file == "DORINFOx.DEF") {
        // Index 7 is the x of the placeholder: node 12 has suffix C and gives DORINFOC.DEF.
        // Callers must check for the empty result before they build a path from it.
        const char suffix = dorinfo_suffix(node);
        if (suffix == 0) return "";
        file[7] = suffix;
    }
    return file;
}

std::string directory_text(const BbsDirectory& directory) {
    // The pointer stays good through the function because text() returns a reference to the
    // directory's own string, not a copy.
    const char* dir = directory.text().c_str();
    if (dir[0] == '\0') return "(empty: the casino's directory)";
    struct stat st;
    const bool there = ::stat(platform::resolve_dos_path(dir).c_str(), &st) == 0;
    // In the Linux form a sysop writes it: "/bbs/node1/", not the door's "/bbs/node1\\".
    return platform::printable(platform::resolve_dos_path(dir), 80) +
           (there ? "" : " (no such directory)");
}

std::string node_text(int node) {
    return "node " + std::to_string(node);
}

// Why NODES.BBS failed the node: the system's error, its line count, or the node's line.
std::string nodes_file_context(const platform::Failure& failure, int node,
                               const BbsDirectory& directory) {
    const std::string head =
        node_text(node) + ", BBS directory " + directory_text(directory) + ": ";
    // A system error number of 0 means that no system call gave a reason, so the text comes from
    // read_failure instead.
    if (failure.number == kFirstDispatchError) {
        return head + (failure.sysErrno != 0 ? platform::path_error(failure.path, failure.sysErrno)
                                             : platform::read_failure(failure.path));
    }
    return head + platform::absolute_path(failure.path) + " " + failure.detail;
}

// Why a drop file failed: the system's error of its open, or that it is too short.
std::string drop_file_context(const ErrorFile& f, const platform::Failure& failure, int node,
                              const BbsDirectory& directory) {
    const std::string name = name_for_node(f.name, node);
    // Tested before anything else is worded, because without a suffix there is no file name to
    // show.
    if (name.empty()) {
        return node_text(node) + ", BBS directory " + directory_text(directory) +
               ": the node has no DORINFOx.DEF name (nodes 0 to 35 have one)";
    }
    const std::string head =
        node_text(node) + ", BBS directory " + directory_text(directory) + ", " + name + ": ";
    if (failure.number == f.open) {
        return head + (failure.sysErrno != 0
                           ? platform::open_failure(failure.path, failure.sysErrno)
                           : platform::read_failure(failure.path));
    }
    // What is left is the row's read error, the only other number this function is called with.
    return head + platform::absolute_path(failure.path) + " is too short or damaged";
}

}  // namespace

std::string other_drop_files(int node, const BbsDirectory& directory, const char* bbsType) {
    // Null for an unknown type; then no row is skipped and every drop file found is offered.
    const char* own = bbs_type_file(bbsType);
    std::string found;
    int count = 0;
    for (const TypeFile& t : kTypeFiles) {
        // Compared before the node's suffix goes in, as both sides still hold DORINFOx.DEF here.
        if (own != nullptr && std::strcmp(own, t.name) == 0) continue;
        const std::string name = name_for_node(t.name, node);
        if (name.empty()) continue;
        struct stat st;
        const std::string path = platform::resolve_dos_path(directory.file(name.c_str()).c_str());
        // A directory or device that happens to bear the name is not a drop file, so only regular
        // files count.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found += std::string(count == 0 ? "" : ", ") + name + " (type " + t.type + ")";
        ++count;
    }
    if (count == 0) return "";
    return "the BBS directory holds " + found +
           (count == 1 ? ": give that type on the command line"
                       : ": give the type of the file the BBS writes for the door");
}

// Expects the caller's record and the supervisor's state as the failed read left them: the COM
// port and the NAMES.DOR record are taken from there.
std::string bbs_failure_context(const platform::Failure& failure,
                                const terminal::CallerInfo& callerInfo,
                                const SupervisorState& supervisor, int node,
                                const BbsDirectory& directory, const char* bbsType) {
    const int number = failure.number;
    if (number >= kFirstDispatchError && number <= kLastUnshownError)
        return nodes_file_context(failure, node, directory);
    for (const ErrorFile& f : kErrorFiles) {
        if (number == f.read) return drop_file_context(f, failure, node, directory);
        // The hint about other types goes only with the open error. When the file was opened but
        // could not be read, the type was probably right and another one would mislead.
        if (number == f.open) {
            const std::string hint = other_drop_files(node, directory, bbsType);
            return drop_file_context(f, failure, node, directory) +
                   (hint.empty() ? "" : "; " + hint);
        }
    }
    if (number == 244) {
        return node_text(node) + ", BBS directory " + directory_text(directory) +
               ", DOOR32.SYS: " + platform::absolute_path(directory.file("DOOR32.SYS")) +
               " does not hold what DOOR32.SYS holds";
    }
    if (number == kNoCallerLine) {
        // Why the line choice found none (what standard input is, each handle passed over),
        // or the telnet or character-set setting the door does not take.
        const platform::LineChoice choice = platform::host().choose_line(callerInfo.comPort);
        std::string why = choice.reason;
        // A line was found after all, so the refusal came from opening it or from its settings,
        // and the failure's detail says which. The choice's own reason would explain the wrong
        // thing.
        if (choice.kind != platform::LineKind::kNone)
            why = failure.detail.empty() ? "no line to the caller (see mirabet --check)"
                                         : failure.detail;
        return node_text(node) + ", COM port " + std::to_string(callerInfo.comPort) + ": " + why;
    }
    if (number == 232) {
        // Room for the longest int: 7 letters, 11 characters of number, 4 of extension and the
        // closing zero make 23.
        char name[24];
        std::snprintf(name, sizeof name, "TIMEOFF%d.DOR", node);
        return node_text(node) +
               ", no BBS directory (the supervisor's files): " + platform::read_failure(name);
    }
    if (number == 233) {
        // Made an empty string when names_dor_path reports false, so the text below does not
        // depend on what the buffer held.
        char path[128];
        if (!names_dor_path(supervisor.namesDirectory, path, sizeof path))
            std::snprintf(path, 1, "%s", "");
        return node_text(node) + ": record " + std::to_string(supervisor.namesRecord) + " of " +
               platform::absolute_path(path) + " is not there or names nobody";
    }
    if (number == 234) {
        return "type \"" + platform::printable(bbsType ? bbsType : "", 40) + "\"";
    }
    return "result " + std::to_string(number);
}

// Errors 201 to 203 are logged unshown, 204 and the later dispatch errors are shown. Any other
// number becomes error 235 with the number itself passed along, also unshown. `shown` may be null.
std::string bbs_failure_text(int number, bool* shown) {
    if (dispatch_error(number)) {
        if (shown != nullptr) *shown = number > kLastUnshownError;
        return data::error_text(number);
    }
    if (shown != nullptr) *shown = false;
    return data::error_text_with(kUnknownResult, number);
}

void report_bbs_failure(const data::CasinoFiles& files, const data::VisitRecords& visit, int number,
                        const std::string& context) {
    bool shown = false;
    const std::string text = bbs_failure_text(number, &shown);
    data::log_error(files, visit, shown, text.c_str(), context);
}

}  // namespace bbs
