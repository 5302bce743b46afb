#include "bbs/bbs_failure.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "bbs/bbs_info.h"
#include "bbs/drop_fields.h"
#include "bbs/monitor.h"
#include "bbs/monitor_fields.h"
#include "bbs/readers.h"
#include "data/shared_file.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/line_settings.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"

namespace {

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

std::string directory_text() {
    const char* dir = callerInfo.bbsDirectory;
    if (dir[0] == '\0') return "(empty: the casino's directory)";
    struct stat st;
    const bool there = ::stat(platform::resolve_dos_path(dir).c_str(), &st) == 0;
    return platform::printable(dir, 80) + (there ? "" : " (no such directory)");
}

std::string node_text(int node) {
    return "node " + std::to_string(node);
}

// What NODES.BBS holds for the node: its line count, or the node's line.
std::string nodes_file_context(int code, int node) {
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
    std::string name = f.name;
    if (name == "DORINFOx.DEF") {
        const char suffix = dorinfo_suffix(node);
        if (suffix == 0) {
            return node_text(node) + ", BBS directory " + directory_text() +
                   ": the node has no DORINFOx.DEF name (nodes 0 to 35 have one)";
        }
        name[7] = suffix;
    }
    const std::string dosPath = std::string(callerInfo.bbsDirectory) + name;
    const std::string head =
        node_text(node) + ", BBS directory " + directory_text() + ", " + name + ": ";
    if (code == f.open) return head + platform::read_failure(dosPath);
    return head + platform::absolute_path(dosPath) + " is too short or damaged";
}

}  // namespace

std::string bbs_failure_context(int code, int node, const char* bbsType) {
    if (code >= -3 && code <= -1) return nodes_file_context(code, node);
    for (const CodeFile& f : kCodeFiles) {
        if (code == f.open || code == f.read) return drop_file_context(f, code, node);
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
        char path[128];
        if (!names_dor_path(namesDirectory, path, sizeof path)) std::snprintf(path, 1, "%s", "");
        return node_text(node) + ": record " + std::to_string(namesRecord) + " of " +
               platform::absolute_path(path) + " is not there or names nobody";
    }
    if (code == 1) {
        return "type \"" + platform::printable(bbsType ? bbsType : "", 40) + "\"";
    }
    return "result " + std::to_string(code);
}
