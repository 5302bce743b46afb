#include "data/error_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "data/data_state.h"
#include "data/shared_file.h"
#include "data/sysop_messages.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/host.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

namespace data {

void set_log_player_name(CasinoFiles& files, const char* name) {
    // The name comes from the BBS or the player file: a sysop who lists the log must not
    // have its control bytes (an escape sequence in an alias) run by the terminal.
    char* kept = files.logPlayerName;
    std::snprintf(kept, sizeof files.logPlayerName, "%s", name);
    for (char* p = kept; *p != '\0'; ++p) *p = char(platform::harmless_byte(uint8_t(*p)));
}

namespace {

// Another node appending its entry holds the log for a moment: the open is tried again
// after a pause that doubles from 2 ms up to 100 ms, for about three seconds in all,
// before the entry is given up.
constexpr int kFirstPauseMs = 2;
constexpr int kLongestPauseMs = 100;
constexpr int kAllPausesMs = 3000;

void report(const char* text, const std::string& context, const std::string& logFailure) {
    const DoorError* m = sysop_message_for(text);
    platform::sysop_report(m ? m->kind : platform::ReportKind::kError,
                           sysop_report_line(text, context, logFailure));
}

bool held_by_another_writer(const platform::Result<void>& opened) {
    return !opened && opened.failure().sysErrno == EWOULDBLOCK;
}

platform::Result<void> open_log(SharedFile& log, int& pausedMs) {
    platform::Result<void> result = open_shared(log, kModeAppend, 0, 1);
    pausedMs = 0;
    for (int pause = kFirstPauseMs; held_by_another_writer(result) && pausedMs < kAllPausesMs;
         pause = std::min(pause * 2, kLongestPauseMs)) {
        platform::host().sleep_ms(pause);
        pausedMs += pause;
        result = open_shared(log, kModeAppend, 0, 1);
    }
    return result;
}

// Why the entry is not in the log, with the entry itself so the sysop still has it.
std::string lost_entry(const SharedFile& log, int error, int pausedMs, const std::string& entry) {
    std::string why = platform::open_failure(log.path, error);
    if (log.ownFileOnly && (error == ELOOP || error == EPERM)) {
        why = platform::absolute_path(log.path) +
              " is a link or not the door's user's own file, in a casino directory other users "
              "can write";
    }
    if (pausedMs > 0) why += ", still after " + std::to_string(pausedMs) + " ms";
    why += "; the lost entry:";
    size_t from = 0;
    while (from < entry.size()) {
        size_t end = entry.find('\n', from);
        if (end == std::string::npos) end = entry.size();
        why += " \"" + platform::printable(entry.substr(from, end - from), 200) + "\"";
        from = end + 1;
    }
    return why;
}

}  // namespace

void log_error(const CasinoFiles& files, const VisitRecords& visit, bool show, const char* text) {
    log_error(files, visit, show, text, std::string());
}

void log_error(const CasinoFiles& files, const VisitRecords& visit, bool show, const char* text,
               const std::string& context) {
    // Both lines leave in one write under the log's lock, so another node's entry never
    // lands between them.
    char header[64];
    std::snprintf(header, sizeof header, "%.11s   %.31s\n", visit.startDate, files.logPlayerName);
    std::string entry = header;
    entry += text;
    entry += '\n';

    SharedFile log;
    std::snprintf(log.path, sizeof log.path, "MIRABET.ERR");
    log.ownFileOnly = files.logOwnFileOnly;
    int pausedMs = 0;
    if (const platform::Result<void> opened = open_log(log, pausedMs); !opened) {
        // The entry is lost (and not shown), but the sysop still hears of it, with its text.
        report(text, context, lost_entry(log, opened.failure().sysErrno, pausedMs, entry));
        return;
    }
    const bool logged = shared_write(log, entry.data(), entry.size()) == entry.size();
    const int writeError = platform::last_file_error();
    // The log is let go before anything else, the three seconds of the show included: the
    // other nodes' entries wait for no caller's screen.
    close_shared(log);
    report(text, context, logged ? std::string() : lost_entry(log, writeError, 0, entry));

    if (show) {
        terminal::goto_xy(1, 22);
        terminal::put_string(text);
        terminal::put_string("\r\n");
        terminal::wait_seconds(3);
    }
}

}  // namespace data
