#include "bbs/bbs_info.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "bbs/bbs_state.h"
#include "bbs/drop_fields.h"
#include "bbs/monitor.h"
#include "bbs/readers.h"
#include "data/shared_file.h"
#include "platform/ascii.h"
#include "platform/host.h"
#include "platform/line_settings.h"
#include "terminal/caller_info.h"
#include "terminal/output.h"
#include "terminal/random.h"
#include "terminal/terminal_state.h"

namespace {

using DropReader = int16_t (*)(int node, const char* fileName);

struct BbsType {
    const char* name;  // type argument, upper case
    DropReader reader;
    const char* fileName;  // the drop file, for the readers of one file
    int16_t offset;        // added to a failing reader's code
};

// Compared in this order; the first exact match selects the reader.
constexpr BbsType kBbsTypes[] = {
    {"DOOR32", read_door32_info, "DOOR32.SYS", -90},
    {"SPITFIRE", read_spitfire_info, "SFDOORS.DAT", -80},
    {"SPITFIREK", read_spitfire_info, "SFMAIN.DAT", -82},
    {"SPITFIREM", read_spitfire_info, "SFMESS.DAT", -84},
    {"SPITFIREF", read_spitfire_info, "SFFILE.DAT", -86},
    {"WWIV", read_wwiv_info, "CHAIN.TXT", -70},
    {"GAP", read_gap_info, "DOOR.SYS", -60},
    {"QBBS", read_qbbs_info, "DORINFOx.DEF", -50},
    {"WILDCAT", read_wildcat_info, "CALLINFO.BBS", -40},
    {"PCBOARD14", read_pcboard14_info, "PCBOARD.SYS", -30},
    {"PCBOARD", read_pcboard12_info, "PCBOARD.SYS", -30},
    {"RBBS", read_rbbs_info, "MESSAGES", -20},
    {"RBBS15", read_rbbs15_info, "MESSAGES", -10},
    {"", read_rbbs15_info, "MESSAGES", -10},
};

constexpr int16_t kUnknownBbsType = 1;
constexpr int16_t kNoNodesFile = 1;    // lookup_node_port: there is no NODES.BBS
constexpr int16_t kOpenNotFound = -3;  // open_shared: no such file
constexpr size_t kLongestTypeName = 9;

const BbsType* find_bbs_type(const char* bbsType) {
    const size_t length = std::strlen(bbsType);
    if (length > kLongestTypeName) return nullptr;
    for (const BbsType& type : kBbsTypes) {
        if (platform::ascii_same_text(type.name, bbsType, kLongestTypeName + 1)) return &type;
    }
    return nullptr;
}

// bbsDirectory = the directory with a backslash at its end; false when it does not fit.
bool set_bbs_directory(const char* directory) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const size_t length = std::strlen(directory);
    if (length == 0) {
        callerInfo.bbsDirectory[0] = '\0';
        return true;
    }
    const bool slash = directory[length - 1] != '\\';
    if (length + (slash ? 1 : 0) >= sizeof callerInfo.bbsDirectory) {
        callerInfo.bbsDirectory[0] = '\0';
        return false;
    }
    std::memcpy(callerInfo.bbsDirectory, directory, length);
    if (slash) callerInfo.bbsDirectory[length] = '\\';
    callerInfo.bbsDirectory[length + (slash ? 1 : 0)] = '\0';
    return true;
}

}  // namespace

int16_t lookup_node_port(int node) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    callerInfo.sysopSnoop = '1';
    SharedFile file;
    const int written =
        std::snprintf(file.path, sizeof file.path, "%sNODES.BBS", callerInfo.bbsDirectory);
    if (written < 0 || static_cast<size_t>(written) >= sizeof file.path) return -1;
    const int16_t opened = open_shared(file, kModeRead, 0, 0);
    if (opened == kOpenNotFound) {
        // No Linux BBS package writes NODES.BBS: the caller is on the first line, which the
        // line choice finds from what the BBS handed over.
        callerInfo.comPort = 1;
        return kNoNodesFile;
    }
    if (opened != 0) return -1;
    const int wanted = node > 1 ? node : 1;
    std::string line;
    int lineNumber = 0;
    while (lineNumber < wanted && next_drop_line(file, kNodesLineChars, line)) ++lineNumber;
    close_shared(file);
    if (lineNumber < wanted) return -2;
    return take_nodes_line(line.c_str(), callerInfo);
}

int16_t read_caller_files(int node, const char* directory, const char* bbsType, bool* readerRan) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (readerRan != nullptr) *readerRan = false;
    if (directory == nullptr) directory = "";
    if (bbsType == nullptr) bbsType = "";
    bool directoryFits = true;
    if (node != -1) {
        callerInfo.nodeNumber = saturate16(node);
        directoryFits = set_bbs_directory(directory);
    }
    if (node == -1) {
        callerInfo.comPort = 0;
    } else {
        // A directory too long for its field names no NODES.BBS that can be opened.
        const int16_t lookup = directoryFits ? lookup_node_port(node) : int16_t{-1};
        if (lookup != 0 && lookup != kNoNodesFile) return lookup;
    }

    seed_random(platform::host().clock().timer_seed());

    if (callerInfo.comPort == 0) return 0;

    if (directory[0] == '\0') {
        if (read_monitor_timeoff(node) == 0) return -101;
        if (read_monitor_name(callerInfo.callerName, supervisor_state().namesRecord) != 0)
            return -102;
    } else {
        const BbsType* type = find_bbs_type(bbsType);
        if (type == nullptr) return kUnknownBbsType;
        const int16_t result = type->reader(node, type->fileName);
        if (result != 0) return static_cast<int16_t>(result + type->offset);
        if (readerRan != nullptr) *readerRan = true;
    }

    if (callerInfo.comPort != 0 &&
        platform::host().choose_line(callerInfo.comPort).kind == platform::LineKind::kNone)
        return kNoCallerLine;
    // A telnet or character-set setting the door does not take: no line it could speak.
    platform::LineSettings settings;
    std::string settingsError;
    if (callerInfo.comPort != 0 && !platform::choose_line_settings(-1, settings, settingsError))
        return kNoCallerLine;
    return 0;
}

int16_t read_bbs_info(int node, const char* directory, const char* bbsType) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    bool readerRan = false;
    const int16_t result = read_caller_files(node, directory, bbsType, &readerRan);
    if (result != 0) return result;
    if (readerRan && callerInfo.sysopSnoop != '1') {
        clear_local_screen();
        hide_local_cursor();
    }
    return 0;
}

const char* bbs_type_file(const char* bbsType, int16_t* offset) {
    const BbsType* type = find_bbs_type(bbsType == nullptr ? "" : bbsType);
    if (offset != nullptr) *offset = type == nullptr ? 0 : type->offset;
    return type == nullptr ? nullptr : type->fileName;
}
