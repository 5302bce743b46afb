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
    int code;
    bool shown;
    const char* text;
};

// What start-up says when the drop-file dispatch fails; any other code is error 235.
const BbsFailure kBbsFailures[] = {
    {-1, false, "Erreur (201) - Peut pas ouvrir la node."},
    {-2, false, "Erreur (202) - Numero de la node invalide."},
    {-3, false, "Erreur (203) - Nom de port invalide."},
    {-11, true, "Erreur (204) - Peut pas ouvrir BBS MESSAGES."},
    {-12, true, "Erreur (205) - Peut pas lire BBS MESSAGES."},
    {-13, true, "Erreur (206) - Peut pas ouvrir BBS USERS."},
    {-14, true, "Erreur (207) - Peut pas localiser les usagers dans BBS USERS."},
    {-15, true, "Erreur (208) - Peut pas ouvrir BBS PASSWRDS."},
    {-16, true, "Erreur (209) - La securite ne coordonne pas dans BBS PASSWRDS."},
    {-21, true, "Erreur (210) - Peut pas ouvrir BBS MESSAGES."},
    {-22, true, "Erreur (211) - Peut pas lire BBS MESSAGES."},
    {-23, true, "Erreur (212) - Peut pas ouvrir DORINFOx.DEF"},
    {-24, true, "Erreur (213) - Peut pas lire DORINFOx.DEF"},
    {-31, true, "Erreur (214) - Peut pas ouvrir PCBOARD.SYS"},
    {-32, true, "Erreur (215) - Peut pas lire PCBOARD.SYS"},
    {-41, true, "Erreur (216) - Peut pas ouvrir CALLINFO.BBS"},
    {-42, true, "Erreur (217) - Peut pas lire CALLINFO.BBS"},
    {-51, true, "Erreur (218) - Peut pas ouvrir DORINFOx.DEF"},
    {-52, true, "Erreur (219) - Peut pas lire DORINFOx.DEF"},
    {-61, true, "Erreur (220) - Peut pas ouvrir DOOR.SYS"},
    {-62, true, "Erreur (221) - Peut pas lire DOOR.SYS"},
    {-71, true, "Erreur (222) - Peut pas ouvrir CHAIN.TXT"},
    {-72, true, "Erreur (223) - Peut pas lire CHAIN.TXT"},
    {-81, true, "Erreur (224) - Peut pas ouvrir SFDOORS.DAT"},
    {-82, true, "Erreur (225) - Peut pas lire SFDOORS.DAT"},
    {-83, true, "Erreur (226) - Peut pas ouvrir SFMAIN.DAT"},
    {-84, true, "Erreur (227) - Peut pas lire SFMAIN.DAT"},
    {-85, true, "Erreur (228) - Peut pas ouvrir SFMESS.DAT"},
    {-86, true, "Erreur (229) - Peut pas lire SFMESS.DAT"},
    {-87, true, "Erreur (230) - Peut pas ouvrir SFFILE.DAT"},
    {-88, true, "Erreur (231) - Peut pas lire SFFILE.DAT"},
    {-101, true, "Erreur (232) - Peut pas ouvrir le Moniteur TIMEOFFx.DOR."},
    {-102, true, "Erreur (233) - Peut pas trouver le record dans NAMES.DOR."},
    {1, true, "Erreur (234) - Sorte de BBS inconnue."},
    {-91, true, "Erreur (242) - Peut pas ouvrir DOOR32.SYS"},
    {-92, true, "Erreur (243) - Peut pas lire DOOR32.SYS"},
    {-93, true, "Erreur (244) - Peut pas comprendre DOOR32.SYS"},
    {kNoCallerLine, true, "Erreur (245) - Peut pas trouver la ligne de l'appelant."},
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
            return f.text;
        }
    }
    if (shown != nullptr) *shown = false;
    char text[80];
    std::snprintf(text, sizeof text, "Error (235) - Code retour inconnue [%d] de read_bbs_info().",
                  code);
    return text;
}

void report_bbs_failure(int code, const std::string& context) {
    bool shown = false;
    const std::string text = bbs_failure_text(code, &shown);
    log_error(shown ? 1 : 0, text.c_str(), context);
}
