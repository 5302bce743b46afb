#include "data/error_log.h"

#include <cstdio>
#include <string>

#include "data/data_state.h"
#include "data/shared_file.h"
#include "data/sysop_messages.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/sysop_report.h"
#include "terminal/output.h"
#include "terminal/time_routines.h"

void set_log_player_name(const char* name) {
    // The name comes from the BBS or the player file: a sysop who lists the log must not
    // have its control bytes (an escape sequence in an alias) run by the terminal.
    char* kept = casino_files().logPlayerName;
    std::snprintf(kept, sizeof casino_files().logPlayerName, "%s", name);
    for (char* p = kept; *p != '\0'; ++p) *p = char(platform::harmless_byte(uint8_t(*p)));
}

namespace {

void report(const char* text, const std::string& context, const std::string& logFailure) {
    const SysopMessage* m = sysop_message_for(text);
    platform::sysop_report(m ? m->kind : platform::ReportKind::kError,
                           sysop_report_line(text, context, logFailure));
}

}  // namespace

int16_t log_error(int show, const char* text) {
    return log_error(show, text, std::string());
}

int16_t log_error(int show, const char* text, const std::string& context) {
    SharedFile log;
    std::snprintf(log.path, sizeof log.path, "MIRABET.ERR");
    if (open_shared(log, kModeAppend, 0, 1) != 0) {
        // The entry is lost (and not shown), but the sysop still hears of it.
        report(text, context, platform::open_failure(log.path, platform::last_file_error()));
        return 0;
    }

    // Both lines leave in one write, so another node's entry never lands between them.
    char header[64];
    std::snprintf(header, sizeof header, "%.11s   %.31s\n", visit_records().startDate,
                  casino_files().logPlayerName);
    std::string entry = header;
    entry += text;
    entry += '\n';
    const bool logged = shared_write(log, entry.data(), entry.size()) == entry.size();
    report(text, context,
           logged ? std::string() : platform::open_failure(log.path, platform::last_file_error()));

    if (show == 1) {
        goto_xy(1, 22);
        put_string(text);
        put_string("\r\n");
        wait_seconds(3);
    }
    close_shared(log);
    return 0;
}
