#include "casino/drop_check.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bbs/bbs_failure.h"
#include "bbs/bbs_info.h"
#include "bbs/readers.h"
#include "casino/door_state.h"
#include "casino/visit_guard.h"
#include "data/casino_config.h"
#include "data/casino_files.h"
#include "data/door_errors.h"
#include "data/sysop_messages.h"
#include "data/visit_locks.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/line_settings.h"
#include "platform/sysop_log.h"
#include "platform/sysop_report.h"
#include "terminal/caller_info.h"
#include "terminal/terminal_state.h"
#include "terminal/time_routines.h"

using namespace data;
using namespace bbs;

namespace casino {

namespace {

// The report as it is made: shown on standard output at the end, appended to the report
// file and sent to the system log.
std::vector<std::string> reportLines;

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    reportLines.push_back(text);
}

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
std::string bbs_path(const BbsDirectory& directory, const char* name) {
    return platform::resolve_dos_path(directory.file(name).c_str());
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
std::string failure_reason(const terminal::CallerInfo& callerInfo, const platform::Failure& failure,
                           int node, const BbsDirectory& directory, const char* type) {
    const std::string nodes = bbs_path(directory, "NODES.BBS");
    const std::string n = std::to_string(node < 1 ? 1 : node);
    switch (failure.number) {
        case 201:
            return nodes + " exists but cannot be opened";
        case 202:
            return nodes + " has no line " + n + " for node " + std::to_string(node);
        case 203:
            return "line " + n + " of " + nodes + " does not name a port COM1 to COM9";
        case 204:
        case 210:
            return cannot_open(bbs_path(directory, "MESSAGES"));
        case 205:
        case 211:
            return bbs_path(directory, "MESSAGES") + " has no record for node " +
                   std::to_string(node);
        case 206:
            return cannot_open(bbs_path(directory, "USERS"));
        case 207:
            return "the caller named in MESSAGES is not in " + bbs_path(directory, "USERS");
        case 208:
            return cannot_open(bbs_path(directory, "PASSWRDS"));
        case 209:
            return "no line of " + bbs_path(directory, "PASSWRDS") +
                   " has the caller's security level";
        case 212:
            return cannot_open(bbs_path(directory, drop_file_name("QBBS", node).c_str()));
        case 213:
            return bbs_path(directory, drop_file_name("QBBS", node).c_str()) +
                   " has fewer than 12 lines";
        case 244:
            return bbs_path(directory, "DOOR32.SYS") +
                   " is damaged: line 1 must be 0, 1 or 2, and line 7 (or 6) the caller's name";
        case kNoCallerLine:
            return platform::host().choose_line(callerInfo.comPort).reason;
        case 234:
            return std::string("\"") + printable(type, std::strlen(type)) +
                   "\" is not a BBS type (DOOR32, GAP, WWIV, QBBS, RBBS, RBBS15, PCBOARD, "
                   "PCBOARD14, WILDCAT, SPITFIRE, SPITFIREK, SPITFIREM, SPITFIREF)";
        case 232:
            return "TIMEOFF" + std::to_string(node) + ".DOR of the supervisor cannot be opened";
        case 233:
            return "the caller's record is not in the supervisor's NAMES.DOR";
        default:
            break;
    }
    int openError = 0;
    const std::string file = drop_file_name(type, node);
    bbs_type_file(type, &openError);
    // The readers of one drop file: the RBBS readers' errors are those above.
    if (!file.empty() && openError >= 214) {
        if (failure.number == openError) {
            const std::string hint = other_drop_files(node, directory, type);
            return cannot_open(bbs_path(directory, file.c_str())) +
                   (hint.empty() ? "" : "; " + hint);
        }
        if (failure.number == openError + 1)
            return bbs_path(directory, file.c_str()) + " is too short to be read";
    }
    return "read_bbs_info gave error " + std::to_string(failure.number);
}

void print_line_choice(const platform::LineChoice& choice, const std::string& openError = "") {
    say("Line: %s", platform::describe_line(choice).c_str());
    say("  because %s", printable(choice.reason).c_str());
    for (const std::string& note : choice.notes) say("  note: %s", printable(note).c_str());
    if (!openError.empty()) say("  but it cannot be opened: %s", printable(openError).c_str());
    if (choice.kind == platform::LineKind::kNone || !openError.empty()) return;
    // How the line is spoken: telnet or not, and its character set.
    const int fd = choice.kind == platform::LineKind::kStdio    ? 0
                   : choice.kind == platform::LineKind::kSocket ? choice.fd
                                                                : -1;
    platform::LineSettings settings;
    std::string error;
    if (!platform::choose_line_settings(fd, settings, error)) {
        say("Line settings: %s", printable(error).c_str());
        return;
    }
    say("Telnet: %s (%s)", settings.telnet ? "on" : "off",
        printable(settings.telnetReason).c_str());
    say("Character set: %s (%s)", settings.utf8 ? "UTF-8" : "CP437",
        printable(settings.charsetReason).c_str());
}

void print_caller(const terminal::CallerInfo& callerInfo, int node) {
    const platform::LineOffer& offer = platform::host().line_offer();
    if (offer.fromDoor32) {
        say("Written by: %s", offer.bbsName.empty() ? "(line 4 is empty)" : offer.bbsName.c_str());
        say("Comm type: %d (%s), handle %lld", offer.commType,
            offer.commType == 0   ? "on Linux: standard input and output"
            : offer.commType == 1 ? "serial"
                                  : "telnet",
            offer.handle);
    }
    say("Caller: %s", printable(callerInfo.callerName, sizeof callerInfo.callerName).c_str());
    int64_t left = int64_t(callerInfo.timeToLeave) - terminal::seconds_now();
    if (left < 0) left = 0;
    say("Time left: %lld minutes", static_cast<long long>(left / 60));
    say("Security level: %d", callerInfo.securityLevel);
    // The door draws with ANSI whatever the drop file says: each player's screens are in the
    // graphics mode he chose when he registered.
    say("Graphics: ANSI (%s): the casino always sends ANSI cursor moves and colours, and "
        "draws in the mode each player chose when he registered (1 plain text, 2 Macintosh, "
        "3 IBM, 4 IBM colour: the IBM line graphics of CP437)",
        callerInfo.graphicsLevel == 2
            ? "as the drop file says"
            : "the drop file says none, which the casino does not follow");
    if (offer.fromDoor32 && offer.node >= 0 && offer.node != node)
        say("Node: %d (DOOR32.SYS line 11 says %d; the command line's is used)", node, offer.node);
    else
        say("Node: %d", node);
}

// "No visit:" with the numbered message, then the sysop's English line of it.
void say_refusal(const std::string& message, const std::string& reason) {
    say("No visit: %s", message.c_str());
    say("  because %s", printable(sysop_report_line(message.c_str(), reason, "")).c_str());
}

// The BBS's part of a visit: the drop file of the type, NODES.BBS, the caller and his line,
// and under the supervisor the program the visit hands over to.
bool check_caller(terminal::CallerInfo& callerInfo, SupervisorState& supervisor, int node,
                  const BbsDirectory& directory, const char* type) {
    const platform::Result<void> result =
        read_caller_files(callerInfo, supervisor, node, directory, type, nullptr);
    const std::string file = !directory.given().empty() ? drop_file_name(type, node) : "";
    if (!file.empty()) say("Drop file: %s", printable(bbs_path(directory, file.c_str())).c_str());
    const std::string nodes = bbs_path(directory, "NODES.BBS");
    if (access(nodes.c_str(), F_OK) != 0)
        say("NODES.BBS: none in the BBS directory (the caller is on COM1)");
    else
        say("NODES.BBS: %s", printable(nodes).c_str());
    if (!result) {
        const platform::Failure& failure = result.failure();
        say("No visit: %s", bbs_failure_text(failure.number, nullptr).c_str());
        if (failure.number == kNoCallerLine)
            print_line_choice(platform::host().choose_line(callerInfo.comPort),
                              platform::host().line_error(callerInfo.comPort));
        else
            say("  because %s",
                printable(failure_reason(callerInfo, failure, node, directory, type)).c_str());
        return false;
    }
    print_caller(callerInfo, node);
    if (callerInfo.comPort == 0) {
        say("Line: none: the drop file names a caller at the BBS's own keyboard "
            "(a local visit)");
    } else {
        say("Port: COM%d", callerInfo.comPort);
        print_line_choice(platform::host().choose_line(callerInfo.comPort));
    }
    // Under the supervisor, the program the visit hands over to.
    const StartRefusal program = supervisor_program_refusal(supervisor);
    if (!program.message.empty()) {
        say_refusal(program.message, program.reason);
        return false;
    }
    return true;
}

bool check_local() {
    say("Node -1 is a local visit: no drop file is read.");
    return true;
}

// The casino's part, as a visit starts: MIRABET.CFG, the data files, what the visit makes
// sure of before play (casino_refusal), the node's lock. The same routines as the visit's,
// so what would refuse a visit refuses here; nothing is logged in MIRABET.ERR.
bool check_casino(CasinoFiles& files, VisitRecords& visit, int node) {
    CasinoConfig& config = files.casinoConfig;
    const std::string configPath = platform::absolute_path(kConfigFile);
    const platform::Result<void> loaded = load_casino_config(config);
    if (!loaded) {
        const platform::Failure& failure = loaded.failure();
        // What mends it: a missing file is put there, one this user cannot read is given
        // to him, a short one gets its five lines.
        const char* mend =
            config_failure_shown(failure) ? " for the lines missing: give it every line, each ended"
            : access(configPath.c_str(), F_OK) == 0
                ? " (the BBS named \"BBS\", the bulletin BULLET, no player editor): let the "
                  "door's user read it"
                : " (the BBS named \"BBS\", the bulletin BULLET, no player editor): put one "
                  "there, a copy of examples/MIRABET.CFG of the package's documentation, edited";
        say("Warning: %s; a visit goes on with the default settings%s (five lines: your BBS's "
            "name, the documentation file, the bulletin file, the sysop's name and the player "
            "editor's password)",
            printable(
                sysop_report_line(error_text(failure.number, "MNT01").c_str(), failure.text(), ""))
                .c_str(),
            mend);
    } else {
        say("Configuration: %s", printable(configPath).c_str());
    }
    // The defaults of a file that could not be read whole are no sample.
    const std::vector<std::string> sample =
        loaded ? sample_config_lines(config) : std::vector<std::string>();
    if (!sample.empty()) {
        std::string lines;
        for (const std::string& line : sample) lines += (lines.empty() ? "" : "; ") + line;
        say("Warning: %s is still the sample configuration (%s): edit it: your BBS's name on "
            "line 1, on line 4 the name you play under as sysop (it opens the player editor, "
            "Ctrl-E at the game menu) and on line 5 a password of your own",
            printable(configPath).c_str(), printable(lines).c_str());
    }
    const platform::Result<void> opened = open_data_files(files);
    bool startable = true;
    if (!opened) {
        say_refusal(data_file_message(opened.failure().number, "MNT01"), opened.failure().text());
        startable = false;
    } else {
        say("Data files: %s, %s",
            printable(platform::absolute_path(files.infoFile.path)).c_str(),
            printable(platform::absolute_path(files.playerFile.path)).c_str());
        const StartRefusal refusal = casino_refusal(files);
        if (!refusal.message.empty()) {
            say_refusal(refusal.message, refusal.reason);
            startable = false;
        } else {
            say("Rights: this user can write every file a visit writes");
            if (::geteuid() == 0)
                say("  note: root can write every file: run the check as the BBS's user (as "
                    "the BBS runs the door) to know that user's rights");
        }
    }
    // A door on the node holds its lock in the lock file; without the file none runs (the
    // check makes none).
    if (startable && node >= 0 && access(kVisitLockFile, F_OK) == 0) {
        const StartRefusal refusal = node_refusal(files.visitLocks, node);
        if (!refusal.message.empty()) {
            say_refusal(refusal.message, refusal.reason);
            startable = false;
        }
        release_visit_locks(files.visitLocks);
    }
    close_casino_files(files, visit, false, "MNT01");
    return startable;
}

std::string working_directory() {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) != nullptr ? std::string(cwd) : std::string(".");
}

// ", it belongs to root" when `path` is another user's file, else nothing.
std::string owner_note(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_uid == ::geteuid()) return "";
    const struct passwd* pw = ::getpwuid(st.st_uid);
    return ", it belongs to " +
           (pw != nullptr ? std::string(pw->pw_name) : "uid " + std::to_string(st.st_uid));
}

std::string user_text() {
    const uid_t uid = ::geteuid();
    const struct passwd* pw = ::getpwuid(uid);
    return std::string(pw != nullptr ? pw->pw_name : "?") + " (uid " + std::to_string(uid) + ")";
}

// The report to standard output, appended to the report file in the casino directory (with
// the date and the command line) and sent to the system log, each place named at its end.
void finish_report(int argc, char** argv, bool startable) {
    std::string command = "mirabet";
    for (int i = 1; i < argc; ++i) command += std::string(" ") + argv[i];
    const std::string file = working_directory() + "/" + kSysopReportFile;
    const bool syslog = platform::system_log_is_there();
    std::string places = "This report: " + printable(file);
    places += syslog ? " and the system log (journalctl -t mirabet, or /var/log/syslog)"
                     : " (no system log here: /dev/log is missing)";
    std::string text = "== " + platform::report_file_stamp() + ": " + printable(command) + "\n";
    for (const std::string& line : reportLines) text += line + "\n";
    text += places + "\n";
    std::string failure;
    if (!platform::append_to_report_file(text, failure))
        places = "This report is not in " + printable(file) +
                 " (it cannot be written: " + printable(failure) + owner_note(file) + ")" +
                 (syslog ? "; it is in the system log (journalctl -t mirabet)"
                         : "; there is no system log here (/dev/log is missing)");
    for (const std::string& line : reportLines) std::printf("%s\n", line.c_str());
    std::printf("%s\n", places.c_str());
    std::fflush(stdout);
    // The system log gets what would refuse the visit and the warnings, then the verdict
    // (a few messages: a system log that reads slowly must not hold the door).
    for (size_t i = 0; i < reportLines.size(); ++i) {
        const std::string& line = reportLines[i];
        if (line.rfind("No visit: ", 0) == 0) {
            std::string message = line;
            if (i + 1 < reportLines.size() && reportLines[i + 1].rfind("  because ", 0) == 0)
                message += reportLines[++i].substr(1);
            platform::write_system_log(platform::ReportKind::kRefusal, "check: " + message);
        } else if (line.rfind("Warning: ", 0) == 0) {
            platform::write_system_log(platform::ReportKind::kRefusal, "check: " + line);
        }
    }
    platform::write_system_log(
        startable ? platform::ReportKind::kEvent : platform::ReportKind::kRefusal,
        "check: " + reportLines.front() + ": " + (startable ? "a visit would start" : "no visit") +
            "; the whole report is in " + printable(file));
}

}  // namespace

bool is_check_request(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "--check") == 0;
}

BbsDirectory check_bbs_directory(int argc, char** argv) {
    return BbsDirectory(argc > 3 ? argv[3] : "");
}

int run_check(DoorState& door, int argc, char** argv, const BbsDirectory& bbsDirectory) {
    reportLines.clear();
    if (argc < 3) {
        std::printf("Usage: mirabet --check <node> <bbs-directory> <type>\n");
        return 1;
    }
    const std::string& directory = bbsDirectory.given();
    const char* type = argc > 4 ? argv[4] : "";
    const int node = node_number(argv[2]);
    say("Node %d, BBS directory \"%s\", type \"%s\"", node,
        printable(directory.c_str(), directory.size()).c_str(),
        printable(type, std::strlen(type)).c_str());
    say("Casino directory: %s (the working directory), as user %s",
        printable(working_directory()).c_str(), user_text().c_str());
    // As a visit does first: a directory others can write is refused before anything else,
    // and the report goes only to a file of this user's own.
    const StartRefusal openCasino = directory_refusal();
    if (!openCasino.message.empty()) {
        keep_log_to_own_file(door.files);
        say_refusal(openCasino.message, openCasino.reason);
        finish_report(argc, argv, false);
        return 1;
    }
    bool startable = node == -1 ? check_local()
                                : check_caller(door.terminal.callerInfo, door.supervisor, node,
                                               bbsDirectory, type);
    if (!check_casino(door.files, door.visit, node)) startable = false;
    if (startable) say("A visit would start.");
    finish_report(argc, argv, startable);
    return startable ? 0 : 1;
}

}  // namespace casino
