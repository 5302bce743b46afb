#include "bbs/bbs_failure.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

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
#include "terminal/terminal_state.h"

namespace {

struct BbsFailure {
    int code;    // read_bbs_info's result
    int number;  // the error it is logged as (data/door_errors.h)
    bool shown;
};

// The error of each failed drop-file dispatch; any other code is error 235.
const BbsFailure kBbsFailures[] = {
    {-1, 201, false}, {-2, 202, false}, {-3, 203, false}, {-11, 204, true}, {-12, 205, true},
    {-13, 206, true}, {-14, 207, true}, {-15, 208, true}, {-16, 209, true}, {-21, 210, true},
    {-22, 211, true}, {-23, 212, true}, {-24, 213, true}, {-31, 214, true}, {-32, 215, true},
    {-41, 216, true}, {-42, 217, true}, {-51, 218, true}, {-52, 219, true}, {-61, 220, true},
    {-62, 221, true}, {-71, 222, true}, {-72, 223, true}, {-81, 224, true}, {-82, 225, true},
    {-83, 226, true}, {-84, 227, true}, {-85, 228, true}, {-86, 229, true}, {-87, 230, true},
    {-88, 231, true}, {-101, 232, true}, {-102, 233, true}, {1, 234, true}, {-91, 242, true},
    {-92, 243, true}, {-93, 244, true}, {kNoCallerLine, 245, true},
};

// The file of each failing reader code, in the BBS directory; "DORINFOx.DEF" takes the
// node's suffix.
struct CodeFile {
    int open;  // the code when it cannot be opened
    int read;  // the code when it cannot be read
    const char* name;
};

constexpr CodeFile kCodeFiles[] = {
    {-11, -12, "MESSAGES"},     {-13, -14, "USERS"},        {-15, -16, "PASSWRDS"},
    {-21, -22, "MESSAGES"},     {-23, -24, "DORINFOx.DEF"}, {-31, -32, "PCBOARD.SYS"},
    {-41, -42, "CALLINFO.BBS"}, {-51, -52, "DORINFOx.DEF"}, {-61, -62, "DOOR.SYS"},
    {-71, -72, "CHAIN.TXT"},    {-81, -82, "SFDOORS.DAT"},  {-83, -84, "SFMAIN.DAT"},
    {-85, -86, "SFMESS.DAT"},   {-87, -88, "SFFILE.DAT"},   {-91, -92, "DOOR32.SYS"},
};

// The drop file of each BBS type, for the hint of a type whose own file is missing.
struct TypeFile {
    const char* name;  // "DORINFOx.DEF" takes the node's suffix
    const char* type;
};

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
        const char suffix = dorinfo_suffix(node);
        if (suffix == 0) return "";
        file[7] = suffix;
    }
    return file;
}

std::string directory_text() {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const char* dir = callerInfo.bbsDirectory;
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

// What NODES.BBS holds for the node: its line count, or the node's line.
std::string nodes_file_context(int code, int node) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const std::string name = std::string(callerInfo.bbsDirectory) + "NODES.BBS";
    const std::string head = node_text(node) + ", BBS directory " + directory_text() + ": ";
    if (code == -1) return head + platform::read_failure(name);
    SharedFile file;
    std::snprintf(file.path, sizeof file.path, "%s", name.c_str());
    const std::string path = platform::absolute_path(name);
    if (open_shared(file, kModeRead, 0, 0) != 0) return head + platform::read_failure(name);
    const int wanted = node > 1 ? node : 1;
    std::string line, wantedLine;
    int lines = 0;
    while (next_drop_line(file, kNodesLineChars, line)) {
        if (++lines == wanted) wantedLine = line;
    }
    close_shared(file);
    if (code == -2) {
        return head + path + " has " + std::to_string(lines) + " line" + (lines == 1 ? "" : "s") +
               ", the node needs line " + std::to_string(wanted);
    }
    return head + path + " line " + std::to_string(wanted) + " is \"" +
           platform::printable(wantedLine) + "\"";
}

std::string drop_file_context(const CodeFile& f, int code, int node) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const std::string name = name_for_node(f.name, node);
    if (name.empty()) {
        return node_text(node) + ", BBS directory " + directory_text() +
               ": the node has no DORINFOx.DEF name (nodes 0 to 35 have one)";
    }
    const std::string dosPath = std::string(callerInfo.bbsDirectory) + name;
    const std::string head =
        node_text(node) + ", BBS directory " + directory_text() + ", " + name + ": ";
    if (code == f.open) return head + platform::read_failure(dosPath);
    return head + platform::absolute_path(dosPath) + " is too short or damaged";
}

}  // namespace

std::string other_drop_files(int node, const char* bbsType) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const char* own = bbs_type_file(bbsType);
    std::string found;
    int count = 0;
    for (const TypeFile& t : kTypeFiles) {
        if (own != nullptr && std::strcmp(own, t.name) == 0) continue;
        const std::string name = name_for_node(t.name, node);
        if (name.empty()) continue;
        struct stat st;
        const std::string path =
            platform::resolve_dos_path((std::string(callerInfo.bbsDirectory) + name).c_str());
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found += std::string(count == 0 ? "" : ", ") + name + " (type " + t.type + ")";
        ++count;
    }
    if (count == 0) return "";
    return "the BBS directory holds " + found +
           (count == 1 ? ": give that type on the command line"
                       : ": give the type of the file the BBS writes for the door");
}

std::string bbs_failure_context(int code, int node, const char* bbsType) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (code >= -3 && code <= -1) return nodes_file_context(code, node);
    for (const CodeFile& f : kCodeFiles) {
        if (code == f.read) return drop_file_context(f, code, node);
        if (code == f.open) {
            const std::string hint = other_drop_files(node, bbsType);
            return drop_file_context(f, code, node) + (hint.empty() ? "" : "; " + hint);
        }
    }
    if (code == -93) {
        return node_text(node) + ", BBS directory " + directory_text() + ", DOOR32.SYS: " +
               platform::absolute_path(std::string(callerInfo.bbsDirectory) + "DOOR32.SYS") +
               " does not hold what DOOR32.SYS holds";
    }
    if (code == kNoCallerLine) {
        // Why the line choice found none (what standard input is, each handle passed over),
        // or the telnet or character-set setting the door does not take.
        const platform::LineChoice choice = platform::host().choose_line(callerInfo.comPort);
        std::string why = choice.reason;
        platform::LineSettings settings;
        if (choice.kind != platform::LineKind::kNone &&
            platform::choose_line_settings(-1, settings, why))
            why = "no line to the caller (see mirabet --check)";
        return node_text(node) + ", COM port " + std::to_string(callerInfo.comPort) + ": " + why;
    }
    if (code == -101) {
        char name[24];
        std::snprintf(name, sizeof name, "TIMEOFF%d.DOR", node);
        return node_text(node) +
               ", no BBS directory (the supervisor's files): " + platform::read_failure(name);
    }
    if (code == -102) {
        const SupervisorState& supervisor = supervisor_state();
        char path[128];
        if (!names_dor_path(supervisor.namesDirectory, path, sizeof path))
            std::snprintf(path, 1, "%s", "");
        return node_text(node) + ": record " + std::to_string(supervisor.namesRecord) + " of " +
               platform::absolute_path(path) + " is not there or names nobody";
    }
    if (code == 1) {
        return "type \"" + platform::printable(bbsType ? bbsType : "", 40) + "\"";
    }
    return "result " + std::to_string(code);
}

std::string bbs_failure_text(int code, bool* shown) {
    for (const BbsFailure& f : kBbsFailures) {
        if (f.code == code) {
            if (shown != nullptr) *shown = f.shown;
            return error_text(f.number);
        }
    }
    if (shown != nullptr) *shown = false;
    return error_text_with(235, code);
}

void report_bbs_failure(int code, const std::string& context) {
    bool shown = false;
    const std::string text = bbs_failure_text(code, &shown);
    log_error(shown ? 1 : 0, text.c_str(), context);
}
