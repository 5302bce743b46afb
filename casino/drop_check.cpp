#include "casino/drop_check.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bbs/bbs_failure.h"
#include "bbs/bbs_info.h"
#include "bbs/readers.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/line_settings.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

namespace {

// Bytes from the BBS's files as plain text: control bytes and bytes above 126 as "?".
std::string printable(const char* text, size_t size) {
    std::string out;
    for (size_t i = 0; i < size && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c < 32 || c > 126) ? '?' : static_cast<char>(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string printable(const std::string& text) {
    return printable(text.c_str(), text.size());
}

int node_number(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    if (v < -32768) return -32768;
    if (v > 32767) return 32767;
    return int(v);
}

// The Linux path of a file of the BBS directory, as the readers find it.
std::string bbs_path(const char* name) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    return platform::resolve_dos_path((std::string(callerInfo.bbsDirectory) + name).c_str());
}

// Why a file cannot be opened: it or its directory is missing, or the system's reason.
std::string cannot_open(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) {
        if (access(path.c_str(), R_OK) != 0)
            return path + " cannot be read: " + std::strerror(errno);
        return path + " cannot be opened";
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (access(folder.c_str(), F_OK) != 0) return "the BBS directory " + folder + " does not exist";
    return path + " does not exist (names are found in any case)";
}

// The drop file of the type for the node: "DOOR32.SYS", "DORINFO1.DEF", ...
std::string drop_file_name(const char* type, int node) {
    const char* file = bbs_type_file(type);
    if (file == nullptr) return "";
    if (std::strcmp(file, "DORINFOx.DEF") == 0) {
        char name[13];
        return dorinfo_name(node, name) ? name : "DORINFOx.DEF";
    }
    return file;
}

// What a failed read means, in plain words.
std::string failure_reason(int code, int node, const char* type) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const std::string nodes = bbs_path("NODES.BBS");
    const std::string n = std::to_string(node < 1 ? 1 : node);
    switch (code) {
        case -1:
            return nodes + " exists but cannot be opened";
        case -2:
            return nodes + " has no line " + n + " for node " + std::to_string(node);
        case -3:
            return "line " + n + " of " + nodes + " does not name a port COM1 to COM9";
        case -11:
        case -21:
            return cannot_open(bbs_path("MESSAGES"));
        case -12:
        case -22:
            return bbs_path("MESSAGES") + " has no record for node " + std::to_string(node);
        case -13:
            return cannot_open(bbs_path("USERS"));
        case -14:
            return "the caller named in MESSAGES is not in " + bbs_path("USERS");
        case -15:
            return cannot_open(bbs_path("PASSWRDS"));
        case -16:
            return "no line of " + bbs_path("PASSWRDS") + " has the caller's security level";
        case -23:
            return cannot_open(bbs_path(drop_file_name("QBBS", node).c_str()));
        case -24:
            return bbs_path(drop_file_name("QBBS", node).c_str()) + " has fewer than 12 lines";
        case -93:
            return bbs_path("DOOR32.SYS") +
                   " is damaged: line 1 must be 0, 1 or 2, and line 7 (or 6) the caller's name";
        case kNoCallerLine:
            return platform::host().choose_line(callerInfo.comPort).reason;
        case 1:
            return std::string("\"") + printable(type, std::strlen(type)) +
                   "\" is not a BBS type (DOOR32, GAP, WWIV, QBBS, RBBS, RBBS15, PCBOARD, "
                   "PCBOARD14, WILDCAT, SPITFIRE, SPITFIREK, SPITFIREM, SPITFIREF)";
        case -101:
            return "TIMEOFF" + std::to_string(node) + ".DOR of the supervisor cannot be opened";
        case -102:
            return "the caller's record is not in the supervisor's NAMES.DOR";
        default:
            break;
    }
    int16_t offset = 0;
    const std::string file = drop_file_name(type, node);
    bbs_type_file(type, &offset);
    if (!file.empty() && offset <= -30) {
        const int reader = code - offset;  // -1 cannot be opened, -2 too short
        if (reader == -1) return cannot_open(bbs_path(file.c_str()));
        if (reader == -2) return bbs_path(file.c_str()) + " is too short to be read";
    }
    return "read_bbs_info gave code " + std::to_string(code);
}

void print_line_choice(const platform::LineChoice& choice) {
    std::printf("Line: %s\n", platform::describe_line(choice).c_str());
    std::printf("  because %s\n", printable(choice.reason).c_str());
    for (const std::string& note : choice.notes)
        std::printf("  note: %s\n", printable(note).c_str());
    if (choice.kind == platform::LineKind::kNone) return;
    // How the line is spoken: telnet or not, and its character set.
    const int fd = choice.kind == platform::LineKind::kStdio    ? 0
                   : choice.kind == platform::LineKind::kSocket ? choice.fd
                                                                : -1;
    platform::LineSettings settings;
    std::string error;
    if (!platform::choose_line_settings(fd, settings, error)) {
        std::printf("Line settings: %s\n", printable(error).c_str());
        return;
    }
    std::printf("Telnet: %s (%s)\n", settings.telnet ? "on" : "off",
                printable(settings.telnetReason).c_str());
    std::printf("Character set: %s (%s)\n", settings.utf8 ? "UTF-8" : "CP437",
                printable(settings.charsetReason).c_str());
}

void print_caller(int node) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    const platform::LineOffer& offer = platform::host().line_offer();
    if (offer.fromDoor32) {
        std::printf("Written by: %s\n",
                    offer.bbsName.empty() ? "(line 4 is empty)" : offer.bbsName.c_str());
        std::printf("Comm type: %d (%s), handle %lld\n", offer.commType,
                    offer.commType == 0   ? "on Linux: standard input and output"
                    : offer.commType == 1 ? "serial"
                                          : "telnet",
                    offer.handle);
    }
    std::printf("Caller: %s\n",
                printable(callerInfo.callerName, sizeof callerInfo.callerName).c_str());
    int64_t left = int64_t(callerInfo.timeToLeave) - seconds_now();
    if (left < 0) left = 0;
    std::printf("Time left: %lld minutes\n", static_cast<long long>(left / 60));
    std::printf("Security level: %d\n", callerInfo.securityLevel);
    std::printf("Graphics: %s\n", callerInfo.graphicsLevel == 2 ? "ANSI" : "none (plain text)");
    if (offer.fromDoor32 && offer.node >= 0 && offer.node != node)
        std::printf("Node: %d (DOOR32.SYS line 11 says %d; the command line's is used)\n", node,
                    offer.node);
    else
        std::printf("Node: %d\n", node);
}

}  // namespace

bool is_check_request(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "--check") == 0;
}

int run_check(int argc, char** argv) {
    CallerInfo& callerInfo = terminal_state().callerInfo;
    if (argc < 3) {
        std::printf("Usage: mirabet --check <node> <bbs-directory> <type>\n");
        return 1;
    }
    const char* directory = argc > 3 ? argv[3] : "";
    const char* type = argc > 4 ? argv[4] : "";
    const int node = node_number(argv[2]);
    std::printf("Node %d, BBS directory \"%s\", type \"%s\"\n", node,
                printable(directory, std::strlen(directory)).c_str(),
                printable(type, std::strlen(type)).c_str());
    if (node == -1) {
        std::printf("Node -1 is a local visit: no drop file is read.\n");
        std::printf("A visit would start.\n");
        return 0;
    }
    const int16_t result = read_caller_files(node, directory, type, nullptr);
    const std::string file = directory[0] != '\0' ? drop_file_name(type, node) : "";
    if (!file.empty()) std::printf("Drop file: %s\n", bbs_path(file.c_str()).c_str());
    const std::string nodes = bbs_path("NODES.BBS");
    if (access(nodes.c_str(), F_OK) != 0)
        std::printf("NODES.BBS: none in the BBS directory (the caller is on COM1)\n");
    else
        std::printf("NODES.BBS: %s\n", nodes.c_str());
    if (result != 0) {
        std::printf("No visit: %s\n", bbs_failure_text(result, nullptr).c_str());
        if (result == kNoCallerLine)
            print_line_choice(platform::host().choose_line(callerInfo.comPort));
        else
            std::printf("  because %s\n", printable(failure_reason(result, node, type)).c_str());
        return 1;
    }
    print_caller(node);
    if (callerInfo.comPort == 0) {
        std::printf(
            "Line: none: the drop file names a caller at the BBS's own keyboard "
            "(a local visit)\n");
    } else {
        std::printf("Port: COM%d\n", callerInfo.comPort);
        print_line_choice(platform::host().choose_line(callerInfo.comPort));
    }
    std::printf("A visit would start.\n");
    return 0;
}
