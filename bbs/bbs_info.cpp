/*
 * Finds out who the caller is and by which line they are reached. The work runs in a fixed order:
 * the COM port from NODES.BBS, the random seed, the caller's details from the supervisor's files
 * or from the reader of the BBS type, and last a check that the line can be used. COM port 0
 * stands for a caller without a line and ends or skips the later steps. The first failure is
 * returned at once, so the caller's record may then be partly filled.
 */
#include "bbs/bbs_info.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "bbs/bbs_directory.h"
#include "bbs/bbs_state.h"
#include "bbs/drop_fields.h"
#include "bbs/monitor.h"
#include "bbs/readers.h"
#include "data/shared_file.h"
#include "platform/ascii.h"
#include "platform/host.h"
#include "platform/line_choice.h"
#include "platform/line_settings.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/random.h"

namespace bbs {

namespace {

using DropReader = platform::Result<void> (*)(terminal::CallerInfo& callerInfo, int node,
                                              const BbsDirectory& directory, const char* fileName,
                                              int firstError);

// One row ties a type argument to its reader. Several rows can share a reader, which is why the
// file name and the first error are handed to it as arguments.
struct BbsType {
    const char* name;  // type argument, upper case
    DropReader reader;
    const char* fileName;  // the drop file, for the readers of one file
    int firstError;        // the reader's first error: its file cannot be opened
};

// Compared in this order; the first exact match selects the reader.
constexpr BbsType kBbsTypes[] = {
    {"DOOR32", read_door32_info, "DOOR32.SYS", 242},
    {"SPITFIRE", read_spitfire_info, "SFDOORS.DAT", 224},
    {"SPITFIREK", read_spitfire_info, "SFMAIN.DAT", 226},
    {"SPITFIREM", read_spitfire_info, "SFMESS.DAT", 228},
    {"SPITFIREF", read_spitfire_info, "SFFILE.DAT", 230},
    {"WWIV", read_wwiv_info, "CHAIN.TXT", 222},
    {"GAP", read_gap_info, "DOOR.SYS", 220},
    {"QBBS", read_qbbs_info, "DORINFOx.DEF", 218},
    {"WILDCAT", read_wildcat_info, "CALLINFO.BBS", 216},
    {"PCBOARD14", read_pcboard14_info, "PCBOARD.SYS", 214},
    {"PCBOARD", read_pcboard12_info, "PCBOARD.SYS", 214},
    {"RBBS", read_rbbs_info, "MESSAGES", 210},
    {"RBBS15", read_rbbs15_info, "MESSAGES", 204},
    {"", read_rbbs15_info, "MESSAGES", 204},
};

constexpr int kUnknownBbsType = 234;
constexpr int kNodesNotOpened = 201;
constexpr int kNodesTooShort = 202;
constexpr int kNodesNoPort = 203;
// The length of SPITFIREK and PCBOARD14. It must grow with the table, or a longer name would be
// refused before it is compared.
constexpr size_t kLongestTypeName = 9;

// Passes one character more than the longest name to the comparison, so that the closing zero
// takes part and RBBS is told from RBBS15. An empty argument finds the last row, the RBBS15
// reader.
const BbsType* find_bbs_type(const char* bbsType) {
    const size_t length = std::strlen(bbsType);
    if (length > kLongestTypeName) return nullptr;
    for (const BbsType& type : kBbsTypes) {
        if (platform::ascii_same_text(type.name, bbsType, kLongestTypeName + 1)) return &type;
    }
    return nullptr;
}

// The directory recorded in the caller's information: its text, empty when it does not fit.
void record_bbs_directory(terminal::CallerInfo& callerInfo, const BbsDirectory& directory) {
    std::snprintf(callerInfo.bbsDirectory, sizeof callerInfo.bbsDirectory, "%s",
                  directory.text().c_str());
}

}  // namespace

platform::Result<bool> lookup_node_port(terminal::CallerInfo& callerInfo, int node,
                                        const BbsDirectory& directory) {
    // Set before the file is touched, so it holds on each way out, failures included.
    callerInfo.sysopSnoop = '1';
    data::SharedFile file;
    const int written =
        std::snprintf(file.path, sizeof file.path, "%s", directory.file("NODES.BBS").c_str());
    // snprintf returns the length it wanted to write; at or above the buffer's size the path was
    // cut short. A shortened path could name another file, so it is refused here, not opened.
    if (written < 0 || static_cast<size_t>(written) >= sizeof file.path)
        return platform::Failure{kNodesNotOpened, file.path, ENAMETOOLONG, ""};
    const platform::Result<void> opened = data::open_shared(file, data::kModeRead, 0, 0);
    // Only a file that is not there counts as having no NODES.BBS. Other errors, such as missing
    // rights, go on to error 201, because the file may hold a port the sysop chose.
    if (!opened && opened.failure().sysErrno == ENOENT) {
        // No Linux BBS package writes NODES.BBS: the caller is on the first line, which the
        // line choice finds from what the BBS handed over.
        callerInfo.comPort = 1;
        return false;
    }
    if (!opened)
        return platform::Failure{kNodesNotOpened, file.path, opened.failure().sysErrno, ""};
    const int wanted = node > 1 ? node : 1;
    std::string line;
    int lineNumber = 0;
    while (lineNumber < wanted && next_drop_line(file, kNodesLineChars, line)) ++lineNumber;
    // Closed before the results are judged, so none of the returns below leaves the file open.
    data::close_shared(file);
    if (lineNumber < wanted) {
        return platform::Failure{kNodesTooShort, file.path, 0,
                                 "has " + std::to_string(lineNumber) + " line" +
                                     (lineNumber == 1 ? "" : "s") + ", the node needs line " +
                                     std::to_string(wanted)};
    }
    if (!take_nodes_line(line.c_str(), callerInfo)) {
        return platform::Failure{
            kNodesNoPort, file.path, 0,
            "line " + std::to_string(wanted) + " is \"" + platform::printable(line) + "\""};
    }
    return true;
}

// Node -1 means no node: neither the node number nor the directory is recorded, and the port is 0.
// A null type is treated as the empty one.
platform::Result<void> read_caller_files(terminal::CallerInfo& callerInfo,
                                         SupervisorState& supervisor, int node,
                                         const BbsDirectory& directory, const char* bbsType,
                                         bool* readerRan) {
    if (readerRan != nullptr) *readerRan = false;
    if (bbsType == nullptr) bbsType = "";
    if (node != -1) {
        callerInfo.nodeNumber = saturate16(node);
        record_bbs_directory(callerInfo, directory);
    }
    if (node == -1) {
        callerInfo.comPort = 0;
    } else if (!directory.fits()) {
        // A directory too long for its field names no NODES.BBS that can be opened.
        return platform::Failure{kNodesNotOpened, directory.given(), ENAMETOOLONG, ""};
    } else {
        const platform::Result<bool> lookup = lookup_node_port(callerInfo, node, directory);
        if (!lookup) return lookup.failure();
    }

    // Done ahead of the return for port 0, so that a session without a line is seeded too.
    terminal::seed_random(platform::host().clock().timer_seed());

    // Only node -1 arrives here with port 0, since a successful lookup leaves a port from 1 to 9.
    if (callerInfo.comPort == 0) return {};

    // Without a directory the type argument is not looked at, so a wrong one raises no error here.
    if (directory.given().empty()) {
        // TIMEOFF has to come first: the name is then looked up with the record number kept in
        // `supervisor`.
        platform::Result<void> timeoff = read_monitor_timeoff(callerInfo, supervisor, node);
        if (!timeoff) return timeoff;
        platform::Result<void> name =
            read_monitor_name(supervisor, callerInfo.callerName, supervisor.namesRecord);
        if (!name) return name;
    } else {
        const BbsType* type = find_bbs_type(bbsType);
        if (type == nullptr) return platform::Failure{kUnknownBbsType, "", 0, ""};
        platform::Result<void> read =
            type->reader(callerInfo, node, directory, type->fileName, type->firstError);
        if (!read) return read;
        // Set only once the reader has succeeded; read_bbs_info relies on this before it blanks
        // the screen.
        if (readerRan != nullptr) *readerRan = true;
    }

    // Tested again because a reader can clear the port: the WWIV and Spitfire fields do so for a
    // connect speed of 0. Such a caller needs no line.
    if (callerInfo.comPort != 0) {
        const platform::LineChoice choice = platform::host().choose_line(callerInfo.comPort);
        if (choice.kind == platform::LineKind::kNone)
            return platform::Failure{kNoCallerLine, "", 0, ""};
        // A device or a port the sysop named may still not open (its rights, nobody
        // listening there): no visit then, rather than one that ends at once as a caller
        // gone, with nothing said.
        if ((choice.kind == platform::LineKind::kDevice ||
             choice.kind == platform::LineKind::kTcp) &&
            platform::host().line(callerInfo.comPort) == nullptr)
            return platform::Failure{
                kNoCallerLine, "", 0,
                platform::describe_line(choice) + " (" + choice.reason +
                    ") cannot be opened: " + platform::host().line_error(callerInfo.comPort)};
    }
    // A telnet or character-set setting the door does not take: no line it could speak.
    platform::LineSettings settings;
    // Receives the reason a setting was refused, which travels in the failure's detail to the
    // sysop's report.
    std::string settingsError;
    if (callerInfo.comPort != 0 && !platform::choose_line_settings(-1, settings, settingsError))
        return platform::Failure{kNoCallerLine, "", 0, settingsError};
    return {};
}

// Blanks the local screen only after a reader has run and left sysopSnoop at something other than
// "1". On a failure, or with the supervisor's files, the screen stays as it is.
platform::Result<void> read_bbs_info(terminal::CallerInfo& callerInfo, SupervisorState& supervisor,
                                     int node, const BbsDirectory& directory, const char* bbsType) {
    bool readerRan = false;
    platform::Result<void> result =
        read_caller_files(callerInfo, supervisor, node, directory, bbsType, &readerRan);
    if (!result) return result;
    if (readerRan && callerInfo.sysopSnoop != '1') {
        terminal::clear_local_screen();
        terminal::hide_local_cursor();
    }
    return {};
}

// A null type counts as the empty one and so gives MESSAGES and error 204, just as
// read_caller_files would choose.
const char* bbs_type_file(const char* bbsType, int* openError) {
    const BbsType* type = find_bbs_type(bbsType == nullptr ? "" : bbsType);
    if (openError != nullptr) *openError = type == nullptr ? 0 : type->firstError;
    return type == nullptr ? nullptr : type->fileName;
}

}  // namespace bbs
